// Document templates: creating a document with its frame and view, titles, the document list.
#include "platform/framework/docview/DocTemplate.h"

#include <algorithm>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/docview/Document.h"
#include "platform/framework/docview/View.h"
#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/Resources.h"

// Builds a document, its frame and its view from three runtime classes and tracks the open
// documents. OpenDocumentFile makes the document first, then the frame, handing both the document
// and the view class down in a CCreateContext; only then is the content made or loaded, and the
// views get their first update last. The list and each document's m_pDocTemplate are set and
// cleared together, and a document's destructor takes it off the list.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass),
      m_nIDResource(nIDResource) {
  if (const char* s = AfxFindString(nIDResource)) m_strDocStrings = s;
}

CDocTemplate::~CDocTemplate() {
  // Documents left open at the end go with their template.
  while (!m_docList.empty()) {
    CDocument* doc = m_docList.back();
    m_docList.pop_back();
    // With the entry popped and the back pointer cleared, the document's destructor does not call
    // RemoveDocument on a template that is itself being destroyed.
    doc->m_pDocTemplate = nullptr;
    doc->OnCloseDocument();
  }
}

// Skips index newlines, then takes the text up to the next one or the end. In "\nKest\nDoc", index
// 1 starts at 1, ends at 5 and gives "Kest". An empty field still returns TRUE; FALSE means the
// string has too few fields.
BOOL CDocTemplate::GetDocString(std::string& rString, DocStringIndex index) const {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = m_strDocStrings.find('\n', start);
    if (start == std::string::npos) {
      rString.clear();
      return FALSE;
    }
    ++start;
  }
  const std::size_t end = m_strDocStrings.find('\n', start);
  rString =
      m_strDocStrings.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument() {
  CObject* object = m_pDocClass != nullptr ? m_pDocClass->CreateObject() : nullptr;
  auto* doc = dynamic_cast<CDocument*>(object);
  if (doc == nullptr) {
    delete object;
    return nullptr;
  }
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  // The context lives on this stack frame, so it may be used only while LoadFrame runs;
  // CView::OnCreate reads the document from it.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* object = m_pFrameClass != nullptr ? m_pFrameClass->CreateObject() : nullptr;
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (frame == nullptr) {
    delete object;
    return nullptr;
  }
  CWinApp* app = AfxGetApp();
  CWnd* parent = app != nullptr ? app->m_pMainWnd : nullptr;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, parent, &context)) {
    // A frame whose window failed has already deleted itself.
    return nullptr;
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
  m_docList.push_back(pDoc);
  pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
  pDoc->m_pDocTemplate = nullptr;
}

// Compares the strings exactly, so pass the path in the absolute form that SetPathName stores. An
// empty path finds nothing, although new documents have one.
CDocument* CDocTemplate::FindDocument(const std::string& pathName) const {
  for (CDocument* doc : m_docList) {
    if (!pathName.empty() && doc->GetPathName() == pathName) return doc;
  }
  return nullptr;
}

// The loop ends because closing deletes a document and its destructor leaves the list; this needs
// m_bAutoDelete to be TRUE.
void CDocTemplate::CloseAllDocuments(BOOL) {
  while (!m_docList.empty()) m_docList.front()->OnCloseDocument();
}

BOOL CDocTemplate::SaveAllModified() {
  // Works on a copy, as saving runs virtual code and dialogs that may change the list. The first
  // refusal stops the round; documents saved before it stay saved.
  const std::vector<CDocument*> docs = m_docList;
  for (CDocument* doc : docs) {
    if (!doc->SaveModified()) return FALSE;
  }
  return TRUE;
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                     const CRuntimeClass* pFrameClass,
                                     const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  std::string name;
  if (!GetDocString(name, fileNewName) || name.empty()) name = FormatFrameworkString(kIdsUntitled);
  // The count rises before use, so the first title ends in 1.
  pDocument->SetTitle((name + std::to_string(++m_nUntitledCount)).c_str());
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = CreateNewDocument();
  if (doc == nullptr) return nullptr;
  // If the frame fails after its view joined the document, RemoveView would see the last view go
  // and delete the document, and the delete below would be a second one.
  const BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // a failing frame must not take the document with it here
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (frame == nullptr) {
    delete doc;
    return nullptr;
  }
  if (lpszPathName == nullptr) {
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      // Gives the number back, so the next new document takes the same title.
      --m_nUntitledCount;
      // No delete of the document here: with m_bAutoDelete restored, it goes when the frame's
      // destruction removes its last view.
      frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(lpszPathName)) {
      frame->DestroyWindow();
      return nullptr;
    }
    // Set only after a successful load, so a file that failed to open does not enter the recent
    // files.
    doc->SetPathName(lpszPathName);
  }
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}
