#!/usr/bin/env bash
# Configures the fuzz build afresh in a temporary folder (with whatever
# compiler is at hand: it is never built) and checks that every library a
# fuzz target links carries the sanitizer and coverage flags
# (check_instrumentation.py).
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n' >"$tmp/CMakeGraphVizOptions.cmake"
if ! cmake -S "$src" -B "$tmp" -DVKT_FUZZ=ON -DVKT_FUZZ_CONFIGURE_ONLY=ON --graphviz="$tmp/deps.dot" \
    >"$tmp/configure.log" 2>&1; then
  cat "$tmp/configure.log"
  exit 1
fi
/usr/bin/python3 "$(dirname "$0")/check_instrumentation.py" --dot "$tmp/deps.dot" \
  --options "$tmp/fuzz/library-compile-options.txt"
