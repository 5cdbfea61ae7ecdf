#!/usr/bin/env bash
# Checks the folder READMEs of lattice/, kernel/, common/, app/ and kelbro/:
# every name in backticks that looks like a file (a name with an extension
# or a path ending in "/") or a class (a capitalised CamelCase name, maybe
# qualified, maybe with a member after "::") must exist in the tree. A file
# is looked up beside the README, from the repository root and, for a bare
# name, anywhere; a class must be declared (class, struct, enum, union,
# namespace, alias or test suite) in a source file, and a member after it must occur in
# one; a bare name may also be a header's name without ".h". Names of Qt (Q...), of the standard library (std::) and of
# GoogleTest (testing::) are not ours and not checked, nor are placeholders
# (a one-letter name such as X.ui). Fails naming the
# README, the line and the name.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec python3 - "$@" <<'PY'
import os
import re
import subprocess
import sys

TREES = ("lattice", "kernel", "common", "app", "kelbro")
files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                       check=True, capture_output=True, text=True).stdout.split("\n")
files = sorted({f for f in files if f and os.path.exists(f)})
folders = set()
for f in files:
    d = os.path.dirname(f)
    while d:
        folders.add(d)
        d = os.path.dirname(d)
basenames = {os.path.basename(f) for f in files} | {os.path.basename(d) for d in folders}

declared = set()
words = set()
DECLARATION = re.compile(r"\b(?:class|struct|union|namespace|enum(?:[ \t]+class)?)[ \t]+(?:\[\[\w+\]\][ \t]*)?(\w+)|"
                         r"\busing\s+(\w+)\s*=|\btypedef\b[^;]*?\b(\w+)\s*;|^\s*#\s*define\s+(\w+)|"
                         r"\bTEST(?:_F|_P)?\(\s*(\w+)\s*,", re.M)
for f in files:
    if not f.endswith((".h", ".cpp")):
        continue
    with open(f, encoding="utf-8", errors="replace") as text:
        source = text.read()
    words.update(re.findall(r"\w+", source))
    for m in DECLARATION.finditer(source):
        declared.add(next(g for g in m.groups() if g))

SPAN = re.compile(r"`([^`\n]+)`")
FILE = re.compile(r"^[\w.+-]+(?:/[\w.+-]+)*(?:/|\.(?:h|cpp|ui|qrc|md|txt|cmake|sh|py|xml|png|svg|ico|json|csv|in))$")
CLASS = re.compile(r"^(?:[a-z]\w*::)*([A-Z][a-z0-9]+[A-Za-z0-9]*)((?:::~?[A-Za-z_]\w*)*)(?:\(\))?$")
FOREIGN = re.compile(r"^(?:Q[A-Z]|std::|testing::|Ui::)")


def file_exists(readme_dir, name):
    path = name.rstrip("/")
    for candidate in (os.path.join(readme_dir, path), path):
        if os.path.exists(os.path.normpath(candidate)):
            return True
    if "/" not in path:
        return path in basenames
    return any(f == path or f.endswith("/" + path) for f in files) or \
        any(d.endswith("/" + path) for d in folders)


faults = []
readmes = [f for f in files if os.path.basename(f) == "README.md" and f.split("/")[0] in TREES]
for readme in readmes:
    here = os.path.dirname(readme)
    with open(readme, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            for span in SPAN.findall(line):
                name = span.strip()
                if FOREIGN.match(name):
                    continue
                if FILE.match(name):
                    if re.search(r"(?:^|/)[A-Z]\.", name):
                        continue  # a placeholder such as X.ui
                    if not file_exists(here, name):
                        faults.append(f"{readme}:{number}: `{name}`: no such file or folder")
                    continue
                m = CLASS.match(name)
                if not m:
                    continue
                if m.group(1) not in declared and not m.group(2) and m.group(1) + ".h" in basenames:
                    continue  # a header of free functions, named without its extension
                if m.group(1) not in declared:
                    faults.append(f"{readme}:{number}: `{name}`: no class {m.group(1)} is declared")
                    continue
                for member in filter(None, m.group(2).split("::")):
                    if member.lstrip("~") not in words:
                        faults.append(f"{readme}:{number}: `{name}`: {member} occurs in no source")
if faults:
    print(f"{len(faults)} name(s) in folder READMEs not found in the tree:")
    for f in faults:
        print("  " + f)
    sys.exit(1)
print(f"Every file and class named in the {len(readmes)} folder READMEs exists.")
PY
