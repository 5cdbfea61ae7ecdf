#!/usr/bin/env bash
# Times LAMMPS's harmonic bonds (Debian package "lammps") two ways, on 1
# process and on 8 (MPI ranks, LAMMPS's own decomposition), and prints each
# run's loop time per step in ms and its bonds:
#  - on the lattice of bench_step: writes the lattice once (bench_step
#    --lammps-data), then runs bonds.in; the data file stays in DIR;
#  - with LAMMPS's own set-up (FCC_DECK, fcc n = 60: 864,000 atoms, 5.18 M
#    bonds, atom sorting on, bonds by create_bonds), the yardstick that
#    bench_step's mechanicalStep is held against.
#   bench/lammps/run.sh [BUILD_DIR] [NODES] [DIR] [FCC_DECK]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../../build}"
nodes="${2:-1000000}"
dir="${3:-/tmp/dravo-lammps}"
fcc="${4:-$here/../../../shared/bench/lammps-fcc-bonds.in}"
steps=100
command -v lmp >/dev/null || { echo "LAMMPS is not installed: sudo apt-get install lammps" >&2; exit 2; }
[ -r "$fcc" ] || { echo "no LAMMPS deck $fcc (the fourth argument)" >&2; exit 2; }
mkdir -p "$dir"
# Absolute: the fcc runs start in DIR, where LAMMPS leaves its own files.
dir="$(cd "$dir" && pwd)"
fcc="$(cd "$(dirname "$fcc")" && pwd)/$(basename "$fcc")"
data="$dir/lattice-$nodes.data"
[ -s "$data" ] || "$build/bin/bench_step" --nodes="$nodes" --lammps-data="$data"
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 OMP_NUM_THREADS=1
# The loop time per step in ms and the bonds of LAMMPS log $1, after label $2.
report() {
  awk -v label="$2" '
    /^Loop time of/ { loop = $4; procs = $6; steps = $9 }
    /^ *[0-9]+ bonds$/ && !bonds { bonds = $1 }
    /^Added [0-9]+ bonds/ { bonds = $2 }
    END { printf "%s, %d process(es): %.2f ms per step (%d steps, %d bonds)\n", label, procs, 1000 * loop / steps, steps, bonds }' "$1"
}
for np in 1 8; do
  log="$dir/log-$np.lammps"
  mpirun --oversubscribe -np "$np" lmp -nocite -log "$log" -screen none \
    -var data "$data" -var steps "$steps" -in "$here/bonds.in"
  report "$log" "LAMMPS harmonic bonds on the bench's lattice"
  log="$dir/log-fcc-$np.lammps"
  (cd "$dir" && mpirun --oversubscribe -np "$np" lmp -nocite -log "$log" -screen none -var n 60 -in "$fcc")
  report "$log" "LAMMPS harmonic bonds, its own set-up (fcc n = 60)"
done
