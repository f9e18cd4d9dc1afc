// Message boxes on QMessageBox, with the framework's Japanese buttons.
#include "platform/framework/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/framework/WinApp.h"

namespace {
// Shows a modal box whose icon and buttons come from separate bit fields of nType, and turns the
// button clicked into an ID code. A hook set beforehand replaces the whole box, and its return
// value is the answer; setting an empty hook brings the box back. The hook is a function-local
// static, so it is constructed on first use, whatever the order of static initialization.
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
}  // namespace

void AfxSetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

int AfxMessageBox(const std::string& text, UINT nType) {
  if (Hook()) return Hook()(text, nType);
  QMessageBox box(QApplication::activeWindow());
  CWinApp* app = AfxGetApp();
  box.setWindowTitle(QString::fromUtf8(app != nullptr ? app->m_pszAppName : ""));
  box.setText(QString::fromUtf8(text));
  switch (nType & 0xF0) {
    case MB_ICONHAND:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      box.setIcon(QMessageBox::Warning);
      break;
  }
  // Buttons that are not added stay null. The null tests after exec rely on this: with OK alone
  // and no button clicked, a bare clicked == yes would compare null with null and answer IDYES.
  QPushButton* ok = nullptr;
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  QPushButton* cancel = nullptr;
  switch (nType & 0x0F) {
    case MB_OKCANCEL:
      ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      cancel = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
      break;
    case MB_YESNOCANCEL:
      yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
      no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
      cancel = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
      break;
    default:
      ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      break;
  }
  // Escape or closing the window then counts as a click on this button and gives IDCANCEL.
  if (cancel != nullptr) box.setEscapeButton(cancel);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == yes && yes != nullptr) return IDYES;
  if (clicked == no && no != nullptr) return IDNO;
  if (clicked == cancel && cancel != nullptr) return IDCANCEL;
  (void)ok;
  // Reached for OK, and also when no button was clicked.
  return IDOK;
}
