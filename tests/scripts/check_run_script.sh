#!/usr/bin/env bash
# ./run.sh as a newcomer runs it on a fresh clone, with a build tree of its
# own: it builds what the programs need (the two programs, the scale library,
# the emulator, the pictures and translations of the program folder) and
# starts the manager, and nothing else (no test, fuzz target or bench).
# The build runs for real but with stand-in compilers and linkers that note
# each source and leave an empty object or program, so that the check takes
# seconds; Debian packages count as installed; the manager is a stand-in.
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
real_cmake=$(command -v cmake)
mkdir -p "$tmp/fake" "$tmp/build/bin"

# The compiler: notes the source, makes an empty object (and an empty
# dependency file), so that archives and links take it.
cat >"$tmp/fake/compile" <<EOF
#!/usr/bin/env bash
compiler=\$1; shift
out=; source=; dep=; lang=c++
while [ \$# -gt 0 ]; do
  case "\$1" in
    -o) out=\$2; shift ;;
    -c) source=\$2; shift ;;
    -MF) dep=\$2; shift ;;
  esac
  shift
done
case "\$source" in *.c) lang=c ;; esac
echo "\$source" >>"$tmp/compiled"
"\$compiler" -c -x \$lang /dev/null -o "\$out"
if [ -n "\$dep" ]; then echo "\$out:" >"\$dep"; fi
EOF
# The linker: leaves the program or library as an empty file (a program
# that is already there, the stand-in manager, stays as it is).
cat >"$tmp/fake/link" <<EOF
#!/usr/bin/env bash
out=
while [ \$# -gt 0 ]; do
  if [ "\$1" = -o ]; then out=\$2; shift; fi
  shift
done
touch "\$out"
EOF
cat >"$tmp/fake/cmake" <<EOF
#!/usr/bin/env bash
if [ "\$1" = -S ]; then
  exec "$real_cmake" "\$@" -DCMAKE_C_COMPILER_LAUNCHER="$tmp/fake/compile" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$tmp/fake/compile" -DCMAKE_C_LINKER_LAUNCHER="$tmp/fake/link" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$tmp/fake/link"
fi
exec "$real_cmake" "\$@"
EOF
printf '#!/bin/sh\necho "install ok installed"\n' >"$tmp/fake/dpkg-query"
printf '#!/bin/sh\ntouch "%s/manager-started"\n' "$tmp" >"$tmp/build/bin/VKT500"
chmod +x "$tmp/fake/"* "$tmp/build/bin/VKT500"

if ! PATH="$tmp/fake:$PATH" VKT_BUILD="$tmp/build" VKT_JOBS=2 "$src/run.sh" >"$tmp/out" 2>&1; then
  echo "run.sh failed:"
  tail -30 "$tmp/out"
  exit 1
fi

faults=0
if [ ! -e "$tmp/manager-started" ]; then
  echo "run.sh did not start the manager"
  faults=1
fi
# What the program folder must hold.
for made in VKT500 YXVKTLabel libyxslabelscale.so scale-emulator Lang/VKT_zh_CN.qm Lang/LABEL_zh_CN.qm \
            Images/VKT500.ico; do
  if [ ! -e "$tmp/build/bin/$made" ]; then
    echo "run.sh does not build bin/$made"
    faults=1
  fi
done
# What it must leave to ./test.sh.
others=$(grep -E "^$src/(tests|fuzz|bench)/" "$tmp/compiled" | sort -u || true)
if [ -n "$others" ]; then
  echo "run.sh builds $(echo "$others" | wc -l) source(s) that the programs do not need, e.g.:"
  echo "$others" | head -5
  faults=1
fi
exit $faults
