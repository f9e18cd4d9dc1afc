// The waveform-audio output functions. Handles are the open devices themselves, checked
// against the list of open devices before use; header flags change only here and in
// WaveDevice on the thread that opened the device. Differs from the platform's service in
// what the program never asks of it: one device (WAVE_MAPPER or 0), PCM of 8 or 16 bits,
// window or no notification, no looping, no MM_WOM_OPEN or MM_WOM_CLOSE; the error texts are
// our own.
#include "platform/waveout/WaveOut.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>

#include "platform/waveout/WaveBackend.h"
#include "platform/waveout/WaveDevice.h"
#include "platform/windowing/ApplicationName.h"

namespace {

constexpr DWORD kCallbackTypeMask = 0x00070000;

// The devices open on the interface thread; their threads hold them too until they end.
std::map<HWAVEOUT, std::shared_ptr<WaveDevice>>& OpenDevices() {
  static std::map<HWAVEOUT, std::shared_ptr<WaveDevice>> devices;
  return devices;
}

WaveDevice* DeviceOf(HWAVEOUT hwo) {
  const auto it = OpenDevices().find(hwo);
  return it != OpenDevices().end() ? it->second.get() : nullptr;
}

bool IsPlayablePcm(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.nChannels < 1 || f.nChannels > 2) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  if (f.nSamplesPerSec < 1000 || f.nSamplesPerSec > 192000) return false;
  if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return false;
  return f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

// The application, the title of the window that plays (the nearest titled one around the
// callback window) and the application's desktop entry.
WaveStreamName StreamNameFor(HWND hwnd) {
  WaveStreamName name;
  name.application = AfxApplicationName();
  for (const QWidget* w = hwnd; w != nullptr && name.title.empty(); w = w->parentWidget()) {
    name.title = w->windowTitle().toStdString();
  }
  name.desktopId = QGuiApplication::desktopFileName().toStdString();
  return name;
}

MMRESULT CheckHeader(WaveDevice* pDevice, LPWAVEHDR pwh, UINT cbwh) {
  if (pDevice == nullptr) return MMSYSERR_INVALHANDLE;
  if (pwh == nullptr || cbwh < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if ((pwh->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  return MMSYSERR_NOERROR;
}

struct ErrorText {
  MMRESULT result;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {MMSYSERR_NOERROR, "ｴﾗｰはありません"},
    {MMSYSERR_BADDEVICEID, "そのｻｳﾝﾄﾞ ﾃﾞﾊﾞｲｽはありません"},
    {MMSYSERR_ALLOCATED, "ｻｳﾝﾄﾞ ﾃﾞﾊﾞｲｽはほかのﾌﾟﾛｸﾞﾗﾑが使っています"},
    {MMSYSERR_INVALHANDLE, "ｻｳﾝﾄﾞ ﾃﾞﾊﾞｲｽのﾊﾝﾄﾞﾙが正しくありません"},
    {MMSYSERR_NODRIVER, "ｻｳﾝﾄﾞ ﾃﾞﾊﾞｲｽが見つかりません"},
    {MMSYSERR_INVALFLAG, "ﾌﾗｸﾞが正しくありません"},
    {MMSYSERR_INVALPARAM, "ﾊﾟﾗﾒｰﾀが正しくありません"},
    {WAVERR_BADFORMAT, "ｻｳﾝﾄﾞ ﾃﾞﾊﾞｲｽはこの形式を再生できません"},
    {WAVERR_STILLPLAYING, "ｻｳﾝﾄﾞ ﾃﾞﾊﾞｲｽはまだ再生しています"},
    {WAVERR_UNPREPARED, "ﾍｯﾀﾞｰが準備されていません"},
};

}  // namespace

MMRESULT waveOutOpen(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx,
                     DWORD_PTR dwCallback, DWORD_PTR, DWORD fdwOpen) {
  if (phwo == nullptr || pwfx == nullptr) return MMSYSERR_INVALPARAM;
  *phwo = nullptr;
  if (uDeviceID != WAVE_MAPPER && uDeviceID != 0) return MMSYSERR_BADDEVICEID;
  const DWORD callback = fdwOpen & kCallbackTypeMask;
  if ((fdwOpen & ~kCallbackTypeMask) != 0 ||
      (callback != CALLBACK_NULL && callback != CALLBACK_WINDOW)) {
    return MMSYSERR_INVALFLAG;
  }
  const HWND hwnd = callback == CALLBACK_WINDOW ? reinterpret_cast<HWND>(dwCallback) : nullptr;
  if (callback == CALLBACK_WINDOW && hwnd == nullptr) return MMSYSERR_INVALPARAM;
  if (!IsPlayablePcm(*pwfx)) return WAVERR_BADFORMAT;

  std::shared_ptr<WaveDevice> pDevice;
  const MMRESULT result =
      WaveDevice::Open(CreateWaveBackend(), *pwfx, StreamNameFor(hwnd), hwnd, &pDevice);
  if (result != MMSYSERR_NOERROR) return result;
  *phwo = pDevice->Handle();
  OpenDevices().emplace(*phwo, std::move(pDevice));
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
  const MMRESULT result = CheckHeader(DeviceOf(hwo), pwh, cbwh);
  if (result != MMSYSERR_NOERROR) return result;
  pwh->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
  WaveDevice* pDevice = DeviceOf(hwo);
  const MMRESULT result = CheckHeader(pDevice, pwh, cbwh);
  if (result != MMSYSERR_NOERROR) return result;
  if ((pwh->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
  pDevice->Write(pwh);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
  const MMRESULT result = CheckHeader(DeviceOf(hwo), pwh, cbwh);
  if (result != MMSYSERR_NOERROR) return result;
  pwh->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT hwo) {
  WaveDevice* pDevice = DeviceOf(hwo);
  if (pDevice == nullptr) return MMSYSERR_INVALHANDLE;
  pDevice->Reset();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT hwo) {
  WaveDevice* pDevice = DeviceOf(hwo);
  if (pDevice == nullptr) return MMSYSERR_INVALHANDLE;
  pDevice->ReturnFinished();
  if (pDevice->HasQueued()) return WAVERR_STILLPLAYING;
  pDevice->Close();
  OpenDevices().erase(hwo);
  return MMSYSERR_NOERROR;
}

unsigned long WaveOutUnderruns(HWAVEOUT hwo) {
  const WaveDevice* pDevice = DeviceOf(hwo);
  return pDevice != nullptr ? pDevice->Underruns() : 0;
}

MMRESULT waveOutGetErrorText(MMRESULT mmrError, LPSTR pszText, UINT cchText) {
  if (pszText == nullptr || cchText == 0) return MMSYSERR_INVALPARAM;
  const auto* it = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                [mmrError](const ErrorText& e) { return e.result == mmrError; });
  if (it == std::end(kErrorTexts)) return MMSYSERR_BADERRNUM;
  std::size_t nLength = std::min<std::size_t>(std::strlen(it->text), cchText - 1);
  // Not into the middle of a character: UTF-8's continuation bytes are 10xxxxxx.
  while (nLength > 0 && (static_cast<unsigned char>(it->text[nLength]) & 0xC0) == 0x80) --nLength;
  std::memcpy(pszText, it->text, nLength);
  pszText[nLength] = '\0';
  return MMSYSERR_NOERROR;
}
