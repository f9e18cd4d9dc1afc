// CKestView playback: run opens the default wave device and queues two blocks; every finished
// block is refilled with the next 4000 samples and queued again; stop resets and closes. A run
// whose device does not open says why in the status bar, so that a window never looks as if
// it played when it does not.
#include <cstring>

#include "platform/framework/frames/FrameWnd.h"
#include "view/KestView.h"

namespace {

void ShowWhyNotPlaying(const CWnd& view, MMRESULT result) {
  char text[256];
  if (waveOutGetErrorText(result, text, sizeof text) != MMSYSERR_NOERROR) return;
  CFrameWnd* pFrame = view.GetParentFrame();
  while (pFrame != nullptr && pFrame->GetParentFrame() != nullptr)
    pFrame = pFrame->GetParentFrame();
  if (pFrame != nullptr) pFrame->SetMessageText(text);
}

}  // namespace

void CKestView::OnRun() {
  m_dPhase = 0.0;
  if (m_bPlaying != 0) return;
  m_bPlaying = 1;

  m_wfx.wFormatTag = WAVE_FORMAT_PCM;
  m_wfx.nChannels = 1;
  m_wfx.nSamplesPerSec = 44100;
  m_wfx.nAvgBytesPerSec = 88200;
  m_wfx.nBlockAlign = 2;
  m_wfx.wBitsPerSample = 16;
  m_wfx.cbSize = 0;

  for (int b = 0; b < 2; ++b) {
    std::memset(m_sWaveBuf[b], 0, sizeof m_sWaveBuf[b]);
    WAVEHDR& hdr = m_WaveHdr[b];
    hdr.lpData = reinterpret_cast<LPSTR>(m_sWaveBuf[b]);
    hdr.dwBufferLength = sizeof m_sWaveBuf[b];
    hdr.dwBytesRecorded = 0;
    hdr.dwUser = 0;
    hdr.dwFlags = 0;
    hdr.dwLoops = 1;
    hdr.lpNext = nullptr;
    hdr.reserved = 0;
  }

  const MMRESULT result =
      waveOutOpen(&m_hWaveOut, WAVE_MAPPER, &m_wfx, reinterpret_cast<DWORD_PTR>(GetSafeHwnd()), 0,
                  CALLBACK_WINDOW);
  if (result != MMSYSERR_NOERROR) {
    m_bPlaying = 0;
    ShowWhyNotPlaying(*this, result);
    return;
  }

  for (int b = 0; b < 2; ++b) {
    std::memset(m_sWaveBuf[b], 0, sizeof m_sWaveBuf[b]);
    SynthesizeBlock(m_sWaveBuf[b]);
    m_WaveHdr[b].dwFlags = 0;
    waveOutPrepareHeader(m_hWaveOut, &m_WaveHdr[b], sizeof(WAVEHDR));
    waveOutWrite(m_hWaveOut, &m_WaveHdr[b], sizeof(WAVEHDR));
  }
}

LRESULT CKestView::OnWomDone(WPARAM, LPARAM) {
  if (m_bPlaying == 0) return 0;
  // The finished block is found by its flag, block 0 first: one message refills one block.
  for (int b = 0; b < 2; ++b) {
    if ((m_WaveHdr[b].dwFlags & WHDR_DONE) == 0) continue;
    SynthesizeBlock(m_sWaveBuf[b]);
    waveOutUnprepareHeader(m_hWaveOut, &m_WaveHdr[b], sizeof(WAVEHDR));
    waveOutPrepareHeader(m_hWaveOut, &m_WaveHdr[b], sizeof(WAVEHDR));
    waveOutWrite(m_hWaveOut, &m_WaveHdr[b], sizeof(WAVEHDR));
    break;
  }
  return 0;
}

void CKestView::OnStop() {
  if (m_bPlaying == 0) return;
  waveOutReset(m_hWaveOut);
  waveOutUnprepareHeader(m_hWaveOut, &m_WaveHdr[0], sizeof(WAVEHDR));
  waveOutUnprepareHeader(m_hWaveOut, &m_WaveHdr[1], sizeof(WAVEHDR));
  waveOutClose(m_hWaveOut);
  m_bPlaying = 0;
}
