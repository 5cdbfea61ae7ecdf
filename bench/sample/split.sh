#!/usr/bin/env bash
# Continues samples/block-well.xml at 4.3 cm (about 10^6 nodes, fluid on, a
# simulated time of 9.3e-4 s) over processes, one thread each: the variant
# runs on 6 threads until its first fluid step starts (two mechanical steps
# in), is stopped by SIGTERM, which saves its state, and that state is then
# continued to the end (62 steps) on each process count in turn, each run
# from a fresh copy. Prints per run the load, the whole run's seconds,
# "Total cycle time", each rank's peak resident set (/usr/bin/time -v) and
# the md5 of the history and of the saved state, which must agree between
# the runs (the state with deterministic sums: ACC=d passes -acc d to every
# continuation; without it the project's setting holds).
#   [ACC=n|d|i] bench/sample/split.sh [BUILD_DIR] [DIR] [ROUNDS] [PROCESSES...]
# PROCESSES of 1, 2, 4 or 8 (boxes 1x1x1, 2x1x1, 2x2x1, 2x2x2).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
dir="${2:-/tmp/dravo-sample-split}"
rounds="${3:-1}"
shift $(($# < 3 ? $# : 3))
counts=("$@")
acc=()
case "${ACC:-}" in
  "") ;;
  n | d | i) acc=(-acc "$ACC") ;;
  *) echo "ACC must be n, d or i" >&2; exit 2 ;;
esac
[ ${#counts[@]} -gt 0 ] || counts=(1 4 8)
engine="$build/bin/dravo_cons_4.0"
[ -x "$engine" ] || { echo "no $engine: cmake --build $build --target dravo_cons" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time: apt-get install time" >&2; exit 2; }
rm -rf "${dir:?}/start"
mkdir -p "$dir/start"
project=block-well-4.3.xml
sed -e 's|<item name="model resolution (cm)" type="double">[^<]*<|<item name="model resolution (cm)" type="double">4.3<|' \
    -e 's|<item name="simulation time" type="double">[^<]*<|<item name="simulation time" type="double">9.3e-4<|' \
    "$here/../../samples/block-well.xml" >"$dir/start/$project"
grep -q 'model resolution (cm)" type="double">4.3<' "$dir/start/$project" || { echo "the sample's resolution was not set" >&2; exit 2; }

(cd "$dir/start" && exec "$engine" -in "$project" -procs 6 >out.txt 2>&1) &
pid=$!
until grep -q "Cycle: Fluid flow initialization" "$dir/start/out.txt" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { echo "the start run ended before its first fluid step" >&2; exit 1; }
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid" || true
ls "$dir/start"/*.sav >/dev/null 2>&1 || { echo "the start run saved no state" >&2; exit 1; }

export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
for r in $(seq 1 "$rounds"); do
  for p in "${counts[@]}"; do
    case "$p" in
      1) doms="1 1 1" ;; 2) doms="2 1 1" ;; 4) doms="2 2 1" ;; 8) doms="2 2 2" ;;
      *) echo "no boxes for $p processes" >&2; exit 2 ;;
    esac
    run="$dir/run"
    rm -rf "${run:?}"
    cp -r "$dir/start" "$run"
    rm -f "$run/out.txt"
    load=$(cut -d' ' -f1 /proc/loadavg)
    t0=$(date +%s.%N)
    if [ "$p" = 1 ]; then
      (cd "$run" && /usr/bin/time -v -o time.0 "$engine" -in "$project" -procs 1 "${acc[@]}" >out.txt 2>&1)
    else
      (cd "$run" && mpirun --oversubscribe --bind-to none -np "$p" sh -c \
        "exec /usr/bin/time -v -o time.\$OMPI_COMM_WORLD_RANK '$engine' -in $project -procs 1 -doms $doms ${acc[*]}" >out.txt 2>&1)
    fi
    t1=$(date +%s.%N)
    peaks=$(for f in "$run"/time.*; do awk '/Maximum resident/ {printf "%d ", $6 / 1024}' "$f"; done)
    cycle=$(grep -m1 'Total cycle time' "$run/out.txt" | sed 's/^ *//')
    md5=$(md5sum "$run/block-well-4.3_history.csv" | cut -c1-12)
    state=$(md5sum "$run/block-well-4.3.sav" | cut -c1-12)
    printf 'round %d, %d process(es), load %s: whole %.2f s; %s; peaks %sMiB; history %s; state %s\n' \
      "$r" "$p" "$load" "$(echo "$t1 - $t0" | bc)" "$cycle" "$peaks" "$md5" "$state"
  done
done
rm -rf "${dir:?}/run"
