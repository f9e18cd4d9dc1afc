#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Kest with warnings as errors and runs every test:
# once as built, once with AddressSanitizer and UndefinedBehaviorSanitizer. The end-to-end
# tests get their own X server (Xvfb) and sound server (PulseAudio with a null sink).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

source scripts/test-env.sh
start_test_servers
trap stop_test_servers EXIT

export KEST_E2E_REQUIRED=1
bash scripts/build.sh build-ci -DKEST_WERROR=ON -DKEST_BUILD_BENCH=ON
(cd build-ci && ctest --output-on-failure -j"$(nproc)" --timeout 600)

bash scripts/build.sh build-asan -DKEST_WERROR=ON -DKEST_BUILD_BENCH=OFF \
  -DKEST_SANITIZE=address,undefined,float-cast-overflow
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$(nproc)" --timeout 900)
