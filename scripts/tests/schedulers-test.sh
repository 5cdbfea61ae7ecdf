#!/usr/bin/env bash
# Slurm in a container without /sys/fs/cgroup: scripts/schedulers.sh starts
# it in a mount namespace where the cgroup file system is hidden, on ports of
# its own, runs a job through it and stops it. Skipped (status 77) where this
# machine cannot make a mount namespace.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
command -v slurmd >/dev/null || { echo "skipped: Slurm is not installed"; exit 77; }
unshare -m --propagation private true 2>/dev/null || { echo "skipped: no mount namespace here"; exit 77; }
dir="$(mktemp -d /tmp/dravo-schedtest.XXXXXX)"
export DRAVO_SLURM_PORT="${DRAVO_TEST_SLURM_PORT:-7917}"
cleanup() {
  bash "$here/scripts/schedulers.sh" stop "$dir" >/dev/null 2>&1
  rm -rf "$dir"
}
trap cleanup EXIT
failures=0
start=$SECONDS
out="$(unshare -m --propagation private bash -c \
  'mount -t tmpfs none /sys/fs/cgroup && bash "$1/scripts/schedulers.sh" start "$2" slurm' _ "$here" "$dir" 2>&1)"
status=$?
if [ "$status" -ne 0 ] || [[ "$out" != *"Slurm is up"* ]]; then
  echo "FAIL: Slurm did not start without cgroups (status $status): $out"
  failures=$((failures + 1))
fi
if [ $((SECONDS - start)) -gt 120 ]; then
  echo "FAIL: the start took $((SECONDS - start)) s"
  failures=$((failures + 1))
fi
if [ "$failures" -eq 0 ]; then
  # shellcheck disable=SC1091
  source "$dir/env"
  got="$(timeout 60 srun -p debug -n 2 echo ran 2>&1 | sort | uniq -c | tr -s ' ')"
  if [[ "$got" != *"2 ran"* ]]; then
    echo "FAIL: a two-task job gave '$got'"
    failures=$((failures + 1))
  fi
fi
[ "$failures" -eq 0 ] && echo "schedulers: Slurm runs without cgroups"
exit $((failures > 0))
