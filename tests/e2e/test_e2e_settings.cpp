// The settings dialog in the real program: opened from the menu bar with the keyboard, filled in
// by typing (a bad number first, reported), accepted with Enter, and shown again with what was
// accepted.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/E2eSession.h"

namespace {

// A rectangle of the template on the screen, in the dialog units of the program's font.
QRect DialogRect(const QRect& dialog, int x, int y, int cx, int cy) {
  return DialogUnitsOf(IDD_SETTINGS).ToPixels(x, y, cx, cy).translated(dialog.topLeft());
}

// The inside of an edit of the template, inside its frame.
QRect EditInside(const QRect& dialog, int x, int y) {
  return DialogRect(dialog, x, y, 40, 14).adjusted(3, 3, -3, -3);
}

bool AllWhite(const QImage& shot, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (shot.pixel(x, y) != qRgb(255, 255, 255)) return false;
    }
  }
  return true;
}

bool AnyDark(const QImage& shot, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (qGray(shot.pixel(x, y)) < 128) return true;
    }
  }
  return false;
}

// The edit's background where no text is drawn: its right end, inside the frame.
QRect EditBackground(const QRect& dialog, int x, int y) {
  const QRect inside = EditInside(dialog, x, y);
  return {inside.right() - 8, inside.top(), 8, inside.height()};
}

// Template positions (x, y) of the edits that the test reads back.
constexpr int kFreq1[] = {49, 29};
constexpr int kGain1[] = {135, 29};
constexpr int kFreq2[] = {49, 73};
constexpr int kGain2[] = {135, 73};

}  // namespace

TEST(E2eSettings, DialogFromTheMenuTakesTypedValuesAndShowsThemAgain) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());

  // "設定(&S)" on the menu bar.
  app.Key(QStringLiteral("alt+s"));
  QString dialogId = app.WaitForWindow(QStringLiteral("^設定$"));
  ASSERT_FALSE(dialogId.isEmpty()) << "the settings dialog did not open";
  app.Focus(dialogId);
  const QRect dialog = app.WindowGeometry(dialogId);
  EXPECT_EQ(dialog.size(), DialogRect(dialog, 0, 0, 191, 348).size());
  // Drawn: point 1's frequency shows, point 2's edit is greyed out.
  const QImage opened = app.WaitForScreen([&](const QImage& s) {
    return AnyDark(s, EditInside(dialog, kFreq1[0], kFreq1[1])) &&
           !AllWhite(s, EditBackground(dialog, kFreq2[0], kFreq2[1]));
  });
  E2eSession::SaveArtifact(QStringLiteral("settings-dialog"), opened);

  // Point 1 is enabled and shows its values; points 2 to 5 are greyed out but filled.
  EXPECT_TRUE(AllWhite(opened, EditBackground(dialog, kFreq1[0], kFreq1[1])));
  EXPECT_TRUE(AnyDark(opened, EditInside(dialog, kFreq1[0], kFreq1[1])));
  for (int y : {73, 117, 161, 205}) {
    EXPECT_FALSE(AllWhite(opened, EditBackground(dialog, 49, y))) << "Freq edit at " << y;
    EXPECT_FALSE(AllWhite(opened, EditBackground(dialog, 135, y))) << "Gain edit at " << y;
  }

  // Something that is no number in Point1's frequency: OK reports it and leaves the text
  // selected in its edit, so that what is typed next replaces it.
  app.Key(QStringLiteral("Tab"));
  app.Type(QStringLiteral("abc"));
  app.Key(QStringLiteral("Return"));
  const QString reportId = app.WaitForWindow(QStringLiteral("^Kest$"));
  ASSERT_FALSE(reportId.isEmpty()) << "no report of the bad number";
  E2eSession::SaveArtifact(QStringLiteral("settings-dialog-report"), app.WaitForScreen());
  app.Focus(reportId);
  app.Key(QStringLiteral("Return"));
  EXPECT_TRUE(app.WaitForWindowGone(QStringLiteral("^Kest$")));
  // The test server has no window manager to hand the focus back to the dialog.
  app.Focus(dialogId);

  // Point1's frequency and gain, then Point2 enabled with its own.
  app.Type(QStringLiteral("1500"));
  app.Key(QStringLiteral("Tab"));
  app.Type(QStringLiteral("12"));
  app.Key(QStringLiteral("Tab"));
  app.Key(QStringLiteral("space"));
  app.Key(QStringLiteral("Tab"));
  app.Type(QStringLiteral("500"));
  app.Key(QStringLiteral("Tab"));
  app.Type(QStringLiteral("20"));
  app.Key(QStringLiteral("Tab"));
  // Point 2 enabled and the screen settled after the last key.
  const QImage typed = app.WaitForScreen([&](const QImage& s) {
    return AllWhite(s, EditBackground(dialog, kFreq2[0], kFreq2[1])) &&
           AnyDark(s, EditInside(dialog, kGain2[0], kGain2[1]));
  });
  E2eSession::SaveArtifact(QStringLiteral("settings-dialog-typed"), typed);
  EXPECT_TRUE(AllWhite(typed, EditBackground(dialog, kFreq2[0], kFreq2[1])));
  EXPECT_NE(typed.copy(EditInside(dialog, kFreq1[0], kFreq1[1])),
            opened.copy(EditInside(dialog, kFreq1[0], kFreq1[1])));

  app.Key(QStringLiteral("Return"));
  EXPECT_TRUE(app.WaitForWindowGone(QStringLiteral("^設定$"))) << "OK kept it open";

  // Opened again, the dialog shows what was accepted, exactly as it was typed.
  app.Focus(app.MainWindow());
  app.Key(QStringLiteral("alt+s"));
  dialogId = app.WaitForWindow(QStringLiteral("^設定$"));
  ASSERT_FALSE(dialogId.isEmpty()) << "the settings dialog did not open again";
  const QRect reopened = app.WindowGeometry(dialogId);
  const QImage again = app.WaitForScreen([&](const QImage& s) {
    return AllWhite(s, EditBackground(reopened, kFreq2[0], kFreq2[1])) &&
           AnyDark(s, EditInside(reopened, kGain2[0], kGain2[1]));
  });
  E2eSession::SaveArtifact(QStringLiteral("settings-dialog-again"), again);
  for (const int* edit : {kFreq1, kGain1, kFreq2, kGain2}) {
    EXPECT_EQ(again.copy(EditInside(reopened, edit[0], edit[1])),
              typed.copy(EditInside(dialog, edit[0], edit[1])))
        << "edit at " << edit[0] << "," << edit[1];
  }
  EXPECT_TRUE(AllWhite(again, EditBackground(reopened, kFreq2[0], kFreq2[1])));

  app.Focus(dialogId);
  app.Key(QStringLiteral("Escape"));
  EXPECT_TRUE(app.WaitForWindowGone(QStringLiteral("^設定$"))) << "Escape kept it open";
}
