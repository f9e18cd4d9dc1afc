// The wave-output functions against backends that hang or get nowhere, as a stopped sound
// server or a dead connection does: opening, reset and close return while the backend hangs,
// the clock plays the blocks meanwhile, and a device that plays nothing is opened again
// without keeping its thread busy, the stream going on from a block boundary in order.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/waveout/WaveBackend.h"
#include "platform/waveout/WaveThreads.h"
#include "tests/support/MemoryWaveSink.h"
#include "tests/support/WaveOutBlocks.h"

namespace {

constexpr int kTimeoutMs = 10000;
constexpr long kBufferFrames = 2205;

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

}  // namespace
