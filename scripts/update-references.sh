#!/usr/bin/env bash
# Writes the reference images of the rendering tests from the current build:
# the tests run once with DRAVO_UPDATE_REFERENCES=1, which makes every image
# comparison write its reference PNG (beside the test) instead of comparing.
# Look at the new images before committing them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRAVO_BUILD_DIR:-$here/build}"
# Every image test: the render tests, the shell's screenshots and mends.
images='(render_tests|dravo_screenshot_tests|dravo_guimend_tests)$'
targets=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: *//p' | grep -E "$images" | tr '\n' ' ')
# shellcheck disable=SC2086
cmake --build "$build" --target $targets
export DRAVO_UPDATE_REFERENCES=1
ctest --test-dir "$build" -R "$images" --output-on-failure
