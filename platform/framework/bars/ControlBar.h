// Control bars of a frame: CControlBar, CToolBar (buttons from a toolbar resource, tooltips,
// prompts in the status bar while the pointer is over a button, docking on the allowed sides)
// and CStatusBar (a message pane and indicator panes).
#pragma once

#include <vector>

#include "platform/framework/window/Wnd.h"

class QMainWindow;
class QLabel;
class QToolBar;
class CFrameWnd;

inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  ~CControlBar() override;

  DWORD GetBarStyle() const { return m_dwStyle; }
  virtual void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  void EnableDocking(DWORD dwDockStyle);
  BOOL IsShown() const;
  // Puts the bar into a main window, in the area its style names, movable to the sides that
  // both the bar and the frame allow.
  virtual void DockIn(QMainWindow* pMain, DWORD dwFrameDocking) = 0;
  // Brings the enabled state of the bar's items up to date along the frame's command route.
  virtual void UpdateCmdUI(CFrameWnd* pTarget) = 0;

 protected:
  CControlBar() = default;
  // Binds the bar to its frame and widget.
  BOOL CreateBar(CWnd* pParentWnd, QWidget* pWidget, DWORD dwStyle, UINT nID);
  // The close box of a floating bar hides it, as the frame's bar command does.
  void OnClose();
  DECLARE_MESSAGE_MAP()
  CFrameWnd* m_pFrame = nullptr;
  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar();
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
              UINT nID = 0xE800);
  BOOL LoadToolBar(UINT nIDResource);
  void SetBarStyle(DWORD dwStyle) override;
  void DockIn(QMainWindow* pMain, DWORD dwFrameDocking) override;
  void UpdateCmdUI(CFrameWnd* pTarget) override;
  QToolBar* ToolBar() const;
  // Command ids of the buttons in order, 0 for a separator.
  const std::vector<UINT>& Buttons() const { return m_buttons; }

 private:
  std::vector<UINT> m_buttons;
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  CStatusBar();
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = 0xE801);
  // Pane 0 with id ID_SEPARATOR is the message pane; the others show their id's string
  // while their lock key is on.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText);
  std::string GetPaneText(int nIndex) const;
  int CommandToIndex(UINT nIDFind) const;
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  void DockIn(QMainWindow* pMain, DWORD dwFrameDocking) override;
  void UpdateCmdUI(CFrameWnd* pTarget) override;

 private:
  std::vector<UINT> m_ids;
  std::vector<QLabel*> m_panes;
};
