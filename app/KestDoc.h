// CKestDoc: the document. It carries no data: every view is its own simulator, so saved files
// are empty and opened files give the defaults.
#pragma once

#include "platform/framework/docview/Document.h"

class CKestDoc : public CDocument {
  DECLARE_DYNCREATE(CKestDoc)
 public:
  CKestDoc();
  ~CKestDoc() override;

  BOOL OnNewDocument() override;
  void Serialize(CArchive& ar) override;

  DECLARE_MESSAGE_MAP()
};
