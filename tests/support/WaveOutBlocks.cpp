// WaveOutBlocks: the completion window's message map, and the player.
#include "tests/support/WaveOutBlocks.h"

#include <QEventLoop>
#include <QTimer>

// Plays a row of blocks through a wave-output device, keeping up to two out at a time. Each
// MM_WOM_DONE reaches OnWomDone, which records it and calls onDone, and that leads back to
// WriteDue.
BEGIN_MESSAGE_MAP(CompletionWnd, CWnd)
ON_MESSAGE(MM_WOM_DONE, OnWomDone)
END_MESSAGE_MAP()

Player::Player(HWAVEOUT hwo, CompletionWnd& wnd, int nBlocks, int nBlockFrames)
    : m_hwo(hwo), m_wnd(wnd) {
  for (int i = 0; i < nBlocks; ++i) {
    m_blocks.push_back(std::make_unique<Block>(nBlockFrames, static_cast<short>(i * nBlockFrames)));
    Prepare(hwo, *m_blocks.back());
  }
}

Player::~Player() {
  // Cleared before the reset, so that blocks coming back from it are not answered with new writes.
  m_wnd.onDone = nullptr;
  waveOutReset(m_hwo);
  for (auto& pBlock : m_blocks) Unprepare(m_hwo, *pBlock);
}

bool Player::PlayUntil(std::size_t nDone) {
  if (nDone == 0) nDone = m_blocks.size();
  QEventLoop loop;
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  m_wnd.onDone = [&] {
    WriteDue();
    if (m_wnd.done.size() >= nDone) loop.quit();
  };
  WriteDue();
  if (m_wnd.done.size() < nDone) loop.exec();
  // The handler above refers to loop and nDone, which end with this call, so one without them
  // takes over.
  m_wnd.onDone = [this] { WriteDue(); };
  return m_wnd.done.size() >= nDone;
}

void Player::WriteDue() {
  while (m_nWritten < m_blocks.size() && m_nWritten < m_wnd.done.size() + 2) {
    Write(m_hwo, *m_blocks[m_nWritten++]);
  }
}

std::vector<short> Player::All() const {
  std::vector<const Block*> blocks;
  for (const auto& pBlock : m_blocks) blocks.push_back(pBlock.get());
  return Joined(blocks);
}
