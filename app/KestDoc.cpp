// CKestDoc: writes nothing and reads nothing.
#include "app/KestDoc.h"

#include "platform/framework/Archive.h"

IMPLEMENT_DYNCREATE(CKestDoc, CDocument)

BEGIN_MESSAGE_MAP(CKestDoc, CDocument)
END_MESSAGE_MAP()

CKestDoc::CKestDoc() = default;
CKestDoc::~CKestDoc() = default;

BOOL CKestDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  return TRUE;
}

void CKestDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Nothing to write.
  } else {
    // Nothing to read.
  }
}
