// CDialog on QDialog: the window and its controls from the template, the modal loop, and the
// keys and close box of a dialog turned into its IDOK and IDCANCEL commands.
#include "platform/framework/dialogs/Dialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/dialogs/DialogItemWnd.h"
#include "platform/framework/dialogs/DialogLayout.h"
#include "platform/framework/dialogs/DialogUnits.h"
#include "platform/framework/resources/Resources.h"

namespace {

// Qt's dialog, whose Esc key asks its CDialog for IDCANCEL instead of closing on its own.
// A compositor may minimize it all the same (on Wayland, Qt's own title bar offers the button
// whatever the flags say), and nothing would show it again while the windows behind it wait:
// a window of the program that the user activates or clicks brings it back.
class DialogWidget : public QDialog {
 public:
  DialogWidget(CDialog* pDialog, QWidget* parent) : QDialog(parent), m_pDialog(pDialog) {
    qApp->installEventFilter(this);
  }
  void reject() override { m_pDialog->SendMessage(WM_COMMAND, IDCANCEL); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowActivate:
      case QEvent::ApplicationActivate:
      case QEvent::MouseButtonPress:
        if (isVisible() && isMinimized()) {
          setWindowState(windowState() & ~Qt::WindowMinimized);
          raise();
          activateWindow();
        }
        break;
      default:
        break;
    }
    return QDialog::eventFilter(watched, event);
  }

 private:
  CDialog* m_pDialog;
};

constexpr Qt::WindowFlags kModalFrameFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                             Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowCloseButtonHint;

}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
  const DialogResource* res = AfxFindDialog(m_nIDTemplate);
  if (res == nullptr) return -1;
  CWnd* pOwner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
  auto* widget = new DialogWidget(this, pOwner != nullptr ? pOwner->m_hWnd : nullptr);
  widget->setWindowFlags(kModalFrameFlags);
  widget->setWindowTitle(QString::fromUtf8(res->caption));
  widget->setFont(DialogFont(*res));
  const DialogUnits units(widget->font());
  widget->setFixedSize(units.ToPixelsX(res->cx), units.ToPixelsY(res->cy));
  Attach(widget, nullptr, FALSE);
  std::vector<QWidget*> widgets;
  for (const DialogItemResource& item : res->items) {
    m_items.push_back(std::make_unique<CDialogItemWnd>(item, this, units));
    widgets.push_back(m_items.back()->m_hWnd);
  }
  AfxArrangeTemplateControls(*res, widgets);

  m_nModalResult = -1;
  m_bEnded = false;
  if (OnInitDialog()) {
    for (const auto& pItem : m_items) {
      QWidget* w = pItem->m_hWnd;
      if (!w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
        w->setFocus(Qt::TabFocusReason);
        break;
      }
    }
  }
  if (!m_bEnded) widget->exec();
  DestroyWindow();
  m_items.clear();
  return m_nModalResult;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bEnded = true;
  if (auto* widget = qobject_cast<QDialog*>(m_hWnd)) widget->done(nResult);
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    SendMessage(WM_COMMAND, IDCANCEL);
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
