// Print preview: a pane that takes the main frame's client area and shows a view's pages as
// they would print, with a bar of buttons to print them, page through them, show one or two
// at a time, zoom and close; the frame's status bar shows the page.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/framework/frames/PreviewMode.h"
#include "platform/framework/printing/PrintInfo.h"

class CFrameWnd;
class CView;
class QGraphicsView;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

class PrintPreviewPane : public QWidget {
 public:
  // How large the pages show: the whole page, then larger, then as large as it prints.
  enum Zoom { kZoomOut, kZoomMiddle, kZoomIn };

  // Puts the pane into the frame; null when the frame already shows a preview.
  static PrintPreviewPane* Open(CView* pView, const CPrintInfo& info, QPrinter* pPrinter,
                                CFrameWnd* pFrame);
  // Gives the frame back as it was; the pane deletes itself.
  void Close();

  QPrintPreviewWidget* Preview() const { return m_pPreview; }
  QWidget* ButtonBar() const { return m_pButtonBar; }
  QPushButton* PrintButton() const { return m_pPrint; }
  QPushButton* NextButton() const { return m_pNext; }
  QPushButton* PrevButton() const { return m_pPrev; }
  QPushButton* PagesButton() const { return m_pPages; }
  QPushButton* ZoomInButton() const { return m_pZoomIn; }
  QPushButton* ZoomOutButton() const { return m_pZoomOut; }
  QPushButton* CloseButton() const { return m_pClose; }
  Zoom ZoomState() const { return m_zoom; }

 protected:
  // Prompts of the buttons go to the frame's status bar.
  bool event(QEvent* pEvent) override;
  // A click on the page zooms to the next state, about the point clicked.
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

 private:
  PrintPreviewPane(CView* pView, const CPrintInfo& info, QPrinter* pPrinter, CFrameWnd* pFrame);
  QPushButton* AddButton(const std::string& text, UINT nPromptID);
  void SetZoom(Zoom zoom, QPoint viewportAt);
  void ShowPage(int page);
  void Print();
  void UpdateControls();

  CView* m_pView;
  QPointer<QObject> m_viewAlive;
  CFrameWnd* m_pFrame;
  QPointer<QObject> m_frameAlive;
  CPrintInfo m_info;
  CPrintPreviewState m_state;
  Zoom m_zoom = kZoomOut;
  bool m_bTwoPages = false;
  bool m_bClosing = false;

  QPrintPreviewWidget* m_pPreview = nullptr;
  QGraphicsView* m_pPageView = nullptr;
  QWidget* m_pButtonBar = nullptr;
  QPushButton* m_pPrint = nullptr;
  QPushButton* m_pNext = nullptr;
  QPushButton* m_pPrev = nullptr;
  QPushButton* m_pPages = nullptr;
  QPushButton* m_pZoomIn = nullptr;
  QPushButton* m_pZoomOut = nullptr;
  QPushButton* m_pClose = nullptr;
};
