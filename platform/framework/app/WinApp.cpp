// The application object: start-up, command line, document commands, recent files, exit.
#include "platform/framework/app/WinApp.h"

#include <QApplication>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <string_view>

#include "platform/framework/app/DisplayLoss.h"
#include "platform/framework/app/FileDialog.h"
#include "platform/framework/app/QtSetup.h"
#include "platform/framework/docview/DocTemplate.h"
#include "platform/framework/docview/Document.h"
#include "platform/framework/docview/View.h"
#include "platform/framework/files/FileNames.h"
#include "platform/framework/files/Profile.h"
#include "platform/framework/files/RecentFileList.h"
#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/Resources.h"
#include "platform/windowing/ApplicationName.h"

namespace {
CWinApp* g_pApp = nullptr;
// Inside CWinApp::Run's loop: the only loop that a quit request ends.
bool g_bInMessageLoop = false;
}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }
CWnd* AfxGetMainWnd() { return g_pApp != nullptr ? g_pApp->m_pMainWnd : nullptr; }

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL) {
  if (bFlag || m_nShellCommand == FileOpen) return;
  m_strFileName = pszParam;
  m_nShellCommand = FileOpen;
}

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  if (lpszAppName != nullptr) m_strAppName = lpszAppName;
  m_pszAppName = m_strAppName.c_str();
  g_pApp = this;
  AfxSetApplicationName(m_strAppName);
}

CWinApp::~CWinApp() {
  if (g_pApp != this) return;
  g_pApp = nullptr;
  AfxSetApplicationName("");
}

BOOL CWinApp::InitApplication() {
  // With no name given, the application is named by its title string.
  if (m_strAppName.empty()) {
    const char* title = AfxFindString(AFX_IDS_APP_TITLE);
    m_strAppName = title != nullptr ? title : "";
    m_pszAppName = m_strAppName.c_str();
    if (g_pApp == this) AfxSetApplicationName(m_strAppName);
  }
  return TRUE;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  // With no main window nothing would ever end the loop.
  if (m_pMainWnd == nullptr) return 0;
  g_bInMessageLoop = true;
  const int code = QApplication::exec();
  g_bInMessageLoop = false;
  return code;
}

void AfxPostQuitMessage(int nExitCode) {
  // Not quit(): Qt 6 first sends every window a close event, which the framework's windows
  // refuse. And only while the loop runs: Qt remembers an exit asked for outside its loop and
  // ends every later loop, modal ones included, at once.
  if (g_bInMessageLoop) QCoreApplication::exit(nExitCode);
}

int CWinApp::ExitInstance() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList(*m_pProfile);
  // Everything the instance set up goes with it: a next InitInstance starts afresh.
  m_templates.clear();
  m_pRecentFileList.reset();
  m_pProfile.reset();
  m_pPrinter.reset();
  return 0;
}

BOOL CWinApp::Enable3dControls() { return TRUE; }

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  if (nMaxMRU == 0) return;
  m_pProfile = std::make_unique<CProfile>(m_strAppName + ".ini");
  m_pRecentFileList =
      std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
  m_pRecentFileList->ReadList(*m_pProfile);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.emplace_back(pTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  const std::size_t n = m_args.size();
  bool flagsEnded = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& arg = m_args[i];
    if (!flagsEnded && arg == "--") {
      flagsEnded = true;
      continue;
    }
    const BOOL flag = !flagsEnded && arg.size() > 1 && arg[0] == '-';
    rCmdInfo.ParseParam(flag ? arg.c_str() + 1 : arg.c_str(), flag, i + 1 == n);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::FileNothing:
      return TRUE;
  }
  return FALSE;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  if (m_templates.empty()) return nullptr;
  const std::string path = AfxFullPath(lpszFileName);
  for (const auto& t : m_templates) {
    if (CDocument* open = t->FindDocument(path)) {
      // An open document is shown again, not opened twice; it is the most recent all the same.
      AddToRecentFileList(path.c_str());
      if (!open->Views().empty()) {
        if (CFrameWnd* frame = open->Views().front()->GetParentFrame()) frame->ActivateFrame();
      }
      return open;
    }
  }
  return m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  if (!m_pRecentFileList) return;
  m_pRecentFileList->Add(lpszPathName);
  // Written at once: a crash later must not lose the list.
  m_pRecentFileList->WriteList(*m_pProfile);
}

BOOL CWinApp::DoPromptFileName(std::string& fileName, int titleId, BOOL bOpen, CDocTemplate*) {
  QWidget* parent = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
  const QString title =
      QString::fromStdString(FormatFrameworkString(static_cast<FrameworkString>(titleId)));
  const QString filter = QString::fromStdString(FormatFrameworkString(kIdsAllFilter));
  QFileDialog dialog(parent, title, QString(), filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  AfxShowFilesInInterfaceLocale(dialog);
  if (bOpen) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(AfxPathText(fileName));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return FALSE;
  fileName = AfxPathBytes(dialog.selectedFiles().front());
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  for (const auto& t : m_templates) t->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified() {
  for (const auto& t : m_templates) {
    if (!t->SaveAllModified()) return FALSE;
  }
  return TRUE;
}

QPrinter* CWinApp::Printer() {
  // The screen's resolution, so that a picture prints as large as it shows.
  if (!m_pPrinter) m_pPrinter = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  return m_pPrinter.get();
}

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  std::string name;
  if (DoPromptFileName(name, kIdsOpenFileTitle, TRUE, nullptr)) OpenDocumentFile(name.c_str());
}

void CWinApp::OnFilePrintSetup() {
  QWidget* parent = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
  QPageSetupDialog dialog(Printer(), parent);
  dialog.exec();
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  if (!m_pRecentFileList) return FALSE;
  const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
  if (index < 0 || index >= m_pRecentFileList->GetCount()) return FALSE;
  const std::string path = (*m_pRecentFileList)[index];
  if (OpenDocumentFile(path.c_str()) == nullptr) {
    // A file that no longer opens leaves the list.
    m_pRecentFileList->Remove(index);
    m_pRecentFileList->WriteList(*m_pProfile);
  }
  return TRUE;
}

int AfxWinMain(int argc, char** argv) {
  // Qt sees the arguments before "--" only: after it, a file may be named like an option of
  // Qt's ("--", "-reverse") and is still a file.
  int qtArgc = 1;
  while (qtArgc < argc && std::string_view(argv[qtArgc]) != "--") ++qtArgc;
  const std::vector<std::string> afterOptions(argv + qtArgc, argv + argc);
  QApplication qapp(qtArgc, argv);
  AfxSetUpQt(qapp);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  const DisplayLossGuard displayLoss;
  // The arguments as the bytes they are (a file name need not be UTF-8), less Qt's own, which
  // QApplication has taken out of argv.
  for (int i = 1; i < qtArgc; ++i) app->m_args.emplace_back(argv[i]);
  app->m_args.insert(app->m_args.end(), afterOptions.begin(), afterOptions.end());
  int code = 0;
  if (app->InitApplication() && app->InitInstance()) {
    code = app->Run();
  } else {
    code = 1;
    if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
  }
  app->ExitInstance();
  return code;
}
