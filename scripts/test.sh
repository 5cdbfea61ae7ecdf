#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. The
# scheduler tests get a Slurm and a Grid Engine of their own on this machine
# (scripts/schedulers.sh, configured in a temporary folder), started before
# CTest and stopped when this script ends, however it ends. GUI tests run
# offscreen; those that draw with OpenGL (display_render_tests,
# dravo_screenshot_tests) run under xvfb-run with Mesa's software renderer,
# as their CTest entries say. DRAVO_JOBS=N caps the cores of the build and
# of the tests run side by side (default: all).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=cores.sh
source "$here/scripts/cores.sh"
"$here/scripts/install-deps.sh"
build="${DRAVO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DRAVO_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$dravo_cores"
export QT_QPA_PLATFORM=offscreen
export OMPI_MCA_rmaps_base_oversubscribe=1
if [ "$(id -u)" -eq 0 ]; then
  export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
fi
schedulers="$(mktemp -d "${TMPDIR:-/tmp}/dravo-schedulers.XXXXXX")"
stop_schedulers() {
  "$here/scripts/schedulers.sh" stop "$schedulers"
  rm -rf "$schedulers"
}
trap stop_schedulers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if ! "$here/scripts/schedulers.sh" start "$schedulers"; then
  echo "The job schedulers did not all start: the scheduler tests will fail (logs under $schedulers)"
fi
# shellcheck source=/dev/null
source "$schedulers/env"
"$here/scripts/run-ctest.sh" "$build" --parallel "$dravo_cores" --timeout 1800
