#!/usr/bin/env bash
# The same set-up as run.sh, builds every target (programs, tests, fuzz
# targets, benches), then runs every test through CTest.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
vkt_install_packages
vkt_build
vkt_prepare_program_dir
export QT_QPA_PLATFORM=offscreen
cd "$VKT_BUILD"
ctest --output-on-failure -j"$(nproc)" "$@"
