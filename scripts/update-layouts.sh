#!/usr/bin/env bash
# Writes the framework's built-in window layouts into common/pendrel/src/misc/
# and dravo's default layout into app/resources/gui/ with tools/layoutgen
# (built in build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRAVO_BUILD_DIR:-$here/build}"
cmake --build "$build" --target layoutgen
QT_QPA_PLATFORM=offscreen "$build/bin/layoutgen" "$here/common/pendrel/src/misc" "$here/app/resources/gui"
