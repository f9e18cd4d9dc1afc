// The page's settings dialog: its exchange on the core's checks and the framework's reports.
#include "PageDialog.h"

#include <cmath>

#include "platform/base/NumberText.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "res/resource.h"

namespace {

struct PointControls {
  int nIDEnable;
  int nIDFreq;
  int nIDGain;
};
// Indexed by point number less one, so row 0 holds point 1.
constexpr PointControls kPointControls[kPoints] = {{IDC_ENABLE1, IDC_FREQ1, IDC_GAIN1},
                                                   {IDC_ENABLE2, IDC_FREQ2, IDC_GAIN2},
                                                   {IDC_ENABLE3, IDC_FREQ3, IDC_GAIN3},
                                                   {IDC_ENABLE4, IDC_FREQ4, IDC_GAIN4},
                                                   {IDC_ENABLE5, IDC_FREQ5, IDC_GAIN5}};

// The index of an edit in the exchange order, or -1.
int EditIndex(int nID) {
  // The index found also selects the edit's text: m_texts runs parallel to kEditExchangeOrder.
  for (std::size_t i = 0; i < kEditExchangeOrder.size(); ++i) {
    if (EditControlId(kEditExchangeOrder[i]) == nID) return static_cast<int>(i);
  }
  return -1;
}

// The point whose enable box has the id, or 0.
int EnablePoint(int nID) {
  for (int n = 1; n <= kPoints; ++n) {
    if (EnableControlId(n) == nID) return n;
  }
  return 0;
}

bool SameEdit(const DialogEdit& edit, SettingsField field, int nPoint) {
  return edit.field == field && edit.nPoint == nPoint;
}

}  // namespace

// No range check here: nPoint must be 1 to kPoints, as 0 would index before the table.
int EnableControlId(int nPoint) { return kPointControls[nPoint - 1].nIDEnable; }

int EditControlId(const DialogEdit& edit) {
  switch (edit.field) {
    case SettingsField::Freq:
      return kPointControls[edit.nPoint - 1].nIDFreq;
    case SettingsField::Gain:
      return kPointControls[edit.nPoint - 1].nIDGain;
    case SettingsField::WaveFreq:
      return IDC_WAVE_FREQ;
    case SettingsField::WaveDuty:
      return IDC_DUTY;
    case SettingsField::WaveFall:
      return IDC_FALL;
    case SettingsField::WaveRise:
      return IDC_RISE;
    // An enable box is not an edit; its id comes from EnableControlId.
    case SettingsField::Enable:
      break;
  }
  return 0;
}

void PageDialog::Open(const SettingsValues& values) {
  m_members = values;
  Show();
  for (int n = 1; n <= kPoints; ++n) m_pointEditsEnabled[n - 1] = m_members.enable[n - 1] != 0;
}

// The text is kept as typed and parsed only in SaveAndValidate. An id that is no edit's is
// ignored.
void PageDialog::SetText(int nID, std::string text) {
  const int i = EditIndex(nID);
  if (i >= 0) m_texts[i] = std::move(text);
}

void PageDialog::SetChecked(int nID, bool bChecked) {
  const int n = EnablePoint(nID);
  if (n != 0) m_checked[n - 1] = bChecked;
}

// The click does not toggle the box: SetChecked must have stored its new state first, since the
// exchange reads m_checked.
std::optional<PageRefusal> PageDialog::ClickEnable(int nID) {
  const int n = EnablePoint(nID);
  if (n == 0) return std::nullopt;
  std::optional<PageRefusal> refusal = SaveAndValidate();
  // Runs after a refusal too, putting every edit back to its member's value. If the first edit
  // holds "abc", its old number returns, and so do those of the edits after it, whatever was typed
  // there.
  Show();
  // The exchange stores the flags even when an edit is refused, and as 0 or 1, so comparing with 1
  // agrees with the nonzero test in Open.
  m_pointEditsEnabled[n - 1] = m_members.enable[n - 1] == 1;
  return refusal;
}

// Unlike ClickEnable, leaves the texts as typed, so a refused entry stays there to be corrected.
std::optional<PageRefusal> PageDialog::Ok() { return SaveAndValidate(); }

const std::string& PageDialog::Text(int nID) const {
  // Static, so the reference returned for an unknown id outlives the call.
  static const std::string kNone;
  const int i = EditIndex(nID);
  return i >= 0 ? m_texts[i] : kNone;
}

bool PageDialog::Checked(int nID) const {
  const int n = EnablePoint(nID);
  return n != 0 && m_checked[n - 1];
}

bool PageDialog::Enabled(int nID) const {
  for (int n = 1; n <= kPoints; ++n) {
    const PointControls& c = kPointControls[n - 1];
    if (nID == c.nIDFreq || nID == c.nIDGain) return m_pointEditsEnabled[n - 1];
  }
  // Only the points' frequency and gain edits are ever greyed out; other ids, unknown ones
  // included, count as enabled.
  return true;
}

// The boxes always read; then each edit in order, read as a number (NaN when it is none) and
// checked. The members take what was read up to the refused field, and that field's number
// too when it read as one but is out of range, as the window's exchange leaves them.
std::optional<PageRefusal> PageDialog::SaveAndValidate() {
  SettingsValues read = m_members;
  for (int n = 1; n <= kPoints; ++n) read.enable[n - 1] = m_checked[n - 1] ? 1 : 0;
  for (std::size_t i = 0; i < kEditExchangeOrder.size(); ++i) {
    EditValue(read, kEditExchangeOrder[i]) = ParseDouble(m_texts[i]).value_or(std::nan(""));
  }
  // The whole set is checked at once, before any member changes; the loop below then finds the
  // refused edit by its field and point.
  const std::optional<FieldRefusal> refusal = FirstRefusal(read);
  for (int n = 1; n <= kPoints; ++n) m_members.enable[n - 1] = read.enable[n - 1];
  for (const DialogEdit& edit : kEditExchangeOrder) {
    const bool refused = refusal && SameEdit(edit, refusal->field, refusal->nPoint);
    if (!refused || !refusal->bNotANumber) EditValue(m_members, edit) = EditValue(read, edit);
    // Accepted edits go on to the next one. The refused edit returns below, which keeps later
    // edits out of the members.
    if (!refused) continue;
    const FieldRange& range = EditRange(edit);
    return PageRefusal{EditControlId(edit),
                       refusal->bNotANumber
                           ? FormatFrameworkString(kIdsParseReal)
                           : FormatFrameworkString(kIdsParseRealRange, FormatDouble(range.min),
                                                   FormatDouble(range.max))};
  }
  return std::nullopt;
}

// Overwrites typed text and boxes from the members, so anything typed must go through
// SaveAndValidate first or it is lost.
void PageDialog::Show() {
  for (int n = 1; n <= kPoints; ++n) m_checked[n - 1] = m_members.enable[n - 1] != 0;
  for (std::size_t i = 0; i < kEditExchangeOrder.size(); ++i) {
    m_texts[i] = FormatDouble(EditValue(m_members, kEditExchangeOrder[i]));
  }
}
