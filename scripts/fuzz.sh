#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer for a while:
#
#   scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#   scripts/fuzz.sh list            # the target names
#
# Builds build-fuzz-clang/ with clang-14 and -DVKT_FUZZ=ON (installs clang-14
# and libclang-rt-14-dev first when they are missing, as root). The committed
# seeds (fuzz/corpus/NAME) start the run; what the run learns goes to
# build-fuzz-clang/fuzz-work/NAME/corpus, and a crash or a broken invariant
# leaves its input in build-fuzz-clang/fuzz-work/NAME/ (copy it to
# fuzz/regressions/NAME/ once fixed, so that every ./test.sh replays it).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VKT_FUZZ_BUILD:-$ROOT/build-fuzz-clang}"

targets() {
  sed -n 's/^vkt_fuzz_target(\([a-z0-9_]*\).*/\1/p' "$ROOT/fuzz/CMakeLists.txt"
}

if [ "${1:-}" = "list" ]; then
  targets
  exit 0
fi
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]  (scripts/fuzz.sh list: the names)" >&2
  exit 2
fi
NAME="$1"
SECONDS_TO_RUN="$2"
shift 2
if ! targets | grep -qx "$NAME"; then
  echo "no fuzz target '$NAME'; one of:" >&2
  targets >&2
  exit 2
fi

missing=()
for p in clang-14 libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Run as root, or install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKT_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
fi
cmake --build "$BUILD" -j"$(nproc)" --target "fuzz_$NAME"

WORK="$BUILD/fuzz-work/$NAME"
mkdir -p "$WORK/corpus"
SEEDS=()
for d in "$ROOT/fuzz/corpus/$NAME" "$ROOT/fuzz/regressions/$NAME"; do
  [ -d "$d" ] && SEEDS+=("$d")
done
cd "$WORK"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$BUILD/fuzz/fuzz_$NAME" -max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=4096 -timeout=30 \
  -print_final_stats=1 "$@" "$WORK/corpus" "${SEEDS[@]}"
