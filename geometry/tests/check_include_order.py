#!/usr/bin/python3
"""Fails when an include inside geometry/ runs back up.

A header and its source file count as one unit ("core/view"). Units that
include each other, directly or round a longer loop, mean that a lower file
includes a higher one; each such loop is printed with the includes that close
it.

usage: check_include_order.py GEOMETRY_FOLDER
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"geometry/([^"]+)\.h"', re.MULTILINE)


def include_graph(root):
    graph = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        unit = str(path.relative_to(root).with_suffix(""))
        targets = graph.setdefault(unit, set())
        for target in INCLUDE.findall(path.read_text(encoding="latin-1")):
            if target != unit:
                targets.add(target)
    return graph


def loops(graph):
    """The strongly connected groups of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    graph = include_graph(pathlib.Path(sys.argv[1]))
    found = loops(graph)
    for group in found:
        print("includes run back up among: " + " ".join(group))
        for unit in group:
            for target in sorted(graph[unit] & set(group)):
                print(f"  {unit} includes {target}")
    print(f"{len(graph)} units, {len(found)} include loops")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
