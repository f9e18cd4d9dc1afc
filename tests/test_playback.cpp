// Playback in a real view window, played into in-memory sinks: run, stop and the refill on
// every completion, the stream the device gets, and what closing a playing window does.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/MainFrm.h"
#include "platform/framework/frames/MDIFrameWnd.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/PostedMessageCounter.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/WaveSinks.h"
#include "view/KestView.h"

namespace {

// Sends run and stop to a real view and compares what reaches an in-memory sink, the tape, with
// the same stream synthesized by views off screen. Run primes two blocks and opens a device, and
// each completion message then refills a finished block, so the stream advances while events are
// processed. The tests therefore choose between letting events in and holding them back, to catch
// the view between two refills. Reference streams depend on the section states, so they are taken
// from the view before the run that is to be compared with them.
constexpr int kBlock = CKestView::kBlockSamples;
constexpr int kTimeoutMs = 10000;
using Samples = std::vector<short>;

// The stream of a view off screen with the section states of another and the source at
// phase 0, nBlocks long.
Samples RestartedStream(const CKestView& playing, int nBlocks) {
  // The new view brings its own default parameters and takes over the section states alone, so the
  // result matches a playing view whose settings are still the defaults. The playing view is not
  // advanced.
  CKestView view;
  std::memcpy(view.m_dStateX, playing.m_dStateX, sizeof view.m_dStateX);
  std::memcpy(view.m_dStateY, playing.m_dStateY, sizeof view.m_dStateY);
  view.m_dPhase = 0.0;
  Samples stream;
  AppendBlocks(view, stream, nBlocks);
  return stream;
}

void AddBytes(std::vector<char>& bytes, const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  bytes.insert(bytes.end(), c, c + n);
}

// The bytes of the signal's state: the source phase and the section states.
std::vector<char> SignalState(const CKestView& v) {
  std::vector<char> bytes;
  AddBytes(bytes, &v.m_dPhase, sizeof v.m_dPhase);
  AddBytes(bytes, v.m_dStateX, sizeof v.m_dStateX);
  AddBytes(bytes, v.m_dStateY, sizeof v.m_dStateY);
  return bytes;
}

// The bytes of everything playback owns in a view, to see that nothing changed.
std::vector<char> PlaybackState(const CKestView& v) {
  std::vector<char> bytes = SignalState(v);
  AddBytes(bytes, &v.m_bPlaying, sizeof v.m_bPlaying);
  AddBytes(bytes, &v.m_hWaveOut, sizeof v.m_hWaveOut);
  AddBytes(bytes, v.m_sWaveBuf, sizeof v.m_sWaveBuf);
  AddBytes(bytes, v.m_WaveHdr, sizeof v.m_WaveHdr);
  return bytes;
}

class PlaybackTest : public AppFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartApp());
    m_pView = ActiveView();
    ASSERT_NE(m_pView, nullptr);
  }
  // Sends a command straight to the view's frame, without letting events in afterwards.
  void Send(UINT id) { MainFrame()->SendMessage(WM_COMMAND, id); }
  // Whole blocks only: a tape of three and a half blocks counts as 3.
  std::size_t TapeBlocks(int nSink) const { return m_sinks.Samples(nSink).size() / kBlock; }
  // The wait runs the event loop, and that is what lets completions be handled and the stream go
  // on. The sink count is tested first, so a sink not made yet is not asked for its samples.
  // Returns false after the timeout.
  bool WaitForBlocks(int nSink, std::size_t nBlocks) {
    return QTest::qWaitFor([&] { return m_sinks.Count() > nSink && TapeBlocks(nSink) >= nBlocks; },
                           kTimeoutMs);
  }

  // Built with the fixture object, so the sinks are in place before SetUp starts the application.
  WaveSinks m_sinks{4.0};
  // Owned by its window, not by the test: once that window is closed the pointer may only be
  // compared, not followed.
  CKestView* m_pView = nullptr;
};

TEST_F(PlaybackTest, StopWithoutRunAndASecondStopDoNothing) {
  const std::vector<char> before = PlaybackState(*m_pView);
  Command(ID_STOP);
  EXPECT_EQ(m_sinks.Made(), 0);
  EXPECT_EQ(PlaybackState(*m_pView), before);

  Command(ID_RUN);
  ASSERT_TRUE(WaitForBlocks(0, 3));
  Command(ID_STOP);
  EXPECT_EQ(m_pView->m_bPlaying, 0);
  // The device's thread drops the sound and closes the device once stop has returned.
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_sinks.Closed(0); }, kTimeoutMs));
  EXPECT_EQ(m_sinks.Drops(0), 1);

  // Taken after the device has closed, so the second stop is measured against a state at rest.
  const std::vector<char> stopped = PlaybackState(*m_pView);
  const Samples tape = m_sinks.Samples(0);
  Command(ID_STOP);
  EXPECT_EQ(PlaybackState(*m_pView), stopped);
  EXPECT_EQ(m_sinks.Made(), 1);
  EXPECT_EQ(m_sinks.Drops(0), 1);
  EXPECT_EQ(m_sinks.Samples(0), tape);
}

TEST_F(PlaybackTest, FirstRunStartsTheStreamAtPhaseZero) {
  Send(ID_RUN);
  ASSERT_EQ(m_pView->m_bPlaying, 1);
  // Primed during the run command itself: the source at phase 0 with the sections at rest gives 0
  // as the first sample.
  EXPECT_EQ(m_pView->m_sWaveBuf[0][0], 0);
  ASSERT_TRUE(WaitForBlocks(0, 1));
  EXPECT_EQ(m_sinks.Samples(0)[0], 0);
  const WAVEFORMATEX& f = m_pView->m_wfx;
  EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(f.nChannels, 1);
  EXPECT_EQ(f.nSamplesPerSec, 44100u);
  // One channel of 16 bits is 2 bytes a sample, and 44100 * 2 = 88200 bytes a second.
  EXPECT_EQ(f.nAvgBytesPerSec, 88200u);
  EXPECT_EQ(f.nBlockAlign, 2);
  EXPECT_EQ(f.wBitsPerSample, 16);
}

TEST_F(PlaybackTest, TheDeviceGetsExactlyTheSynthesizedBlocksInOrder) {
  Command(ID_RUN);
  ASSERT_TRUE(WaitForBlocks(0, 20));
  Command(ID_STOP);
  const Samples tape = m_sinks.Samples(0);
  // The extra block covers a tape that a stop cut inside a block: 20 and a half blocks divide down
  // to 20, and 21 are synthesized, so the comparison stays within the reference.
  const Samples expected = NewViewStream(static_cast<int>(tape.size() / kBlock) + 1);
  ASSERT_GE(tape.size(), 20u * kBlock);
  EXPECT_TRUE(std::equal(tape.begin(), tape.end(), expected.begin()))
      << "the device got something else than the stream, or a block twice or out of order";
}

TEST_F(PlaybackTest, RunDuringPlaybackRestartsOnlyThePhase) {
  Command(ID_RUN);
  ASSERT_TRUE(WaitForBlocks(0, 3));
  const HWAVEOUT device = m_pView->m_hWaveOut;
  // Must come right before the run: a refill in between would move the section states on, and the
  // prediction would start from the wrong ones.
  const Samples after = RestartedStream(*m_pView, 4);
  Send(ID_RUN);
  // Still exactly 0 after the command, so run has only reset the phase and synthesized nothing;
  // the next refill is the first to use it.
  EXPECT_EQ(m_pView->m_dPhase, 0.0);
  EXPECT_EQ(m_pView->m_bPlaying, 1);
  EXPECT_EQ(m_pView->m_hWaveOut, device);
  for (const WAVEHDR& hdr : m_pView->m_WaveHdr) {
    EXPECT_TRUE(hdr.dwFlags & WHDR_PREPARED);
    // Each block is either with the device or finished and waiting for its refill, not both and
    // not neither.
    EXPECT_NE(hdr.dwFlags & WHDR_INQUEUE ? 1 : 0, hdr.dwFlags & WHDR_DONE ? 1 : 0);
  }
  const std::size_t nAtRun = TapeBlocks(0);
  ASSERT_TRUE(WaitForBlocks(0, nAtRun + 4));
  Command(ID_STOP);
  EXPECT_EQ(m_sinks.Made(), 1);

  // The stream goes on unbroken up to a block boundary, and from there starts again at
  // phase 0 with the sections as they were.
  const Samples tape = m_sinks.Samples(0);
  // The stream as it would have gone on without the second run; the first sample where the tape
  // leaves it marks the restart.
  const Samples before = NewViewStream(static_cast<int>(tape.size() / kBlock) + 1);
  const auto diverge = std::mismatch(tape.begin(), tape.end(), before.begin()).first;
  ASSERT_NE(diverge, tape.end());
  const std::size_t nRestart = static_cast<std::size_t>(diverge - tape.begin());
  EXPECT_EQ(nRestart % kBlock, 0u);
  EXPECT_GE(nRestart, 3u * kBlock);
  // With 3 whole blocks on the tape, block 3 may be playing and block 4 queued, both computed
  // before the run, so the restart comes at block 5 = 3 + 2 at the latest.
  EXPECT_LE(nRestart, (nAtRun + 2) * kBlock) << "the restart waits for no more than the queue";
  ASSERT_GE(tape.size() - nRestart, static_cast<std::size_t>(kBlock));
  // The prediction is 4 blocks long and the tape after the restart may be shorter or longer, so
  // the shorter length decides.
  const std::size_t nCompared = std::min(tape.size() - nRestart, after.size());
  EXPECT_TRUE(std::equal(diverge, diverge + static_cast<long>(nCompared), after.begin()));
}

TEST_F(PlaybackTest, CompletionsAfterAStopAreIgnored) {
  Command(ID_RUN);
  ASSERT_TRUE(WaitForBlocks(0, 3));
  PostedMessageCounter completions(m_pView->GetSafeHwnd());
  Send(ID_STOP);
  // Equality, not a bit test: the headers are no longer prepared or queued, and finished is all
  // that is left.
  for (const WAVEHDR& hdr : m_pView->m_WaveHdr) EXPECT_EQ(hdr.dwFlags, WHDR_DONE);
  const std::vector<char> stopped = PlaybackState(*m_pView);
  const Samples tape = m_sinks.Samples(0);
  // The completions posted by the stop are delivered here, when the view is already stopped.
  ProcessEvents();
  QTest::qWait(50);
  EXPECT_GE(completions.count, 2) << "the reset returns both blocks";
  EXPECT_EQ(PlaybackState(*m_pView), stopped) << "no synthesis, no header call";
  EXPECT_EQ(m_sinks.Samples(0), tape);
  EXPECT_EQ(m_sinks.Made(), 1);
}

TEST_F(PlaybackTest, OneCompletionRefillsOnlyTheFirstFinishedBlock) {
  Send(ID_RUN);
  // Both blocks back at once, before any of their completions is handled.
  waveOutReset(m_pView->m_hWaveOut);
  for (const WAVEHDR& hdr : m_pView->m_WaveHdr) ASSERT_TRUE(hdr.dwFlags & WHDR_DONE);
  const Samples stream = NewViewStream(4);
  const auto block = [&stream](int n) { return stream.begin() + n * kBlock; };

  m_pView->OnWomDone(0, 0);
  EXPECT_TRUE(std::equal(block(2), block(3), m_pView->m_sWaveBuf[0])) << "block 0 refilled";
  EXPECT_FALSE(m_pView->m_WaveHdr[0].dwFlags & WHDR_DONE);
  EXPECT_TRUE(std::equal(block(1), block(2), m_pView->m_sWaveBuf[1])) << "block 1 untouched";
  EXPECT_TRUE(m_pView->m_WaveHdr[1].dwFlags & WHDR_DONE);

  // Same arguments as before, yet the other buffer is filled: the finished flag picks the block,
  // and block 0 is queued again.
  m_pView->OnWomDone(0, 0);
  EXPECT_TRUE(std::equal(block(3), block(4), m_pView->m_sWaveBuf[1])) << "then block 1";
  EXPECT_FALSE(m_pView->m_WaveHdr[1].dwFlags & WHDR_DONE);
  Command(ID_STOP);
}

TEST_F(PlaybackTest, RunStopRunPrimesFromPhaseZeroWhileTheSectionsRingOn) {
  Command(ID_RUN);
  ASSERT_TRUE(WaitForBlocks(0, 3));
  // The stop keeps the source phase and the section states as the last refill left them.
  const std::vector<char> signal = SignalState(*m_pView);
  Send(ID_STOP);
  EXPECT_EQ(SignalState(*m_pView), signal);
  const Samples primed = RestartedStream(*m_pView, 2);
  // If the states had died away, the checks below could not tell kept sections from cleared ones.
  ASSERT_NE(primed, NewViewStream(2)) << "the sections still ring";

  Send(ID_RUN);
  ASSERT_EQ(m_pView->m_bPlaying, 1);
  EXPECT_TRUE(std::equal(primed.begin(), primed.begin() + kBlock, m_pView->m_sWaveBuf[0]));
  EXPECT_TRUE(std::equal(primed.begin() + kBlock, primed.end(), m_pView->m_sWaveBuf[1]));
  // The second run opened a device of its own, so its sound is on sink 1 and starts with the two
  // primed blocks.
  ASSERT_TRUE(WaitForBlocks(1, 2));
  const Samples tape = m_sinks.Samples(1);
  EXPECT_TRUE(std::equal(primed.begin(), primed.end(), tape.begin()));
  EXPECT_EQ(m_sinks.Made(), 2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_sinks.Closed(0); }, kTimeoutMs));
}

TEST_F(PlaybackTest, DeviceThatDoesNotOpenLeavesTheViewStoppedAndTheStatusBarSaysWhy) {
  for (MMRESULT refusal : {MMSYSERR_NODRIVER, WAVERR_BADFORMAT, MMSYSERR_ALLOCATED}) {
    m_sinks.Refuse(refusal);
    // A value other than 0, so that the check below proves run resets the phase even when the
    // device is refused.
    m_pView->m_dPhase = 1.0;
    // Replaces the message of the previous refusal, so the text found afterwards comes from this
    // run.
    MainFrame()->SetMessageText(0u);
    Command(ID_RUN);
    EXPECT_EQ(m_pView->m_bPlaying, 0);
    EXPECT_EQ(m_pView->m_dPhase, 0.0);
    char why[256];
    ASSERT_EQ(waveOutGetErrorText(refusal, why, sizeof why), MMSYSERR_NOERROR);
    EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), why) << refusal;
    const std::vector<char> stopped = PlaybackState(*m_pView);
    Command(ID_STOP);
    EXPECT_EQ(PlaybackState(*m_pView), stopped);
  }
  // Refused attempts count as made but leave no sink behind.
  EXPECT_EQ(m_sinks.Made(), 3);
  EXPECT_EQ(m_sinks.Count(), 0);
}

TEST_F(PlaybackTest, PlaybackGoesOnWhileTheSettingsDialogIsOpen) {
  Command(ID_RUN);
  ASSERT_TRUE(WaitForBlocks(0, 2));
  const std::size_t nBefore = TapeBlocks(0);
  bool bRefilled = false;
  // Set up before the command is sent, because the command does not return until the dialog is
  // closed. The cancel follows even when the wait times out, so a failure cannot leave the dialog
  // open.
  WhenDialogOpens([&](DialogDriver& d) {
    // Two blocks are queued at any time: more than two new ones took refills.
    bRefilled = WaitForBlocks(0, nBefore + 4);
    d.Click(IDCANCEL);
  });
  Send(ID_SETTINGS);
  EXPECT_TRUE(bRefilled);
  EXPECT_EQ(m_pView->m_bPlaying, 1);
  Command(ID_STOP);
}

TEST_F(PlaybackTest, SettingsAcceptedDuringPlaybackActFromTheNextBlock) {
  Command(ID_RUN);
  ASSERT_TRUE(WaitForBlocks(0, 3));
  WhenDialogOpens(EnterPoint2And440HzSource);
  Send(ID_SETTINGS);
  ASSERT_EQ(m_pView->m_bPointEnable[CKestView::P5First(2)], 1);
  ASSERT_EQ(m_pView->m_dWaveFreq, 440.0);

  // The blocks computed so far came from the old settings, every later one from the new.
  CKestView reference;
  Samples expected;
  // Runs the reference with the old parameters up to where the playing view stands; no events run
  // since the dialog closed, so the view holds still meanwhile. The new parameters may be copied
  // only after this, or the old blocks would be computed with them.
  const int nOld = CatchUp(reference, *m_pView, expected, 1000);
  ASSERT_GE(nOld, 3);
  CopyParameters(*m_pView, reference);
  AppendBlocks(reference, expected, 10);
  ASSERT_TRUE(WaitForBlocks(0, static_cast<std::size_t>(nOld) + 4));
  Command(ID_STOP);
  const Samples tape = m_sinks.Samples(0);
  // Ten blocks of the new settings are predicted and four waited for: with 5 old blocks the tape
  // has at least 9 and may have up to 15. A longer one would take the comparison past the end.
  ASSERT_LE(tape.size(), expected.size());
  EXPECT_TRUE(std::equal(tape.begin(), tape.end(), expected.begin()));
}

TEST_F(PlaybackTest, AfterTheDeviceCameBackTheStreamGoesOnFromABlockBoundary) {
  // The device goes away in the middle of block 1; it is back at once, or after three tries.
  for (int nRefused : {0, 3}) {
    // The index the next run's sink will get: 0 in the first pass, 1 in the second.
    const int nSink = m_sinks.Count();
    m_sinks.VanishAfter(kBlock + kBlock / 2, nRefused);
    // Computed before the run from the view's present states, since in the second pass the
    // sections still carry what the first left in them.
    const Samples stream = RestartedStream(*m_pView, 200);
    Command(ID_RUN);
    std::size_t nNew = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          const std::vector<std::size_t> opened = m_sinks.OpenedAt(nSink);
          // The first entry is the opening by run, the second the return of the device, given as a
          // position on the tape. Zero stands for not back yet.
          nNew = opened.size() == 2 ? opened[1] : 0;
          return nNew > 0 && m_sinks.Samples(nSink).size() >= nNew + 3 * kBlock;
        },
        kTimeoutMs));
    Command(ID_STOP);
    const Samples tape = m_sinks.Samples(nSink);
    ASSERT_EQ(nNew, static_cast<std::size_t>(kBlock + kBlock / 2)) << nRefused;
    EXPECT_TRUE(std::equal(tape.begin(), tape.begin() + nNew, stream.begin())) << nRefused;
    // The new device starts with a whole block after the one the old device had begun.
    int nResumed = -1;
    // Block 1 was half played and its rest is lost, so the search starts at 2. After refused tries
    // the stream may resume further on, so the block is looked for instead of assumed.
    for (int b = 2; b < 200 && nResumed < 0; ++b) {
      if (std::equal(tape.begin() + nNew, tape.begin() + nNew + kBlock,
                     stream.begin() + b * kBlock)) {
        nResumed = b;
      }
    }
    ASSERT_GE(nResumed, 2) << nRefused;
    if (nRefused == 0) {
      EXPECT_EQ(nResumed, 2) << "the next block not begun is played first";
    }
    // Keeps the comparison inside the 200 blocks: resuming at block 2 leaves 198 to compare with.
    ASSERT_LE(tape.size() - nNew, stream.size() - nResumed * kBlock);
    EXPECT_TRUE(std::equal(tape.begin() + nNew, tape.end(), stream.begin() + nResumed * kBlock))
        << nRefused << ": the stream after the device came back is not the view's, in order";
  }
}

TEST_F(PlaybackTest, TheStreamIsNamedAfterTheApplicationAndTheWindow) {
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Kest"));
  Command(ID_RUN);
  Command(ID_FILE_NEW);
  Command(ID_RUN);
  // Both windows play at the same time, each into a sink of its own, numbered in the order of the
  // runs.
  ASSERT_EQ(m_sinks.Count(), 2);
  for (int nSink : {0, 1}) {
    const WaveStreamName name = m_sinks.StreamName(nSink);
    EXPECT_EQ(name.application, "Kest");
    EXPECT_EQ(name.title, nSink == 0 ? "Kest1" : "Kest2");
    EXPECT_EQ(name.desktopId, "org.example.Kest");
  }
}

TEST_F(PlaybackTest, ClosingAPlayingWindowOrTheApplicationClosesTheDevice) {
  Command(ID_RUN);
  Command(ID_FILE_NEW);
  ASSERT_EQ(Children().size(), 2u);
  CKestView* second = ActiveView();
  ASSERT_NE(second, m_pView);
  Command(ID_RUN);
  ASSERT_TRUE(WaitForBlocks(1, 2));
  ASSERT_EQ(m_sinks.Count(), 2);

  for (CMDIChildWnd* child : Children()) {
    // Closed by message while its blocks are still queued, with no stop command first.
    if (ViewOf(child) == m_pView) child->SendMessage(WM_CLOSE);
  }
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_sinks.Closed(0); }, kTimeoutMs));
  EXPECT_EQ(m_sinks.Drops(0), 1);
  EXPECT_FALSE(m_sinks.Closed(1));
  const std::size_t nSecond = TapeBlocks(1);
  // Counted after the first window has gone. At most two blocks are queued, so three new ones need
  // at least one refill by the remaining view.
  EXPECT_TRUE(WaitForBlocks(1, nSecond + 3)) << "the other window plays on";

  // The second window is still playing here, so the application's shutdown has to stop it.
  StopApp();
  EXPECT_TRUE(QTest::qWaitFor([&] { return m_sinks.Closed(1); }, kTimeoutMs));
  EXPECT_EQ(m_sinks.Drops(1), 1);
}

}  // namespace
