// CView: the client window of a frame that shows a document. It paints through OnDraw with a
// paint DC prepared by OnPrepareDC, routes commands to its document after itself, and takes
// part in printing and print preview.
#pragma once

#include <string>

#include "platform/framework/window/Wnd.h"

class CDC;
class CDocument;
class CDocTemplate;
class CFrameWnd;
struct CPrintInfo;

// Roles a view gives itself for assistive technology, numbered as the platform numbers them.
inline constexpr int ROLE_SYSTEM_CLIENT = 0x0A;
inline constexpr int ROLE_SYSTEM_GRAPHIC = 0x28;

// What a frame's creation passes on to the views it creates.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  // Creates the view's window inside pParentWnd; the context names the document.
  virtual BOOL Create(CWnd* pParentWnd, UINT nID, CCreateContext* pContext);

  virtual void OnDraw(CDC* pDC) = 0;
  // What assistive technology reads of the view, asked each time it asks (ViewAccessible.h):
  // its role, a client area unless the view says otherwise, its name and its description,
  // none unless the view gives them.
  virtual int GetAccessibleRole() const;
  virtual std::string GetAccessibleName() const;
  virtual std::string GetAccessibleDescription() const;
  virtual void OnInitialUpdate();
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  // Finds the printer for a job: the print dialog, or for a direct job and for print preview
  // the current printer without asking. FALSE if the user cancels.
  BOOL DoPreparePrinting(CPrintInfo* pInfo);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;

  // Shows the print dialog and prints the view's pages (ID_FILE_PRINT, ID_FILE_PRINT_DIRECT).
  void OnFilePrint();
  // Shows the pages on screen (ID_FILE_PRINT_PREVIEW).
  void OnFilePrintPreview();

 protected:
  CView();
  int OnCreate(CREATESTRUCT* lpCreateStruct);
  void OnDestroy();
  void OnPaint();
  DECLARE_MESSAGE_MAP()

  CDocument* m_pDocument = nullptr;
  friend class CDocument;

  // Qt's widget of the view: a scroll area whose viewport is the client area.
  virtual QWidget* CreateViewWidget(QWidget* pParent);

 private:
  // The command being routed through a view, 0 outside one: OnFilePrint serves two. Kept
  // outside the object, which a command may destroy.
  static UINT s_nCommand;
};
