#!/usr/bin/env bash
# Checks the folder order of the sources: a file may include headers of its
# own folder and of folders below it in the table LAYERS, and from any folder
# an interface header (I*.h). Every other include of a folder at the same
# rank or above fails (the facade cycle/LatticeInterface.h included from
# below it too: lower files get its run control passed down), naming the file,
# the line and the include, unless the table EXCEPTIONS lists it with its
# reason. Each exception records how many includes it covers: the check
# prints the count of every exception and fails when one has grown (a count
# that has fallen is noted, to be lowered in the table). A source file in a
# folder the table does not place fails too, and so does a folder of
# lattice/, kernel/, common/, app/ or kelbro/ holding sources without a row
# of its own (subfolders of a tests folder take its row). Two folders that
# include each other fail, through an interface header as well; a pair made
# by a listed exception is noted with it.
# It also measures the reach of the engine's roots (table ROOT_REACH): how
# many of the engine's compiled files (*.cpp of lattice/ and kernel/)
# include assembly/Lattice.h, directly and through other headers, and how
# many files outside a root class's own folder define members of Lattice,
# Global or Kernel; it fails when a figure grows past the recorded one.
# --members lists every member definition by folder and file. Then runs
# scripts/check-readmes.sh over the folder READMEs.
# Reads the tracked and the new (not ignored) *.h and *.cpp files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the check runs over the files git knows" >&2
  exit 2
fi
if ! command -v python3 >/dev/null; then
  echo "python3 not found (the clang-format package brings it; scripts/install-deps.sh installs that)" >&2
  exit 2
fi
status=0
python3 - "$@" <<'PY' || status=$?
import fnmatch
import os
import re
import subprocess
import sys

# The folder order, lowest first: (rank, folder, what it holds; a rank may
# be fractional to place a folder between two others). A folder
# includes only folders of a lower rank; folders of one rank are peers and
# include neither each other nor anything above. The longest folder that
# starts a file's path places the file.
LAYERS = [
    (0, "common/gorsk", "base types: vectors, tensors, errors, formatting, numbers"),
    (1, "common/worrin", "worker pool, memory pools, accumulators, timers"),
    (1, "common/morvel", "kernel output and kernel program interfaces"),
    (1, "common/vessik", "kernel settings and list interfaces the GUI reads"),
    (1, "common/trabe", "fracture-network files"),
    (1, "common/plenth", "system functions: trash, operating-system name, program exit"),
    (2, "common/cassel", "plot-item bases, drawing interface, program access, save blocks"),
    (3, "common/brandol", "application, main window, modules, pages, the OpenGL display"),
    (2, "common/tests", "tests of the base layers and the program runner of the command-line tests"),
    (2, "lattice/dxf", "DXF drawings"),
    (3, "lattice/geometry", "geometric predicates, triangulated surfaces"),
    (4, "lattice/model", "model description"),
    (5, "lattice/core", "entities, containers, archive primitives, interface headers"),
    (5.5, "lattice/cells", "cell spaces: the cell grid, node, spring and zone buckets"),
    (6, "lattice/assembly", "Global, Lattice and the model build recipe"),
    (7, "lattice/zones", "zone grid and zone exports"),
    (8, "lattice/generation", "node brick, lattice build, joints, exclusions"),
    (9, "lattice/fluid", "fluid network, boreholes, clusters, stages"),
    (9, "lattice/sublattice", "sub-lattice grid: zones, faces, nodes"),
    (10, "lattice/history", "histories"),
    (10, "lattice/decomposition", "process boxes and id tables of a run spread over MPI processes"),
    (11, "lattice/events", "microseismic events"),
    (12, "lattice/mechanics", "force-displacement, law of motion, laws, matrix flow"),
    (13, "lattice/cycle", "facade, model set-up, time loop, state file body"),
    (14, "lattice/tests", "tests of ostrel"),
    (14, "cmake", "test and fuzz-replay mains"),
    (15, "kernel/scheduler", "job schedulers' tools, replies and names"),
    (15, "kernel/testtools", "history comparison and the named tests"),
    (15.1, "kernel/study", "a dataset's batch records and the parametric study"),
    (15.2, "kernel/project", "project file reading: keyword table, data tree, readers, cursor"),
    (15.2, "kernel/validation", "checks of a model description and a batch step"),
    (15.3, "kernel/projectwriter", "project file writing"),
    (15.3, "kernel/exports", "result exports, export settings, the export session"),
    (15.4, "kernel/batch", "batch run, batch reset, sequence expansion, merge-file readers"),
    (15.5, "kernel/core", "the kernel object"),
    (15.6, "kernel/engine", "the console engine"),
    (15.6, "kernel/program", "the engine's program object for the GUI framework"),
    (15.7, "kernel/tests", "tests of vantor"),
    (15.7, "kernel", "vantor: the library's own file"),
    (16, "bench", "benchmarks"),
    (16, "fuzz", "fuzz targets"),
    (16, "tools", "brick and sample-dataset generators"),
    (15.9, "kelbro/native", "the operating system's side of the GUI base library"),
    (16, "kelbro", "GUI base library"),
    (16, "common/pendrel/src", "GUI framework compiled into the desktop program"),
    (17, "common/pendrel/tests", "tests of the GUI layers and the framework, the test kernel program"),
    (17, "app/plotitems/attributes", "plot-item attribute helpers shared by the families"),
    (17.1, "app/plotitems", "plot-item families"),
    (17.1, "app/plotitems/fields", "field and contour plot items"),
    (17.1, "app/plotitems/fluid", "fluid-network plot items"),
    (17.1, "app/plotitems/history", "history charts"),
    (17.1, "app/plotitems/materials", "material plot items"),
    (17.1, "app/plotitems/scene", "scene plot items"),
    (17.1, "app/plotitems/sketch", "model sketch"),
    (17.1, "app/plotitems/springs", "spring plot items"),
    (17.2, "app/plotitems/cracks", "microcrack plot items over the field items"),
    (17.2, "app/plotitems/sublattice", "sub-lattice plot items over the field items"),
    (17.3, "app/registration", "plot-item registration"),
    (17.3, "app/dialogs", "record dialogs and their table controllers"),
    (17.4, "app/form", "the model form: its items and their dialogs"),
    (17.5, "app/exports", "export dialogs"),
    (17.5, "app/imports", "import dialogs and readers"),
    (17.5, "app/library", "library dialogs"),
    (17.5, "app/tunnels", "perforation-tunnel dialogs"),
    (17.6, "app/study", "batch and parametric-study dialogs"),
    (17.7, "app/model", "the model manager and the model globals"),
    (17.8, "app/shell", "main window, pages, the program's wiring"),
    (17.9, "app", "desktop program: main"),
    (18, "app/tests", "tests of the desktop program"),
    (18, "bench/plotitems", "benchmarks of the desktop program's plot items"),
]

# Includes that break the order today: (including file, included header,
# number of includes it covers, reason); shell patterns over paths from the
# repository root.
EXCEPTIONS = [
]

# Include directories a file sees, in the compiler's search order, by the
# deliverable it belongs to (kernel/ and lattice/ both have a core/).
INCLUDE_ROOTS = {
    "common": ["common"],
    "common/pendrel": ["common/pendrel/src", "kernel", "lattice", "common"],
    "lattice": ["lattice", "common"],
    "kernel": ["kernel", "lattice", "common"],
    "kelbro": ["kelbro", "common"],
    "app": ["app", "app/plotitems", "app/form", "app/library", "app/study", "common/pendrel/src", "kernel", "lattice",
            "kelbro", "common"],
    "bench/plotitems": ["bench", "app", "app/plotitems", "app/form", "app/library", "app/study", "common/pendrel/src",
                        "kernel", "lattice", "kelbro", "common"],
}
OTHER_ROOTS = ["kernel", "lattice", "common"]
INTERFACE = re.compile(r"I[A-Z][A-Za-z0-9]*\.h$")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def layer_of(path):
    best = None
    for rank, folder, _ in LAYERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[1]):
                best = (rank, folder)
    return best


def resolve(source, name, quoted):
    """Repository path of an included file, or None when it is not ours."""
    candidates = [os.path.join(os.path.dirname(source), name)] if quoted else []
    roots = OTHER_ROOTS
    for key in sorted(INCLUDE_ROOTS, key=len, reverse=True):
        if source == key or source.startswith(key + "/"):
            roots = INCLUDE_ROOTS[key]
            break
    candidates += [os.path.join(root, name) for root in roots]
    for c in candidates:
        c = os.path.normpath(c)
        if os.path.isfile(c):
            return c
    return None


def excepted(source, target, used):
    for i, (src, tgt, _, _) in enumerate(EXCEPTIONS):
        if fnmatch.fnmatchcase(source, src) and fnmatch.fnmatchcase(target, tgt):
            used[i] += 1
            return True
    return False


files = subprocess.run(
    ["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", "*.h", "*.cpp"],
    check=True, capture_output=True, text=True).stdout.split("\n")
files = sorted({f for f in files if f and os.path.isfile(f)})

faults = []
unplaced = set()
used = [0] * len(EXCEPTIONS)
# Includes between two folders: (including folder, included folder) -> the
# first include seen and whether every one of them is a listed exception.
edges = {}
for source in files:
    here = layer_of(source)
    if here is None:
        unplaced.add(os.path.dirname(source) or ".")
        continue
    with open(source, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1) or m.group(2)
            target = resolve(source, name, m.group(1) is not None)
            if target is None:
                continue
            there = layer_of(target)
            if there is None:
                unplaced.add(os.path.dirname(target))
                continue
            if there[1] == here[1]:
                continue
            edge = edges.setdefault((here[1], there[1]), [f"{source}:{number}", True])
            if there[0] < here[0] or INTERFACE.match(os.path.basename(target)):
                edge[1] = False
                continue
            if excepted(source, target, used):
                continue
            edge[1] = False
            faults.append(f'{source}:{number}: includes "{name}": {here[1]} (rank {here[0]}) '
                          f'may not include {there[1]} (rank {there[0]})')

# Two folders never include each other, by an interface header either; a
# direction made of listed exceptions only is reported with them.
for (a, b), (where, only_excepted) in sorted(edges.items()):
    if a < b and (b, a) in edges:
        back, back_excepted = edges[(b, a)]
        if only_excepted or back_excepted:
            print(f"note: {a} and {b} include each other through a listed exception ({where}, {back})")
        else:
            faults.append(f"{a} and {b} include each other: {where} and {back}")

print("Includes behind each exception (now / recorded):")
for i, (src, tgt, recorded, _) in enumerate(EXCEPTIONS):
    print(f"  {used[i]:3d} / {recorded:3d}  {src} -> {tgt}")
    if used[i] > recorded:
        faults.append(f"exception {src} -> {tgt} covers {used[i]} include(s), {recorded} recorded: "
                      "the include(s) added break the folder order")
    elif used[i] == 0:
        print(f"note: exception {src} -> {tgt} matches no include any more; remove it from the table")
    elif used[i] < recorded:
        print(f"note: exception {src} -> {tgt} covers {used[i]} include(s) now; lower its count to {used[i]}")

# Reach of the roots, recorded as the exceptions' counts are: figure ->
# recorded value. The engine's compiled files are the *.cpp of lattice/
# and kernel/ (tests included).
ROOT_REACH = {
    "Lattice.h direct": 139,
    "Lattice.h direct and through headers": 282,
    "Lattice members outside lattice/assembly": 0,
    "Global members outside lattice/assembly": 0,
    "Kernel members outside kernel/core": 0,
}
# The folder of each root class (namespace morvellattice).
ROOT_HOMES = {"Lattice": "lattice/assembly", "Global": "lattice/assembly", "Kernel": "kernel/core"}
LATTICE_H = "lattice/assembly/Lattice.h"
# A definition starts a line: optional return type, Root[::Nested]::member
# followed by "(" (functions) or an initialiser (static data).
MEMBER = re.compile(r"^(?!\s|//|#|return\b)(?:[\w:<>,*&\s]+?[\s*&])?(\w+::)?(Lattice|Global|Kernel)"
                    r"((?:::[A-Z]\w*)*)::(~?\w+|operator\s*\S+?)\s*[({=;\[]")
NAMESPACE = re.compile(r"^namespace\s+(\w+)\s*\{")

includes_of = {}


def includes(path):
    if path not in includes_of:
        found = []
        with open(path, encoding="utf-8", errors="replace") as text:
            for line in text:
                m = INCLUDE.match(line)
                if m:
                    target = resolve(path, m.group(1) or m.group(2), m.group(1) is not None)
                    if target:
                        found.append(target)
        includes_of[path] = found
    return includes_of[path]


def reaches_lattice(path):
    seen, todo = {path}, [path]
    while todo:
        for target in includes(todo.pop()):
            if target == LATTICE_H:
                return True
            if target not in seen:
                seen.add(target)
                todo.append(target)
    return False


engine = [f for f in files if f.endswith(".cpp") and (f.startswith("lattice/") or f.startswith("kernel/"))]
direct = [f for f in engine if LATTICE_H in includes(f)]
through = [f for f in engine if reaches_lattice(f)]
definitions = {root: {} for root in ROOT_HOMES}
for source in files:
    namespace = None
    with open(source, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            n = NAMESPACE.match(line)
            if n:
                namespace = n.group(1)
            m = MEMBER.match(line)
            if m and (m.group(1) or f"{namespace}::") == "morvellattice::":
                member = m.group(2) + m.group(3) + "::" + m.group(4)
                definitions[m.group(2)].setdefault(source, []).append(f"{number}: {member}")
now = {"Lattice.h direct": len(direct), "Lattice.h direct and through headers": len(through)}
print(f"Lattice.h: included by {len(direct)} of the engine's {len(engine)} compiled files "
      f"({100.0 * len(direct) / max(len(engine), 1):.1f} %) directly, by {len(through)} "
      f"({100.0 * len(through) / max(len(engine), 1):.1f} %) with those through headers")
for root, home in ROOT_HOMES.items():
    outside = sorted(f for f in definitions[root] if not f.startswith(home + "/"))
    folders = sorted({os.path.dirname(f) for f in definitions[root]})
    now[f"{root} members outside {home}"] = len(outside)
    print(f"{root}: members defined in {len(definitions[root])} files over {len(folders)} folders, "
          f"{len(outside)} files outside {home}/")
    if "--members" in sys.argv[1:]:
        for folder in folders:
            print(f"  {folder}/")
            for f in sorted(x for x in definitions[root] if os.path.dirname(x) == folder):
                print(f"    {os.path.basename(f)}: " + ", ".join(definitions[root][f]))
grown = []
for figure, recorded in ROOT_REACH.items():
    if now[figure] > recorded:
        grown.append(f"{figure}: {now[figure]}, {recorded} recorded")
    elif now[figure] < recorded:
        print(f"note: {figure} is {now[figure]} now; lower its figure in ROOT_REACH to {now[figure]}")
for folder in sorted(unplaced):
    faults.append(f"{folder}/: folder not placed in the layer table of scripts/check-layers.sh")
# Every folder of these trees that holds sources has a row of its own; only a
# test folder's subfolders take the row of the test folder.
RANKED_TREES = ("lattice", "kernel", "common", "app", "kelbro")
rows = {folder for _, folder, _ in LAYERS}
for folder in sorted({os.path.dirname(f) for f in files}):
    parts = folder.split("/")
    if parts[0] in RANKED_TREES and folder not in rows and "tests" not in parts:
        faults.append(f"{folder}/: folder has no row of its own in the layer table of scripts/check-layers.sh")
if grown:
    print(f"{len(grown)} figure(s) of the roots' reach grew (ROOT_REACH in scripts/check-layers.sh):")
    for f in grown:
        print("  " + f)
if faults:
    print(f"{len(faults)} include(s) break the folder order (table in scripts/check-layers.sh):")
    for f in faults:
        print("  " + f)
if faults or grown:
    sys.exit(1)
print(f"Folder order holds in all {len(files)} files.")
PY
# The folder READMEs name only files and classes that exist.
./scripts/check-readmes.sh || status=1
exit "$status"
