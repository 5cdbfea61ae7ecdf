#!/usr/bin/env bash
# Installs what is missing, builds the console engine and runs the bundled
# sample dataset (samples/block-well.xml) on a fresh copy in
# <build>/sample-run/, where its state and result files are written.
# Arguments replace the default options (-procs <cores, at most 8>):
#   ./scripts/run.sh -procs 4 -acc d
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="${DRAVO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DRAVO_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$(nproc)" --target dravo_cons
run="$build/sample-run"
mkdir -p "$run"
rm -f "$run"/block-well.xml "$run"/block-well.sav "$run"/block-well_*.csv
cp "$here/samples/block-well.xml" "$run/"
if [ $# -eq 0 ]; then
  # The sample's lattice gains nothing from more than 8 threads.
  procs="$(nproc)"
  [ "$procs" -gt 8 ] && procs=8
  set -- -procs "$procs"
fi
"$build/bin/dravo_cons_4.0" -in "$run/block-well.xml" "$@"
