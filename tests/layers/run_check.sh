#!/usr/bin/env bash
# Configures the project afresh in a temporary folder with `cmake --graphviz`
# and checks the link graph of its libraries (check_layers.py).
set -euo pipefail
src=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n' >"$tmp/CMakeGraphVizOptions.cmake"
if ! cmake -S "$src" -B "$tmp" --graphviz="$tmp/deps.dot" >"$tmp/configure.log" 2>&1; then
  cat "$tmp/configure.log"
  exit 1
fi
/usr/bin/python3 "$(dirname "$0")/check_layers.py" --dot "$tmp/deps.dot" "$@"
