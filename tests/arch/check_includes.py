#!/usr/bin/env python3
"""The house's layer rules, checked on every #include of the tree.

Reads the layer table (tests/arch/layers.txt, whose header says what its lines mean),
then every C/C++ file of the tree, and fails naming file:line and the rule broken on:
an include against the layer order, a forbidden header, an include of a folder that
only some folders may use, a cycle in the graph of folders, and a game library whose
link line in CMake differs from the game libraries its files include. It prints the
folder graph and the game libraries' link graph as it found them.

  check_includes.py [--root DIR] [--layers FILE] [--known FILE]
"""

import argparse
import fnmatch
import os
import re
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class TableError(Exception):
    pass


class Table:
    def __init__(self, path):
        self.path = path
        self.deps = {}        # folder -> (line, [dep tokens])
        self.only = {}        # folder -> (line, [users])
        self.forbid = []      # (line, [folders], [patterns])
        self.game = []
        self.unchecked = []
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if line:
                    self._read(number, line)
        self._resolve()

    def _fail(self, number, message):
        raise TableError(f"{self.path}:{number}: {message}")

    def _read(self, number, line):
        word, _, rest = line.partition(" ")
        if word in ("game", "unchecked"):
            getattr(self, word).extend(rest.split())
            return
        if word in ("only", "forbid"):
            head, colon, tail = rest.partition(":")
            if not colon or not head.split():
                self._fail(number, f"expected '{word} FOLDER...: ...'")
            if word == "only":
                if len(head.split()) != 1:
                    self._fail(number, "'only' takes one folder before the colon")
                self.only[head.strip()] = (number, tail.split())
            else:
                self.forbid.append((number, head.split(), tail.split()))
            return
        head, colon, tail = line.partition(":")
        if not colon or len(head.split()) != 1:
            self._fail(number, "expected 'FOLDER: DEP ...', 'only', 'forbid', 'game' or 'unchecked'")
        folder = head.strip()
        if folder in self.deps:
            self._fail(number, f"folder {folder} has a line already (line {self.deps[folder][0]})")
        self.deps[folder] = (number, tail.split())

    def _expand(self, number, token):
        if token in self.deps:
            return [token]
        under = [f for f in self.deps if f.startswith(token + "/") and f not in self.only]
        if not under:
            self._fail(number, f"'{token}' is not a folder of the table")
        return under

    def _resolve(self):
        for folder, (number, _) in list(self.only.items()) + [(f, (n, [])) for n, fs, _ in self.forbid for f in fs]:
            if folder not in self.deps:
                self._fail(number, f"'{folder}' has no layer line")
        for folder in self.game + self.unchecked:
            if folder not in self.deps and folder not in self.unchecked:
                self._fail(0, f"game folder '{folder}' has no layer line")
        self.direct = {}
        for folder, (number, tokens) in self.deps.items():
            self.direct[folder] = sorted({d for t in tokens for d in self._expand(number, t)})
        cycle = find_cycle({f: set(ds) for f, ds in self.direct.items()})
        if cycle:
            self._fail(self.deps[cycle[0]][0], "the layers form a cycle: " + " -> ".join(cycle))
        self.allowed = {}
        for folder in self.deps:
            seen, stack = set(), list(self.direct[folder])
            while stack:
                d = stack.pop()
                if d not in seen:
                    seen.add(d)
                    stack.extend(self.direct[d])
            self.allowed[folder] = seen

    def folder_of(self, path):
        best = None
        for folder in list(self.deps) + self.unchecked:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best):
                    best = folder
        return best


def find_cycle(graph):
    """One cycle of the graph as a list of nodes (first repeated at the end), or None."""
    state = {}
    path = []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def source_files(root, skip):
    for directory, dirs, files in os.walk(root):
        rel_dir = os.path.relpath(directory, root)
        rel_dir = "" if rel_dir == "." else rel_dir
        keep = []
        for d in sorted(dirs):
            rel = os.path.join(rel_dir, d) if rel_dir else d
            # Build trees and hidden folders are not the tree's sources.
            if d.startswith(".") or (not rel_dir and d.startswith("out")) or rel in skip:
                continue
            keep.append(d)
        dirs[:] = keep
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(rel_dir, name) if rel_dir else name


def includes_of(root, path):
    """(line, quote, name) of every #include outside block comments."""
    result = []
    in_comment = False
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if in_comment:
                end = line.find("*/")
                if end < 0:
                    continue
                line = line[end + 2:]
                in_comment = False
            match = INCLUDE.match(line)
            if match:
                result.append((number, match.group(1), match.group(2)))
            start = line.find("/*")
            if start >= 0 and line.find("*/", start + 2) < 0 and "//" not in line[:start]:
                in_comment = True
    return result


def resolve(root, path, quote, name):
    """The tree file an include names, or None for a system or third-party header."""
    if quote == '"':
        local = os.path.normpath(os.path.join(os.path.dirname(path), name))
        if os.path.isfile(os.path.join(root, local)):
            return local
    if os.path.isfile(os.path.join(root, name)):
        return os.path.normpath(name)
    return None


CMAKE_CALL = re.compile(r"\b(add_library|target_link_libraries|target_sources)\s*\(([^)]*)\)", re.S)
CMAKE_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "OBJECT", "EXCLUDE_FROM_ALL"}


def read_libraries(root, folders):
    """Game libraries: name -> {cmake, line, folder, sources, links: {name: line}}."""
    libraries = {}
    for folder in folders:
        cmake = os.path.join(folder, "CMakeLists.txt")
        full = os.path.join(root, cmake)
        if not os.path.isfile(full):
            continue
        with open(full, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for match in CMAKE_CALL.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            words = match.group(2).split()
            if not words:
                continue
            name, rest = words[0], [w for w in words[1:] if w not in CMAKE_KEYWORDS]
            if match.group(1) == "add_library":
                libraries[name] = {"cmake": cmake, "line": line, "folder": folder, "sources": set(), "links": {}}
                target = libraries[name]
                target["sources"].update(os.path.normpath(os.path.join(folder, s)) for s in rest)
            elif name in libraries:
                if match.group(1) == "target_sources":
                    libraries[name]["sources"].update(os.path.normpath(os.path.join(folder, s)) for s in rest)
                else:
                    for w in rest:
                        libraries[name]["links"].setdefault(w, line)
    return libraries


def owner_map(libraries):
    """Which game library each tree file belongs to: the one listing it, or the one
    listing the source of the same stem beside it, or the only library of its folder."""
    owner = {}
    by_folder = defaultdict(list)
    for name, lib in libraries.items():
        by_folder[lib["folder"]].append(name)
        for source in lib["sources"]:
            owner[source] = name
            owner.setdefault(os.path.splitext(source)[0], name)

    def lookup(path):
        if path in owner:
            return owner[path]
        stem = os.path.splitext(path)[0]
        if stem in owner:
            return owner[stem]
        folder = os.path.dirname(path)
        while folder:
            if folder in by_folder:
                names = by_folder[folder]
                return names[0] if len(names) == 1 else None
            folder = os.path.dirname(folder)
        return None

    return lookup


def report_cycle(errors, what, graph, unexcused, where):
    """A cycle of the graph fails unless it goes away with the known violations."""
    cycle = find_cycle(unexcused)
    known = cycle is None
    cycle = cycle or find_cycle(graph)
    if cycle:
        steps = "; ".join(where(a, b) for a, b in zip(cycle, cycle[1:]))
        message = f"cycle in {what}: {' -> '.join(cycle)} (first of each step: {steps})"
        if known:
            print(f"known: {message}")
        else:
            errors.append(message)


def read_known(path):
    known = {}
    if path and os.path.isfile(path):
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = " ".join(raw.split("#", 1)[0].split())
                if line:
                    known[line] = number
    return known


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--layers", help="the layer table (default ROOT/tests/arch/layers.txt)")
    parser.add_argument("--known", help="known violations to let pass for now (default ROOT/tests/arch/known-upward.txt)")
    args = parser.parse_args()
    root = args.root
    layers_path = args.layers or os.path.join(root, "tests", "arch", "layers.txt")
    known_path = args.known or os.path.join(root, "tests", "arch", "known-upward.txt")
    try:
        table = Table(layers_path)
    except (OSError, TableError) as error:
        print(f"error: {error}")
        return 2
    known = read_known(known_path)
    used_known = set()
    errors = []

    def report(key, message):
        """A violation; one whose key is in the known list is printed but lets the check pass."""
        if key in known:
            used_known.add(key)
            print(f"known: {message}")
        else:
            errors.append(message)

    forbid = defaultdict(list)
    for number, folders, patterns in table.forbid:
        for folder in folders:
            forbid[folder].extend((number, p) for p in patterns)

    graph = defaultdict(lambda: defaultdict(list))   # folder -> folder -> ["file:line"]
    file_edges = []                                   # (file, line, target file)
    for path in source_files(root, set(table.unchecked)):
        folder = table.folder_of(path)
        if folder in table.unchecked:
            continue
        if folder is None:
            errors.append(f"{path}: its folder has no line in {os.path.relpath(layers_path, root)}")
            continue
        for number, quote, name in includes_of(root, path):
            where = f"{path}:{number}"
            shown = f"{quote}{name}{'>' if quote == '<' else quote}"
            for rule_line, pattern in forbid.get(folder, ()):
                if fnmatch.fnmatchcase(name, pattern):
                    report(f"header {folder} {name}",
                           f"{where}: forbidden header {shown} in {folder}/: these folders reach the platform only "
                           f"through its interfaces (layers.txt:{rule_line})")
            target = resolve(root, path, quote, name)
            if target is None:
                continue
            # Two libraries may share a folder, so the link check sees includes within one too.
            file_edges.append((path, number, target))
            to = table.folder_of(target)
            if to is None or to == folder:
                continue
            graph[folder][to].append(where)
            if to in table.only and folder not in table.only[to][1]:
                users = ", ".join(table.only[to][1])
                report(f"{folder} -> {to}",
                       f"{where}: {shown} is in {to}/, which only {users} may include (layers.txt:{table.only[to][0]})")
            elif to not in table.allowed[folder]:
                below = " ".join(table.deps[folder][1]) or "nothing"
                report(f"{folder} -> {to}",
                       f"{where}: upward include {shown}: {folder}/ may include only {below} and the layers below those, "
                       f"not {to}/ (layers.txt:{table.deps[folder][0]})")

    print("Folder graph (includes; count):")
    for folder in table.deps:
        if graph.get(folder):
            targets = ", ".join(f"{to} {len(graph[folder][to])}" for to in sorted(graph[folder]))
            print(f"  {folder} -> {targets}")
    # Every cycle needs a step against the layers, so one left when the known steps are
    # taken out is one the known list does not excuse.
    full = {f: set(ts) for f, ts in graph.items()}
    report_cycle(errors, "the folder graph", full,
                 {f: {t for t in ts if f"{f} -> {t}" not in known} for f, ts in full.items()},
                 lambda a, b: graph[a][b][0])

    game = [f for f in table.game if f in table.deps]
    libraries = read_libraries(root, game)
    lookup = owner_map(libraries)
    included = defaultdict(dict)   # library -> library -> first "file:line"
    for path, number, target in file_edges:
        a, b = lookup(path), lookup(target)
        if a and b and a != b:
            included[a].setdefault(b, f"{path}:{number}")
    print("Game library graph (link lines):")
    link_graph = {}
    for name in sorted(libraries):
        links = sorted(l for l in libraries[name]["links"] if l in libraries and l != name)
        link_graph[name] = set(links)
        print(f"  {name} -> {', '.join(links) or '(no game library)'}")
    for name, lib in sorted(libraries.items()):
        where = f"{lib['cmake']}:{lib['line']}"
        for other in sorted(link_graph[name] - set(included[name])):
            report(f"link {name} {other}",
                   f"{lib['cmake']}:{lib['links'][other]}: {name} links {other} but none of its files includes it")
        for other in sorted(set(included[name]) - link_graph[name]):
            report(f"link {name} {other}",
                   f"{included[name][other]}: {name} includes {other} but {where} does not link it")
    def link_known(a, b):
        return f"link {a} {b}" in known or f"{libraries[a]['folder']} -> {libraries[b]['folder']}" in known

    report_cycle(errors, "the game libraries' link graph", link_graph,
                 {a: {b for b in bs if not link_known(a, b)} for a, bs in link_graph.items()},
                 lambda a, b: f"{libraries[a]['cmake']}:{libraries[a]['links'][b]}")

    for key, number in sorted(known.items(), key=lambda kv: kv[1]):
        if key not in used_known:
            errors.append(f"{os.path.relpath(known_path, root)}:{number}: '{key}' no longer occurs: delete the line")

    if errors:
        print(f"{len(errors)} layer rule(s) broken:")
        for message in errors:
            print(f"error: {message}")
        return 1
    print("include check passed" + (f" ({len(used_known)} known violation(s) let pass)" if used_known else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
