#!/usr/bin/env bash
# Installs what is missing, builds, prepares the program directory and starts the manager.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
vkt_install_packages
vkt_build
vkt_prepare_program_dir
cd "$VKT_BUILD/bin"
exec ./VKT500 "$@"
