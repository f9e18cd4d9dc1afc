// CKestDoc: writes nothing and reads nothing.
#include "app/KestDoc.h"

IMPLEMENT_DYNCREATE(CKestDoc, CDocument)

BEGIN_MESSAGE_MAP(CKestDoc, CDocument)
END_MESSAGE_MAP()

CKestDoc::CKestDoc() = default;
CKestDoc::~CKestDoc() = default;

BOOL CKestDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  return TRUE;
}

// The document carries nothing: a file is written empty and read without a look at its bytes.
void CKestDoc::Serialize(CArchive&) {}
