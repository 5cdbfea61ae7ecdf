#!/usr/bin/env bash
# Installs what is missing, builds the engine and runs the main job on the
# bundled sample model.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="${DRAVO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DRAVO_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$(nproc)" --target dravo_engine
"$build/bin/dravo_engine" "$@"
