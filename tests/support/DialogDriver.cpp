// Test support: driving a modal dialog with Qt's test input events.
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "platform/framework/window/Wnd.h"
#include "res/resource.h"
#include "tests/support/ModalDriver.h"

// Plays a user at a modal dialog by sending Qt mouse and key events to controls found by id.
// WhenDialogOpens waits for the modal window, wraps it in a driver and runs the test's action
// inside the modal loop. The queries and the input methods that take an id go through Control,
// which reports a missing control as a test failure and returns null, so they then do nothing or
// give an empty or false answer. The dialog is held by a QPointer, which turns null if the dialog
// is deleted during the action.
DialogDriver::DialogDriver(QDialog* dialog) : m_dialog(dialog) {}

CWnd* DialogDriver::Dialog() const { return CWnd::FromHandle(m_dialog); }

bool DialogDriver::IsOpen() const { return m_dialog != nullptr && m_dialog->isVisible(); }

QWidget* DialogDriver::Control(int nID) const {
  CWnd* pDlg = Dialog();
  CWnd* pCtrl = pDlg != nullptr ? pDlg->GetDlgItem(nID) : nullptr;
  if (pCtrl == nullptr || pCtrl->m_hWnd == nullptr) {
    ADD_FAILURE() << "no control " << nID << " in the dialog";
    return nullptr;
  }
  return pCtrl->m_hWnd;
}

QString DialogDriver::Text(int nID) const {
  QWidget* w = Control(nID);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  // Other widgets, such as labels, are read through their Qt property; one without a text property
  // gives an empty string.
  return w != nullptr ? w->property("text").toString() : QString();
}

bool DialogDriver::IsEnabled(int nID) const {
  QWidget* w = Control(nID);
  return w != nullptr && w->isEnabled();
}

bool DialogDriver::IsChecked(int nID) const {
  auto* button = qobject_cast<QAbstractButton*>(Control(nID));
  return button != nullptr && button->isChecked();
}

bool DialogDriver::HasFocus(int nID) const {
  QWidget* w = Control(nID);
  // Asks the dialog for its own focus widget, which is known even when the window is not the
  // active one.
  return w != nullptr && m_dialog->focusWidget() == w;
}

QString DialogDriver::SelectedText(int nID) const {
  auto* edit = qobject_cast<QLineEdit*>(Control(nID));
  return edit != nullptr ? edit->selectedText() : QString();
}

void DialogDriver::Type(int nID, const QString& text) {
  QWidget* w = Control(nID);
  if (w == nullptr) return;
  QTest::mouseClick(w, Qt::LeftButton);
  // Selecting everything first makes the typed text replace the old one rather than join it.
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(w, Qt::Key_Delete);
  } else {
    QTest::keyClicks(w, text);
  }
}

void DialogDriver::Click(int nID) {
  if (QWidget* w = Control(nID)) QTest::mouseClick(w, Qt::LeftButton);
}

void DialogDriver::Press(int key) {
  QWidget* target = m_dialog->focusWidget() != nullptr ? m_dialog->focusWidget() : m_dialog;
  QTest::keyClick(target, static_cast<Qt::Key>(key));
}

void DialogDriver::CloseBox() { m_dialog->close(); }

void WhenDialogOpens(std::function<void(DialogDriver&)> act) {
  // act is captured by value because this function returns before the dialog opens.
  WhenModalOpens([act](QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    CWnd* pDlg = CWnd::FromHandle(dialog);
    if (pDlg == nullptr) {
      ADD_FAILURE() << "the modal window is not a framework dialog";
      return;
    }
    DialogDriver driver(dialog);
    act(driver);
    if (driver.IsOpen()) {
      ADD_FAILURE() << "the dialog is still open after the test's actions";
      // Cancelling ends the modal loop; otherwise the test would hang in it after the failure.
      pDlg->SendMessage(WM_COMMAND, IDCANCEL);
    }
  });
}

void EnterPoint2And440HzSource(DialogDriver& d) {
  // A click toggles rather than sets, so Point2 has to be off beforehand.
  d.Click(IDC_ENABLE2);
  d.Type(IDC_FREQ2, QStringLiteral("500"));
  d.Type(IDC_GAIN2, QStringLiteral("20"));
  d.Type(IDC_WAVE_FREQ, QStringLiteral("440"));
  d.Click(IDOK);
}
