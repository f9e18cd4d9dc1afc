// The Qt widgets of dialog controls, made from their template entries.
#include "platform/framework/dialogs/DialogItemWnd.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "platform/framework/dialogs/DialogUnits.h"
#include "platform/framework/resources/PixelIcon.h"
#include "platform/framework/resources/Resources.h"

namespace {

// The size of an icon control: it takes its icon's size, whatever the template says.
constexpr int kIconPixels = 32;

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
      return new QCheckBox(text, parent);
    case DialogControl::Edit: {
      auto* edit = new QLineEdit(text, parent);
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
      auto* box = new QGroupBox(text, parent);
      // A group box only frames its neighbours: it lies beneath them and takes no clicks.
      box->setAttribute(Qt::WA_TransparentForMouseEvents);
      box->lower();
      return box;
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
                               const DialogUnits& units) {
  QWidget* widget = CreateWidget(item, pDialog->m_hWnd);
  widget->setGeometry(Placement(item, units, widget));
  if ((item.style & WS_TABSTOP) == 0 && widget->focusPolicy() != Qt::NoFocus) {
    widget->setFocusPolicy(Qt::ClickFocus);
  }
  widget->setEnabled((item.style & WS_DISABLED) == 0);
  widget->setVisible((item.style & WS_VISIBLE) != 0);
  Attach(widget, nullptr, FALSE);
  m_nID = item.id;
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    QObject::connect(button, &QAbstractButton::clicked, Context(), [this] {
      if (CWnd* pParent = GetParent()) {
        pParent->SendMessage(WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(m_nID, BN_CLICKED)),
                             reinterpret_cast<LPARAM>(m_hWnd));
      }
    });
  }
}
