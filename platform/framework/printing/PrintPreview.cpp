// Print preview on QPrintPreviewWidget, painted by the print loop, shown as the main frame's
// preview mode.
#include "platform/framework/printing/PrintPreview.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/framework/docview/View.h"
#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/printing/PrintLoop.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/Resources.h"

namespace {

// Runs a preview pane inside the main frame, from opening to closing. Open builds the pane and
// offers it to the frame together with m_state, through which the frame gets the idle text and a
// way to close. The preview widget asks for pages through paintRequested, which runs the same loop
// as real printing. Buttons, keys and clicks go through ShowPage or SetZoom, and both end in
// UpdateControls, which brings the buttons and the page text into line. Each way out passes
// through Close.
QString PromptLine(UINT nID, int line) {
  return nID == 0 ? QString() : QString::fromStdString(AfxLoadStringLine(nID, line));
}

}  // namespace

PrintPreviewPane* PrintPreviewPane::Open(CView* pView, const CPrintInfo& info, QPrinter* pPrinter,
                                         CFrameWnd* pFrame) {
  if (pView == nullptr || pFrame == nullptr || pFrame->IsInPreviewMode()) return nullptr;
  auto* pane = new PrintPreviewPane(pView, info, pPrinter, pFrame);
  pFrame->OnSetPreviewMode(TRUE, &pane->m_state);
  // The frame's answer is read back from its mode. A pane it did not take is deleted at once, and
  // the caller gets null.
  if (!pFrame->IsInPreviewMode()) {
    delete pane;
    return nullptr;
  }
  // This waits until the frame is in preview mode, because UpdateControls sends no page text to
  // the status bar before then.
  pane->UpdateControls();
  return pane;
}

// The job's info is copied because pages are painted again long after the caller's own has gone.
// The view and frame are held as plain pointers, each paired with a QPointer to its context object
// that turns null when that object is destroyed; test it before using the pointer.
PrintPreviewPane::PrintPreviewPane(CView* pView, const CPrintInfo& info, QPrinter* pPrinter,
                                   CFrameWnd* pFrame)
    : QWidget(pFrame->m_hWnd),
      m_pView(pView),
      m_viewAlive(pView->Context()),
      m_pFrame(pFrame),
      m_frameAlive(pFrame->Context()),
      m_info(info) {
  setObjectName(QStringLiteral("printpreview"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_pButtonBar = new QWidget(this);
  m_pButtonBar->setObjectName(QStringLiteral("previewbar"));
  auto* row = new QHBoxLayout(m_pButtonBar);
  row->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(m_pButtonBar);

  m_pPrint = AddButton(FormatFrameworkString(kIdsPreviewPrint), ID_FILE_PRINT);
  m_pNext = AddButton(FormatFrameworkString(kIdsPreviewNext), 0);
  m_pPrev = AddButton(FormatFrameworkString(kIdsPreviewPrev), 0);
  m_pPages = AddButton(FormatFrameworkString(kIdsPreviewTwoPages), 0);
  m_pZoomIn = AddButton(FormatFrameworkString(kIdsPreviewZoomIn), 0);
  m_pZoomOut = AddButton(FormatFrameworkString(kIdsPreviewZoomOut), 0);
  m_pClose = AddButton(FormatFrameworkString(kIdsPreviewClose), AFX_IDS_PREVIEW_CLOSE);
  row->addStretch();

  m_pPreview = new QPrintPreviewWidget(pPrinter, this);
  layout->addWidget(m_pPreview, 1);
  m_pPageView = m_pPreview->findChild<QGraphicsView*>();
  // Mouse presses on the pages go to the graphics view's viewport, not to this pane, so they have
  // to be caught there.
  if (m_pPageView != nullptr) m_pPageView->viewport()->installEventFilter(this);
  m_pPreview->fitInView();

  // The preview widget asks for the pages whenever it lays them out anew.
  connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
    // Each repaint runs the whole job again with the same m_info, so the view's printing hooks are
    // called many times in one preview.
    if (m_viewAlive != nullptr) PrintViewPages(m_pView, printer, &m_info);
  });
  connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, [this] { UpdateControls(); });
  connect(m_pPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(m_pNext, &QPushButton::clicked, this,
          [this] { ShowPage(m_pPreview->currentPage() + (m_bTwoPages ? 2 : 1)); });
  connect(m_pPrev, &QPushButton::clicked, this,
          [this] { ShowPage(m_pPreview->currentPage() - (m_bTwoPages ? 2 : 1)); });
  connect(m_pPages, &QPushButton::clicked, this, [this] {
    // The flag changes first because SetZoom reads it to choose between facing pages and a single
    // page.
    m_bTwoPages = !m_bTwoPages;
    SetZoom(kZoomOut, {});
  });
  connect(m_pZoomIn, &QPushButton::clicked, this, [this] {
    SetZoom(m_zoom == kZoomOut ? kZoomMiddle : kZoomIn, m_pPageView->viewport()->rect().center());
  });
  connect(m_pZoomOut, &QPushButton::clicked, this, [this] {
    SetZoom(m_zoom == kZoomIn ? kZoomMiddle : kZoomOut, m_pPageView->viewport()->rect().center());
  });
  connect(m_pClose, &QPushButton::clicked, this, [this] { Close(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // The key works only while the focus is in the pane or one of its children. The paging keys
  // below follow the same rule.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { Close(); });
  for (auto [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this,
            [this, step] { ShowPage(m_pPreview->currentPage() + step * (m_bTwoPages ? 2 : 1)); });
  }

  m_state.pPreview = this;
  m_state.close = [this] { Close(); };
  // A view that goes away takes its preview with it.
  connect(pView->Context(), &QObject::destroyed, this, [this] { Close(); });
}

QPushButton* PrintPreviewPane::AddButton(const std::string& text, UINT nPromptID) {
  // Buttons stand in the bar in the order of these calls. The first line of the prompt resource
  // goes to the status bar and the second to the tool tip; an ID of 0 leaves both empty.
  auto* button = new QPushButton(QString::fromStdString(text), m_pButtonBar);
  // The keyboard stays on the pages; the buttons answer their underlined letters.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  button->setStatusTip(PromptLine(nPromptID, 0));
  button->setToolTip(PromptLine(nPromptID, 1));
  m_pButtonBar->layout()->addWidget(button);
  return button;
}

void PrintPreviewPane::Close() {
  // Several routes lead here, among them the button, Escape, the frame's close callback and the
  // view's destruction, so a second call does nothing.
  if (m_bClosing) return;
  m_bClosing = true;
  if (m_frameAlive != nullptr) m_pFrame->OnSetPreviewMode(FALSE, &m_state);
  // Deletion is put off because the call may come from a signal of one of the pane's own buttons,
  // which must outlive its handler.
  deleteLater();
}

void PrintPreviewPane::Print() {
  // The view is picked out first, then the frame is given back, and only then does the print
  // command go to the view.
  CView* view = m_viewAlive != nullptr ? m_pView : nullptr;
  Close();
  if (view != nullptr) view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void PrintPreviewPane::ShowPage(int page) {
  // The paging keys can ask for pages out of range: Page Down on page 3 of 4, two at a time, asks
  // for 5 and gets 4. The inner max keeps the range valid while there are no pages yet.
  m_pPreview->setCurrentPage(std::clamp(page, 1, std::max(1, m_pPreview->pageCount())));
  UpdateControls();
}

void PrintPreviewPane::SetZoom(Zoom zoom, QPoint viewportAt) {
  const bool fit = zoom == kZoomOut;
  // Two pages show side by side only at the whole-page size; a larger zoom shows one, and
  // m_bTwoPages remembers the choice.
  m_pPreview->setViewMode(fit && m_bTwoPages ? QPrintPreviewWidget::FacingPagesView
                                             : QPrintPreviewWidget::SinglePageView);
  // The whole page first; then the page as large as it prints, or twice the whole page on
  // a screen that holds more; between them, half way.
  m_pPreview->fitInView();
  const double whole = m_pPreview->zoomFactor();
  // With a whole-page factor of 0.4 the largest is 1.0 and the middle 0.7; with 0.8 they are 1.6
  // and 1.2. The factor must be read just after fitInView, or the sizes would build on the
  // previous zoom.
  const double actual = std::max(1.0, 2 * whole);
  const QPointF scenePoint =
      m_pPageView != nullptr ? m_pPageView->mapToScene(viewportAt) : QPointF();
  if (!fit) m_pPreview->setZoomFactor(zoom == kZoomIn ? actual : (whole + actual) / 2);
  m_zoom = zoom;
  // The point clicked stays under the pointer.
  if (!fit && m_pPageView != nullptr) {
    const QPoint moved = m_pPageView->mapFromScene(scenePoint) - viewportAt;
    m_pPageView->horizontalScrollBar()->setValue(m_pPageView->horizontalScrollBar()->value() +
                                                 moved.x());
    m_pPageView->verticalScrollBar()->setValue(m_pPageView->verticalScrollBar()->value() +
                                               moved.y());
  }
  UpdateControls();
}

void PrintPreviewPane::UpdateControls() {
  const int page = m_pPreview->currentPage();
  const int count = m_pPreview->pageCount();
  // On page 3 of 4 with two showing, Next is off because 3 + 2 exceeds 4, and the text names pages
  // 3 to 4. On page 3 of 3 the last page is cut to 3 and the text names one page.
  const int shown = m_bTwoPages && m_zoom == kZoomOut ? 2 : 1;
  m_pNext->setEnabled(page + shown <= count);
  m_pPrev->setEnabled(page > 1);
  m_pPages->setText(QString::fromStdString(
      FormatFrameworkString(m_bTwoPages ? kIdsPreviewOnePage : kIdsPreviewTwoPages)));
  m_pPages->setEnabled(m_zoom == kZoomOut);
  m_pZoomIn->setEnabled(m_zoom != kZoomIn);
  m_pZoomOut->setEnabled(m_zoom != kZoomOut);
  const int last = std::min(count, page + shown - 1);
  // Set before SetMessageText(0u) below, which puts the frame back to its idle text.
  m_state.idleText = last > page ? FormatFrameworkString(kIdsPreviewPages, std::to_string(page),
                                                         std::to_string(last))
                                 : FormatFrameworkString(kIdsPreviewPage, std::to_string(page));
  // A button's prompt stays while the pointer is on it.
  const auto buttons = m_pButtonBar->findChildren<QPushButton*>();
  const bool prompting =
      std::any_of(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->underMouse(); });
  if (m_frameAlive != nullptr && m_pFrame->IsInPreviewMode() && !prompting) {
    m_pFrame->SetMessageText(0u);
  }
}

bool PrintPreviewPane::event(QEvent* pEvent) {
  // Qt passes a button's status tip up through its parents. It ends here, and an empty tip, sent
  // when the pointer leaves, brings the page text back.
  if (pEvent->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(pEvent)->tip();
    if (m_frameAlive != nullptr) {
      if (tip.isEmpty()) {
        m_pFrame->SetMessageText(0u);
      } else {
        m_pFrame->SetMessageText(tip.toStdString());
      }
    }
    return true;
  }
  return QWidget::event(pEvent);
}

bool PrintPreviewPane::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (m_pPageView != nullptr && pWatched == m_pPageView->viewport() &&
      pEvent->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(pEvent);
    if (mouse->button() == Qt::LeftButton &&
        m_pPageView->itemAt(mouse->position().toPoint()) != nullptr) {
      // Relies on the order of the Zoom values: whole page, middle, largest, then back to the
      // whole page. A press beside the pages, or with another button, goes on to the view.
      SetZoom(m_zoom == kZoomIn ? kZoomOut : static_cast<Zoom>(m_zoom + 1),
              mouse->position().toPoint());
      return true;
    }
  }
  return QWidget::eventFilter(pWatched, pEvent);
}
