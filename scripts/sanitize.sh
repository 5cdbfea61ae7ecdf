#!/usr/bin/env bash
# Builds with clang and runs tests under a sanitizer; clang because libFuzzer
# needs it, so the same build also gives the fuzz programs.
#   scripts/sanitize.sh address   ASan+UBSan in build-asan: every test and
#                                 every fuzz corpus replay, MPI tests included,
#                                 but those on the real job schedulers
#                                 (label "scheduler": scripts/test.sh runs
#                                 them against the daemons it starts); and,
#                                 beside them, every benchmark program once
#                                 at its tiny size (--tiny), set-up and exit
#                                 included
#   scripts/sanitize.sh thread    TSan in build-tsan: the tests that drive the
#                                 worker pool and the threaded passes
# The desktop program and the GUI base library are left out, and the
# benchmarks under TSan.
# DRAVO_ASAN_BUILD_DIR / DRAVO_TSAN_BUILD_DIR choose other build directories.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"

# Test executables that run work on the worker pool (ThreadPool, the
# container passes, neighbour search, lattice generation, force workers,
# force-displacement, law of motion, matrix flow, flow pass, crack passes,
# the event container and the fluid step).
# MPI tests stay out: Open MPI is not instrumented and its progress threads
# only give reports about its own internals.
tsan_tests=(
  base_tests
  lattice_containers_tests
  lattice_entities_tests
  lattice_neighbour_tests
  lattice_build_tests
  lattice_voronoi_tests
  lattice_forceworker_tests
  lattice_forcedisplacement_tests
  lattice_motion_tests
  lattice_matrix_tests
  lattice_flow_tests
  lattice_fluidlaws_tests
  lattice_contact_tests
  lattice_services_tests
  lattice_springsetup_tests
  lattice_events_tests
  lattice_fluidstep_tests
  lattice_fluidimplicit_tests
  lattice_fluidheat_tests
  lattice_nodeorder_tests
  lattice_cycle_tests
)

common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
  -DDRAVO_BUILD_APP=OFF -DDRAVO_BUILD_TESTS=ON)
case "$mode" in
  address)
    build="${DRAVO_ASAN_BUILD_DIR:-$here/build-asan}"
    flags=(-DDRAVO_SANITIZE=ON -DDRAVO_TSAN=OFF -DDRAVO_FUZZ=ON -DDRAVO_BUILD_BENCH=ON)
    targets=(all)
    select=(-LE scheduler)
    ;;
  thread)
    build="${DRAVO_TSAN_BUILD_DIR:-$here/build-tsan}"
    flags=(-DDRAVO_SANITIZE=OFF -DDRAVO_TSAN=ON -DDRAVO_FUZZ=OFF -DDRAVO_BUILD_BENCH=OFF)
    targets=("${tsan_tests[@]}")
    select=(-R "^($(IFS='|'; echo "${tsan_tests[*]}"))\$")
    ;;
  *)
    echo "usage: $0 address|thread" >&2
    exit 2
    ;;
esac

"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" "${common[@]}" "${flags[@]}"
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export OMPI_MCA_rmaps_base_oversubscribe=1
if [ "$(id -u)" -eq 0 ]; then
  export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Every race of a test program is reported before it fails (exit code 66).
export TSAN_OPTIONS="halt_on_error=0:second_deadlock_stack=1:suppressions=$here/scripts/tsan.supp"
# Every benchmark program once at its tiny size; its failures named.
benchmarks() {
  local status=0 program name run
  for program in "$build"/bin/bench_*; do
    name="$(basename "$program")"
    run=("$program")
    # The split-run benchmarks need two processes; Open MPI's own
    # allocations are alive at exit, as in the MPI tests.
    if [ "$name" = bench_ghost_exchange ] || [ "$name" = bench_split_step ]; then
      run=(mpirun -np 2 -x ASAN_OPTIONS=detect_leaks=0 "$program")
    fi
    echo "=== $name --tiny"
    "${run[@]}" --tiny || { echo "=== $name --tiny: FAILED"; status=1; }
  done
  return "$status"
}

# Under ASan the benchmarks run beside the tests (about a minute and a half
# one after the other), their output shown after CTest's.
bench_pid=
if [ "$mode" = address ]; then
  benchmarks >"$build/benchmarks.log" 2>&1 &
  bench_pid=$!
  trap 'kill "$bench_pid" 2>/dev/null || true' EXIT
fi

# The engine's continued-run cases run the sample three times to 0.024 s,
# the SIGTERM case to 0.015 s and 0.03 s: under ASan at load 25 about three
# and two minutes each.
status=0
"$here/scripts/run-ctest.sh" "$build" --parallel "$(nproc)" --timeout 2400 "${select[@]}" || status=1

if [ -n "$bench_pid" ]; then
  wait "$bench_pid" || status=1
  cat "$build/benchmarks.log"
fi
exit "$status"
