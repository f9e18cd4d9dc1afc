#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Kest with warnings as errors and runs every test:
# the engine core alone first, without Qt and ALSA; then everything once as built, one process
# per test and each program whole (shuffled, three times over); once with AddressSanitizer, its
# leak checker and UndefinedBehaviorSanitizer; the playback tests also with ThreadSanitizer.
# The end-to-end tests get their own X server (Xvfb) and sound server (PulseAudio with a null
# sink), a Wayland session (weston) and an accessibility bus of their own; the sound tests also
# a PipeWire server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
shellcheck scripts/*.sh .ci/run tests/packaging/*.sh

# The engine core on its own: configured without looking for Qt or ALSA, built, its tests run,
# with the Python module on it and the module's tests that need no window.
bash scripts/build.sh build-core -DKEST_WERROR=ON -DKEST_CORE_ONLY=ON -DKEST_PYTHON_REQUIRED=ON
(cd build-core && ctest --no-tests=error --output-on-failure -j"$(nproc)" --timeout 600)

source scripts/test-env.sh
start_test_servers
start_wayland_server
start_accessibility_bus
trap 'stop_accessibility_bus; stop_pipewire_server; stop_wayland_server; stop_test_servers' EXIT

export KEST_E2E_REQUIRED=1
# With the page (the web tests below).
bash scripts/build.sh build-ci -DKEST_WERROR=ON -DKEST_BUILD_BENCH=ON -DKEST_PYTHON_REQUIRED=ON \
  -DKEST_WEB=ON
# The sound tests also through ALSA's two ways to PipeWire (labelled sound-pipewire*).
start_pipewire_server build-ci/pipewire-packages
(cd build-ci && ctest --no-tests=error --output-on-failure -j"$(nproc)" -LE 'sound-pipewire|web' \
  --timeout 600)
# The page (label web): glibc's functions against libm, the module against kest-render, the page
# in headless Chromium.
(cd build-ci && ctest --no-tests=error --output-on-failure -L web --timeout 900)
# The PipeWire server's recordings break off now and then once a whole run has loaded the
# machine, and then pass alone: a test of those routes fails when it fails three times running.
(cd build-ci && ctest --no-tests=error --output-on-failure -L sound-pipewire \
  --repeat until-pass:3 --timeout 600)
bash scripts/test-whole.sh build-ci

# The Python module as a wheel built without a package index, tested from a fresh venv.
bash scripts/test-wheel.sh build-ci

bash scripts/build.sh build-asan -DKEST_WERROR=ON -DKEST_BUILD_BENCH=OFF \
  -DKEST_SANITIZE=address,undefined,float-cast-overflow
# A leak of ours fails its test; tests/lsan.supp names what is not ours.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0" \
  ctest --no-tests=error --output-on-failure -j"$(nproc)" -LE sound-pipewire --timeout 900)

# The wave device's threads against the window's: the playback tests, which play into in-memory
# sinks (hanging ones too) and into ALSA's null device, and the windows that play through a sound
# server that is killed, restarted and stopped, built with ThreadSanitizer.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEST_WERROR=ON -DKEST_BUILD_BENCH=OFF \
  -DKEST_SANITIZE=thread >/dev/null
cmake --build build-tsan -j"$(nproc)" \
  --target test_playback test_waveout test_alsa test_stalled_device test_sound_faults
(cd build-tsan && TSAN_OPTIONS="suppressions=$PWD/../tests/tsan.supp" \
  ctest --no-tests=error --output-on-failure -j"$(nproc)" \
    -L 'playback|waveout|alsa|stalled_device|sound_faults' --timeout 600)
