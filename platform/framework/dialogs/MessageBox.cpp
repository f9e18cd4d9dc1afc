// Message boxes on QMessageBox, with the framework's own buttons.
#include "platform/framework/dialogs/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/PixelIcon.h"
#include "platform/windowing/ApplicationName.h"

namespace {
// Shows a text in a modal box and turns the pressed button into an ID code, unless a hook is set;
// then the hook's answer is returned and no widget is made. The hook lives in one function-local
// static that both public functions reach through Hook(), so setting an empty hook brings the box
// back.
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
}  // namespace

void AfxSetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int AfxMessageBox(const std::string& text, UINT nType) {
  if (Hook()) return Hook()(text, nType);
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(AfxApplicationName()));
  box.setText(QString::fromUtf8(text));
  // The style's picture, enlarged by nearest neighbour as every icon of the program is.
  QStyle::StandardPixmap icon = QStyle::SP_MessageBoxWarning;
  // One hex digit picks the icon and the lowest one the buttons: MB_YESNOCANCEL |
  // MB_ICONEXCLAMATION is 0x33, so 0x30 falls to the default and keeps the warning picture, while
  // 0x03 adds three buttons.
  switch (nType & 0xF0) {
    case MB_ICONHAND:
      icon = QStyle::SP_MessageBoxCritical;
      break;
    case MB_ICONQUESTION:
      icon = QStyle::SP_MessageBoxQuestion;
      break;
    case MB_ICONINFORMATION:
      icon = QStyle::SP_MessageBoxInformation;
      break;
    default:
      break;
  }
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  const QImage picture =
      box.style()->standardIcon(icon, nullptr, &box).pixmap(QSize(size, size), 1.0).toImage();
  box.setIconPixmap(AfxPixelIcon({picture}).pixmap(QSize(size, size), qApp->devicePixelRatio()));
  auto add = [&box](FrameworkString text, QMessageBox::ButtonRole role) {
    return box.addButton(QString::fromStdString(FormatFrameworkString(text)), role);
  };
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  QPushButton* cancel = nullptr;
  switch (nType & 0x0F) {
    case MB_OKCANCEL:
      add(kIdsButtonOk, QMessageBox::AcceptRole);
      cancel = add(kIdsButtonCancel, QMessageBox::RejectRole);
      break;
    case MB_YESNOCANCEL:
      yes = add(kIdsButtonYes, QMessageBox::YesRole);
      no = add(kIdsButtonNo, QMessageBox::NoRole);
      cancel = add(kIdsButtonCancel, QMessageBox::RejectRole);
      break;
    default:
      add(kIdsButtonOk, QMessageBox::AcceptRole);
      break;
  }
  if (cancel != nullptr) box.setEscapeButton(cancel);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // This test must come before the others: buttons that were not added are null too, so a null
  // click would match yes and return IDYES.
  if (clicked == nullptr) return IDOK;
  if (clicked == yes) return IDYES;
  if (clicked == no) return IDNO;
  if (clicked == cancel) return IDCANCEL;
  return IDOK;
}
