#!/usr/bin/env python3
"""The include check fails where it should: run on the fixture tree (tests/arch/fixture)
with its planted faults, and on copies of it with one more fault each, it must name
exactly the faults of the case and exit 1."""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_includes.py")
FIXTURE = os.path.join(HERE, "fixture")

PLANTED = [
    'common/Score.h:4: upward include "level/Round.h": common/ may include only platform',
    "level/Round.cpp:4: forbidden header <sqlite3.h> in level/",
]


def edit(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert old in text, f"{path} lacks {old!r}"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))


# (name, change to the copy, known-list text, the errors expected beside the planted ones)
CASES = [
    ("planted faults only", None, None, []),
    ("library includes one it does not link",
     lambda root: edit(os.path.join(root, "level/CMakeLists.txt"), " fx_sound)", ")"), None,
     ["level/Round.cpp:6: fx_level includes fx_sound but level/CMakeLists.txt:1 does not link it"]),
    ("library links one it never includes, in a cycle",
     lambda root: edit(os.path.join(root, "sound/CMakeLists.txt"), "fx_core)", "fx_core fx_level)"), None,
     ["sound/CMakeLists.txt:2: fx_sound links fx_level but none of its files includes it",
      "cycle in the game libraries' link graph: fx_level -> fx_sound -> fx_level"]),
    ("game folders include each other",
     lambda root: edit(os.path.join(root, "sound/Chime.cpp"), '#include "platform', '#include "level/Round.h"\n#include "platform'),
     None,
     ['sound/Chime.cpp:3: upward include "level/Round.h": sound/ may include only common',
      "sound/Chime.cpp:3: fx_sound includes fx_level but sound/CMakeLists.txt:1 does not link it",
      "cycle in the folder graph: level -> sound -> level"]),
    ("known violations pass, a stale one fails", None,
     "common -> level\nheader level sqlite3.h\nui -> level\n",
     ["known.txt:3: 'ui -> level' no longer occurs"]),
]


def run(name, change, known_text, extra):
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.join(scratch, "tree")
        shutil.copytree(FIXTURE, root)
        if change:
            change(root)
        known = os.path.join(root, "known.txt")
        if known_text is not None:
            with open(known, "w", encoding="utf-8") as f:
                f.write(known_text)
        result = subprocess.run([sys.executable, CHECK, "--root", root, "--layers", os.path.join(root, "layers.txt"),
                                 "--known", known], capture_output=True, text=True)
    errors = [l[len("error: "):] for l in result.stdout.splitlines() if l.startswith("error: ")]
    expected = ([] if known_text else PLANTED) + extra
    problems = []
    if result.returncode != 1:
        problems.append(f"exit status {result.returncode}, expected 1")
    for want in expected:
        if not any(e.startswith(want) for e in errors):
            problems.append(f"missing error: {want}")
    for e in errors:
        if not any(e.startswith(want) for want in expected):
            problems.append(f"unexpected error: {e}")
    if problems:
        print(f"FAIL {name}:\n  " + "\n  ".join(problems) + "\n--- output:\n" + result.stdout + result.stderr)
        return False
    print(f"ok   {name}")
    return True


if __name__ == "__main__":
    results = [run(*case) for case in CASES]
    sys.exit(0 if all(results) else 1)
