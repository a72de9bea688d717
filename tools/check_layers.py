#!/usr/bin/env python3
"""Checks that includes under src/ run down the layers only (docs/architecture.md).

Reads every `#include "folder/…"` under src/, maps each folder to its layer and fails when a
folder includes one of a higher layer, or when folders include each other in a circle.
Subsystems may include one another where the design needs it; those arrows are listed.

  tools/check_layers.py [SRC]     exit 0 when the layers hold, 1 otherwise
"""
import re
import sys
from pathlib import Path

# Lowest first. The hosts' folders are one layer: render and platform serve the shells.
LAYERS = [
    ("runtime", {"runtime"}),
    ("house", {"house"}),
    ("subsystems", {"scene", "spots", "family", "stray", "birds", "album", "widgets", "bridges"}),
    ("app", {"app"}),
    ("hosts", {"shell", "desktop", "host", "web", "headless", "render", "platform"}),
]
RANK = {folder: rank for rank, (_, folders) in enumerate(LAYERS) for folder in folders}
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_graph(src):
    """{folder: {included folder: [(file, include)]}} over includes naming a known folder."""
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        rel = path.relative_to(src)
        if len(rel.parts) < 2 or rel.parts[0] not in RANK:
            continue
        here = rel.parts[0]
        graph.setdefault(here, {})
        for inc in INCLUDE.findall(path.read_text(errors="replace")):
            there = inc.split("/")[0]
            if "/" in inc and there in RANK and there != here:
                graph[here].setdefault(there, []).append((str(rel), inc))
    return graph


def cycles(graph):
    """Every elementary circle of folders, each once, starting from its smallest name."""
    found = []

    def walk(start, node, path, on_path):
        for nxt in sorted(graph.get(node, {})):
            if nxt == start:
                found.append(path + [start])
            elif nxt > start and nxt not in on_path:
                on_path.add(nxt)
                walk(start, nxt, path + [nxt], on_path)
                on_path.discard(nxt)

    for start in sorted(graph):
        walk(start, start, [start], {start})
    return found


def main():
    src = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    graph = folder_graph(src)
    failures = 0
    for here in sorted(graph):
        for there, where in sorted(graph[here].items()):
            if RANK[there] > RANK[here]:
                failures += 1
                for rel, inc in where:
                    print(f"upward: src/{rel} includes \"{inc}\" "
                          f"({LAYERS[RANK[here]][0]} below {LAYERS[RANK[there]][0]})")
    circles = cycles(graph)
    for circle in circles:
        print("cycle: " + " -> ".join(circle))
    failures += len(circles)
    sideways = sorted((h, t) for h in graph for t in graph[h]
                      if RANK[h] == RANK[t] == RANK["scene"])
    for h, t in sideways:
        print(f"subsystem {h} -> {t}")
    print(f"{len(circles)} folder cycles, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
