#!/usr/bin/env bash
# Writes the reference images of the rendering tests from the current build:
# the tests run once with DRAVO_UPDATE_REFERENCES=1, which makes every image
# comparison write its reference PNG (beside the test) instead of comparing.
# Look at the new images before committing them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRAVO_BUILD_DIR:-$here/build}"
cmake --build "$build" --target display_render_tests dravo_screenshot_tests dravo_guimend_tests dravo_sketch_render_tests dravo_plotitems_fluid_render_tests dravo_plotitems_history_render_tests dravo_plotitems_fields_render_tests dravo_plotitems_materials_render_tests dravo_plotitems_scene_render_tests
export DRAVO_UPDATE_REFERENCES=1
ctest --test-dir "$build" -R "^(display_render_tests|dravo_screenshot_tests|dravo_guimend_tests|dravo_sketch_render_tests|dravo_plotitems_fluid_render_tests|dravo_plotitems_history_render_tests|dravo_plotitems_fields_render_tests|dravo_plotitems_materials_render_tests|dravo_plotitems_scene_render_tests)$" --output-on-failure
