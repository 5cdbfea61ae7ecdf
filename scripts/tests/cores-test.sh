#!/usr/bin/env bash
# scripts/cores.sh, the one cap on the cores of scripts/run.sh and
# scripts/test.sh: DRAVO_JOBS when given, every core without it, a bad
# value refused with status 2 and its message.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
failures=0
cores() { bash -c 'source "$1/scripts/cores.sh" && echo "$dravo_cores"' _ "$here" 2>&1; }
check() { # value expected-output expected-status
  local out status
  if [ -n "$1" ]; then out="$(DRAVO_JOBS="$1" cores)"; else out="$(env -u DRAVO_JOBS bash -c 'source "$1/scripts/cores.sh" && echo "$dravo_cores"' _ "$here" 2>&1)"; fi
  status=$?
  if [ "$status" -ne "$3" ] || [[ "$out" != *"$2"* ]]; then
    echo "FAIL: DRAVO_JOBS='$1' gave status $status and '$out' (expected $3 and '$2')"
    failures=$((failures + 1))
  fi
}
check 3 3 0
check "" "$(nproc)" 0
check 0 "must be a positive whole number of cores, not '0'" 2
check 4x "not '4x'" 2
check -2 "not '-2'" 2
# Both commands take the cap for the build, and run.sh for the run.
for script in run.sh test.sh; do
  grep -q 'source "$here/scripts/cores.sh"' "$here/scripts/$script" || { echo "FAIL: $script does not take the cap"; failures=$((failures + 1)); }
  if grep -q 'nproc' "$here/scripts/$script"; then echo "FAIL: $script still counts cores itself"; failures=$((failures + 1)); fi
done
[ "$failures" -eq 0 ] && echo "cores: all cases pass"
exit $((failures > 0))
