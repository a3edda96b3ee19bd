#!/usr/bin/env python3
"""Holds the libraries of the build to their layers.

Reads the link graph that `cmake --graphviz` writes and fails when
- a library of the project links one that links it back (a cycle),
- a library links one of a higher layer, or is in no layer,
- a library below the windows reaches Qt5::Widgets.

Usage: check_layers.py --dot FILE --layer NAME=lib,lib ... [--windows NAME]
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
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--dot')
    parser.add_argument('--layer', action='append', default=[])
    parser.add_argument('--windows', default='WINDOWS')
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
    for p in found:
        print(p)
    print('%d libraries checked, %d problems' % (sum(1 for n in graph if n.startswith('vkt_')), len(found)))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
