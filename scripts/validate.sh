#!/usr/bin/env bash
# Builds and runs the full validation cases against closed forms and prints
# their figures as tables (the small cases run as tests: lattice_sneddon_tests,
# lattice_flow_validation_tests, lattice_radial_flow_tests,
# lattice_radial_tests). Every section together takes some 2 minutes on
# the 15-core machine (the penny crack at 16 spacings per radius, 885,000
# nodes, about 13 s); the full-flow rows below take minutes each.
#   ./scripts/validate.sh              every section
#   ./scripts/validate.sh sneddon      one of: elastic, sneddon, notch, voronoi,
#                                      box, toughness, radial, flow
#   ./scripts/validate.sh fullflow [edge t1 t2 ...]
#                                      the radial fracture's full-flow rows
#                                      alone (6 m; 0.5, 1, 2 s by default)
#   ./scripts/validate.sh fullflow-implicit [factor edge t1 t2 ...]
#                                      the same with the implicit solve
#                                      (fluid time-step factor 10^4 by default,
#                                      which keeps the step at its cap; 0.5 to
#                                      2 s take about 40 minutes)
#   ./scripts/validate.sh viscous [mu1,mu2 [edge T q notch sigma3 [t ...]]]
#                                      the viscosity-dominated radial fracture
#                                      at two viscosities (0.1,1 Pa s; some 4
#                                      minutes on 2 threads)
#   ./scripts/validate.sh bigbox       the toughness vertex's pressure in cubes
#                                      of 8 and 16 m (some 10 minutes)
#   ./scripts/validate.sh keff [T,... [sigma3,... [res,...]]]
#                                      the effective toughness under in-situ
#                                      stress (MPa, MPa, cm; 2.5,5 0,5,10,20,40
#                                      20,10 by default, some 5 minutes)
#   ./scripts/validate.sh keff-radial [sigma3,...]
#                                      the radial fracture under the least
#                                      stress against the fitted K_eff
# VALIDATION_THREADS=n sets the worker pool of the full-flow rows and of
# the viscous, bigbox, keff and keff-radial sections;
# DRAVO_JOBS=n caps the build's parallel jobs as for scripts/run.sh
# (DRAVO_BUILD_JOBS, the older name, still holds; all cores otherwise).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=cores.sh
source "$here/scripts/cores.sh"
"$here/scripts/install-deps.sh"
build="${DRAVO_BUILD_DIR:-$here/build}"
section="${1:-all}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DRAVO_CMAKE_ARGS:-}
cmake --build "$build" --parallel "${DRAVO_BUILD_JOBS:-$dravo_cores}" --target lattice_validation lattice_flow_validation_tests
if [ "$section" = all ] || [ "$section" = flow ]; then
  echo "The fluid network: the cubic law's steady flow and Carter leak-off"
  "$build/bin/lattice_flow_validation_tests"
fi
if [ "$section" != flow ]; then
  "$build/bin/lattice_validation" "$@"
fi
