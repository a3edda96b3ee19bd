#!/usr/bin/env bash
# Brings the translation files of Lang/ up to date with the sources and lists
# the messages that wait for a translation.
#
# Each program lists its sources in Lang/<PROGRAM>.lst (VKT: the manager,
# LABEL: the label editor); each Lang/<PROGRAM>_<language>.ts gets the
# program's texts through lupdate: new texts come in unfinished, texts gone
# from the sources go out. Fill in what the list names (Qt Linguist, or any
# editor: the translation replaces type="unfinished"), then run the check
#   tests/lang/check_translations.py --lupdate "$(command -v lupdate)" --root .
# (ctest -R translations_check does the same). The build turns the .ts files
# into the .qm files the programs load from build/bin/Lang.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
lupdate="${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt5/bin/lupdate)}"
cd "$root"
for lst in Lang/*.lst; do
  program="$(basename "$lst" .lst)"
  for ts in Lang/"${program}"_*.ts; do
    [ -e "$ts" ] || continue
    "$lupdate" -silent -no-obsolete -locations none @"$lst" -ts "$ts"
  done
done
if /usr/bin/python3 tests/lang/check_translations.py --lupdate "$lupdate" --root "$root"; then
  echo "Every text has its translation."
fi
