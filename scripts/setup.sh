#!/usr/bin/env bash
# Installs the Debian packages Ashvale builds and tests with. Idempotent and non-interactive:
# it installs only what is missing and says what it does.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build clang-format python3
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev
  libbullet-dev librecast-dev
  libpugixml-dev nlohmann-json3-dev
  libcurl4-openssl-dev openssl
  libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  libstb-dev libassimp-dev
  libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libembree-dev
  xvfb xdotool imagemagick libx11-dev xauth mesa-utils libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
  glslang-tools
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages are installed"
  exit 0
fi

echo "setup: installing ${#missing[@]} missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: not root and no sudo; install these packages by hand: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
