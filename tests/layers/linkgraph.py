"""The link graph that `cmake --graphviz` writes, as the build checks read it."""
import re

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')


def read_graph(text):
    names = {}
    edges = {}
    for line in text.splitlines():
        m = NODE.match(line)
        if m:
            names[m.group(1)] = m.group(2)
            continue
        m = EDGE.match(line)
        if m:
            edges.setdefault(m.group(1), set()).add(m.group(2))
    graph = {}
    for node, name in names.items():
        graph.setdefault(name, set())
        for target in edges.get(node, ()):
            graph[name].add(names[target])
    return graph


def reachable(graph, start):
    seen = set()
    todo = list(graph.get(start, ()))
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        todo.extend(graph.get(n, ()))
    return seen
