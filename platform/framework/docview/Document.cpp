// CDocument: title and path, views, reading and writing through Serialize, closing.
#include "platform/framework/docview/Document.h"

#include <algorithm>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/dialogs/MessageBox.h"
#include "platform/framework/docview/Archive.h"
#include "platform/framework/docview/DocTemplate.h"
#include "platform/framework/docview/View.h"
#include "platform/framework/files/FileNames.h"
#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/FrameworkStrings.h"

// Ties a document's life to its views and moves its content to and from a file. Views join and
// leave through AddView and RemoveView, which renumber the frames; the last one to leave closes
// the document, and closing deletes it if m_bAutoDelete is set. Saving goes from the command
// handlers or SaveModified through DoSave, which settles the path, to OnSaveDocument, which writes
// through Serialize.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

// Leaves the template's list, so that the template holds no pointer to a deleted document.
CDocument::~CDocument() {
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle != nullptr ? lpszTitle : "";
  UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = AfxFullPath(lpszPathName);
  SetTitle(AfxPathText(AfxFileNameOf(m_strPathName)).toStdString().c_str());
  if (bAddToMRU) {
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName.c_str());
  }
}

void CDocument::AddView(CView* pView) {
  m_viewList.push_back(pView);
  pView->m_pDocument = this;
  UpdateFrameCounts();
}

// The document may be deleted before this returns, so a caller must not use it afterwards unless
// it has turned m_bAutoDelete off.
void CDocument::RemoveView(CView* pView) {
  m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), pView), m_viewList.end());
  pView->m_pDocument = nullptr;
  UpdateFrameCounts();
  // A document goes with its last view, as when its last window closes.
  if (m_viewList.empty() && m_bAutoDelete && !m_bClosing) OnCloseDocument();
}

// Counts frames, not views: views in frames A, A and B give A number 1 and B number 2. A lone
// frame gets 0, so when B closes, A loses its number.
void CDocument::UpdateFrameCounts() {
  std::vector<CFrameWnd*> frames;
  for (CView* view : m_viewList) {
    CFrameWnd* frame = view->GetParentFrame();
    if (frame != nullptr && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
      frames.push_back(frame);
    }
  }
  const int count = static_cast<int>(frames.size());
  for (int i = 0; i < count; ++i) {
    frames[i]->m_nWindow = count > 1 ? i + 1 : 0;
    frames[i]->OnUpdateFrameTitle(TRUE);
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Neither path nor title is set here; the caller does that after success.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  CFile file;
  std::string why;
  if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &why)) {
    AfxMessageBox(FormatFrameworkString(kIdsFailedToOpenDoc, lpszPathName, why),
                  MB_ICONEXCLAMATION);
    return FALSE;
  }
  // Cleared only once the file is open, so a failed open leaves the present content untouched.
  DeleteContents();
  CArchive ar(&file, CArchive::load);
  ar.m_pDocument = this;
  Serialize(ar);
  ar.Close();
  file.Close();
  // Comes after Serialize, so that changes flagged while loading do not make a fresh document
  // count as modified.
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
  CFile file;
  std::string why;
  if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite, &why)) {
    AfxMessageBox(FormatFrameworkString(kIdsFailedToSaveDoc, lpszPathName, why),
                  MB_ICONEXCLAMATION);
    return FALSE;
  }
  CArchive ar(&file, CArchive::store);
  ar.m_pDocument = this;
  Serialize(ar);
  ar.Close();
  // An error reported on closing also fails the save, and the modified flag stays as it was.
  if (!file.Close(&why)) {
    AfxMessageBox(FormatFrameworkString(kIdsFailedToSaveDoc, lpszPathName, why),
                  MB_ICONEXCLAMATION);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  m_bClosing = TRUE;
  // Destroying the frames destroys the views; the document outlives them to the end here.
  const BOOL autoDelete = m_bAutoDelete;
  // With this off and m_bClosing on, RemoveView cannot start a second close or delete the document
  // while the loop below still uses it.
  m_bAutoDelete = FALSE;
  // Reads the front anew each round, since destroying one frame may take several views off the
  // list.
  while (!m_viewList.empty()) {
    CView* view = m_viewList.front();
    CFrameWnd* frame = view->GetParentFrame();
    if (frame != nullptr) {
      frame->DestroyWindow();
    } else {
      view->DestroyWindow();
    }
    // A view that did not go with its frame is taken off the list all the same.
    if (!m_viewList.empty() && m_viewList.front() == view) RemoveView(view);
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  // Must stay the last step: no member may be touched after it, here or in a caller such as
  // OnFileClose.
  if (m_bAutoDelete) delete this;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  const std::string name = m_strPathName.empty() ? m_strTitle : m_strPathName;
  switch (AfxMessageBox(FormatFrameworkString(kIdsAskToSave, name.c_str(), ""),
                        MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      // Without a path DoSave asks for one, and cancelling that prompt returns FALSE, which also
      // stops the close.
      return DoSave(m_strPathName.empty() ? nullptr : m_strPathName.c_str());
    default:
      return TRUE;
  }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
  // Another frame on this document keeps it open: closing this one loses nothing.
  for (CView* view : m_viewList) {
    CFrameWnd* frame = view->GetParentFrame();
    if (frame != nullptr && frame != pFrame) return TRUE;
  }
  // Reached only when no other frame shows the document, so the user is asked once, at the last
  // frame.
  return SaveModified();
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  std::string path = lpszPathName != nullptr ? lpszPathName : "";
  // An empty path counts as none and brings up the prompt, with the title as the suggested name.
  if (path.empty()) {
    CWinApp* app = AfxGetApp();
    std::string suggested = m_strTitle;
    if (!app->DoPromptFileName(suggested, kIdsSaveFileTitle, FALSE, m_pDocTemplate)) return FALSE;
    path = suggested;
  }
  if (!OnSaveDocument(path.c_str())) return FALSE;
  // Runs only after a successful write, so a failed save keeps the old path and title. With
  // bReplace FALSE they stay even on success.
  if (bReplace) SetPathName(path.c_str());
  return TRUE;
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() { DoSave(m_strPathName.empty() ? nullptr : m_strPathName.c_str()); }

// The null path forces the prompt even if the document already has a file.
void CDocument::OnFileSaveAs() { DoSave(nullptr); }
