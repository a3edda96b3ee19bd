#!/usr/bin/env python3
"""Every name the design table gives (one per line: section, name) is a name
of the programs' code, or is declared absent in declared-absent.tsv with the
reason. The table lives beside the checkout (../shared/names); without it the
check is skipped."""
import argparse
import os
import re
import sys
import tempfile

SKIP = 77
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
CODE_DIRS = ("src", "platform", "tools")
CODE_SUFFIXES = (".cpp", ".h", ".c", ".ui")


def code_names(root):
    names = set()
    for top in CODE_DIRS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            for f in files:
                if f.endswith(CODE_SUFFIXES):
                    with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as fh:
                        names.update(IDENT.findall(fh.read()))
    return names


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            cols = line.rstrip("\n").split("\t")
            if len(cols) >= 2 and cols[1]:
                rows.append((cols[0], cols[1]))
    return rows


def read_declared(path):
    declared = {}
    with open(path, encoding="utf-8") as fh:
        for n, line in enumerate(fh, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) < 2 or not cols[1].strip():
                raise SystemExit(f"{path}:{n}: a declared name needs its reason")
            declared[cols[0]] = cols[1]
    return declared


def bare(name):
    return name.rsplit("::", 1)[-1]


def check(rows, have, declared):
    """The problems: names missing and not declared, declarations gone stale."""
    problems = []
    missing = {}
    for section, name in rows:
        if bare(name) not in have:
            missing.setdefault(name, []).append(section)
    for name, sections in sorted(missing.items()):
        if name not in declared:
            problems.append(f"missing from the code: {name} ({', '.join(sections)})")
    table = {name for _, name in rows}
    for name in sorted(declared):
        if name not in table:
            problems.append(f"declared absent but not in the table: {name}")
        elif name not in missing:
            problems.append(f"declared absent but the code has it: {name} (drop the declaration)")
    return problems


def self_test():
    rows = [("1", "Foo::bar"), ("2", "baz"), ("3", "gone")]
    ok = check(rows, {"bar", "baz"}, {"gone": "kept elsewhere"})
    assert ok == [], ok
    removed = check(rows, {"baz"}, {"gone": "kept elsewhere"})
    assert removed == ["missing from the code: Foo::bar (1)"], removed
    stale = check(rows, {"bar", "baz", "gone"}, {"gone": "kept elsewhere"})
    assert len(stale) == 1 and "the code has it" in stale[0], stale
    with tempfile.TemporaryDirectory() as d:
        os.makedirs(os.path.join(d, "src"))
        with open(os.path.join(d, "src", "a.h"), "w") as fh:
            fh.write("void bar();\nint baz;\n")
        assert code_names(d) >= {"bar", "baz"}
    print("self-test passed")
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=False)
    ap.add_argument("--table")
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test()
    source = os.path.abspath(args.source)
    table = args.table or os.environ.get("VKT_NAMES_TABLE") or os.path.join(
        source, "..", "shared", "names", "named-in-parts.tsv")
    if not os.path.isfile(table):
        print(f"no names table at {table}: skipped")
        return SKIP
    here = os.path.dirname(os.path.abspath(__file__))
    problems = check(read_table(table), code_names(source), read_declared(os.path.join(here, "declared-absent.tsv")))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s): add the name where its work is, or declare it with the reason")
        return 1
    print("every name of the table is in the code or declared")
    return 0


if __name__ == "__main__":
    sys.exit(main())
