#!/usr/bin/env bash
# Installs what is missing, builds the console engine and runs the bundled
# sample dataset (samples/block-well.xml) on a fresh copy in
# <build>/sample-run/, where its state and result files are written.
# Arguments replace the default options (-procs <cores, at most 8>):
#   ./scripts/run.sh -procs 4 -acc d
# DRAVO_JOBS=N caps the cores of the build and of the run (default: all).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=cores.sh
source "$here/scripts/cores.sh"
"$here/scripts/install-deps.sh"
build="${DRAVO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DRAVO_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$dravo_cores" --target dravo_cons
run="$build/sample-run"
mkdir -p "$run"
rm -f "$run"/block-well.xml "$run"/block-well.sav "$run"/block-well_*.csv
cp "$here/samples/block-well.xml" "$run/"
if [ $# -eq 0 ]; then
  # The sample's lattice gains nothing from more than 8 threads.
  procs="$dravo_cores"
  [ "$procs" -gt 8 ] && procs=8
  set -- -procs "$procs"
fi
"$build/bin/dravo_cons_4.0" -in "$run/block-well.xml" "$@"
