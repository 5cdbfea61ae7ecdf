#!/usr/bin/env bash
# Builds and runs the full validation cases of the lattice against closed
# forms and prints their figures as tables (the small cases run as tests:
# lattice_sneddon_tests). Took 50 minutes on a shared 15-core machine at load
# 40 to 70 (16 spacings per radius, 885,000 nodes: 32 minutes of it).
#   ./scripts/validate.sh              every section
#   ./scripts/validate.sh sneddon      one of: elastic, sneddon, voronoi, box, toughness
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="${DRAVO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DRAVO_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$(nproc)" --target lattice_validation
"$build/bin/lattice_validation" "${1:-all}"
