// AlsaWaveBackend: opening with the stream format, feeding, waiting and recovery.
#include "platform/waveout/AlsaWaveBackend.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>

namespace {

// ALSA's buffer: about 50 ms, a little over half a 4000-frame block at 44100/s.
constexpr unsigned kLatencyUs = 50000;

// The program logs nothing; ALSA would print its errors to stderr.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

MMRESULT OpenError(int nError) { return nError == -EBUSY ? MMSYSERR_ALLOCATED : MMSYSERR_NODRIVER; }

// Starts playing as soon as a period is there, so that a short stream is not held back
// waiting for a full buffer.
bool StartAtOnePeriod(snd_pcm_t* pPcm, snd_pcm_uframes_t nPeriod) {
  snd_pcm_sw_params_t* pSw = nullptr;
  snd_pcm_sw_params_alloca(&pSw);
  return snd_pcm_sw_params_current(pPcm, pSw) >= 0 &&
         snd_pcm_sw_params_set_start_threshold(pPcm, pSw, nPeriod) >= 0 &&
         snd_pcm_sw_params(pPcm, pSw) >= 0;
}

}  // namespace

AlsaWaveBackend::~AlsaWaveBackend() {
  if (m_pPcm != nullptr) snd_pcm_close(m_pPcm);
}

MMRESULT AlsaWaveBackend::Open(const WAVEFORMATEX& format) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(IgnoreAlsaError); });

  const int nOpen = snd_pcm_open(&m_pPcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (nOpen < 0) {
    m_pPcm = nullptr;
    return OpenError(nOpen);
  }
  const snd_pcm_format_t pcmFormat =
      format.wBitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  snd_pcm_uframes_t nBuffer = 0;
  snd_pcm_uframes_t nPeriod = 0;
  if (snd_pcm_set_params(m_pPcm, pcmFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.nChannels,
                         format.nSamplesPerSec, 1, kLatencyUs) < 0 ||
      snd_pcm_get_params(m_pPcm, &nBuffer, &nPeriod) < 0 || !StartAtOnePeriod(m_pPcm, nPeriod)) {
    snd_pcm_close(m_pPcm);
    m_pPcm = nullptr;
    return WAVERR_BADFORMAT;
  }
  m_nBufferFrames = static_cast<long>(nBuffer);
  return MMSYSERR_NOERROR;
}

long AlsaWaveBackend::Write(const char* pData, long nFrames) {
  const snd_pcm_sframes_t nWritten =
      snd_pcm_writei(m_pPcm, pData, static_cast<snd_pcm_uframes_t>(nFrames));
  if (nWritten >= 0) return static_cast<long>(nWritten);
  if (nWritten == -EAGAIN) return 0;
  return Recover(static_cast<int>(nWritten)) ? 0 : -1;
}

bool AlsaWaveBackend::WaitForRoom(int nTimeoutMs) {
  const int nResult = snd_pcm_wait(m_pPcm, nTimeoutMs);
  return nResult >= 0 || Recover(nResult);
}

long AlsaWaveBackend::Queued() {
  snd_pcm_sframes_t nDelay = 0;
  const int nResult = snd_pcm_delay(m_pPcm, &nDelay);
  if (nResult == 0) return nDelay > 0 ? static_cast<long>(nDelay) : 0;
  if (nResult == -EPIPE || nResult == -ESTRPIPE) return Recover(nResult) ? 0 : -1;
  // A sound server's PCM knows no delay until its stream has timing information; until then
  // what waits in the buffer is all there is to play.
  const snd_pcm_sframes_t nAvail = snd_pcm_avail(m_pPcm);
  if (nAvail < 0) return Recover(static_cast<int>(nAvail)) ? 0 : -1;
  return nAvail < m_nBufferFrames ? static_cast<long>(m_nBufferFrames - nAvail) : 0;
}

void AlsaWaveBackend::Drop() {
  snd_pcm_drop(m_pPcm);
  snd_pcm_prepare(m_pPcm);
}

bool AlsaWaveBackend::Recover(int nError) {
  if (nError == -EPIPE) ++m_nUnderruns;
  return snd_pcm_recover(m_pPcm, nError, 1) == 0;
}
