// The wave-output functions against backends that hang, get nowhere or stop, as a stopped
// sound server or a dead connection does: opening, reset and close return while the backend
// hangs, the clock plays the blocks meanwhile and never faster than they play, one open waits
// on the server at a time, a device that plays nothing is opened again without keeping its
// thread busy, the stream going on from a block boundary in order, a stopped server is waited
// out, and a recovery leaves the device nothing to wait for.
#include <gtest/gtest.h>
#include <poll.h>

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/waveout/WaveBackend.h"
#include "platform/waveout/WaveThreads.h"
#include "tests/support/MemoryWaveSink.h"
#include "tests/support/ServerSink.h"
#include "tests/support/WaveOutBlocks.h"

namespace {

constexpr int kTimeoutMs = 10000;
constexpr long kBufferFrames = 2205;
constexpr int kBlockFrames = 4000;
constexpr std::chrono::duration<double> kBlockTime{kBlockFrames / 44100.0};

// Held shut, it stops whoever waits on it until it is opened.
class Gate {
 public:
  void Shut() {
    std::lock_guard lock(m_mutex);
    m_bOpen = false;
  }
  void Open() {
    {
      std::lock_guard lock(m_mutex);
      m_bOpen = true;
    }
    m_opened.notify_all();
  }
  void Pass() {
    std::unique_lock lock(m_mutex);
    ++m_nWaiting;
    m_opened.wait(lock, [this] { return m_bOpen; });
    --m_nWaiting;
  }
  int Waiting() const {
    std::lock_guard lock(m_mutex);
    return m_nWaiting;
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_opened;
  bool m_bOpen = true;
  int m_nWaiting = 0;
};

// A memory sink whose open and drop wait at the gate, as those of a stopped sound server's
// plugin wait for the server.
class HangingSink : public MemoryWaveSink {
 public:
  HangingSink(std::shared_ptr<Tape> pTape, Gate& gate)
      : MemoryWaveSink(std::move(pTape), 44100.0, kBufferFrames), m_gate(gate) {}
  MMRESULT Open(const WAVEFORMATEX& format, const WaveStreamName& name) override {
    m_gate.Pass();
    return MemoryWaveSink::Open(format, name);
  }
  void Drop() override {
    m_gate.Pass();
    MemoryWaveSink::Drop();
  }

 private:
  Gate& m_gate;
};

// How a device that plays nothing while its recoveries succeed behaves until it is closed;
// after that it plays.
enum class Nowhere {
  // A dead connection: every write fails, the recovery succeeds, and nothing is held.
  RecoversAndPlaysNothing,
  // A dead connection whose recovery lets it take a buffer again: it fills its buffer, its
  // wait reports an error, and the recovery drops what it held.
  TakesABufferAndRecovers,
};

class NowhereSink : public MemoryWaveSink {
 public:
  NowhereSink(std::shared_ptr<Tape> pTape, Nowhere how, std::atomic<long>& nCalls)
      : MemoryWaveSink(std::move(pTape), 44100.0, kBufferFrames), m_how(how), m_nCalls(nCalls) {}
  void Close() override {
    m_bDead = false;
    MemoryWaveSink::Close();
  }
  long Write(const char* pData, long nFrames) override {
    if (!m_bDead) return MemoryWaveSink::Write(pData, nFrames);
    ++m_nCalls;
    if (m_how == Nowhere::RecoversAndPlaysNothing) {
      ++m_nRecoveries;
      return 0;
    }
    const long nTaken = std::min(nFrames, kBufferFrames - m_nHeld);
    m_nHeld += nTaken;
    return nTaken;
  }
  bool WaitForRoom(int nWakeFd, int nTimeoutMs) override {
    if (!m_bDead) return MemoryWaveSink::WaitForRoom(nWakeFd, nTimeoutMs);
    // Its poll reports an error at once, and the recovery succeeds.
    ++m_nCalls;
    ++m_nRecoveries;
    m_nHeld = 0;
    return true;
  }
  bool HasRoom(long nQueued) const override {
    return m_bDead ? nQueued < kBufferFrames : MemoryWaveSink::HasRoom(nQueued);
  }
  long Queued() override { return m_bDead ? m_nHeld : MemoryWaveSink::Queued(); }
  unsigned long Recoveries() const override { return m_nRecoveries; }

 private:
  const Nowhere m_how;
  std::atomic<long>& m_nCalls;
  bool m_bDead = true;
  long m_nHeld = 0;
  unsigned long m_nRecoveries = 0;
};

class StalledDeviceTest : public ::testing::Test {
 protected:
  ~StalledDeviceTest() override { SetWaveBackendFactory(nullptr); }
  MMRESULT Open(HWAVEOUT* phwo) {
    const WAVEFORMATEX format = Mono16();
    return waveOutOpen(phwo, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(m_wnd.GetSafeHwnd()),
                       0, CALLBACK_WINDOW);
  }
  bool WaitForDone(std::size_t nCount) {
    return QTest::qWaitFor([&] { return m_wnd.done.size() >= nCount; }, kTimeoutMs);
  }
  std::vector<short> Samples() const {
    std::lock_guard lock(m_pTape->mutex);
    const auto* pFirst = reinterpret_cast<const short*>(m_pTape->bytes.data());
    return std::vector<short>(pFirst, pFirst + m_pTape->bytes.size() / sizeof(short));
  }
  std::size_t OpenAttempts() const {
    std::lock_guard lock(m_pTape->mutex);
    return m_pTape->openAttempts.size();
  }

  // Plays eight blocks on a server that stops after two for a second (twice as long as a
  // device that recovers may play nothing before it is taken for gone) and then does what
  // after() makes it do, until every block is back.
  struct Stopped {
    std::size_t nBackDuringStop = 0;
    std::chrono::steady_clock::time_point after;
    std::vector<short> all;  // every block's samples
  };
  Stopped PlayThroughAStop(const std::function<void(ServerState&)>& after) {
    const auto pServer = std::make_shared<ServerState>();
    SetWaveBackendFactory(
        [this, pServer] { return std::make_unique<ServerSink>(m_pTape, pServer, kBufferFrames); });
    HWAVEOUT hwo = nullptr;
    Stopped stopped;
    EXPECT_EQ(Open(&hwo), MMSYSERR_NOERROR);
    {
      Player player(hwo, m_wnd, 8);
      EXPECT_TRUE(player.PlayUntil(2));
      {
        std::lock_guard lock(pServer->mutex);
        pServer->bStopped = true;
      }
      QTest::qWait(1000);
      stopped.nBackDuringStop = m_wnd.done.size();
      stopped.after = std::chrono::steady_clock::now();
      {
        std::lock_guard lock(pServer->mutex);
        pServer->bStopped = false;
        after(*pServer);
      }
      EXPECT_TRUE(player.PlayUntil());
      stopped.all = player.All();
    }
    EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
    return stopped;
  }

  CompletionWnd m_wnd;
  std::shared_ptr<MemoryWaveSink::Tape> m_pTape = std::make_shared<MemoryWaveSink::Tape>();
};

TEST_F(StalledDeviceTest, OpenResetAndCloseReturnWhileTheBackendHangs) {
  Gate gate;
  SetWaveBackendFactory([&] { return std::make_unique<HangingSink>(m_pTape, gate); });
  gate.Shut();
  HWAVEOUT hwo = nullptr;
  ASSERT_EQ(Open(&hwo), MMSYSERR_NOERROR) << "a device that does not answer is opened all the same";
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Waiting() == 1; }, kTimeoutMs))
      << "the backend still opens";
  Block a(4000, 0), b(4000, 4000), c(4000, 8000);
  for (Block* blk : {&a, &b, &c}) Prepare(hwo, *blk);
  Write(hwo, a);
  Write(hwo, b);
  ASSERT_TRUE(WaitForDone(2)) << "the clock plays the blocks while the backend opens";
  EXPECT_TRUE(Samples().empty());

  // Once the backend answers, the stream goes on with the next block, whole.
  gate.Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Waiting() == 0; }, kTimeoutMs));
  QTest::qWait(50);
  Write(hwo, c);
  ASSERT_TRUE(WaitForDone(3));
  EXPECT_EQ(Samples(), c.samples);

  // A reset whose drop hangs returns every block, and close lets the device go.
  Write(hwo, a);
  Write(hwo, b);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Samples().size() > 4000; }, kTimeoutMs));
  gate.Shut();
  EXPECT_EQ(waveOutReset(hwo), MMSYSERR_NOERROR);
  EXPECT_EQ(a.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  EXPECT_EQ(b.header.dwFlags, WHDR_PREPARED | WHDR_DONE);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Waiting() == 1; }, kTimeoutMs))
      << "the device's thread drops the sound";
  for (Block* blk : {&a, &b, &c}) EXPECT_EQ(Unprepare(hwo, *blk), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  EXPECT_EQ(gate.Waiting(), 1) << "the drop still hangs";
  ASSERT_TRUE(WaitForDone(5));
  gate.Open();
  EXPECT_TRUE(WaitForWaveThreads(std::chrono::milliseconds(kTimeoutMs)))
      << "the device's thread ends once the backend lets it";
  std::lock_guard lock(m_pTape->mutex);
  EXPECT_TRUE(m_pTape->bClosed);
}

TEST_F(StalledDeviceTest, CloseReturnsWhileTheFirstOpenHangs) {
  Gate gate;
  SetWaveBackendFactory([&] { return std::make_unique<HangingSink>(m_pTape, gate); });
  gate.Shut();
  HWAVEOUT hwo = nullptr;
  ASSERT_EQ(Open(&hwo), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Waiting() == 1; }, kTimeoutMs));
  gate.Open();
  EXPECT_TRUE(WaitForWaveThreads(std::chrono::milliseconds(kTimeoutMs)));
  std::lock_guard lock(m_pTape->mutex);
  EXPECT_EQ(m_pTape->openAttempts.size(), 1u);
  EXPECT_TRUE(m_pTape->bClosed) << "what opened after the close is closed again";
}

TEST_F(StalledDeviceTest, DeviceThatPlaysNothingIsOpenedAgainWithoutKeepingItsThreadBusy) {
  for (const Nowhere how : {Nowhere::RecoversAndPlaysNothing, Nowhere::TakesABufferAndRecovers}) {
    const std::string name =
        how == Nowhere::RecoversAndPlaysNothing ? "nothing taken" : "a buffer taken each time";
    m_pTape = std::make_shared<MemoryWaveSink::Tape>();
    m_wnd.done.clear();
    std::atomic<long> nCalls{0};
    SetWaveBackendFactory([&] { return std::make_unique<NowhereSink>(m_pTape, how, nCalls); });
    HWAVEOUT hwo = nullptr;
    ASSERT_EQ(Open(&hwo), MMSYSERR_NOERROR) << name;
    // A player's two blocks, each written again as it comes back, with the samples counting
    // on from block to block.
    std::vector<std::unique_ptr<Block>> blocks;
    for (short i = 0; i < 8; ++i) {
      blocks.push_back(std::make_unique<Block>(4000, static_cast<short>(i * 4000)));
      Prepare(hwo, *blocks.back());
    }
    Write(hwo, *blocks[0]);
    Write(hwo, *blocks[1]);
    for (std::size_t i = 2; i < blocks.size(); ++i) {
      ASSERT_TRUE(WaitForDone(i - 1)) << name << ": block " << i - 2 << " did not come back";
      Write(hwo, *blocks[i]);
    }
    ASSERT_TRUE(WaitForDone(blocks.size())) << name;
    EXPECT_EQ(OpenAttempts(), 2u) << name << ": the device is opened again once";
    // The thread waited between rounds: a busy loop makes millions in the half second.
    EXPECT_LT(nCalls.load(), 500) << name;
    RecordProperty(
        how == Nowhere::RecoversAndPlaysNothing ? "calls_nothing_taken" : "calls_buffer_taken",
        static_cast<int>(nCalls.load()));
    // The reopened device plays from a block boundary, each block once, in order.
    const std::vector<short> samples = Samples();
    ASSERT_FALSE(samples.empty()) << name;
    ASSERT_EQ(samples.front() % 4000, 0) << name;
    const auto nFirst = static_cast<std::size_t>(samples.front() / 4000);
    std::vector<const Block*> rest;
    for (std::size_t i = nFirst; i < blocks.size(); ++i) rest.push_back(blocks[i].get());
    EXPECT_EQ(samples, Joined(rest)) << name;
    for (auto& blk : blocks) Unprepare(hwo, *blk);
    EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR) << name;
  }
}

TEST_F(StalledDeviceTest, AStoppedServerIsNoStallAndTheStreamGoesOnWhereItStopped) {
  const Stopped stopped = PlayThroughAStop([](ServerState& server) { server.bUnderrunDue = true; });
  EXPECT_LE(stopped.nBackDuringStop, 3u) << "blocks came back while the server played nothing";
  EXPECT_EQ(OpenAttempts(), 1u) << "the device was taken for gone";
  EXPECT_EQ(Samples(), stopped.all) << "the stream did not go on where it stopped";
}

TEST_F(StalledDeviceTest, AfterAServerStoppedAndWentAwayBlocksComeBackNoFasterThanTheyPlay) {
  const Stopped stopped = PlayThroughAStop([](ServerState& server) { server.bGone = true; });
  // Without a device the clock plays the blocks one after the other from the loss on: the
  // block the old device had begun, and one more, may be back at once.
  for (std::size_t i = stopped.nBackDuringStop; i < m_wnd.times.size(); ++i) {
    const auto nAfter = static_cast<double>(i - stopped.nBackDuringStop);
    EXPECT_GE(std::chrono::duration<double>(m_wnd.times[i] - stopped.after).count(),
              (nAfter - 2) * kBlockTime.count())
        << "block " << i << " came back before it could have played";
  }
}

// A recovery halfway through a block drops what the device held: a block and a half. The
// blocks it had taken come back at once, and the next is there before the device has played
// the other half; a clock that waited for the dropped sound to play would leave the device dry
// (and a sound server's stream underruns again, drops again, and so on).
TEST_F(StalledDeviceTest, AfterARecoveryTheDeviceGetsTheNextBlockBeforeItRunsDry) {
  const auto pServer = std::make_shared<ServerState>();
  ServerState& server = *pServer;
  server.nDropAt = 4 * kBlockFrames + kBlockFrames / 2;
  // A buffer of a block and a half.
  SetWaveBackendFactory(
      [&] { return std::make_unique<ServerSink>(m_pTape, pServer, kBlockFrames * 3 / 2); });
  HWAVEOUT hwo = nullptr;
  ASSERT_EQ(Open(&hwo), MMSYSERR_NOERROR);
  {
    Player player(hwo, m_wnd, 9);
    // Two blocks before the end, while the device still has sound to play.
    ASSERT_TRUE(player.PlayUntil(7));
    std::lock_guard lock(m_pTape->mutex);
    EXPECT_TRUE(server.bDropped);
    EXPECT_EQ(m_pTape->nUnderruns, 0u) << "the device ran dry after the recovery";
    EXPECT_EQ(m_pTape->openAttempts.size(), 1u);
  }
  EXPECT_EQ(waveOutClose(hwo), MMSYSERR_NOERROR);
}

// While a sound server does not answer, each open of the process waits in its listen backlog;
// a full backlog refuses the next at once. The opens wait for their turn instead, and a device
// that is closed meanwhile does not open at all.
TEST_F(StalledDeviceTest, OneOpenAtATimeWhileTheServerDoesNotAnswer) {
  Gate gate;
  SetWaveBackendFactory([&] { return std::make_unique<HangingSink>(m_pTape, gate); });
  gate.Shut();
  std::vector<HWAVEOUT> devices(8);
  for (HWAVEOUT& hwo : devices) ASSERT_EQ(Open(&hwo), MMSYSERR_NOERROR);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Waiting() >= 1; }, kTimeoutMs));
  QTest::qWait(100);
  EXPECT_EQ(gate.Waiting(), 1) << "opens waiting on the server at once";
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(waveOutClose(devices[i]), MMSYSERR_NOERROR);
  gate.Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return OpenAttempts() >= 5; }, kTimeoutMs));
  for (std::size_t i : {0, 4, 5, 6, 7}) EXPECT_EQ(waveOutClose(devices[i]), MMSYSERR_NOERROR);
  EXPECT_TRUE(WaitForWaveThreads(std::chrono::milliseconds(kTimeoutMs)));
  EXPECT_EQ(OpenAttempts(), 5u) << "a device closed while it waited was opened";
}

}  // namespace
