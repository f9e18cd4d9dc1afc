// The settings dialog and the settings command, driven as a user would: typing into the edits,
// clicking the enable boxes and the buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/NumberText.h"
#include "platform/framework/window/Wnd.h"
#include "platform/gdi/WindowSurface.h"
#include "res/resource.h"
#include "settings/DialogChecks.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogDriver.h"
#include "view/KestView.h"
#include "view/SettingsDlg.h"

namespace {

// Drives the settings dialog through its controls and checks the message boxes, the dialog's
// members and, for the settings command, the view. A modal dialog blocks its caller, so each test
// first hands its actions to WhenDialogOpens and only then calls DoModal or sends the command; the
// actions must end by closing the dialog. The first group of tests fills a dialog object directly,
// and the second goes through the active view of a started application. The texts here are the
// messages that the dialog is expected to show.
constexpr const char* kFreqRange = "0 から 10000 までの数値を入力してください。";
constexpr const char* kGainRange = "-50 から 50 までの数値を入力してください。";
constexpr const char* kPercentRange = "0 から 100 までの数値を入力してください。";
// Expected for anything that does not give a finite number, including an empty field, "inf" and
// "1e999"; it names no range.
constexpr const char* kNotANumber = "数値を入力してください。";

// Indexed from 0, so point n is at n - 1.
const int kFreqIds[] = {IDC_FREQ1, IDC_FREQ2, IDC_FREQ3, IDC_FREQ4, IDC_FREQ5};
const int kGainIds[] = {IDC_GAIN1, IDC_GAIN2, IDC_GAIN3, IDC_GAIN4, IDC_GAIN5};

// The dialog as the settings command fills it for a new view, every point enabled unless asked.
void LoadDefaults(CSettingsDlg& dlg, bool allEnabled) {
  // Frequencies and gains of points 2 to 5 are not set here and keep what the dialog's constructor
  // gave them. Tests that press OK rely on those values being within range.
  dlg.m_bEnable1 = 1;
  dlg.m_bEnable2 = dlg.m_bEnable3 = dlg.m_bEnable4 = dlg.m_bEnable5 = allEnabled ? 1 : 0;
  dlg.m_dFreq1 = 1000.0;
  dlg.m_dGain1 = 10.0;
  dlg.m_dWaveFreq = 1000.0;
  dlg.m_dWaveDuty = dlg.m_dWaveRise = dlg.m_dWaveFall = 50.0;
}

// Gives a reference to the member behind a control, so that table-driven tests can both read and
// set it by id.
double& Member(CSettingsDlg& dlg, int nID) {
  switch (nID) {
    case IDC_FREQ1:
      return dlg.m_dFreq1;
    case IDC_FREQ2:
      return dlg.m_dFreq2;
    case IDC_FREQ3:
      return dlg.m_dFreq3;
    case IDC_FREQ4:
      return dlg.m_dFreq4;
    case IDC_FREQ5:
      return dlg.m_dFreq5;
    case IDC_GAIN1:
      return dlg.m_dGain1;
    case IDC_GAIN2:
      return dlg.m_dGain2;
    case IDC_GAIN3:
      return dlg.m_dGain3;
    case IDC_GAIN4:
      return dlg.m_dGain4;
    case IDC_GAIN5:
      return dlg.m_dGain5;
    case IDC_WAVE_FREQ:
      return dlg.m_dWaveFreq;
    case IDC_DUTY:
      return dlg.m_dWaveDuty;
    case IDC_RISE:
      return dlg.m_dWaveRise;
    // Stands for IDC_FALL; any other id would land here as well, so callers must pass only the ids
    // of number fields.
    default:
      return dlg.m_dWaveFall;
  }
}

// Types text into one field of a dialog filled with the defaults and presses OK: the dialog
// ends with value in the field's member, or (report given) reports it and keeps the text
// selected in the field.
void ExpectOkWith(int id, const std::string& text, const char* report, double value) {
  SCOPED_TRACE(text + " in control " + std::to_string(id));
  CSettingsDlg dlg;
  LoadDefaults(dlg, true);
  // Has to exist before the dialog runs, since it collects the texts of the boxes shown meanwhile.
  ExpectMessageBoxes boxes;
  WhenDialogOpens([&](DialogDriver& d) {
    d.Type(id, QString::fromStdString(text));
    d.Click(IDOK);
    // An accepted value has closed the dialog by now, so its controls are not touched again.
    if (report == nullptr) return;
    EXPECT_TRUE(d.IsOpen());
    EXPECT_TRUE(d.HasFocus(id));
    EXPECT_EQ(d.SelectedText(id).toStdString(), text);
    // The refusal left the dialog open; without this, DoModal would not return.
    d.Click(IDCANCEL);
  });
  const int result = dlg.DoModal();
  if (report == nullptr) {
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(Member(dlg, id), value);
  } else {
    EXPECT_EQ(result, IDCANCEL);
    // The whole list is compared, so a second box, for instance one raised by Cancel, would fail
    // too.
    EXPECT_EQ(boxes.texts, std::vector<std::string>{report});
  }
}

using SettingsDialogTest = AppFixture;

// Opens the dialog through the command on an untouched view, so the texts seen are the view's own
// starting values.
TEST_F(SettingsDialogTest, NewViewShowsItsDefaultsWithPoints2To5GreyedButFilled) {
  ASSERT_TRUE(StartApp());
  WhenDialogOpens([](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(IDC_ENABLE1));
    EXPECT_EQ(d.Text(IDC_FREQ1), "1000");
    EXPECT_EQ(d.Text(IDC_GAIN1), "10");
    EXPECT_TRUE(d.IsEnabled(IDC_FREQ1));
    EXPECT_TRUE(d.IsEnabled(IDC_GAIN1));
    const int boxes[] = {IDC_ENABLE2, IDC_ENABLE3, IDC_ENABLE4, IDC_ENABLE5};
    // n is an index into the id arrays: 1 stands for point 2, whose enable box is at n - 1 because
    // that array leaves out point 1.
    for (int n = 1; n < 5; ++n) {
      EXPECT_FALSE(d.IsChecked(boxes[n - 1]));
      EXPECT_TRUE(d.IsEnabled(boxes[n - 1]));
      EXPECT_FALSE(d.IsEnabled(kFreqIds[n]));
      EXPECT_FALSE(d.IsEnabled(kGainIds[n]));
      EXPECT_EQ(d.Text(kFreqIds[n]), "0");
      EXPECT_EQ(d.Text(kGainIds[n]), "0");
    }
    for (int id : {IDC_WAVE_FREQ, IDC_DUTY, IDC_RISE, IDC_FALL}) EXPECT_TRUE(d.IsEnabled(id));
    EXPECT_EQ(d.Text(IDC_WAVE_FREQ), "1000");
    EXPECT_EQ(d.Text(IDC_DUTY), "50");
    EXPECT_EQ(d.Text(IDC_RISE), "50");
    EXPECT_EQ(d.Text(IDC_FALL), "50");
    d.Click(IDCANCEL);
  });
  Command(ID_SETTINGS);
}

// A click on an enable box reads all the edits into the members and writes them back, so what was
// typed returns in the dialog's own number format, even in fields that have nothing to do with the
// box.
TEST_F(SettingsDialogTest, EnableBoxGreysAndEnablesItsEditsAndReformatsEveryEdit) {
  CSettingsDlg dlg;
  LoadDefaults(dlg, false);
  WhenDialogOpens([](DialogDriver& d) {
    d.Type(IDC_FREQ1, "1e3");
    d.Type(IDC_WAVE_FREQ, " 440.50 ");
    d.Click(IDC_ENABLE3);
    EXPECT_TRUE(d.IsChecked(IDC_ENABLE3));
    EXPECT_TRUE(d.IsEnabled(IDC_FREQ3));
    EXPECT_TRUE(d.IsEnabled(IDC_GAIN3));
    EXPECT_FALSE(d.IsEnabled(IDC_FREQ2));
    EXPECT_EQ(d.Text(IDC_FREQ1), "1000");
    EXPECT_EQ(d.Text(IDC_WAVE_FREQ), "440.5");

    // Typed while the point is enabled. The click that greys the edit reads it first, so 2.50 is
    // kept and shown as 2.5.
    d.Type(IDC_GAIN3, "2.50");
    d.Click(IDC_ENABLE3);
    EXPECT_FALSE(d.IsChecked(IDC_ENABLE3));
    EXPECT_FALSE(d.IsEnabled(IDC_FREQ3));
    EXPECT_FALSE(d.IsEnabled(IDC_GAIN3));
    EXPECT_EQ(d.Text(IDC_GAIN3), "2.5");

    d.Click(IDC_ENABLE1);
    EXPECT_FALSE(d.IsEnabled(IDC_FREQ1));
    EXPECT_FALSE(d.IsEnabled(IDC_GAIN1));
    d.Click(IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_bEnable1, 0);
  EXPECT_EQ(dlg.m_bEnable3, 0);
  EXPECT_EQ(dlg.m_dFreq1, 1000.0);
  // The point is disabled when OK is pressed, yet its gain is still returned: the dialog hands
  // back every field, and the flag tells the caller whether to use it.
  EXPECT_EQ(dlg.m_dGain3, 2.5);
  EXPECT_EQ(dlg.m_dWaveFreq, 440.5);
}

TEST_F(SettingsDialogTest, OkAcceptsBoundsAndRefusesWhatLiesOutsideOrIsNoNumber) {
  // Bounds are inclusive. A comma is not a decimal point, so "1,5" is no number, and "1e999", too
  // large for a double, is reported as no number instead of as out of range.
  const struct {
    int id;
    const char* text;
    const char* report;  // null: accepted
    double value;
  } cases[] = {
      {IDC_FREQ1, "0", nullptr, 0.0},
      {IDC_FREQ3, "10000", nullptr, 10000.0},
      {IDC_FREQ5, "1e4", nullptr, 10000.0},
      {IDC_WAVE_FREQ, "10000", nullptr, 10000.0},
      {IDC_GAIN2, "-50", nullptr, -50.0},
      {IDC_GAIN4, "50", nullptr, 50.0},
      {IDC_DUTY, "0", nullptr, 0.0},
      {IDC_RISE, "100", nullptr, 100.0},
      {IDC_FALL, "100", nullptr, 100.0},
      {IDC_FREQ1, "10000.0001", kFreqRange, 0},
      {IDC_FREQ2, "-0.0001", kFreqRange, 0},
      {IDC_WAVE_FREQ, "10001", kFreqRange, 0},
      {IDC_GAIN1, "50.1", kGainRange, 0},
      {IDC_GAIN5, "-50.1", kGainRange, 0},
      {IDC_DUTY, "100.5", kPercentRange, 0},
      {IDC_RISE, "100.5", kPercentRange, 0},
      {IDC_FALL, "-1", kPercentRange, 0},
      {IDC_FREQ1, "abc", kNotANumber, 0},
      {IDC_GAIN1, "", kNotANumber, 0},
      {IDC_FREQ4, "1,5", kNotANumber, 0},
      {IDC_DUTY, "inf", kNotANumber, 0},
      {IDC_RISE, "nan", kNotANumber, 0},
      {IDC_WAVE_FREQ, "1e999", kNotANumber, 0},
  };
  for (const auto& c : cases) ExpectOkWith(c.id, c.text, c.report, c.value);
}

// Uses the nearest representable doubles outside the range, which leaves no room for a tolerance
// in the check. Above 10000 that is about 10000.000000000002, so FormatDouble has to write enough
// digits to give the same double back; below 0 it is the smallest negative number.
TEST_F(SettingsDialogTest, EveryFieldTakesItsBoundsAndRefusesTheNextNumberOutside) {
  const struct {
    int id;
    double low, high;
    const char* report;
  } fields[] = {
      {IDC_FREQ1, 0.0, 10000.0, kFreqRange},     {IDC_FREQ2, 0.0, 10000.0, kFreqRange},
      {IDC_FREQ3, 0.0, 10000.0, kFreqRange},     {IDC_FREQ4, 0.0, 10000.0, kFreqRange},
      {IDC_FREQ5, 0.0, 10000.0, kFreqRange},     {IDC_GAIN1, -50.0, 50.0, kGainRange},
      {IDC_GAIN2, -50.0, 50.0, kGainRange},      {IDC_GAIN3, -50.0, 50.0, kGainRange},
      {IDC_GAIN4, -50.0, 50.0, kGainRange},      {IDC_GAIN5, -50.0, 50.0, kGainRange},
      {IDC_WAVE_FREQ, 0.0, 10000.0, kFreqRange}, {IDC_DUTY, 0.0, 100.0, kPercentRange},
      {IDC_RISE, 0.0, 100.0, kPercentRange},     {IDC_FALL, 0.0, 100.0, kPercentRange},
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const auto& f : fields) {
    ExpectOkWith(f.id, FormatDouble(f.low), nullptr, f.low);
    ExpectOkWith(f.id, FormatDouble(f.high), nullptr, f.high);
    ExpectOkWith(f.id, FormatDouble(std::nextafter(f.low, -kInf)), f.report, 0);
    ExpectOkWith(f.id, FormatDouble(std::nextafter(f.high, kInf)), f.report, 0);
  }
}

TEST_F(SettingsDialogTest, OkReportsTheFirstFailingFieldInExchangeOrder) {
  const struct {
    const char* what;
    // Typed in this order, which in several rows is the reverse of the order in which the dialog
    // reads the fields; the result must depend on the latter.
    std::vector<std::pair<int, const char*>> typed;
    int reported;
    const char* report;
    double gain5 = 0.0;  // m_dGain5 as the dialog opens
  } cases[] = {
      {"a Point2 frequency before a Point1 gain",
       {{IDC_GAIN1, "60"}, {IDC_FREQ2, "-1"}},
       IDC_FREQ2,
       kFreqRange},
      {"fall before rise", {{IDC_RISE, "x"}, {IDC_FALL, "101"}}, IDC_FALL, kPercentRange},
      {"the source frequency before duty",
       {{IDC_DUTY, "x"}, {IDC_WAVE_FREQ, "y"}},
       IDC_WAVE_FREQ,
       kNotANumber},
      // The exchange stops at the first field: a later one keeps the value it had, unread and
      // unchecked, though it was out of range.
      {"no number, and then a gain corrected since it was out of range",
       {{IDC_GAIN5, "20"}, {IDC_FREQ1, "abc"}},
       IDC_FREQ1,
       kNotANumber,
       80.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSettingsDlg dlg;
    LoadDefaults(dlg, true);
    // Set after the defaults, so the out-of-range 80 is what the last row starts with.
    dlg.m_dGain5 = c.gain5;
    ExpectMessageBoxes boxes;
    WhenDialogOpens([&](DialogDriver& d) {
      for (const auto& [id, text] : c.typed) d.Type(id, text);
      d.Click(IDOK);
      EXPECT_TRUE(d.IsOpen());
      EXPECT_TRUE(d.HasFocus(c.reported));
      d.Click(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Two fields may be wrong, but a single press of OK shows one box.
    EXPECT_EQ(boxes.texts, std::vector<std::string>{c.report});
  }
}

// The checks that values from elsewhere than the dialog go through (FirstRefusal) against the
// dialog itself: every pair of fields wrong at once (which fixes the whole order), and none.
TEST_F(SettingsDialogTest, TheDialogsChecksOutsideTheDialogRefuseTheFieldThatItReports) {
  const int ids[] = {IDC_FREQ1,     IDC_FREQ2, IDC_FREQ3, IDC_FREQ4, IDC_FREQ5,
                     IDC_GAIN1,     IDC_GAIN2, IDC_GAIN3, IDC_GAIN4, IDC_GAIN5,
                     IDC_WAVE_FREQ, IDC_DUTY,  IDC_RISE,  IDC_FALL};
  // Each wrong for every field.
  const double wrong[] = {-50.5, 10000.001, std::nan(""), 1e300, -100.0};
  std::vector<std::pair<int, int>> pairs{{0, 0}};  // {0, 0}: nothing wrong
  for (int a : ids) {
    for (int b : ids) {
      // Takes each pair once, whichever way round: 14 fields give 91 pairs, and with the faultless
      // entry there are 92 rounds.
      if (a < b) pairs.emplace_back(a, b);
    }
  }
  for (std::size_t round = 0; round < pairs.size(); ++round) {
    const auto [a, b] = pairs[round];
    CSettingsDlg dlg;
    // Every point enabled: a greyed edit that fails cannot take the focus that shows it.
    LoadDefaults(dlg, true);
    if (a != 0) {
      // The two indexes advance at different speeds, so the values meet in changing combinations:
      // round 7 puts a NaN in the first field and 1e300 in the second.
      Member(dlg, a) = wrong[round % std::size(wrong)];
      Member(dlg, b) = wrong[(round / 2) % std::size(wrong)];
    }
    // Filled from the same members that the dialog is about to show, so both sides judge the same
    // numbers.
    SettingsValues v{};
    const int* enables[] = {&dlg.m_bEnable1, &dlg.m_bEnable2, &dlg.m_bEnable3, &dlg.m_bEnable4,
                            &dlg.m_bEnable5};
    for (int i = 0; i < 5; ++i) {
      v.enable[i] = *enables[i];
      v.freq[i] = Member(dlg, kFreqIds[i]);
      v.gainDb[i] = Member(dlg, kGainIds[i]);
    }
    v.waveFreq = dlg.m_dWaveFreq;
    v.waveDuty = dlg.m_dWaveDuty;
    v.waveRise = dlg.m_dWaveRise;
    v.waveFall = dlg.m_dWaveFall;
    const std::optional<FieldRefusal> refusal = FirstRefusal(v);

    // Stays 0 if no number field has the focus.
    int reported = 0;
    ExpectMessageBoxes boxes;
    WhenDialogOpens([&](DialogDriver& d) {
      d.Click(IDOK);
      // OK closed the dialog, so nothing was refused and there is no focus to look up.
      if (!d.IsOpen()) return;
      for (int id : ids) {
        if (d.HasFocus(id)) reported = id;
      }
      d.Click(IDCANCEL);
    });
    const int result = dlg.DoModal();
    SCOPED_TRACE("controls " + std::to_string(a) + " and " + std::to_string(b));
    if (!refusal) {
      EXPECT_EQ(result, IDOK);
      continue;
    }
    ASSERT_EQ(result, IDCANCEL);
    int expected = 0;
    switch (refusal->field) {
      case SettingsField::Freq:
        // nPoint counts from 1 and the array from 0.
        expected = kFreqIds[refusal->nPoint - 1];
        break;
      case SettingsField::Gain:
        expected = kGainIds[refusal->nPoint - 1];
        break;
      case SettingsField::WaveFreq:
        expected = IDC_WAVE_FREQ;
        break;
      case SettingsField::WaveDuty:
        expected = IDC_DUTY;
        break;
      case SettingsField::WaveFall:
        expected = IDC_FALL;
        break;
      case SettingsField::WaveRise:
        expected = IDC_RISE;
        break;
      // An enable flag has no number field to report. Expected stays 0, so a refusal naming it
      // would not match a focused field.
      case SettingsField::Enable:
        break;
    }
    EXPECT_EQ(reported, expected);
    ASSERT_EQ(boxes.texts.size(), 1u);
    // Both sides must also agree on the reason: either both say that it is no number, or both that
    // it is out of range.
    EXPECT_EQ(boxes.texts[0] == kNotANumber, refusal->bNotANumber) << boxes.texts[0];
  }
}

TEST_F(SettingsDialogTest, GreyedEditKeepsItsOutOfRangeNumberAndBlocksOk) {
  CSettingsDlg dlg;
  LoadDefaults(dlg, false);
  ExpectMessageBoxes boxes;
  WhenDialogOpens([&](DialogDriver& d) {
    // The point has to be enabled before anything can be typed into its edits.
    d.Click(IDC_ENABLE3);
    d.Type(IDC_FREQ3, "20000");
    d.Click(IDC_ENABLE3);
    EXPECT_FALSE(d.IsChecked(IDC_ENABLE3));
    EXPECT_FALSE(d.IsEnabled(IDC_FREQ3));
    // The text was a number, so it reached the member before the range check failed, and writing
    // the members back shows it again.
    EXPECT_EQ(d.Text(IDC_FREQ3), "20000");
    d.Click(IDOK);
    EXPECT_TRUE(d.IsOpen());
    d.Click(IDC_ENABLE3);
    EXPECT_TRUE(d.IsEnabled(IDC_FREQ3));
    // A valid number lets the next OK through; until then, each reading of the fields complains,
    // whether the point is enabled or not.
    d.Type(IDC_FREQ3, "500");
    d.Click(IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // Clearing the box, OK, ticking it again: each read the greyed number and reported it.
  EXPECT_EQ(boxes.texts, std::vector<std::string>(3, kFreqRange));
  EXPECT_EQ(dlg.m_bEnable3, 1);
  EXPECT_EQ(dlg.m_dFreq3, 500.0);
}

TEST_F(SettingsDialogTest, ClickDuringAFailingFieldTakesEffectAndRestoresLaterFields) {
  CSettingsDlg dlg;
  LoadDefaults(dlg, false);
  ExpectMessageBoxes boxes;
  WhenDialogOpens([&](DialogDriver& d) {
    d.Type(IDC_FREQ1, "12x");
    d.Type(IDC_GAIN1, "7");
    // Reading stops at "12x", before the gain, so both members keep their old values. The click
    // still takes effect, and writing the members back replaces both typed texts, which is why the
    // 7 is lost.
    d.Click(IDC_ENABLE2);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{kNotANumber});
    EXPECT_TRUE(d.IsEnabled(IDC_FREQ2));
    EXPECT_EQ(d.Text(IDC_FREQ1), "1000");
    EXPECT_EQ(d.Text(IDC_GAIN1), "10");
    d.Click(IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_bEnable2, 1);
  EXPECT_EQ(dlg.m_dGain1, 10.0);
}

TEST_F(SettingsDialogTest, DisabledPointIsValidatedAndReturnedLikeTheOthers) {
  CSettingsDlg dlg;
  LoadDefaults(dlg, false);
  // Set directly, because the edits of a disabled point cannot be typed into.
  dlg.m_dFreq4 = 250.0;
  dlg.m_dGain4 = -3.0;
  WhenDialogOpens([](DialogDriver& d) { d.Click(IDOK); });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_dFreq4, 250.0);
  EXPECT_EQ(dlg.m_dGain4, -3.0);

  CSettingsDlg bad;
  LoadDefaults(bad, false);
  // The number sits in a greyed edit, and OK refuses it all the same.
  bad.m_dGain5 = 80.0;
  ExpectMessageBoxes boxes;
  WhenDialogOpens([](DialogDriver& d) {
    d.Click(IDOK);
    EXPECT_TRUE(d.IsOpen());
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(bad.DoModal(), IDCANCEL);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{kGainRange});
}

TEST_F(SettingsDialogTest, CancelEscapeAndCloseBoxReturnWithoutReadingAnything) {
  const std::function<void(DialogDriver&)> ways[] = {
      [](DialogDriver& d) { d.Click(IDCANCEL); },
      [](DialogDriver& d) { d.Press(Qt::Key_Escape); },
      [](DialogDriver& d) { d.CloseBox(); },
  };
  for (const auto& leave : ways) {
    CSettingsDlg dlg;
    LoadDefaults(dlg, false);
    WhenDialogOpens([&](DialogDriver& d) {
      // Comes before the typing because this click reads all the edits: after "abc" it would bring
      // up a message box.
      d.Click(IDC_ENABLE4);
      d.Type(IDC_FREQ1, "abc");
      d.Type(IDC_DUTY, "7");
      leave(d);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The members still hold the defaults, so neither the bad text nor the valid 7 was read on the
    // way out.
    EXPECT_EQ(dlg.m_dFreq1, 1000.0);
    EXPECT_EQ(dlg.m_dWaveDuty, 50.0);
  }
}

// The settings command on a view.
class SettingsCommandTest : public AppFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartApp());
    // The application must be started before there is a view to ask for. The pointer is only
    // borrowed.
    view = ActiveView();
    ASSERT_NE(view, nullptr);
  }
  // Chooses the settings command with the user's actions in the dialog.
  void Settings(std::function<void(DialogDriver&)> actions) {
    // Registered before the command is sent, because the command does not return until the dialog
    // is closed.
    WhenDialogOpens(std::move(actions));
    Command(ID_SETTINGS);
  }
  // Per-point values of point n, entered and derived.
  struct Point {
    int enable;
    double freq, gainDb, gain, invQ, omega, omegaFft;
    // Compares doubles exactly, which works because both sides are either untouched or computed by
    // the same steps.
    bool operator==(const Point&) const = default;
  };
  Point PointOf(const CKestView* v, int n) const {
    // The values follow the order of Point's fields. The first four arrays are indexed with
    // P5First and the last three with P1First, so the two must not be mixed up.
    return {v->m_bPointEnable[CKestView::P5First(n)],  v->m_dPointFreq[CKestView::P5First(n)],
            v->m_dPointGainDb[CKestView::P5First(n)],  v->m_dPointGain[CKestView::P5First(n)],
            v->m_dPointInvQ[CKestView::P1First(n)],    v->m_dPointOmega[CKestView::P1First(n)],
            v->m_dPointOmegaFft[CKestView::P1First(n)]};
  }
  CKestView* view = nullptr;
};

TEST_F(SettingsCommandTest, OkStoresAnEnabledPointWithItsDerivedValues) {
  Settings([](DialogDriver& d) {
    d.Click(IDC_ENABLE2);
    d.Type(IDC_FREQ2, "500");
    d.Type(IDC_GAIN2, "20");
    d.Click(IDOK);
  });
  // A separate view with the same starting values serves as the reference.
  CKestView expected;
  expected.m_bPointEnable[CKestView::P5First(2)] = 1;
  expected.m_dPointFreq[CKestView::P5First(2)] = 500.0;
  expected.m_dPointGainDb[CKestView::P5First(2)] = 20.0;
  // Works from the entered values set above, so it has to come after them.
  expected.DerivePoint(2);
  EXPECT_EQ(PointOf(view, 2), PointOf(&expected, 2));
  EXPECT_EQ(PointOf(view, 1), PointOf(&expected, 1));
  // A number fixed by hand: the comparison above uses DerivePoint on the reference side and would
  // not notice an error there.
  EXPECT_NEAR(1.0 / view->m_dPointInvQ[CKestView::P1First(2)], 9.66, 0.01);
}

// OK passes on only the points that are enabled at that moment, so what was typed in between is
// dropped along with its derived values.
TEST_F(SettingsCommandTest, PointDisabledAgainBeforeOkKeepsWhatItHad) {
  const Point before = PointOf(view, 3);
  Settings([](DialogDriver& d) {
    d.Click(IDC_ENABLE3);
    d.Type(IDC_FREQ3, "2500");
    d.Type(IDC_GAIN3, "30");
    d.Click(IDC_ENABLE3);
    d.Click(IDOK);
  });
  EXPECT_EQ(PointOf(view, 3), before);
}

TEST_F(SettingsCommandTest, ADisabledPointShowsWhatItKeptInItsGreyedEdits) {
  Settings([](DialogDriver& d) {
    d.Click(IDC_ENABLE3);
    d.Type(IDC_FREQ3, "2500");
    d.Type(IDC_GAIN3, "-30");
    d.Click(IDOK);
  });
  // Disables the point without touching its numbers; the third dialog then shows that the view
  // still has them.
  Settings([](DialogDriver& d) {
    d.Click(IDC_ENABLE3);
    d.Click(IDOK);
  });
  Settings([](DialogDriver& d) {
    EXPECT_FALSE(d.IsEnabled(IDC_FREQ3));
    EXPECT_FALSE(d.IsEnabled(IDC_GAIN3));
    EXPECT_EQ(d.Text(IDC_FREQ3), "2500");
    EXPECT_EQ(d.Text(IDC_GAIN3), "-30");
    d.Click(IDCANCEL);
  });
}

TEST_F(SettingsCommandTest, DisablingAPointChangesOnlyItsFlag) {
  // Six entries so that the index is the point's number; entry 0 is not used.
  Point before[6];
  for (int n = 1; n <= 5; ++n) before[n] = PointOf(view, n);
  Settings([](DialogDriver& d) {
    // Typed before the box is cleared, so a command that stored a disabled point's fields would
    // change the frequency and fail below.
    d.Type(IDC_FREQ1, "3000");
    d.Click(IDC_ENABLE1);
    d.Click(IDOK);
  });
  before[1].enable = 0;
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(PointOf(view, n), before[n]) << "point " << n;
}

TEST_F(SettingsCommandTest, CancelChangesNothing) {
  // Stands for the state before the command, since a new view starts with the same values as the
  // active one.
  CKestView untouched;
  Settings([](DialogDriver& d) {
    d.Click(IDC_ENABLE2);
    d.Click(IDC_ENABLE1);
    d.Type(IDC_FREQ2, "700");
    d.Type(IDC_RISE, "5");
    d.Click(IDCANCEL);
  });
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(PointOf(view, n), PointOf(&untouched, n)) << n;
  EXPECT_EQ(view->m_dWaveFreq, untouched.m_dWaveFreq);
  EXPECT_EQ(view->m_dWaveDuty, untouched.m_dWaveDuty);
  EXPECT_EQ(view->m_dWaveRise, untouched.m_dWaveRise);
  EXPECT_EQ(view->m_dWaveFall, untouched.m_dWaveFall);
}

TEST_F(SettingsCommandTest, SourceSettingsAreStoredAndShownNextTime) {
  Settings([](DialogDriver& d) {
    d.Type(IDC_WAVE_FREQ, "440");
    d.Type(IDC_DUTY, "25");
    d.Type(IDC_RISE, "10");
    d.Type(IDC_FALL, "20");
    d.Click(IDOK);
  });
  EXPECT_EQ(view->m_dWaveFreq, 440.0);
  EXPECT_EQ(view->m_dWaveDuty, 25.0);
  EXPECT_EQ(view->m_dWaveRise, 10.0);
  EXPECT_EQ(view->m_dWaveFall, 20.0);
  Settings([](DialogDriver& d) {
    EXPECT_EQ(d.Text(IDC_WAVE_FREQ), "440");
    EXPECT_EQ(d.Text(IDC_DUTY), "25");
    EXPECT_EQ(d.Text(IDC_RISE), "10");
    EXPECT_EQ(d.Text(IDC_FALL), "20");
    d.Click(IDCANCEL);
  });
}

TEST_F(SettingsCommandTest, OkNeitherRedrawsNorRecomputesThePlot) {
  // Added straight to the array without asking for a repaint, so the curve is stored but not
  // drawn. Any redraw of the whole view by the command would make it appear.
  view->m_ptPlot.Add(CPoint(20, 620));
  view->m_ptPlot.Add(CPoint(740, 20));
  // Carries out any paint still pending, so that one seen later can only come from the command.
  view->UpdateWindow();
  ASSERT_FALSE(view->Surface()->NeedsPaint());
  // A deep copy, because later painting must not alter the picture kept for comparison.
  const QImage before = view->Surface()->Image().copy();
  QRect covered;
  Settings([&](DialogDriver& d) {
    const QRect frame = d.Widget()->frameGeometry();
    // The dialog's frame is in screen coordinates and the picture in the view's own, so the corner
    // is converted.
    covered = QRect(view->ClientWidget()->mapFromGlobal(frame.topLeft()), frame.size());
    d.Click(IDC_ENABLE2);
    d.Type(IDC_FREQ2, "500");
    d.Click(IDOK);
  });
  ASSERT_EQ(view->m_ptPlot.GetSize(), 2);
  EXPECT_EQ(view->m_ptPlot[0], CPoint(20, 620));
  EXPECT_EQ(view->m_ptPlot[1], CPoint(740, 20));
  EXPECT_FALSE(view->Surface()->NeedsPaint());
  // Only what the dialog covered is painted again, as any window's closing has it; the
  // stored curve, which crosses the whole picture, shows nowhere else.
  const QImage after = view->Surface()->Image();
  // If the dialog had covered the whole picture, the loop below would compare nothing and pass.
  ASSERT_FALSE(covered.contains(after.rect()));
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      if (covered.contains(x, y)) continue;
      // Stops at the first differing pixel instead of reporting each one.
      ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
