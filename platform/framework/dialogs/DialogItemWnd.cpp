// The Qt widgets of dialog controls, made from their template entries.
#include "platform/framework/dialogs/DialogItemWnd.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/framework/dialogs/DialogUnits.h"
#include "platform/framework/resources/PixelIcon.h"
#include "platform/framework/resources/Resources.h"

namespace {

// The size of an icon control: it takes its icon's size, whatever the template says.
constexpr int kIconPixels = 32;

// A check box whose state, changed by anything but a click or the program, counts as a click.
class CheckBoxControl : public QCheckBox {
 public:
  CheckBoxControl(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}
  void SetOnOutsideChange(std::function<void()> notify) { m_notify = std::move(notify); }
  void SetCheckedQuietly(bool checked) {
    m_bWriting = true;
    setChecked(checked);
    m_bWriting = false;
  }

 protected:
  // Qt calls this for every setChecked outside a click: the program's and an outsider's.
  void checkStateSet() override {
    QCheckBox::checkStateSet();
    if (!m_bWriting && m_notify) m_notify();
  }

 private:
  std::function<void()> m_notify;
  bool m_bWriting = false;
};

// An edit that puts back the text it had when text reaches it while disabled, unless the
// program writes it: an assistive tool writes through setText, which no disabled state stops.
class EditControl : public QLineEdit {
 public:
  EditControl(const QString& text, QWidget* parent) : QLineEdit(text, parent), m_kept(text) {
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
      if (isEnabled() || m_bWriting) {
        m_kept = now;
      } else if (now != m_kept) {
        const QSignalBlocker quiet(this);
        setText(m_kept);
      }
    });
  }
  void SetTextQuietly(const QString& text) {
    m_bWriting = true;
    setText(text);
    m_bWriting = false;
  }

 private:
  QString m_kept;
  bool m_bWriting = false;
};

QWidget* CreateWidget(const DialogItemResource& item, QWidget* parent) {
  const QString text = QString::fromUtf8(item.text);
  switch (item.kind) {
    case DialogControl::PushButton:
    case DialogControl::DefPushButton: {
      auto* button = new QPushButton(text, parent);
      button->setAutoDefault(true);
      button->setDefault(item.kind == DialogControl::DefPushButton);
      return button;
    }
    case DialogControl::CheckBox:
      return new CheckBoxControl(text, parent);
    case DialogControl::Edit: {
      auto* edit = new EditControl(text, parent);
      edit->setFrame((item.style & WS_BORDER) != 0);
      return edit;
    }
    case DialogControl::Static: {
      auto* label = new QLabel(text, parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case DialogControl::GroupBox: {
      // A group box frames the controls it holds; a click on it goes on to the dialog.
      return new QGroupBox(text, parent);
    }
    case DialogControl::Icon: {
      auto* label = new QLabel(parent);
      label->setPixmap(AfxLoadIcon(item.iconId).pixmap(kIconPixels, kIconPixels));
      return label;
    }
  }
  return nullptr;
}

QRect Placement(const DialogItemResource& item, const DialogUnits& units, const QWidget* widget) {
  QRect rect = units.ToPixels(item.x, item.y, item.cx, item.cy);
  if (item.kind == DialogControl::Icon) rect.setSize(QSize(kIconPixels, kIconPixels));
  if (item.kind == DialogControl::Static) {
    // The stand-in dialog font is wider than the one the templates were laid out for: a label
    // grows into the free space to its right rather than clip its text.
    const int textWidth =
        QFontMetrics(widget->font()).horizontalAdvance(QString::fromUtf8(item.text));
    rect.setWidth(std::max(rect.width(), textWidth));
  }
  return rect;
}

}  // namespace

CDialogItemWnd::CDialogItemWnd(const DialogItemResource& item, CWnd* pDialog,
                               const DialogUnits& units)
    : m_pDialog(pDialog) {
  QWidget* widget = CreateWidget(item, pDialog->m_hWnd);
  widget->setGeometry(Placement(item, units, widget));
  if ((item.style & WS_TABSTOP) == 0 && widget->focusPolicy() != Qt::NoFocus) {
    widget->setFocusPolicy(Qt::ClickFocus);
  }
  widget->setEnabled((item.style & WS_DISABLED) == 0);
  widget->setVisible((item.style & WS_VISIBLE) != 0);
  Attach(widget, nullptr, FALSE);
  m_nID = item.id;
  // The dialog hears of it, whatever widget the control stands in.
  const auto notifyClick = [this] {
    m_pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(m_nID, BN_CLICKED)),
                           reinterpret_cast<LPARAM>(m_hWnd));
  };
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    QObject::connect(button, &QAbstractButton::clicked, Context(), notifyClick);
  }
  if (auto* box = dynamic_cast<CheckBoxControl*>(widget)) {
    // Posted: the outsider's call returns at once, as a click on the platform does, before
    // the handler runs (which may open a message box). The widget may outlive this window.
    box->SetOnOutsideChange([this, alive = QPointer<QObject>(Context())] {
      if (alive) {
        m_pDialog->PostMessage(WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(m_nID, BN_CLICKED)),
                               reinterpret_cast<LPARAM>(m_hWnd));
      }
    });
  }
}

void CDialogItemWnd::SetCheck(int nCheck) {
  if (auto* box = dynamic_cast<CheckBoxControl*>(m_hWnd)) box->SetCheckedQuietly(nCheck != 0);
}

void CDialogItemWnd::SetEditText(const QString& text) {
  if (auto* edit = dynamic_cast<EditControl*>(m_hWnd)) edit->SetTextQuietly(text);
}
