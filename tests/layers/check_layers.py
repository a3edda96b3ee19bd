#!/usr/bin/env python3
"""Holds the libraries of the build to their layers.

Reads the link graph that `cmake --graphviz` writes and fails when
- a library of the project links one that links it back (a cycle),
- a library links one of a higher layer, or is in no layer,
- a library below the windows reaches Qt5::Widgets.

With --src it also reads the sources, so that a file's folder says its layer:
it fails when
- a folder of src/ is in no layer (each library names its folder),
- an include is not written from src/ ("manager/plufile.h"),
- a file includes one of a folder of a higher layer,
- the folders reach each other in a circle,
- two subsystems (the first folder below src/) include each other both ways,
  but for the pairs still allowed with --both-ways A:B; an allowed pair that
  no longer does is reported too, so the allowance only shrinks.
A program's main.cpp is of the programs layer wherever it sits.

Usage: check_layers.py --dot FILE --layer NAME=lib,lib ... [--windows NAME]
                       [--src DIR --folder LAYER=DIR ... --programs NAME
                        --both-ways A:B ...]
       check_layers.py --self-test
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from linkgraph import read_graph, reachable  # noqa: E402


def problems(graph, layers, windows_layer):
    """layers: ordered list of (name, [libraries]) from the ground up."""
    found = []
    level = {}
    for index, (_, libs) in enumerate(layers):
        for lib in libs:
            level[lib] = index
    ours = {n for n in graph if n.startswith('vkt_')} | set(level)
    for lib in sorted(ours):
        if lib not in graph:
            continue
        if lib not in level:
            found.append('%s is in no layer' % lib)
            continue
        closure = reachable(graph, lib)
        if lib in closure:
            back = sorted(n for n in graph[lib] if n in ours and lib in reachable(graph, n) | {n})
            found.append('%s links %s, which links it back' % (lib, ', '.join(back) or 'itself'))
        for dep in sorted(graph[lib]):
            if dep in level and level[dep] > level[lib]:
                found.append('%s (%s) links %s of the higher layer %s'
                             % (lib, layers[level[lib]][0], dep, layers[level[dep]][0]))
        names = [name for name, _ in layers]
        if windows_layer in names and level[lib] < names.index(windows_layer) and 'Qt5::Widgets' in closure:
            found.append('%s is below the windows but links Qt5::Widgets' % lib)
    return found


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def source_files(src):
    for d, dirs, files in os.walk(src):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(('.h', '.cpp')):
                yield os.path.join(d, f)


def folder_cycle(edges):
    """One circle of the folder graph, or None."""
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(edges.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(edges):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def both_ways_pairs(edges):
    """The pairs of subsystems (first folder below src/) whose files include
    each other, as sorted tuples; a program's main.cpp is no subsystem's."""
    top = {}
    for node, deps in edges.items():
        if node.endswith('main.cpp'):
            continue
        for dep in deps:
            a, b = node.split(os.sep)[0], dep.split(os.sep)[0]
            if a != b and not dep.endswith('main.cpp'):
                top.setdefault(a, set()).add(b)
    return sorted({tuple(sorted((a, b))) for a in top for b in top[a] if a in top.get(b, ())})


def folder_problems(src, folders, layer_names, programs_layer, allowed_pairs=()):
    """folders: {folder relative to src: layer name}; allowed_pairs: the
    subsystem pairs (a, b) still allowed to include each other both ways."""
    found = []
    rank = {name: i for i, name in enumerate(layer_names)}
    edges = {}

    def node_of(path):
        rel = os.path.relpath(path, src)
        if os.path.basename(rel) == 'main.cpp':
            return rel, programs_layer
        folder = os.path.dirname(rel)
        return folder, folders.get(folder)

    for path in source_files(src):
        node, layer = node_of(path)
        if layer is None:
            found.append('folder src/%s is in no layer' % node)
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            target = os.path.normpath(os.path.join(src, name))
            if not os.path.isfile(target):
                if os.path.isfile(os.path.join(os.path.dirname(path), name)):
                    found.append('%s includes "%s", not written from src/' % (os.path.relpath(path, src), name))
                continue
            dep, dep_layer = node_of(target)
            if dep_layer is None or dep == node:
                continue
            if rank[dep_layer] > rank[layer]:
                found.append('%s (%s) includes %s of the higher layer %s'
                             % (os.path.relpath(path, src), layer, name, dep_layer))
            edges.setdefault(node, set()).add(dep)
    circle = folder_cycle(edges)
    if circle:
        found.append('the folders reach each other in a circle: %s' % ' -> '.join(circle))
    allowed = {tuple(sorted(p)) for p in allowed_pairs}
    pairs = both_ways_pairs(edges)
    for a, b in pairs:
        if (a, b) not in allowed:
            found.append('src/%s and src/%s include each other both ways' % (a, b))
    for a, b in sorted(allowed - set(pairs)):
        found.append('src/%s and src/%s no longer include each other both ways: drop the pair from the allowed ones'
                     % (a, b))
    print('subsystem pairs that include each other both ways: %d%s'
          % (len(pairs), ' (%s)' % ', '.join('%s-%s' % p for p in pairs) if pairs else ''))
    return found


def dot(edges):
    nodes = sorted({a for a, _ in edges} | {b for _, b in edges})
    ids = {n: 'node%d' % i for i, n in enumerate(nodes)}
    lines = ['digraph "x" {']
    lines += ['    "%s" [ label = "%s" shape = "octagon" ];' % (ids[n], n) for n in nodes]
    lines += ['    "%s" -> "%s"  // %s -> %s' % (ids[a], ids[b], a, b) for a, b in edges]
    return '\n'.join(lines + ['}'])


def self_test():
    layers = [('FRAME', ['vkt_a']), ('CORE', ['vkt_b']), ('WINDOWS', ['vkt_c', 'vkt_d'])]
    cases = [
        ('clean', [('vkt_b', 'vkt_a'), ('vkt_c', 'vkt_b'), ('vkt_c', 'Qt5::Widgets'), ('vkt_d', 'vkt_c')], None),
        ('cycle', [('vkt_c', 'vkt_d'), ('vkt_d', 'vkt_c')], 'links it back'),
        ('self loop', [('vkt_c', 'vkt_c')], 'links it back'),
        ('upward', [('vkt_a', 'vkt_c')], 'higher layer'),
        ('widgets below', [('vkt_b', 'vkt_a'), ('vkt_a', 'Qt5::Widgets')], 'links Qt5::Widgets'),
        ('widgets through a link', [('vkt_b', 'zlib'), ('zlib', 'Qt5::Widgets')], 'links Qt5::Widgets'),
        ('no layer', [('vkt_x', 'vkt_a')], 'in no layer'),
    ]
    failed = 0
    for name, edges, expect in cases:
        found = problems(read_graph(dot(edges)), layers, 'WINDOWS')
        ok = (not found) if expect is None else any(expect in p for p in found)
        print('%s: %s %s' % ('ok' if ok else 'FAIL', name, found))
        failed += 0 if ok else 1
    # folders: each case a small source tree
    names = ['FRAME', 'CORE', 'WINDOWS', 'PROGRAMS']
    folders = {'a': 'FRAME', 'b': 'CORE', 'b/ui': 'WINDOWS', 'c/ui': 'WINDOWS'}
    tree_cases = [
        ('clean folders', {'b/x.cpp': '#include "a/y.h"', 'b/ui/w.cpp': '#include "b/x.h"\n#include "ui_w.h"',
                           'a/main.cpp': '#include "b/ui/w.h"'}, None),
        ('not from src/', {'b/x.cpp': '#include "x.h"', 'b/x.h': ''}, 'not written from src/'),
        ('upward include', {'b/x.cpp': '#include "b/ui/w.h"'}, 'higher layer'),
        ('folder circle', {'b/ui/w.cpp': '#include "c/ui/v.h"', 'c/ui/v.cpp': '#include "b/ui/w.h"'}, 'circle'),
        ('folder in no layer', {'d/z.cpp': ''}, 'in no layer'),
        ('both ways', {'b/ui/w.cpp': '#include "c/ui/v.h"', 'c/ui/v.cpp': '#include "b/x.h"'},
         'src/b and src/c include each other both ways'),
        ('both ways allowed', {'b/ui/w.cpp': '#include "c/ui/v.h"', 'c/ui/v.cpp': '#include "b/x.h"'}, None,
         [('c', 'b')]),
        ('allowed pair gone', {'b/x.cpp': '#include "a/y.h"'}, 'no longer', [('b', 'c')]),
        ('a program includes back', {'b/ui/w.cpp': '#include "a/y.h"', 'a/main.cpp': '#include "b/ui/w.h"'}, None),
    ]
    import tempfile
    for name, files, expect, *allowed in tree_cases:
        with tempfile.TemporaryDirectory() as src:
            for rel in ['a/y.h', 'b/x.h', 'b/ui/w.h', 'c/ui/v.h']:
                os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
                open(os.path.join(src, rel), 'w').close()
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
                with open(os.path.join(src, rel), 'w') as f:
                    f.write(text)
            found = folder_problems(src, folders, names, 'PROGRAMS', allowed[0] if allowed else ())
        ok = (not found) if expect is None else any(expect in p for p in found)
        print('%s: %s %s' % ('ok' if ok else 'FAIL', name, found))
        failed += 0 if ok else 1
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--dot')
    parser.add_argument('--layer', action='append', default=[])
    parser.add_argument('--windows', default='WINDOWS')
    parser.add_argument('--src')
    parser.add_argument('--folder', action='append', default=[])
    parser.add_argument('--programs', default='PROGRAMS')
    parser.add_argument('--both-ways', action='append', default=[])
    parser.add_argument('--self-test', action='store_true')
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    layers = []
    for spec in args.layer:
        name, _, libs = spec.partition('=')
        layers.append((name, [l for l in re.split(r'[,;]', libs) if l]))
    with open(args.dot, encoding='utf-8') as f:
        graph = read_graph(f.read())
    if not any(n.startswith('vkt_') for n in graph):
        print('no library of the project in the graph')
        return 1
    found = problems(graph, layers, args.windows)
    if args.src:
        folders = {}
        for spec in args.folder:
            layer, _, path = spec.partition('=')
            folder = os.path.relpath(path, args.src)
            if folder in folders and folders[folder] != layer:
                found.append('folder src/%s holds libraries of the layers %s and %s' % (folder, folders[folder], layer))
            folders[folder] = layer
        allowed = [tuple(p.split(':', 1)) for p in args.both_ways]
        found += folder_problems(args.src, folders, [name for name, _ in layers], args.programs, allowed)
    for p in found:
        print(p)
    print('%d libraries checked, %d problems' % (sum(1 for n in graph if n.startswith('vkt_')), len(found)))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
