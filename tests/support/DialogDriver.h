// Test support: a user at a framework dialog. A test calls WhenDialogOpens before the code that
// runs DoModal; its action then runs inside the modal loop, with a DialogDriver that types into
// the dialog's edits and clicks its boxes and buttons by control id.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class CWnd;
class QWidget;

class DialogDriver {
 public:
  explicit DialogDriver(QDialog* dialog);

  QDialog* Widget() const { return m_dialog; }
  CWnd* Dialog() const;
  bool IsOpen() const;
  // The control's widget; fails the test and gives null when there is none.
  QWidget* Control(int nID) const;

  QString Text(int nID) const;
  bool IsEnabled(int nID) const;
  bool IsChecked(int nID) const;
  bool HasFocus(int nID) const;
  QString SelectedText(int nID) const;

  // Clicks into the edit, selects all and types text (an empty text deletes the old one).
  void Type(int nID, const QString& text);
  // Clicks the control in its middle.
  void Click(int nID);
  // A key pressed while the dialog has the focus (Escape, Return).
  void Press(int key);
  // The close box of the window's title bar.
  void CloseBox();

 private:
  QPointer<QDialog> m_dialog;
};

// Runs act with a driver of the next framework dialog, from inside its modal loop (through
// WhenModalOpens). The test fails when act leaves the dialog open; it is then cancelled, so
// that the test goes on.
void WhenDialogOpens(std::function<void(DialogDriver&)> act);

// In the settings dialog: enables Point2 at 500 Hz and 20 dB, sets the source to 440 Hz and
// presses OK, as a user changing the sound while it plays.
void EnterPoint2And440HzSource(DialogDriver& d);
