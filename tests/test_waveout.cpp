// The wave-output functions against an in-memory sink: what they accept, that written blocks
// are played in order and come back each marked done with one MM_WOM_DONE to the window, no
// sooner than they would have played, that a reset returns every queued block at once, and
// that a device that went away is opened again.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/framework/window/Wnd.h"
#include "platform/waveout/WaveBackend.h"
#include "platform/waveout/WaveThreads.h"
#include "tests/support/WaveOutBlocks.h"
#include "tests/support/WaveSinks.h"

namespace {

// The longest any single wait may last. A wait ends as soon as its condition holds, so only a
// failing run spends the ten seconds.
constexpr int kTimeoutMs = 10000;

// Gives each test its own completion window, so the list of returned blocks starts empty. A test
// sets up its WaveSinks before it calls Open(), since opening the device is what asks for a sink.
class WaveOutTest : public ::testing::Test {
 protected:
  // Checks with EXPECT because a gtest ASSERT cannot be used in a function that returns a value;
  // after a failed open the test goes on with whatever handle was left, which starts as null.
  HWAVEOUT Open() {
    const WAVEFORMATEX format = Mono16();
    HWAVEOUT hwo = nullptr;
    EXPECT_EQ(waveOutOpen(&hwo, WAVE_MAPPER, &format,
                          reinterpret_cast<DWORD_PTR>(m_wnd.GetSafeHwnd()), 0, CALLBACK_WINDOW),
              MMSYSERR_NOERROR);
    return hwo;
  }
  // The count runs over the whole test, not from the last call: after two blocks are back, waiting
  // for the next one means asking for 3. Qt events are handled during the wait, which a plain
  // sleep would not do.
  bool WaitForDone(std::size_t nCount) {
    return QTest::qWaitFor([&] { return m_wnd.done.size() >= nCount; }, kTimeoutMs);
  }

  CompletionWnd m_wnd;
};

// Each case starts from a request that can be played and spoils one aspect of it, so the expected
// result points at the check that refused it.
TEST_F(WaveOutTest, OpenRefusesWhatItCannotPlay) {
  struct Case {
    std::string name;
    std::function<void(UINT&, WAVEFORMATEX&, DWORD&)> change;
    MMRESULT expected;
  };
  const std::vector<Case> cases = {
      {"second device", [](UINT& id, WAVEFORMATEX&, DWORD&) { id = 1; }, MMSYSERR_BADDEVICEID},
      {"function callback", [](UINT&, WAVEFORMATEX&, DWORD& f) { f = 0x00030000; },
       MMSYSERR_INVALFLAG},
      {"format query", [](UINT&, WAVEFORMATEX&, DWORD& f) { f |= 0x1; }, MMSYSERR_INVALFLAG},
      {"float samples", [](UINT&, WAVEFORMATEX& w, DWORD&) { w.wFormatTag = 3; }, WAVERR_BADFORMAT},
      {"no channels", [](UINT&, WAVEFORMATEX& w, DWORD&) { w.nChannels = 0; }, WAVERR_BADFORMAT},
      {"24 bits", [](UINT&, WAVEFORMATEX& w, DWORD&) { w.wBitsPerSample = 24; }, WAVERR_BADFORMAT},
      {"block align", [](UINT&, WAVEFORMATEX& w, DWORD&) { w.nBlockAlign = 4; }, WAVERR_BADFORMAT},
      {"byte rate", [](UINT&, WAVEFORMATEX& w, DWORD&) { w.nAvgBytesPerSec = 44100; },
       WAVERR_BADFORMAT},
      {"zero rate",
       [](UINT&, WAVEFORMATEX& w, DWORD&) {
         // Both rates go to zero so that the byte rate still agrees with the sample rate times the
         // block size; otherwise the mismatch alone could explain the refusal.
         w.nSamplesPerSec = 0;
         w.nAvgBytesPerSec = 0;
       },
       WAVERR_BADFORMAT},
  };
  WaveSinks sinks;
  for (const Case& c : cases) {
    UINT id = WAVE_MAPPER;
    WAVEFORMATEX format = Mono16();
    DWORD flags = CALLBACK_WINDOW;
    c.change(id, format, flags);
    // Starts as a non-null pointer that is no device, so the null found afterwards proves that a
    // refused open clears the caller's handle.
    HWAVEOUT hwo = reinterpret_cast<HWAVEOUT>(&format);
    EXPECT_EQ(
        waveOutOpen(&hwo, id, &format, reinterpret_cast<DWORD_PTR>(m_wnd.GetSafeHwnd()), 0, flags),
        c.expected)
        << c.name;
    EXPECT_EQ(hwo, nullptr) << c.name;
  }
  const WAVEFORMATEX format = Mono16();
  HWAVEOUT hwo = nullptr;
  // Window callbacks need a window, so a zero one is refused. The next two calls ask for no
  // callback, which leaves the missing handle pointer or the missing format as the only thing
  // wrong.
  EXPECT_EQ(waveOutOpen(&hwo, WAVE_MAPPER, &format, 0, 0, CALLBACK_WINDOW), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveOutOpen(&hwo, WAVE_MAPPER, nullptr, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
  EXPECT_EQ(sinks.Made(), 0) << "no device is asked for a request that cannot be played";
}

// A refusal the backend gives promptly must reach the caller as the result of the open itself,
// unchanged, and leave no handle behind.
TEST_F(WaveOutTest, OpenPassesOnWhatTheDeviceSays) {
  WaveSinks sinks;
  for (MMRESULT refusal : {MMSYSERR_NODRIVER, WAVERR_BADFORMAT, MMSYSERR_ALLOCATED}) {
    sinks.Refuse(refusal);
    const WAVEFORMATEX format = Mono16();
    HWAVEOUT hwo = reinterpret_cast<HWAVEOUT>(&sinks);
    EXPECT_EQ(waveOutOpen(&hwo, WAVE_MAPPER, &format,
                          reinterpret_cast<DWORD_PTR>(m_wnd.GetSafeHwnd()), 0, CALLBACK_WINDOW),
              refusal);
    EXPECT_EQ(hwo, nullptr);
  }
  // Each of the three opens did ask for a device, yet none of them left one behind.
  EXPECT_EQ(sinks.Made(), 3);
  EXPECT_EQ(sinks.Count(), 0);
}

TEST_F(WaveOutTest, WrittenBlocksPlayInOrderAndComeBackDoneOneMessageEach) {
  WaveSinks sinks(4.0);
  HWAVEOUT hwo = Open();
  // Different lengths and start values far apart make a swapped, repeated or shortened block show
  // up when the samples are compared.
  Block a(4000, 0), b(3000, 10000), c(5000, -20000);
  for (Block* blk : {&a, &b, &c}) {
    ASSERT_EQ(Prepare(hwo, *blk), MMSYSERR_NOERROR);
    ASSERT_EQ(Write(hwo, *blk), MMSYSERR_NOERROR);
    // Read straight after the write: even the first block needs 4000 / 44100 s, about 91 ms,
    // before it may be marked done, however fast the sink is.
    EXPECT_EQ(blk->header.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
  }
  ASSERT_TRUE(WaitForDone(3));
  // Leaves time for a surplus message to arrive, so the comparison below also fails if a block is
  // announced twice.
  QTest::qWait(50);
  const std::vector<std::pair<HWAVEOUT, WAVEHDR*>> expected = {
      {hwo, &a.header}, {hwo, &b.header}, {hwo, &c.header}};
  EXPECT_EQ(m_wnd.done, expected);
  for (Block* blk : {&a, &b, &c}) {
    EXPECT_EQ(blk->header.dwFlags, WHDR_PREPARED | WHDR_DONE);
    EXPECT_EQ(Unprepare(hwo, *blk), MMSYSERR_NOERROR);
    // Unpreparing takes away only the prepared flag; the done flag stays.
    EXPECT_EQ(blk->header.dwFlags, WHDR_DONE);
  }
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  ASSERT_EQ(sinks.Count(), 1);
  // Close returns before the sink is necessarily closed, so the test waits for that before it
  // compares what was played.
  EXPECT_TRUE(QTest::qWaitFor([&] { return sinks.Closed(0); }, kTimeoutMs))
      << "the device's thread closes it";
  EXPECT_EQ(sinks.Samples(0), Joined({&a, &b, &c}));
}

TEST_F(WaveOutTest, ResetReturnsEveryQueuedBlockAtOnceInOrder) {
  // At a hundredth of real speed a block plays for 9 s: it is still queued when reset.
  WaveSinks sinks(0.01);
  HWAVEOUT hwo = Open();
  Block a(4000, 0), b(4000, 4000);
  for (Block* blk : {&a, &b}) {
    ASSERT_EQ(Prepare(hwo, *blk), MMSYSERR_NOERROR);
    ASSERT_EQ(Write(hwo, *blk), MMSYSERR_NOERROR);
  }
  // In 100 ms this sink plays about 1 ms of sound, some 44 of the first block's 4000 frames, so
  // neither block can be finished.
  QTest::qWait(100);
  EXPECT_TRUE(m_wnd.done.empty()) << "a block comes back only once played";
  EXPECT_EQ(Unprepare(hwo, a), WAVERR_STILLPLAYING);
  // The refused close must leave the device open and its queue intact: the same handle is reset
  // next.
  EXPECT_EQ(waveOutClose(hwo), WAVERR_STILLPLAYING);

  EXPECT_EQ(waveOutReset(hwo), MMSYSERR_NOERROR);
  // No events are handled between the reset and these checks, so the flags must be set by the time
  // the reset returns; the messages may follow later.
  EXPECT_EQ(a.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_EQ(b.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  // The drop may happen after the reset has returned, so it is waited for. The sample count then
  // shows that the sound was cut off before both blocks were through.
  EXPECT_TRUE(QTest::qWaitFor([&] { return sinks.Drops(0) == 1; }, kTimeoutMs));
  EXPECT_LT(sinks.Samples(0).size(), a.samples.size() + b.samples.size());
  ASSERT_TRUE(WaitForDone(2));
  const std::vector<std::pair<HWAVEOUT, WAVEHDR*>> expected = {{hwo, &a.header}, {hwo, &b.header}};
  EXPECT_EQ(m_wnd.done, expected);

  EXPECT_EQ(Unprepare(hwo, a), MMSYSERR_NOERROR);
  EXPECT_EQ(Unprepare(hwo, b), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  QTest::qWait(50);
  EXPECT_EQ(m_wnd.done.size(), 2u) << "nothing comes back twice";
}

TEST_F(WaveOutTest, DevicePlaysOnAfterAReset) {
  WaveSinks sinks(4.0);
  HWAVEOUT hwo = Open();
  Block a(4000, 0), b(4000, 4000);
  Prepare(hwo, a);
  Write(hwo, a);
  // Resetting leaves the header prepared, so the block is written again without another prepare.
  // It comes back twice, once from the reset and once played, which with b makes the three
  // completions awaited below.
  waveOutReset(hwo);
  Write(hwo, a);
  Prepare(hwo, b);
  Write(hwo, b);
  ASSERT_TRUE(WaitForDone(3));
  const std::vector<short> samples = sinks.Samples(0);
  // Stepping back 8000 samples from the end is valid only if there are that many.
  ASSERT_GE(samples.size(), 8000u);
  // Whatever the reset cut off, the last two blocks were played whole, in order.
  const std::vector<short> tail(samples.end() - 8000, samples.end());
  EXPECT_EQ(tail, Joined({&a, &b}));
  Unprepare(hwo, a);
  Unprepare(hwo, b);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, HeaderCallsCheckTheHeaderAndTheHandle) {
  // At this speed the block stays queued for the whole test, so the calls that must find it still
  // playing do not depend on timing.
  WaveSinks sinks(0.01);
  HWAVEOUT hwo = Open();
  Block a(4000, 0);
  EXPECT_EQ(Write(hwo, a), WAVERR_UNPREPARED);
  EXPECT_EQ(waveOutPrepareHeader(hwo, nullptr, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveOutPrepareHeader(hwo, &a.header, sizeof(WAVEHDR) - 1), MMSYSERR_INVALPARAM);
  EXPECT_EQ(Prepare(hwo, a), MMSYSERR_NOERROR);
  EXPECT_EQ(Prepare(hwo, a), MMSYSERR_NOERROR) << "preparing twice is harmless";
  EXPECT_EQ(Write(hwo, a), MMSYSERR_NOERROR);
  EXPECT_EQ(Write(hwo, a), WAVERR_STILLPLAYING);
  EXPECT_EQ(Prepare(hwo, a), WAVERR_STILLPLAYING);
  EXPECT_EQ(Unprepare(hwo, a), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutReset(hwo), MMSYSERR_NOERROR);
  EXPECT_EQ(Unprepare(hwo, a), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);

  // The handle of a closed device, or one that never was, opens nothing.
  for (HWAVEOUT stale : {hwo, static_cast<HWAVEOUT>(nullptr), reinterpret_cast<HWAVEOUT>(&a)}) {
    EXPECT_EQ(Prepare(stale, a), MMSYSERR_INVALHANDLE);
    // The block is unprepared by now, so this result also shows that the handle is checked before
    // the header.
    EXPECT_EQ(Write(stale, a), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(Unprepare(stale, a), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutReset(stale), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutClose(stale), MMSYSERR_INVALHANDLE);
  }
  // The refused calls left the header as the last successful unprepare did; in particular,
  // preparing on a stale handle did not set the prepared flag.
  EXPECT_EQ(a.header.dwFlags, WHDR_DONE);
}

TEST_F(WaveOutTest, VanishedDeviceIsOpenedAgainAndGoesOnFromTheNextBlock) {
  // The device goes away in the middle of the first block, or just after it: the rest of a
  // block it had begun is not played again, and the next block, which it had not begun, is
  // played whole on the new one.
  for (const long long nVanish : {3000, 4000}) {
    // The window outlives each round, so the completions of the round before must not count
    // towards this one.
    m_wnd.done.clear();
    WaveSinks sinks(4.0);
    sinks.VanishAfter(nVanish);
    HWAVEOUT hwo = Open();
    Block a(4000, 0), b(4000, 4000), c(4000, 8000);
    for (Block* blk : {&a, &b}) {
      Prepare(hwo, *blk);
      ASSERT_EQ(Write(hwo, *blk), MMSYSERR_NOERROR) << nVanish;
    }
    // The first block comes back even when the device vanished at 3000 and its last 1000 samples
    // were never played.
    ASSERT_TRUE(WaitForDone(2)) << nVanish;
    Prepare(hwo, c);
    ASSERT_EQ(Write(hwo, c), MMSYSERR_NOERROR) << "a device that went away takes blocks still";
    ASSERT_TRUE(WaitForDone(3)) << nVanish;
    const std::vector<std::pair<HWAVEOUT, WAVEHDR*>> expected = {
        {hwo, &a.header}, {hwo, &b.header}, {hwo, &c.header}};
    EXPECT_EQ(m_wnd.done, expected) << nVanish;
    for (Block* blk : {&a, &b, &c}) EXPECT_EQ(blk->header.dwFlags, WHDR_PREPARED | WHDR_DONE);
    // With a loss at 3000 the tape must hold 3000 samples of a, then b and c whole, 11000 in all;
    // with a loss at 4000 it holds all 12000.
    std::vector<short> played(a.samples.begin(), a.samples.begin() + nVanish);
    const std::vector<short> rest = Joined({&b, &c});
    played.insert(played.end(), rest.begin(), rest.end());
    EXPECT_EQ(sinks.Samples(0), played) << nVanish;
    // The second open must find exactly the samples played before the loss, so nothing was lost or
    // repeated around it.
    EXPECT_EQ(sinks.OpenedAt(0), (std::vector<std::size_t>{0, static_cast<std::size_t>(nVanish)}));
    for (Block* blk : {&a, &b, &c}) Unprepare(hwo, *blk);
    EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR) << nVanish;
  }
}

TEST_F(WaveOutTest, GoneDeviceIsTriedAgainAfterLongerWaitsWhileTheClockPlaysTheBlocks) {
  WaveSinks sinks(4.0);
  // The device is lost after 1000 samples and then refuses three opens. With the waits checked
  // below it is back about 250 + 500 + 1000 = 1750 ms after the loss.
  sinks.VanishAfter(1000, 3);
  // Nor is a device back with no sound yet taken for gone because it cannot tell its position.
  sinks.KnowNoPositionBeforeData();
  HWAVEOUT hwo = Open();
  // A block of two seconds is still being played by the clock when the device is back.
  Block a(4000, 0), b(88200, 4000), c(4000, -4000);
  for (Block* blk : {&a, &b, &c}) Prepare(hwo, *blk);
  Write(hwo, a);
  Write(hwo, b);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sinks.OpenedAt(0).size() == 2; }, kTimeoutMs));
  // The first block lasts 91 ms, far less than the device was away, so the clock must have
  // returned it by now.
  EXPECT_FALSE(m_wnd.done.empty()) << "no block came back while there was no device";
  ASSERT_TRUE(WaitForDone(2));
  const auto attempts = sinks.OpenAttempts(0);
  ASSERT_EQ(attempts.size(), 5u) << "the first open, three refused, the one that succeeded";
  // At once after the loss, then after 250 ms, twice that, and twice that again.
  auto wait = std::chrono::milliseconds(250);
  // Starts at the third attempt because the second follows the loss, not a wait. The bounds are
  // 250, 500 and 1000 ms, each less one millisecond of tolerance.
  for (std::size_t i = 2; i < attempts.size(); ++i, wait *= 2) {
    EXPECT_GE(attempts[i] - attempts[i - 1], wait - std::chrono::milliseconds(1)) << i;
  }
  Write(hwo, c);
  ASSERT_TRUE(WaitForDone(3));
  const std::vector<short> samples = sinks.Samples(0);
  const std::size_t nNew = sinks.OpenedAt(0)[1];
  ASSERT_EQ(nNew, 1000u);
  // The clock was still inside b when the device came back, so the rest of b is skipped and the
  // new device hears nothing but c.
  EXPECT_EQ(std::vector<short>(samples.begin() + nNew, samples.end()), c.samples);
  for (Block* blk : {&a, &b, &c}) Unprepare(hwo, *blk);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, ResetAndCloseWorkWhileTheDeviceIsGone) {
  WaveSinks sinks(4.0);
  // So many refusals keep the device away for the whole test.
  sinks.VanishAfter(1000, 1000000);
  HWAVEOUT hwo = Open();
  Block a(4000, 0), b(4000, 4000);
  for (Block* blk : {&a, &b}) {
    Prepare(hwo, *blk);
    Write(hwo, *blk);
  }
  // A second attempt proves that the loss has been noticed, so the reset below meets a device that
  // is gone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sinks.OpenAttempts(0).size() >= 2; }, kTimeoutMs));
  EXPECT_EQ(waveOutReset(hwo), MMSYSERR_NOERROR);
  EXPECT_EQ(a.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_EQ(b.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  Unprepare(hwo, a);
  Unprepare(hwo, b);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  EXPECT_EQ(sinks.Samples(0).size(), 1000u);
}

TEST_F(WaveOutTest, BlocksComeBackNoSoonerThanTheyWouldHaveFinishedPlaying) {
  // A device a thousand times too fast, as one without a clock of its own.
  WaveSinks sinks(1000.0);
  HWAVEOUT hwo = Open();
  std::vector<Block> blocks;
  // All blocks are made before the first is written: a growing vector moves its elements, and a
  // queued header must stay at its address.
  for (short i = 0; i < 3; ++i) blocks.emplace_back(4000, static_cast<short>(i * 4000));
  // Taken before the first write, so the measured times cannot come out shorter than the real
  // ones.
  const auto start = std::chrono::steady_clock::now();
  for (Block& blk : blocks) {
    Prepare(hwo, blk);
    Write(hwo, blk);
  }
  ASSERT_TRUE(WaitForDone(3));
  ASSERT_EQ(m_wnd.times.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The blocks queue behind one another, so they are due after about 91, 181 and 272 ms. The
    // microsecond taken off below allows for rounding.
    const auto due = std::chrono::duration<double>((i + 1) * 4000 / 44100.0);
    EXPECT_GE(std::chrono::duration<double>(m_wnd.times[i] - start).count(), due.count() - 1e-6)
        << "block " << i;
  }
  for (Block& blk : blocks) Unprepare(hwo, blk);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, IdleDeviceIsNotTakenForGone) {
  // A sound server's stream fails to tell its delay until it has data; asking an idle device
  // would take that for a vanished one.
  WaveSinks sinks(4.0);
  sinks.KnowNoPositionBeforeData();
  HWAVEOUT hwo = Open();
  // Gives the idle device time in which it could wrongly be taken for gone before any data
  // arrives.
  QTest::qWait(50);
  Block a(4000, 0);
  Prepare(hwo, a);
  ASSERT_EQ(Write(hwo, a), MMSYSERR_NOERROR);
  ASSERT_TRUE(WaitForDone(1));
  EXPECT_EQ(sinks.Samples(0), a.samples);
  Unprepare(hwo, a);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, UnderrunsAreCounted) {
  WaveSinks sinks;
  HWAVEOUT hwo = Open();
  Block a(4000, 0);
  Prepare(hwo, a);
  Write(hwo, a);
  ASSERT_TRUE(WaitForDone(1));
  // Only the increase is checked, so an underrun counted earlier does not matter.
  const unsigned long nBefore = WaveOutUnderruns(hwo);
  // The sink ran dry after the block; the next write finds that out.
  QTest::qWait(20);
  Write(hwo, a);
  ASSERT_TRUE(WaitForDone(2));
  EXPECT_EQ(WaveOutUnderruns(hwo), nBefore + 1);
  Unprepare(hwo, a);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  // A closed handle has no count to report and reads as zero.
  EXPECT_EQ(WaveOutUnderruns(hwo), 0u);
}

// However long a wait for the devices' threads may last, the end of the last one ends it.
TEST_F(WaveOutTest, TheEndOfTheLastDeviceThreadEndsTheWaitForThem) {
  {
    WaveSinks sinks(4.0);
    HWAVEOUT hwo = Open();
    Block a(4000, 0);
    Prepare(hwo, a);
    Write(hwo, a);
    ASSERT_TRUE(WaitForDone(1));
    Unprepare(hwo, a);
    ASSERT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  }
  // Shared with a thread that, if the wait never ends, outlives the test.
  const auto pEnded = std::make_shared<std::atomic<bool>>(false);
  // An hour is far beyond the ten seconds allowed here, so only the end of the last thread can
  // finish the wait in time. The flag also takes the wait's result, which must be true.
  std::thread([pEnded] { *pEnded = WaitForWaveThreads(std::chrono::hours(1)); }).detach();
  EXPECT_TRUE(QTest::qWaitFor([&] { return pEnded->load(); }, kTimeoutMs))
      << "the wait went on after the device's threads had ended";
}

TEST_F(WaveOutTest, ErrorTextsSayWhatEachResultMeans) {
  const MMRESULT results[] = {MMSYSERR_NOERROR,     MMSYSERR_BADDEVICEID, MMSYSERR_ALLOCATED,
                              MMSYSERR_INVALHANDLE, MMSYSERR_NODRIVER,    MMSYSERR_INVALFLAG,
                              MMSYSERR_INVALPARAM,  WAVERR_BADFORMAT,     WAVERR_STILLPLAYING,
                              WAVERR_UNPREPARED};
  std::set<std::string> texts;
  char text[128];
  for (const MMRESULT result : results) {
    ASSERT_EQ(waveOutGetErrorText(result, text, sizeof text), MMSYSERR_NOERROR) << result;
    EXPECT_GT(std::strlen(text), 0u) << result;
    texts.insert(text);
  }
  // Equal texts collapse in the set, so its size matches the number of results only if all of them
  // differ.
  EXPECT_EQ(texts.size(), std::size(results)) << "two results share a text";
  EXPECT_EQ(waveOutGetErrorText(12345, text, sizeof text), MMSYSERR_BADERRNUM);
  EXPECT_EQ(waveOutGetErrorText(MMSYSERR_NODRIVER, nullptr, 10), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveOutGetErrorText(MMSYSERR_NODRIVER, text, 0), MMSYSERR_INVALPARAM);
  // A buffer too short takes whole characters only: every cut is a start of the full text.
  ASSERT_EQ(waveOutGetErrorText(MMSYSERR_NODRIVER, text, sizeof text), MMSYSERR_NOERROR);
  const QString full = QString::fromUtf8(text);
  // The sizes run from 1, which holds just the terminator, to the full length plus one, where the
  // whole text fits.
  for (UINT n = 1; n <= std::strlen(text) + 1; ++n) {
    char cut[128];
    ASSERT_EQ(waveOutGetErrorText(MMSYSERR_NODRIVER, cut, n), MMSYSERR_NOERROR);
    EXPECT_LT(std::strlen(cut), n);
    EXPECT_TRUE(full.startsWith(QString::fromUtf8(cut))) << n;
    // A character cut in two decodes to a replacement character, which encodes to other bytes than
    // those in the buffer, so the round trip exposes it.
    EXPECT_EQ(QString::fromUtf8(cut).toUtf8(), QByteArray(cut)) << n << ": not whole characters";
  }
}

TEST_F(WaveOutTest, DevicesPlayIndependently) {
  WaveSinks sinks(4.0);
  CompletionWnd other;
  HWAVEOUT first = Open();
  const WAVEFORMATEX format = Mono16();
  HWAVEOUT second = nullptr;
  ASSERT_EQ(waveOutOpen(&second, WAVE_MAPPER, &format,
                        reinterpret_cast<DWORD_PTR>(other.GetSafeHwnd()), 0, CALLBACK_WINDOW),
            MMSYSERR_NOERROR);
  ASSERT_NE(first, second);
  // The different start values keep the two devices' samples distinguishable.
  Block a(4000, 0), b(4000, 100);
  Prepare(first, a);
  Prepare(second, b);
  Write(first, a);
  Write(second, b);
  ASSERT_TRUE(WaitForDone(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !other.done.empty(); }, kTimeoutMs));
  Unprepare(first, a);
  EXPECT_EQ(waveOutClose(first), MMSYSERR_NOERROR);
  // Written after the first device has closed, to show that closing one leaves the other playing.
  // The header is still prepared from before.
  Write(second, b);
  ASSERT_TRUE(QTest::qWaitFor([&] { return other.done.size() == 2; }, kTimeoutMs));
  EXPECT_EQ(other.done.back(), std::make_pair(second, &b.header));
  Unprepare(second, b);
  EXPECT_EQ(waveOutClose(second), MMSYSERR_NOERROR);
  EXPECT_EQ(sinks.Samples(0), a.samples);
  EXPECT_EQ(sinks.Samples(1), Joined({&b, &b}));
  // The second device's two completions went to its own window and not to this one.
  EXPECT_EQ(m_wnd.done.size(), 1u);
}

}  // namespace
