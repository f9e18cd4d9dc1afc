// The block synthesis: the constants of the sound's sections once, then source, cascade and
// sample conversion for every sample.
#include "engine/BlockSynthesis.h"

#include "engine/Numbers.h"
#include "engine/ResonanceCascade.h"
#include "engine/SineSource.h"

void SynthesizeSamples(const PointArrays& points, double waveFreq, double& phase, short* block,
                       int n) {
  ResonanceCascade cascade = SoundCascade(points);
  cascade.RestartNonFiniteStates();
  SineSource source(waveFreq, phase);
  for (int i = 0; i < n; ++i) block[i] = TruncateTo<short>(cascade.Step(source.Tick()));
  phase = source.Phase();
}
