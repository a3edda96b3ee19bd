#!/usr/bin/env bash
# Installs what is missing, builds the programs, prepares the program directory
# and starts the manager. The tests are built by test.sh.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
vkt_install_packages
vkt_build "${VKT_PROGRAM_TARGETS[@]}"
vkt_prepare_program_dir
cd "$VKT_BUILD/bin"
exec ./VKT500 "$@"
