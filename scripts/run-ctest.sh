#!/usr/bin/env bash
# Runs CTest over a build directory with the given options. When the only
# failures are MPI tests (names ending in _np<N>), they run once more: an
# mpirun launch can fail under load before any test code runs ("exiting
# improperly" with no test failure). Tests left unrun because such a test
# set up their fixture go with them. The retried tests are named in the
# output; a test that fails again, or any other failure, fails the run.
set -uo pipefail
# hwloc's OpenGL plugin, which Open MPI loads in MPI_Init, opens the X
# displays :0 to :9 to list GPUs; an X server that a GUI test starts there
# and ends meanwhile kills that process ("X connection to :0 broken").
export HWLOC_COMPONENTS=-gl
build="$1"
shift
failed_log="$build/Testing/Temporary/LastTestsFailed.log"
# CTest leaves the list of an earlier run in place when every test passes.
rm -f "$failed_log"
report() {
  [ -s "$failed_log" ] && echo "Failed tests in $build: $(cut -d: -f2- "$failed_log" | tr '\n' ' ')"
  exit 1
}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
ctest --test-dir "$build" --output-on-failure "$@" 2>&1 | tee "$out"
[ "${PIPESTATUS[0]}" = 0 ] && exit 0
[ -s "$failed_log" ] || report
names=$(cut -d: -f2- "$failed_log")
# Tests CTest did not start because a fixture or dependency failed.
unrun=$(sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \(Not Run\)$/\1/p' "$out")
grep -qE '_np[0-9]+$' <<<"$names" || report
if grep -vE '_np[0-9]+$' <<<"$names" | grep -qvxF -f <(printf '%s\n' "$unrun"); then
  report
fi
echo "Only MPI tests failed; running them once more: $(tr '\n' ' ' <<<"$names")"
if ctest --test-dir "$build" --output-on-failure --rerun-failed "$@"; then
  rm -f "$failed_log" # the list of the first run, whose tests now passed
  exit 0
fi
report
