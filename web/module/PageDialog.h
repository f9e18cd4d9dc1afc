// The settings dialog as the page shows it: the controls of the template's boxes and edits,
// each by its control id, over the dialog's members. It exchanges and checks as the window's
// dialog does (the boxes, then the edits in the dialog's exchange order, stopping at the first
// that it refuses) and reports with the framework's texts.
#pragma once

#include <optional>
#include <string>

#include "settings/DialogChecks.h"
#include "settings/SettingsValues.h"

// A refused field: the control that gets the focus, and the message box's text.
struct PageRefusal {
  int nIDControl;
  std::string message;
};

class PageDialog {
 public:
  // The dialog opened on values: every control from its member, the edits of disabled points
  // greyed out.
  void Open(const SettingsValues& values);

  // What the user changed, by control id; ids of other controls are ignored.
  void SetText(int nID, std::string text);
  void SetChecked(int nID, bool bChecked);

  // A click on a point's enable box, its new state already set: every field read (up to the
  // first refused one) and every control rewritten, then the point's edits enabled or greyed
  // out after its member.
  std::optional<PageRefusal> ClickEnable(int nID);
  // OK: every field read; nothing when the dialog ends, with the values in Values().
  std::optional<PageRefusal> Ok();

  const SettingsValues& Values() const { return m_members; }
  const std::string& Text(int nID) const;
  bool Checked(int nID) const;
  bool Enabled(int nID) const;

 private:
  std::optional<PageRefusal> SaveAndValidate();
  void Show();

  SettingsValues m_members{};
  std::string m_texts[kEditExchangeOrder.size()];
  bool m_checked[kPoints]{};
  bool m_pointEditsEnabled[kPoints]{};
};

// The control id of the enable box of point n, and of an edit.
int EnableControlId(int nPoint);
int EditControlId(const DialogEdit& edit);
