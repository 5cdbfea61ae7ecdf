#!/usr/bin/env bash
# Times the initialisation of samples/block-well.xml at 4.3 cm (about 10^6
# nodes, fluid on) under the console engine on 1 and 8 threads: writes the
# variant into DIR/T for T threads (the sample with its model resolution
# set and its step cut to a few mechanical steps; a fresh directory, since
# the engine continues from a state saved beside the project), runs it and
# prints per thread count the load, the seconds from the start to the end of
# the initialisation (the line that starts the histories) and the initial
# force balance's own line.
#   bench/sample/init.sh [BUILD_DIR] [DIR] [RESOLUTION_CM] [THREADS...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../../build}"
dir="${2:-/tmp/dravo-sample-init}"
cm="${3:-4.3}"
shift $(($# < 3 ? $# : 3))
threads=("$@")
[ ${#threads[@]} -gt 0 ] || threads=(1 8)
engine="$build/bin/dravo_cons_4.0"
[ -x "$engine" ] || { echo "no $engine: cmake --build $build --target dravo_cons" >&2; exit 2; }
mkdir -p "$dir"
variant="$dir/block-well-$cm.xml"
sed -e "s|<item name=\"model resolution (cm)\" type=\"double\">[^<]*<|<item name=\"model resolution (cm)\" type=\"double\">$cm<|" \
    -e "s|<item name=\"simulation time\" type=\"double\">[^<]*<|<item name=\"simulation time\" type=\"double\">1e-6<|" \
    "$here/../../samples/block-well.xml" >"$variant"
grep -q "model resolution (cm)\" type=\"double\">$cm<" "$variant" || { echo "the sample's resolution was not set" >&2; exit 2; }
for t in "${threads[@]}"; do
  rm -rf "${dir:?}/$t"
  mkdir -p "$dir/$t"
  project="$dir/$t/block-well-$cm.xml"
  cp "$variant" "$project"
  log="$dir/$t/init.log"
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  start=$(date +%s.%N)
  # Each line of the run stamped with the time it arrived.
  stdbuf -oL -eL "$engine" -in "$project" -procs "$t" 2>&1 |
    while IFS= read -r line; do printf '%s %s\n' "$(date +%s.%N)" "$line"; done >"$log"
  awk -v s="$start" -v t="$t" -v load="$load" '
    /Setting up histories/ && !done { init = sprintf("%.1f", $1 - s); done = 1 }
    /Initial spring forces balanced/ { sub(/^[^ ]+ +/, ""); balance = $0 }
    /nodes, .* springs/ && !nodes { sub(/^[^ ]+ +/, ""); sub(/^ +/, ""); nodes = $0 }
    END {
      printf "%d thread(s), load %s before the run: initialisation %s s; %s\n", t, load, init, nodes
      print " " balance
    }' "$log"
done
