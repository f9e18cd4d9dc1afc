#!/usr/bin/env bash
# Installs the Debian packages that Kest needs to build, run and be tested. Runs apt-get as
# root (through sudo when started as another user); does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake g++ pkg-config clang-format shellcheck
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libasound2-dev libasound2-plugins libx11-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev sox alsa-utils
  fonts-ipafont-gothic
  xvfb xdotool imagemagick poppler-utils
  pulseaudio pulseaudio-utils
  pipewire pipewire-bin wireplumber libspa-0.2-modules dbus-daemon
  weston qt6-wayland
  at-spi2-core python3-pyatspi
  dpkg-dev file desktop-file-utils appstream
  lintian man-db groff-base mandoc bash-completion
  python3 python3-dev pybind11-dev python3-numpy python3-scipy python3-pytest
  python3-mypy python3-distributed
  python3-pybind11 python3-setuptools python3-wheel python3-build python3-venv python3-pip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
