#!/usr/bin/env bash
# Sets up a fresh Debian machine for Kest, builds it and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DKEST_BUILD_TESTS=OFF -DKEST_BUILD_BENCH=OFF
exec ./build/kest "$@"
