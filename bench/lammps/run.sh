#!/usr/bin/env bash
# Times LAMMPS's harmonic bonds (Debian package "lammps") on the lattice of
# bench_step: writes the lattice once (bench_step --lammps-data), then runs
# bonds.in on 1 process and on 8 (MPI ranks, LAMMPS's own decomposition) and
# prints each run's loop time per step in ms. The data file stays in DIR.
#   bench/lammps/run.sh [BUILD_DIR] [NODES] [DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../../build}"
nodes="${2:-1000000}"
dir="${3:-/tmp/dravo-lammps}"
steps=100
command -v lmp >/dev/null || { echo "LAMMPS is not installed: sudo apt-get install lammps" >&2; exit 2; }
mkdir -p "$dir"
data="$dir/lattice-$nodes.data"
[ -s "$data" ] || "$build/bin/bench_step" --nodes="$nodes" --lammps-data="$data"
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
for np in 1 8; do
  log="$dir/log-$np.lammps"
  mpirun --oversubscribe -np "$np" lmp -nocite -log "$log" -screen none \
    -var data "$data" -var steps "$steps" -in "$here/bonds.in"
  loop=$(awk '/^Loop time of/ {print $4}' "$log")
  awk -v l="$loop" -v s="$steps" -v p="$np" 'BEGIN {printf "LAMMPS harmonic bonds, %d process(es): %.1f ms per step\n", p, 1000 * l / s}'
done
