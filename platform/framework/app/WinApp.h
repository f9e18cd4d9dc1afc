// CWinApp: the application object. It owns the document templates and the recent-file list,
// parses and carries out the command line, runs the message loop and handles the
// application's own commands (new, open, print setup, recent files, exit).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/window/CmdTarget.h"

class CDocTemplate;
class CDocument;
class CProfile;
class CRecentFileList;
class CWnd;
class QPrinter;

class CCommandLineInfo {
 public:
  enum { FileNew, FileOpen, FileNothing } m_nShellCommand = FileNew;
  std::string m_strFileName;
  // Each argument in turn; the first that is not a flag names the file to open.
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);
  virtual ~CCommandLineInfo() = default;
};

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitApplication();
  virtual BOOL InitInstance();
  virtual int Run();
  virtual int ExitInstance();

  BOOL Enable3dControls();
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void AddDocTemplate(CDocTemplate* pTemplate);
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  virtual void AddToRecentFileList(LPCTSTR lpszPathName);
  CRecentFileList* RecentFileList() const { return m_pRecentFileList.get(); }
  // Asks for a file name to open (bOpen) or to save under. FALSE if cancelled.
  BOOL DoPromptFileName(std::string& fileName, int titleId, BOOL bOpen, CDocTemplate* pTemplate);
  // Closes every document (and so every view and child frame), asking nothing.
  void CloseAllDocuments(BOOL bEndSession);
  BOOL SaveAllModified();
  // The printer that print setup configures and printing starts from.
  QPrinter* Printer();

  void OnFileNew();
  void OnFileOpen();
  void OnFilePrintSetup();
  void OnAppExit();
  BOOL OnOpenRecentFile(UINT nID);

  CWnd* m_pMainWnd = nullptr;
  int m_nCmdShow = 1;
  const char* m_pszAppName = nullptr;
  // The program's arguments, set before InitInstance.
  std::vector<std::string> m_args;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_strAppName;
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  // The profile that keeps the recent-file list, for one run: a file that could not be read is
  // left alone until the run ends.
  std::unique_ptr<CProfile> m_pProfile;
  std::unique_ptr<CRecentFileList> m_pRecentFileList;
  std::unique_ptr<QPrinter> m_pPrinter;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Ends the application's message loop with nExitCode; nothing while that loop does not run.
void AfxPostQuitMessage(int nExitCode);

// The program's entry: sets up Qt, runs InitInstance and the message loop of the one
// application object, and returns the exit code.
int AfxWinMain(int argc, char** argv);
