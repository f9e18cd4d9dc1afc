// Print preview: a modal window over the main frame that shows a view's pages as they would
// print, with buttons to print them, page through them, zoom and close.
#pragma once

#include <QDialog>
#include <string>

#include "platform/base/AfxTypes.h"

class CView;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QStatusBar;
struct CPrintInfo;

class PrintPreviewWindow : public QDialog {
 public:
  // What exec() returns when the user asks to print the pages shown.
  static constexpr int kPrint = 2;

  PrintPreviewWindow(CView* pView, CPrintInfo* pInfo, QPrinter* pPrinter, QWidget* pParent);

  QPrintPreviewWidget* Preview() const { return m_pPreview; }
  QPushButton* PrintButton() const { return m_pPrint; }
  QPushButton* NextButton() const { return m_pNext; }
  QPushButton* PrevButton() const { return m_pPrev; }
  QPushButton* CloseButton() const { return m_pClose; }
  QStatusBar* StatusBar() const { return m_pStatus; }

 protected:
  // Shows the status tip of the button under the pointer, the idle text otherwise.
  bool event(QEvent* pEvent) override;

 private:
  QPushButton* AddButton(const std::string& text, UINT nPromptID);
  void UpdatePageButtons();

  QPrintPreviewWidget* m_pPreview = nullptr;
  QStatusBar* m_pStatus = nullptr;
  QWidget* m_pButtonRow = nullptr;
  QPushButton* m_pPrint = nullptr;
  QPushButton* m_pNext = nullptr;
  QPushButton* m_pPrev = nullptr;
  QPushButton* m_pClose = nullptr;
};
