// CDocument: a document with a title, a path and the views that show it. It reads and writes
// its file through Serialize and a CArchive and closes with its last frame.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/window/CmdTarget.h"

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  ~CDocument() override;

  const std::string& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const std::string& GetPathName() const { return m_strPathName; }
  // Takes the path (made absolute) and the title from its file name; adds it to the recent files.
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  void AddView(CView* pView);
  void RemoveView(CView* pView);
  const std::vector<CView*>& Views() const { return m_viewList; }
  // Numbers the frames on this document and lets each update its title.
  void UpdateFrameCounts();

  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
  virtual void OnCloseDocument();
  virtual void DeleteContents();
  virtual void Serialize(CArchive& ar);
  // TRUE when the document may close; asks to save only a modified document.
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  // With no path, asks for one. FALSE if cancelled or failed.
  virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);

  void OnFileClose();
  void OnFileSave();
  void OnFileSaveAs();

  CDocTemplate* m_pDocTemplate = nullptr;
  BOOL m_bAutoDelete = TRUE;

 protected:
  CDocument();
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_strTitle;
  std::string m_strPathName;
  BOOL m_bModified = FALSE;
  BOOL m_bClosing = FALSE;
  std::vector<CView*> m_viewList;
};
