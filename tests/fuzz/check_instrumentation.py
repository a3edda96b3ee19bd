#!/usr/bin/env python3
"""Checks that the fuzz build instruments what its targets link.

Reads the link graph that `cmake --graphviz` writes for a tree configured with
VKT_FUZZ, and the compile options of every library of that tree
(fuzz/library-compile-options.txt, "name<TAB>options" per line). Fails when a
library of the project that a fuzz target reaches lacks the sanitizer or the
coverage flags, or when there is no fuzz target at all.

Usage: check_instrumentation.py --dot FILE --options FILE
       check_instrumentation.py --self-test
"""
import argparse
import os
import sys

# The link graph is read as the layers check reads it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'layers'))
from linkgraph import read_graph, reachable  # noqa: E402

FLAGS = ('-fsanitize=address,undefined', '-fsanitize=fuzzer-no-link')


def read_options(text):
    options = {}
    for line in text.splitlines():
        if '\t' in line:
            name, _, opts = line.partition('\t')
            options[name] = [o for o in opts.split(';') if o]
    return options


def problems(graph, options):
    found = []
    targets = sorted(n for n in graph if n.startswith('fuzz_'))
    if not targets:
        return ['no fuzz target in the graph']
    for target in targets:
        for lib in sorted(reachable(graph, target)):
            if lib not in options:
                continue  # not a library of the project (Qt, zlib, ...)
            missing = [f for f in FLAGS if f not in options[lib]]
            if missing:
                found.append('%s links %s, built without %s' % (target, lib, ' '.join(missing)))
    return found


def self_test():
    graph = {'fuzz_a': {'vkt_x'}, 'vkt_x': {'vkt_y', 'Qt5::Core'}, 'vkt_y': set(), 'Qt5::Core': set()}
    good = {'vkt_x': list(FLAGS) + ['-Wall'], 'vkt_y': list(FLAGS)}
    cases = [
        ('all instrumented', graph, good, None),
        ('a library below another left out', graph, {'vkt_x': list(FLAGS), 'vkt_y': ['-Wall']}, 'vkt_y'),
        ('coverage missing', graph, {'vkt_x': [FLAGS[0]], 'vkt_y': list(FLAGS)}, 'fuzzer-no-link'),
        ('no target', {'vkt_x': set()}, good, 'no fuzz target'),
    ]
    failed = 0
    for name, g, opts, expect in cases:
        found = problems(g, opts)
        ok = (not found) if expect is None else any(expect in p for p in found)
        print('%s: %s %s' % ('ok' if ok else 'FAIL', name, found))
        failed += 0 if ok else 1
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--dot')
    parser.add_argument('--options')
    parser.add_argument('--self-test', action='store_true')
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    with open(args.dot, encoding='utf-8') as f:
        graph = read_graph(f.read())
    with open(args.options, encoding='utf-8') as f:
        options = read_options(f.read())
    found = problems(graph, options)
    for p in found:
        print(p)
    checked = sorted({lib for t in graph if t.startswith('fuzz_') for lib in reachable(graph, t) if lib in options})
    print('%d fuzz targets, %d libraries they link checked (%s), %d problems'
          % (sum(1 for n in graph if n.startswith('fuzz_')), len(checked), ', '.join(checked), len(found)))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
