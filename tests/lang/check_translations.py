#!/usr/bin/env python3
"""Keeps the translation files in step with the texts of the programs.

Each program has a list of its sources in Lang/<PROGRAM>.lst (one folder or
file per line, relative to the repository) and its translations in
Lang/<PROGRAM>_<language>.ts. The check runs lupdate over a copy of every
translation file and fails when
- a text of the sources has no finished translation (new or unfinished),
- a translation file holds a text that the sources no longer have,
- a folder of src/ or a form of src/forms is in no program's list.
The files in Lang/ are not changed: scripts/update_translations.sh does that.

Usage: check_translations.py --lupdate PATH --root REPO
       check_translations.py --lupdate PATH --self-test
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCE_SUFFIXES = ('.cpp', '.h', '.ui')


def read_list(path):
    with open(path, encoding='utf-8') as f:
        return [line.strip() for line in f if line.strip()]


def programs(root):
    """(program, list file, [translation files]) for every list in Lang/."""
    lang = os.path.join(root, 'Lang')
    found = []
    for name in sorted(os.listdir(lang)):
        if not name.endswith('.lst'):
            continue
        program = name[:-4]
        ts = sorted(os.path.join(lang, f) for f in os.listdir(lang)
                    if f.startswith(program + '_') and f.endswith('.ts'))
        found.append((program, os.path.join(lang, name), ts))
    return found


def uncovered(root, lists):
    """Folders of src/ with sources and forms of src/forms in no list."""
    listed = set()
    for path in lists:
        listed.update(read_list(path))
    missing = []
    src = os.path.join(root, 'src')
    if not os.path.isdir(src):
        return missing
    for entry in sorted(os.listdir(src)):
        folder = os.path.join(src, entry)
        if not os.path.isdir(folder):
            continue
        if entry == 'forms':
            for form in sorted(os.listdir(folder)):
                rel = 'src/forms/' + form
                if form.endswith('.ui') and rel not in listed:
                    missing.append(rel)
            continue
        rel = 'src/' + entry
        has_sources = any(f.endswith(SOURCE_SUFFIXES) for _, _, files in os.walk(folder) for f in files)
        if has_sources and rel not in listed:
            missing.append(rel)
    return missing


def run_lupdate(lupdate, root, lst, ts):
    result = subprocess.run([lupdate, '-locations', 'none', '@' + lst, '-ts', ts], cwd=root,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise RuntimeError('lupdate failed for %s:\n%s' % (ts, result.stdout))


def problems_of(ts):
    """Messages of an lupdate'd translation file that need a hand."""
    problems = []
    for context in ET.parse(ts).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            translation = message.find('translation')
            kind = translation.get('type') if translation is not None else 'unfinished'
            text = ''.join(translation.itertext()) if translation is not None else ''
            if message.get('numerus') == 'yes' and translation is not None:
                text = ''.join(n.text or '' for n in translation.iter('numerusform'))
            if kind in ('vanished', 'obsolete'):
                problems.append('no longer in the sources: [%s] "%s"' % (name, source))
            elif kind == 'unfinished' or not text:
                problems.append('no finished translation: [%s] "%s"' % (name, source))
    return problems


def check(lupdate, root):
    """Returns the list of problems (empty when all is well)."""
    found = programs(root)
    problems = ['in no list of Lang/*.lst: ' + p for p in uncovered(root, [lst for _, lst, _ in found])]
    with tempfile.TemporaryDirectory() as tmp:
        for program, lst, ts_files in found:
            if not ts_files:
                problems.append('%s has no translation file' % lst)
            for ts in ts_files:
                copy = os.path.join(tmp, os.path.basename(ts))
                shutil.copyfile(ts, copy)
                run_lupdate(lupdate, root, os.path.abspath(lst), copy)
                problems.extend('%s: %s' % (os.path.relpath(ts, root), p) for p in problems_of(copy))
    return problems


def self_test(lupdate):
    """The check finds a new text, a vanished one and an unlisted folder."""
    ts_head = ('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="zh_CN">\n'
               '<context>\n    <name>Hello</name>\n')
    message = '    <message>\n        <source>%s</source>\n        <translation>%s</translation>\n    </message>\n'
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'src', 'hello'))
        os.makedirs(os.path.join(root, 'Lang'))
        source = os.path.join(root, 'src', 'hello', 'hello.cpp')

        def write_source(*texts):
            with open(source, 'w', encoding='utf-8') as f:
                f.write('class Hello : public QObject {\n    Q_OBJECT\n    void f() {\n')
                for t in texts:
                    f.write('        tr("%s");\n' % t)
                f.write('    }\n};\n')

        with open(os.path.join(root, 'Lang', 'HELLO.lst'), 'w') as f:
            f.write('src/hello\n')
        with open(os.path.join(root, 'Lang', 'HELLO_zh_CN.ts'), 'w', encoding='utf-8') as f:
            f.write(ts_head + message % ('Scale', '秤') + '</context>\n</TS>\n')
        cases = [
            ('all translated', ['Scale'], 0),
            ('a new text', ['Scale', 'Label'], 1),
            ('a text gone from the sources', [], 1),
        ]
        failed = False
        for name, texts, expected in cases:
            write_source(*texts)
            got = check(lupdate, root)
            if len(got) != expected:
                print('self-test "%s": expected %d problem(s), got %s' % (name, expected, got))
                failed = True
        write_source('Scale')
        os.makedirs(os.path.join(root, 'src', 'other'))
        with open(os.path.join(root, 'src', 'other', 'other.cpp'), 'w') as f:
            f.write('\n')
        got = check(lupdate, root)
        if got != ['in no list of Lang/*.lst: src/other']:
            print('self-test "an unlisted folder": got %s' % got)
            failed = True
        return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--lupdate', required=True)
    parser.add_argument('--root')
    parser.add_argument('--self-test', action='store_true')
    args = parser.parse_args()
    if args.self_test:
        return self_test(args.lupdate)
    problems = check(args.lupdate, os.path.abspath(args.root))
    for p in problems:
        print(p)
    if problems:
        print('%d problem(s); scripts/update_translations.sh brings Lang/ up to date, '
              'then translate what it lists' % len(problems))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
