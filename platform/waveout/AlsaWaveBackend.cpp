// AlsaWaveBackend: opening with the stream format, feeding, waiting and recovery.
#include "platform/waveout/AlsaWaveBackend.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>

namespace {

// ALSA's buffer: 90 ms, just under one 4000-frame block at 44100/s, in three periods (a sound
// server's PCM takes no fewer). Every period wakes the device thread and the server's client,
// so shorter ones cost CPU; a block comes back once consumed, whatever the buffer's length.
constexpr unsigned kBufferUs = 90000;
constexpr unsigned kPeriods = 3;

// More poll descriptors than any PCM plugin uses.
constexpr int kMaxPollFds = 16;

// The program logs nothing; ALSA would print its errors to stderr.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

MMRESULT OpenError(int nError) { return nError == -EBUSY ? MMSYSERR_ALLOCATED : MMSYSERR_NODRIVER; }

// "default" as ALSA's configuration files say it now. What they say can change with the sound
// server: the pulse plugin's hook makes "default" the server only if one answers when the
// configuration is read, which the process does once for the configuration it keeps. The tree
// read here is the open's own, since another thread may be opening with the kept one.
int OpenWithFreshConfiguration(snd_pcm_t** ppPcm) {
  snd_config_t* pConfiguration = nullptr;
  snd_config_update_t* pFiles = nullptr;
  const int nRead = snd_config_update_r(&pConfiguration, &pFiles, nullptr);
  if (pFiles != nullptr) snd_config_update_free(pFiles);
  if (nRead < 0) return nRead;
  const int nOpen = snd_pcm_open_lconf(ppPcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK,
                                       pConfiguration);
  snd_config_delete(pConfiguration);
  return nOpen;
}

// The stream format (resampled if the device cannot take the rate) and the buffer.
bool SetHardwareParams(snd_pcm_t* pPcm, const WAVEFORMATEX& format) {
  snd_pcm_hw_params_t* pHw = nullptr;
  snd_pcm_hw_params_alloca(&pHw);
  unsigned nBufferUs = kBufferUs;
  unsigned nPeriods = kPeriods;
  const snd_pcm_format_t pcmFormat =
      format.wBitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  return snd_pcm_hw_params_any(pPcm, pHw) >= 0 &&
         snd_pcm_hw_params_set_rate_resample(pPcm, pHw, 1) >= 0 &&
         snd_pcm_hw_params_set_access(pPcm, pHw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
         snd_pcm_hw_params_set_format(pPcm, pHw, pcmFormat) >= 0 &&
         snd_pcm_hw_params_set_channels(pPcm, pHw, format.nChannels) >= 0 &&
         snd_pcm_hw_params_set_rate(pPcm, pHw, format.nSamplesPerSec, 0) >= 0 &&
         snd_pcm_hw_params_set_buffer_time_near(pPcm, pHw, &nBufferUs, nullptr) >= 0 &&
         snd_pcm_hw_params_set_periods_near(pPcm, pHw, &nPeriods, nullptr) >= 0 &&
         snd_pcm_hw_params(pPcm, pHw) >= 0;
}

// Starts playing as soon as a period is there, so that a short stream is not held back
// waiting for a full buffer.
bool StartAtOnePeriod(snd_pcm_t* pPcm, snd_pcm_uframes_t nPeriod) {
  snd_pcm_sw_params_t* pSw = nullptr;
  snd_pcm_sw_params_alloca(&pSw);
  return snd_pcm_sw_params_current(pPcm, pSw) >= 0 &&
         snd_pcm_sw_params_set_start_threshold(pPcm, pSw, nPeriod) >= 0 &&
         snd_pcm_sw_params_set_avail_min(pPcm, pSw, nPeriod) >= 0 &&
         snd_pcm_sw_params(pPcm, pSw) >= 0;
}

}  // namespace

AlsaWaveBackend::~AlsaWaveBackend() { Close(); }

MMRESULT AlsaWaveBackend::Open(const WAVEFORMATEX& format, const WaveStreamName&) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { snd_lib_error_set_handler(IgnoreAlsaError); });

  // The stream is named by the environment that SetStreamNameEnvironment set at start-up. The
  // first open takes the configuration the process keeps; one that fails, and every open after
  // it or after a device went away, reads it afresh.
  int nOpen = -ENODEV;
  if (!m_bOpenedBefore) {
    m_bOpenedBefore = true;
    nOpen = snd_pcm_open(&m_pPcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  }
  if (nOpen < 0) nOpen = OpenWithFreshConfiguration(&m_pPcm);
  if (nOpen < 0) {
    m_pPcm = nullptr;
    return OpenError(nOpen);
  }
  snd_pcm_uframes_t nBuffer = 0;
  snd_pcm_uframes_t nPeriod = 0;
  if (!SetHardwareParams(m_pPcm, format) || snd_pcm_get_params(m_pPcm, &nBuffer, &nPeriod) < 0 ||
      !StartAtOnePeriod(m_pPcm, nPeriod)) {
    snd_pcm_close(m_pPcm);
    m_pPcm = nullptr;
    return WAVERR_BADFORMAT;
  }
  m_nBufferFrames = static_cast<long>(nBuffer);
  m_nPeriodFrames = static_cast<long>(nPeriod);
  return MMSYSERR_NOERROR;
}

void AlsaWaveBackend::Close() {
  m_bFull = false;
  if (m_pPcm != nullptr) snd_pcm_close(m_pPcm);
  m_pPcm = nullptr;
}

long AlsaWaveBackend::Write(const char* pData, long nFrames) {
  const snd_pcm_sframes_t nWritten =
      snd_pcm_writei(m_pPcm, pData, static_cast<snd_pcm_uframes_t>(nFrames));
  m_bFull = nWritten == -EAGAIN || (nWritten >= 0 && nWritten < nFrames);
  if (nWritten >= 0) return static_cast<long>(nWritten);
  if (nWritten == -EAGAIN) return 0;
  return Recover(static_cast<int>(nWritten)) ? 0 : -1;
}

bool AlsaWaveBackend::WaitForRoom(int nWakeFd, int nTimeoutMs) {
  pollfd fds[kMaxPollFds + 1];
  const int nPcmFds = snd_pcm_poll_descriptors(m_pPcm, fds, kMaxPollFds);
  if (nPcmFds < 0) return Recover(nPcmFds);
  fds[nPcmFds] = pollfd{nWakeFd, POLLIN, 0};
  const int nReady = poll(fds, static_cast<nfds_t>(nPcmFds + 1), nTimeoutMs);
  if (nReady < 0) return true;
  // A wait that times out asks the device how it is: a sound server's plugin reports a lost
  // connection only when asked for its position.
  if (nReady == 0) {
    const snd_pcm_sframes_t nAvail = snd_pcm_avail(m_pPcm);
    return nAvail >= 0 || Recover(static_cast<int>(nAvail));
  }
  unsigned short revents = 0;
  const int nResult =
      snd_pcm_poll_descriptors_revents(m_pPcm, fds, static_cast<unsigned>(nPcmFds), &revents);
  if (nResult < 0) return Recover(nResult);
  return (revents & (POLLERR | POLLNVAL)) == 0 || RecoverFromPollError();
}

bool AlsaWaveBackend::HasRoom(long nQueued) const {
  return m_nBufferFrames - nQueued >= m_nPeriodFrames;
}

bool AlsaWaveBackend::RecoverFromPollError() {
  // An underrun or a suspend is recovered; any other error is the end of the device.
  switch (snd_pcm_state(m_pPcm)) {
    case SND_PCM_STATE_XRUN:
      return Recover(-EPIPE);
    case SND_PCM_STATE_SUSPENDED:
      return Recover(-ESTRPIPE);
    case SND_PCM_STATE_PREPARED:
    case SND_PCM_STATE_RUNNING:
      return true;
    default:
      return false;
  }
}

long AlsaWaveBackend::Queued() {
  // What is still in the buffer: a sound server has taken the rest into its mix, which runs
  // ahead of the clock, so a block is back as soon as the server no longer needs it. Right after
  // a write that filled it, that is the whole buffer, and the device need not be asked (asking
  // a sound server's plugin takes the lock that its thread works under).
  if (m_bFull) {
    m_bFull = false;
    return m_nBufferFrames;
  }
  const snd_pcm_sframes_t nAvail = snd_pcm_avail(m_pPcm);
  if (nAvail < 0) return Recover(static_cast<int>(nAvail)) ? 0 : -1;
  return nAvail < m_nBufferFrames ? static_cast<long>(m_nBufferFrames - nAvail) : 0;
}

void AlsaWaveBackend::Drop() {
  m_bFull = false;
  snd_pcm_drop(m_pPcm);
  snd_pcm_prepare(m_pPcm);
}

bool AlsaWaveBackend::Recover(int nError) {
  if (nError == -EPIPE) ++m_nUnderruns;
  ++m_nRecoveries;
  return snd_pcm_recover(m_pPcm, nError, 1) == 0;
}
