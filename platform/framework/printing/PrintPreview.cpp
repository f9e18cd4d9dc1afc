// Print preview on QPrintPreviewWidget, painted by the print loop.
#include "platform/framework/printing/PrintPreview.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "platform/framework/printing/PrintLoop.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/Resources.h"

namespace {

QString PromptLine(UINT nID, int line) {
  return QString::fromStdString(AfxLoadStringLine(nID, line));
}

}  // namespace

PrintPreviewWindow::PrintPreviewWindow(CView* pView, CPrintInfo* pInfo, QPrinter* pPrinter,
                                       QWidget* pParent)
    : QDialog(pParent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_pButtonRow = new QWidget(this);
  auto* row = new QHBoxLayout(m_pButtonRow);
  row->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(m_pButtonRow);

  m_pPrint = AddButton(FormatFrameworkString(kIdsPreviewPrint), ID_FILE_PRINT);
  m_pNext = AddButton(FormatFrameworkString(kIdsPreviewNext), 0);
  m_pPrev = AddButton(FormatFrameworkString(kIdsPreviewPrev), 0);
  QPushButton* zoomIn = AddButton(FormatFrameworkString(kIdsPreviewZoomIn), 0);
  QPushButton* zoomOut = AddButton(FormatFrameworkString(kIdsPreviewZoomOut), 0);
  m_pClose = AddButton(FormatFrameworkString(kIdsPreviewClose), AFX_IDS_PREVIEW_CLOSE);
  row->addStretch();

  m_pPreview = new QPrintPreviewWidget(pPrinter, this);
  layout->addWidget(m_pPreview, 1);
  m_pStatus = new QStatusBar(this);
  m_pStatus->setSizeGripEnabled(false);
  layout->addWidget(m_pStatus);
  m_pStatus->showMessage(PromptLine(AFX_IDS_IDLEMESSAGE, 0));

  // The preview widget asks for the pages whenever it lays them out anew.
  connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this,
          [pView, pInfo](QPrinter* printer) { PrintViewPages(pView, printer, pInfo); });
  connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, [this] { UpdatePageButtons(); });
  connect(m_pPrint, &QPushButton::clicked, this, [this] { done(kPrint); });
  connect(m_pNext, &QPushButton::clicked, this,
          [this] { m_pPreview->setCurrentPage(m_pPreview->currentPage() + 1); });
  connect(m_pPrev, &QPushButton::clicked, this,
          [this] { m_pPreview->setCurrentPage(m_pPreview->currentPage() - 1); });
  connect(zoomIn, &QPushButton::clicked, m_pPreview, [this] { m_pPreview->zoomIn(); });
  connect(zoomOut, &QPushButton::clicked, m_pPreview, [this] { m_pPreview->zoomOut(); });
  connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);

  // Preview takes the place of the main window, as large and with its title.
  if (pParent != nullptr) {
    setWindowTitle(pParent->window()->windowTitle());
    resize(pParent->window()->size());
  }
  UpdatePageButtons();
}

QPushButton* PrintPreviewWindow::AddButton(const std::string& text, UINT nPromptID) {
  auto* button = new QPushButton(QString::fromStdString(text), m_pButtonRow);
  // Enter must not print or close behind the user's back.
  button->setAutoDefault(false);
  button->setStatusTip(PromptLine(nPromptID, 0));
  button->setToolTip(PromptLine(nPromptID, 1));
  m_pButtonRow->layout()->addWidget(button);
  return button;
}

void PrintPreviewWindow::UpdatePageButtons() {
  const int page = m_pPreview->currentPage();
  m_pNext->setEnabled(page < m_pPreview->pageCount());
  m_pPrev->setEnabled(page > 1);
}

bool PrintPreviewWindow::event(QEvent* pEvent) {
  if (pEvent->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(pEvent)->tip();
    m_pStatus->showMessage(tip.isEmpty() ? PromptLine(AFX_IDS_IDLEMESSAGE, 0) : tip);
    return true;
  }
  return QDialog::event(pEvent);
}
