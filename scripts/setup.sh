#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: Debian packages, configure, build,
# program directory. Sourced, not run.
set -euo pipefail

VKT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VKT_BUILD="${VKT_BUILD:-$VKT_ROOT/build}"

VKT_PACKAGES=(
  build-essential cmake pkg-config
  qtbase5-dev qtbase5-private-dev qttools5-dev qttools5-dev-tools
  libqt5sql5-sqlite libqt5serialport5-dev libqt5xml5
  libzint-dev
  python3 python3-pyftpdlib python3-pil
  fonts-dejavu-core fonts-liberation fonts-urw-base35 fonts-wqy-microhei sqlite3
  zlib1g-dev libxlsxwriter-dev python3-openpyxl xvfb xdotool poppler-utils
  qttranslations5-l10n
)

vkt_install_packages() {
  local missing=()
  local p
  for p in "${VKT_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Run as root, or install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
}

# What run.sh builds: the two programs (each brings the scale library, the
# pictures and the translations of the program folder) and the emulator.
VKT_PROGRAM_TARGETS=(VKT500 YXVKTLabel scale-emulator)

# vkt_build [target ...]: configures, then builds the targets named, or every
# target (tests, fuzz targets, benches) when none is named. VKT_JOBS, when
# set, is the number of build jobs (default: one per core).
vkt_build() {
  cmake -S "$VKT_ROOT" -B "$VKT_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$VKT_BUILD" -j"${VKT_JOBS:-$(nproc)}" --target "$@"
  else
    cmake --build "$VKT_BUILD" -j"${VKT_JOBS:-$(nproc)}"
  fi
}

# The program directory is build/bin: programs, the scale library, Images, Lang.
vkt_prepare_program_dir() {
  local dir="$VKT_BUILD/bin"
  mkdir -p "$dir/Images" "$dir/Lang" "$dir/DB" "$dir/Log"
  cp -r "$VKT_ROOT/Images/." "$dir/Images/" 2>/dev/null || true
  cp -r "$VKT_ROOT/Lang/." "$dir/Lang/" 2>/dev/null || true
}
