# Sourced by scripts/run.sh and scripts/test.sh: the cores the build, the
# tests and the sample run may take. DRAVO_JOBS caps them (a positive
# whole number); unset, every core of the machine (nproc). Sets
# dravo_cores, or ends the calling script with status 2 on a bad value.
if [ -n "${DRAVO_JOBS:-}" ]; then
  if ! [[ "$DRAVO_JOBS" =~ ^[1-9][0-9]*$ ]]; then
    echo "DRAVO_JOBS must be a positive whole number of cores, not '$DRAVO_JOBS'" >&2
    exit 2
  fi
  dravo_cores="$DRAVO_JOBS"
else
  dravo_cores="$(nproc)"
fi
