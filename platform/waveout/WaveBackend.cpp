// The backend factory: ALSA unless a test or benchmark has put its own sink in.
#include "platform/waveout/WaveBackend.h"

#include "platform/waveout/AlsaWaveBackend.h"

namespace {

WaveBackendFactory& Factory() {
  static WaveBackendFactory factory;
  return factory;
}

}  // namespace

void SetWaveBackendFactory(WaveBackendFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<WaveBackend> CreateWaveBackend() {
  if (Factory()) return Factory()();
  return std::make_unique<AlsaWaveBackend>();
}
