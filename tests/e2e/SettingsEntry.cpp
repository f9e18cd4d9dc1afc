// The settings entered by keyboard and by a screen reader, run, and recorded.
#include "tests/e2e/SettingsEntry.h"

#include <utility>

#include "tests/e2e/ScreenReader.h"
#include "tests/support/PrivateSoundServer.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/StreamMatch.h"
#include "view/KestView.h"

namespace {

// Enters the same settings into the running program by keyboard and by screen reader, and holds
// what it plays against a stream computed in this process. ExpectBothWaysToPlayTheSettings
// computes that stream once, then has EnterSettingsAndRecord start a server, a recorder and the
// program for each way and hand back the recording. The values stand in three places, as numbers
// in EntrySettings and as text in the two entering functions, and must be changed together. A
// failed ASSERT leaves only the function it stands in, so the callers ask HasFatalFailure before
// they go on.
constexpr long kRate = 44100;
constexpr int kBlock = CKestView::kBlockSamples;

// Way and desktop are both in the name, so the four combinations stay apart: keyboard on X11 gives
// settings-by-keyboard-x11.
QString ArtifactName(E2eDesktop desktop, EntryWay way) {
  return QStringLiteral("settings-by-%1-%2")
      .arg(way == EntryWay::Keyboard ? QStringLiteral("keyboard") : QStringLiteral("screen-reader"),
           desktop == E2eDesktop::X11 ? QStringLiteral("x11") : QStringLiteral("wayland"));
}

// Polls, since the program handles a key or an action in its own time. False means that the state
// did not come before the wait gave up.
bool Enabled(ScreenReader& reader, const char* field, bool enabled) {
  return E2eSession::WaitUntil([&] {
    const auto node = reader.Find(QStringLiteral("text"), QString::fromUtf8(field), 1000);
    // A field that is not found counts as not there yet, even when a disabled one is wanted;
    // otherwise a missing field would pass for a disabled one.
    return node && node->Has("sensitive") == enabled;
  });
}

// Through the bus alone, as a screen reader user works: each field found by its name.
void EnterByScreenReader(E2eSession& app, ScreenReader& reader) {
  const QString text = QStringLiteral("text");
  const QString box = QStringLiteral("check box");
  ASSERT_TRUE(
      reader.Act(QStringLiteral("menu item"), QStringLiteral("設定"), QStringLiteral("Press")))
      << reader.LastError().toStdString();
  ASSERT_TRUE(reader.Find(QStringLiteral("dialog"), QStringLiteral("設定")))
      << "the settings dialog did not open";
  E2eSession::SaveArtifact(ArtifactName(app.Desktop(), EntryWay::ScreenReader),
                           app.WaitForScreen());
  // Toggle flips the box and does not set it: this order relies on a new window having Point1 on
  // and Point2 off.
  ASSERT_TRUE(reader.Act(box, QStringLiteral("Point1 enable"), QStringLiteral("Toggle")));
  ASSERT_TRUE(Enabled(reader, "Point1 Freq. (Hz)", false)) << "Point1's box did not disable";
  // Written only after the field is known to be disabled. The call itself must succeed; whether
  // 3000 was kept shows later in the sound, which is expected to have Point1 at 1000 Hz.
  ASSERT_TRUE(reader.SetText(text, QStringLiteral("Point1 Freq. (Hz)"), QStringLiteral("3000")));
  ASSERT_TRUE(reader.Act(box, QStringLiteral("Point1 enable"), QStringLiteral("Toggle")));
  ASSERT_TRUE(Enabled(reader, "Point1 Freq. (Hz)", true)) << "Point1's box did not enable";
  ASSERT_TRUE(reader.Act(box, QStringLiteral("Point2 enable"), QStringLiteral("Toggle")));
  ASSERT_TRUE(Enabled(reader, "Point2 Freq. (Hz)", true)) << "Point2's box did not enable";
  // Point1's frequency is left out on purpose: it must still hold the 1000 Hz that the dialog
  // opened with.
  const std::pair<const char*, const char*> fields[] = {
      {"Point1 Gain (dB)", "12"},
      {"Point2 Freq. (Hz)", "500"},
      {"Point2 Gain (dB)", "20"},
      {"wave setup Freq. (Hz)", "440"},
  };
  for (const auto& [field, value] : fields) {
    ASSERT_TRUE(reader.SetText(text, QString::fromUtf8(field), QString::fromUtf8(value)))
        << field << ": " << reader.LastError().toStdString();
  }
  ASSERT_TRUE(
      reader.Act(QStringLiteral("push button"), QStringLiteral("OK"), QStringLiteral("Press")));
  // The wait is for the dialog to be gone, so the run below does not start while it is still
  // closing.
  ASSERT_TRUE(E2eSession::WaitUntil([&] {
    return !reader.Find(QStringLiteral("dialog"), QStringLiteral("設定"), 0);
  })) << "OK left the dialog open";
  ASSERT_TRUE(
      reader.Act(QStringLiteral("menu item"), QStringLiteral("実行"), QStringLiteral("Press")));
}

// As a sighted user types, the screen reader only watching for the dialog.
void EnterByKeyboard(E2eSession& app, ScreenReader& reader) {
  app.Key(QStringLiteral("alt+s"));
  ASSERT_TRUE(reader.Find(QStringLiteral("dialog"), QStringLiteral("設定")))
      << "the settings dialog did not open";
  if (app.Desktop() == E2eDesktop::X11) {
    // The test server has no window manager to give the dialog the keyboard.
    app.Focus(app.WaitForWindow(QStringLiteral("^設定$")));
  }
  E2eSession::SaveArtifact(ArtifactName(app.Desktop(), EntryWay::Keyboard), app.WaitForScreen());
  // Point1's box has the focus: off; the frequency is skipped, so the typing goes to the next
  // tab stop, Point2's box, which takes no digits; back, and on again.
  app.Key(QStringLiteral("space"));
  // Tab passes over the frequency only once it is disabled. Sent too early, it would stop there,
  // and the 3000 would go into a live field.
  ASSERT_TRUE(Enabled(reader, "Point1 Freq. (Hz)", false)) << "Point1's box did not disable";
  app.Key(QStringLiteral("Tab"));
  app.Type(QStringLiteral("3000"));
  // One step back is enough: both of Point1's fields are disabled, so its box is the stop just
  // before Point2's.
  app.Key(QStringLiteral("shift+Tab"));
  app.Key(QStringLiteral("space"));
  ASSERT_TRUE(Enabled(reader, "Point1 Freq. (Hz)", true)) << "Point1's box did not enable";
  // A field reached by Tab has its text selected: what is typed replaces it.
  app.Key(QStringLiteral("Tab"));
  // The first Tab reached the frequency, which stays as it is; this one goes on to the gain.
  app.Key(QStringLiteral("Tab"));
  app.Type(QStringLiteral("12"));
  app.Key(QStringLiteral("Tab"));
  app.Key(QStringLiteral("space"));
  // Point2's fields become tab stops only when enabled, so the next Tab has to wait for that.
  ASSERT_TRUE(Enabled(reader, "Point2 Freq. (Hz)", true)) << "Point2's box did not enable";
  app.Key(QStringLiteral("Tab"));
  app.Type(QStringLiteral("500"));
  app.Key(QStringLiteral("Tab"));
  app.Type(QStringLiteral("20"));
  // Past the boxes of points 3 to 5, whose fields are disabled, to the source's frequency.
  for (int i = 0; i < 4; ++i) app.Key(QStringLiteral("Tab"));
  // Four Tabs from Point2's gain: the boxes of points 3, 4 and 5, then this field. Another tab
  // stop between them would change the count.
  app.Type(QStringLiteral("440"));
  app.Key(QStringLiteral("Return"));
  ASSERT_TRUE(E2eSession::WaitUntil([&] {
    return !reader.Find(QStringLiteral("dialog"), QStringLiteral("設定"), 0);
  })) << "OK left the dialog open";
  if (app.Desktop() == E2eDesktop::X11) app.Focus(app.MainWindow());
  // The keys go to the main window once the desktop has given it back the keyboard.
  ASSERT_TRUE(E2eSession::WaitUntil([&] {
    // The main window's title. The document window inside it is a frame too, but is named Kest1
    // alone.
    const auto frame = reader.Find(QStringLiteral("frame"), QStringLiteral("Kest - Kest1"), 0);
    return frame && frame->Has("active");
  })) << "the main window did not get the keyboard back";
  app.Key(QStringLiteral("alt+r"));
}

}  // namespace

// Index 0 is Point1. Its 1000 Hz is never typed, so it has to equal what the dialog shows in a new
// window.
SettingsValues EntrySettings() {
  SettingsValues v{};
  v.enable[0] = 1;
  v.freq[0] = 1000.0;
  v.gainDb[0] = 12.0;
  v.enable[1] = 1;
  v.freq[1] = 500.0;
  v.gainDb[1] = 20.0;
  v.waveFreq = 440.0;
  // Neither way touches these three fields; they too must match the dialog's starting values.
  v.waveDuty = v.waveRise = v.waveFall = 50.0;
  return v;
}

// Needs no dialog and no sound server: a view made here takes the values directly and its blocks
// are gathered in order.
std::vector<short> AcceptedSettingsStream(const SettingsValues& values, int nBlocks) {
  CKestView view;
  AcceptSettings(view, values);
  std::vector<short> stream;
  AppendBlocks(view, stream, nBlocks);
  return stream;
}

// The locals are destroyed in reverse order, so the program goes before the recorder and the sound
// server it plays to. After a failure *pRecording is left as the caller passed it.
void EnterSettingsAndRecord(E2eDesktop desktop, EntryWay way, std::vector<short>* pRecording) {
  PrivateSoundServer server;
  ASSERT_TRUE(server.Start()) << "no sound server of the test's own";
  SoundRecorder recorder;
  // The recorder runs before players are accepted and before the program starts, so the beginning
  // of the sound is not missed.
  ASSERT_TRUE(recorder.Start(QLatin1String(PrivateSoundServer::kSink), server.TestServer()));
  ASSERT_TRUE(server.AcceptPlayers());
  E2eSession app(desktop);
  // A process gets its environment when it starts, so the server and the accessibility variables
  // are set before Start.
  app.SetEnvironment(QStringLiteral("PULSE_SERVER"), server.PlayerServer());
  for (const auto& [name, value] : ScreenReader::ProgramEnvironment()) {
    app.SetEnvironment(name, value);
  }
  ASSERT_TRUE(app.Start());
  ScreenReader reader;
  ASSERT_TRUE(reader.Attach(app.Pid())) << reader.LastError().toStdString();
  if (way == EntryWay::ScreenReader) {
    EnterByScreenReader(app, reader);
  } else {
    EnterByKeyboard(app, reader);
  }
  // Without this, a failed entry would go on to wait for a sound that may never come.
  if (::testing::Test::HasFatalFailure()) return;
  // 2 * 44100 = 88200 samples, two seconds.
  ASSERT_TRUE(recorder.WaitForSound(2 * kRate, 20000)) << "no sound";
  recorder.Stop();
  *pRecording = recorder.Samples();
  // Saved before anything is compared, so the recording is there to listen to when the match
  // fails.
  E2eSession::SaveArtifact(ArtifactName(desktop, way), *pRecording);
}

void ExpectBothWaysToPlayTheSettings(E2eDesktop desktop) {
  // The 80 blocks have to be at least as long as the match demanded below, or no recording could
  // pass.
  const std::vector<short> expected = AcceptedSettingsStream(EntrySettings(), 80);
  for (EntryWay way : {EntryWay::Keyboard, EntryWay::ScreenReader}) {
    SCOPED_TRACE(way == EntryWay::Keyboard ? "by keyboard" : "by screen reader");
    std::vector<short> recording;
    EnterSettingsAndRecord(desktop, way, &recording);
    if (::testing::Test::HasFatalFailure()) return;
    const StreamMatch m = FindStream(recording, expected, 0, kBlock);
    ASSERT_GE(m.nRecord, 0) << "the stream of the settings is not in the recording";
    // One block less than the 88200 samples waited for is accepted. As an EXPECT, a short match
    // still lets the other way run.
    EXPECT_GE(m.nLength, 2 * kRate - kBlock) << "it broke off after " << m.nLength << " samples";
  }
}
