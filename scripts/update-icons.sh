#!/usr/bin/env bash
# Draws the plot framework's pictures listed in
# common/pendrel/src/icons/svg/icons.txt into common/pendrel/src/icons/ with
# tools/icongen (built in build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRAVO_BUILD_DIR:-$here/build}"
cmake --build "$build" --target icongen
icons="$here/common/pendrel/src/icons"
QT_QPA_PLATFORM=offscreen "$build/bin/icongen" "$icons/svg/icons.txt" "$icons"
