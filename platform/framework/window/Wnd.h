// CWnd: a window of the framework, standing on a Qt widget. It dispatches window messages
// and commands through its message map, owns the window surface of its client area when it
// paints one, and turns Qt's paint, resize, close and posted events into its messages.
#pragma once

#include <QPointer>
#include <memory>

#include "platform/base/Geometry.h"
#include "platform/framework/window/CmdTarget.h"
#include "platform/windowing/PostMessage.h"

class QSize;
class QWidget;
class CDataExchange;
class CFrameWnd;
class WindowSurface;
class WndEventBridge;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  static CWnd* FromHandle(HWND hWnd);

  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Sends WM_DESTROY, destroys the child windows, releases the widget, then PostNcDestroy.
  virtual BOOL DestroyWindow();
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Last call for a window whose widget is gone; windows that own themselves delete here.
  virtual void PostNcDestroy();
  virtual void DoDataExchange(CDataExchange* pDX);

  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  void GetClientRect(LPRECT lpRect) const;
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  // Runs a pending repaint at once, as the platform's paint message would.
  void UpdateWindow();
  BOOL ShowWindow(int nCmdShow);
  BOOL EnableWindow(BOOL bEnable = TRUE);
  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const { return m_nID; }
  CWnd* GetParent() const;
  CFrameWnd* GetParentFrame() const;
  void SetWindowText(LPCTSTR lpszString);
  void SetFocus();

  // The widget whose area is the client area (a scroll area's viewport, else the widget).
  QWidget* ClientWidget() const;
  // The surface of the client area, for windows that paint one; null otherwise.
  WindowSurface* Surface() const { return m_pSurface.get(); }

  // A Qt object that lives exactly as long as this window stands on its widget: the context
  // of every connection whose slot reaches back into this object.
  QObject* Context() const;

  // Binds this window to a widget it now stands on. With a client widget and bPaints, the
  // client area gets a window surface painted through WM_PAINT.
  void Attach(QWidget* pWidget, QWidget* pClient, BOOL bPaints);

 protected:
  int OnCreate(CREATESTRUCT* lpCreateStruct);
  void OnPaint();
  void OnDestroy();
  void OnClose();
  void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  int m_nID = 0;

 private:
  friend class WndEventBridge;
  // The client area's size in device pixels.
  QSize ClientSize() const;
  void HandlePaintEvent();
  void HandleResize();
  void Detach();

  QPointer<QWidget> m_pClient;
  std::unique_ptr<WindowSurface> m_pSurface;
  std::unique_ptr<WndEventBridge> m_pBridge;
  bool m_bDestroying = false;
};
