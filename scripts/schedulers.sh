#!/usr/bin/env bash
# The job schedulers of the scheduler tests, on this machine alone, as a site
# with one node would run them: Slurm (munge, slurmctld, slurmd) and Grid
# Engine (sge_qmaster, sge_execd), each configured for localhost under DIR.
#
#   scripts/schedulers.sh start DIR   configure and start both; writes
#                                     DIR/env (sourced by the test command)
#   scripts/schedulers.sh stop DIR    cancel their jobs and stop every daemon
#                                     started from DIR (by its pid file)
#   scripts/schedulers.sh start DIR slurm   (or sge) start that one alone
#
# DIR/env exports SLURM_CONF, SGE_ROOT, SGE_CELL and the ports, and
# DRAVO_SCHEDULERS="slurm sge", the schedulers the tests must find running;
# a test fails when one of them does not answer. Start fails (status 1,
# naming the daemon and its log) when a daemon does not come up in time;
# DIR/env is written all the same, so that the tests report it. Both run as
# root (SlurmUser=root; SGE min_uid 0), jobs included; Slurm's partition is
# "debug", SGE's queue "all.q" with the parallel environments "smp" and
# "mpi". Jobs get the submitter's environment (Slurm's default, SGE through
# "-V" in the cell's sge_request), so they find the console engine on PATH.
# Ports: DRAVO_SLURM_PORT (6817; slurmd the next one) and DRAVO_SGE_PORT
# (6444; sge_execd the next one).
set -uo pipefail

action="${1:-}"
dir="${2:-}"
only="${3:-}"
if [ -z "$action" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi
dir="$(mkdir -p "$dir" && cd "$dir" && pwd)"
slurm="$dir/slurm"
sge="$dir/sge"
slurm_port="${DRAVO_SLURM_PORT:-6817}"
sge_port="${DRAVO_SGE_PORT:-6444}"
cpus="$(nproc)"

say() { echo "schedulers: $*"; }

# Waits up to $1 seconds for the command after it to succeed; a status of 97
# from it ends the wait at once.
wait_for() {
  local limit="$1" status
  shift
  local start=$SECONDS
  while true; do
    status=0
    "$@" >/dev/null 2>&1 || status=$?
    [ "$status" -eq 0 ] && return 0
    [ "$status" -eq 97 ] && return 1
    if [ $((SECONDS - start)) -ge "$limit" ]; then return 1; fi
    sleep 0.5
  done
}

# Stops the process of a pid file: TERM, then KILL after 10 s.
stop_pid() {
  local file="$1" pid
  [ -s "$file" ] || return 0
  pid="$(cat "$file")"
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 20); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.5
    done
    if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null; fi
  fi
  rm -f "$file"
}

write_env() {
  cat >"$dir/env" <<EOF
export SLURM_CONF="$slurm/slurm.conf"
export SGE_ROOT="$sge/root" SGE_CELL=default
export SGE_QMASTER_PORT=$sge_port SGE_EXECD_PORT=$((sge_port + 1))
export DRAVO_SCHEDULERS="slurm sge"
EOF
}

start_slurm() {
  mkdir -p "$slurm/ctld" "$slurm/d" "$slurm/log"
  mkdir -p -m 755 "$slurm/munge"
  chmod 755 "$dir" "$slurm"
  if [ ! -s "$slurm/munge/munge.key" ]; then
    if command -v mungekey >/dev/null; then
      mungekey -c -k "$slurm/munge/munge.key" || return 1
    else
      (umask 077 && dd if=/dev/urandom of="$slurm/munge/munge.key" bs=1024 count=1 status=none) || return 1
    fi
  fi
  chmod 600 "$slurm/munge/munge.key"
  munged -f --socket="$slurm/munge/socket" --key-file="$slurm/munge/munge.key" \
    --pid-file="$slurm/munge/munged.pid" --log-file="$slurm/log/munged.log" \
    --seed-file="$slurm/munge/seed" || { say "munged did not start ($slurm/log/munged.log)"; return 1; }
  cat >"$slurm/slurm.conf" <<EOF
ClusterName=dravo
SlurmctldHost=localhost
SlurmctldPort=$slurm_port
SlurmdPort=$((slurm_port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$slurm/munge/socket
CredType=cred/munge
StateSaveLocation=$slurm/ctld
SlurmdSpoolDir=$slurm/d
SlurmctldPidFile=$slurm/slurmctld.pid
SlurmdPidFile=$slurm/slurmd.pid
SlurmctldLogFile=$slurm/log/slurmctld.log
SlurmdLogFile=$slurm/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SwitchType=switch/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
SlurmctldTimeout=30
SlurmdTimeout=30
InactiveLimit=0
MinJobAge=300
KillWait=5
Waittime=0
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=debug Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
  # Nothing here tracks or confines by cgroup (linuxproc, task/none), but
  # slurmd loads its cgroup plugin all the same and fails where the
  # container has no /sys/fs/cgroup: point it at an empty hierarchy of
  # its own, which it only inspects.
  mkdir -p "$slurm/cgroup/systemd"
  cat >"$slurm/cgroup.conf" <<EOF
CgroupPlugin=cgroup/v1
CgroupMountpoint=$slurm/cgroup
CgroupAutomount=no
EOF
  export SLURM_CONF="$slurm/slurm.conf"
  slurmctld || { say "slurmctld did not start ($slurm/log/slurmctld.log)"; return 1; }
  wait_for 120 scontrol ping || { say "slurmctld does not answer ($slurm/log/slurmctld.log)"; return 1; }
  slurmd -N localhost || { say "slurmd did not start: $(tail -n 1 "$slurm/log/slurmd.log" 2>/dev/null)"; return 1; }
  # The node is up once slurmctld has it idle with slurmd still running; a
  # slurmd that exits (a missing cgroup file system, say) ends the wait at once.
  slurmd_gone() { ! { [ -s "$slurm/slurmd.pid" ] && kill -0 "$(cat "$slurm/slurmd.pid")" 2>/dev/null; }; }
  node_idle() {
    slurmd_gone && return 97
    [ "$(sinfo -h -n localhost -o %T 2>/dev/null)" = "idle" ]
  }
  sleep 1
  wait_for 120 node_idle
  if slurmd_gone || [ "$(sinfo -h -n localhost -o %T 2>/dev/null)" != "idle" ]; then
    say "the Slurm node is not up; slurmd's last log line: $(tail -n 1 "$slurm/log/slurmd.log" 2>/dev/null)"
    return 1
  fi
  say "Slurm is up: partition debug, $cpus CPUs"
}

start_sge() {
  local root="$sge/root" cell="$sge/root/default"
  mkdir -p "$cell/common" "$sge/spooldb" "$sge/qmaster/job_scripts" "$sge/execd"
  for d in bin lib utilbin util; do ln -sfn "/var/lib/gridengine/$d" "$root/$d"; done
  export SGE_ROOT="$root" SGE_CELL=default SGE_QMASTER_PORT=$sge_port SGE_EXECD_PORT=$((sge_port + 1))
  local host aliases="localhost"
  for host in "$(hostname)" "$(hostname -f 2>/dev/null)"; do
    if [ -n "$host" ] && [ "$host" != localhost ] && [[ " $aliases " != *" $host "* ]]; then aliases+=" $host"; fi
  done
  echo "$aliases" >"$cell/common/host_aliases"
  echo localhost >"$cell/common/act_qmaster"
  cat >"$cell/common/bootstrap" <<EOF
admin_user              root
default_domain          none
ignore_fqdn             true
spooling_method         berkeleydb
spooling_lib            libspoolb
spooling_params         $sge/spooldb
binary_path             /usr/sbin
qmaster_spool_dir       $sge/qmaster
security_mode           none
listener_threads        2
worker_threads          2
scheduler_threads       1
EOF
  echo "-V" >"$cell/common/sge_request"
  sed -e "s|^execd_spool_dir .*|execd_spool_dir $sge/execd|" -e 's|^min_uid .*|min_uid 0|' \
    -e 's|^min_gid .*|min_gid 0|' -e 's|^mailer .*|mailer /bin/true|' \
    /usr/share/gridengine/default-configuration >"$sge/configuration"
  if [ ! -e "$sge/spooldb/sge" ]; then
    /usr/lib/gridengine/spoolinit berkeleydb libspoolb "$sge/spooldb" init >"$sge/init.log" 2>&1 &&
      /usr/lib/gridengine/spooldefaults configuration "$sge/configuration" >>"$sge/init.log" 2>&1 &&
      /usr/lib/gridengine/spooldefaults complexes /usr/share/gridengine/util/resources/centry >>"$sge/init.log" 2>&1 &&
      /usr/lib/gridengine/spooldefaults usersets /usr/share/gridengine/util/resources/usersets >>"$sge/init.log" 2>&1 &&
      /usr/lib/gridengine/spooldefaults managers root >>"$sge/init.log" 2>&1 ||
      { say "the Grid Engine cell could not be made ($sge/init.log)"; return 1; }
  fi
  SGE_MASTER_PIDFILE="$sge/qmaster/qmaster.pid" /usr/sbin/sge_qmaster ||
    { say "sge_qmaster did not start ($sge/qmaster/messages)"; return 1; }
  wait_for 120 qconf -sh || { say "sge_qmaster does not answer ($sge/qmaster/messages)"; return 1; }
  local out
  out="$(qconf -as localhost 2>&1)" || { say "localhost was refused as a submit host: $out"; return 1; }
  qconf -ssconf | sed 's/^schedule_interval .*/schedule_interval 0:0:1/' >"$sge/scheduler"
  out="$(qconf -Msconf "$sge/scheduler" 2>&1)" || { say "the scheduler configuration was refused: $out"; return 1; }
  cat >"$sge/pe-smp" <<'EOF'
pe_name            smp
slots              9999
user_lists         NONE
xuser_lists        NONE
start_proc_args    NONE
stop_proc_args     NONE
allocation_rule    $pe_slots
control_slaves     TRUE
job_is_first_task  TRUE
urgency_slots      min
accounting_summary FALSE
qsort_args         NONE
EOF
  sed -e 's/^pe_name .*/pe_name            mpi/' -e 's/^allocation_rule .*/allocation_rule    $round_robin/' \
    "$sge/pe-smp" >"$sge/pe-mpi"
  out="$(qconf -Ap "$sge/pe-smp" 2>&1 && qconf -Ap "$sge/pe-mpi" 2>&1)" ||
    { say "the parallel environments were refused: $out"; return 1; }
  /usr/sbin/sge_execd || { say "sge_execd did not start ($sge/execd/localhost/messages)"; return 1; }
  execd_known() { qconf -sel | grep -qx localhost; }
  wait_for 120 execd_known || { say "sge_execd did not register ($sge/execd/localhost/messages)"; return 1; }
  cat >"$sge/queue" <<EOF
qname                 all.q
hostlist              localhost
seq_no                0
load_thresholds       NONE
suspend_thresholds    NONE
nsuspend              1
suspend_interval      00:05:00
priority              0
min_cpu_interval      00:05:00
processors            UNDEFINED
qtype                 BATCH INTERACTIVE
ckpt_list             NONE
pe_list               smp mpi
rerun                 FALSE
slots                 $cpus
tmpdir                /tmp
shell                 /bin/csh
prolog                NONE
epilog                NONE
shell_start_mode      unix_behavior
starter_method        NONE
suspend_method        NONE
resume_method         NONE
terminate_method      NONE
notify                00:00:60
owner_list            NONE
user_lists            NONE
xuser_lists           NONE
subordinate_list      NONE
complex_values        NONE
projects              NONE
xprojects             NONE
calendar              NONE
initial_state         default
s_rt                  INFINITY
h_rt                  INFINITY
s_cpu                 INFINITY
h_cpu                 INFINITY
s_fsize               INFINITY
h_fsize               INFINITY
s_data                INFINITY
h_data                INFINITY
s_stack               INFINITY
h_stack               INFINITY
s_core                INFINITY
h_core                INFINITY
s_rss                 INFINITY
h_rss                 INFINITY
s_vmem                INFINITY
h_vmem                INFINITY
EOF
  out="$(qconf -Aq "$sge/queue" 2>&1)" || { say "the queue all.q was refused: $out"; return 1; }
  queue_up() { qstat -f -q all.q | grep -q '^all.q@localhost  *BIP  *[0-9/]*  *[0-9.-]*  *[a-z0-9-]*  *$'; }
  wait_for 120 queue_up || { say "the queue all.q@localhost does not take jobs: $(qstat -f -q all.q | tail -1)"; return 1; }
  say "Grid Engine is up: queue all.q, $cpus slots, parallel environments smp and mpi"
}

stop_slurm() {
  [ -f "$slurm/slurm.conf" ] || return 0
  export SLURM_CONF="$slurm/slurm.conf"
  if [ -s "$slurm/slurmctld.pid" ]; then
    scancel --user="$(id -un)" >/dev/null 2>&1
    sleep 1
  fi
  stop_pid "$slurm/slurmd.pid"
  stop_pid "$slurm/slurmctld.pid"
  stop_pid "$slurm/munge/munged.pid"
}

stop_sge() {
  [ -f "$sge/root/default/common/bootstrap" ] || return 0
  export SGE_ROOT="$sge/root" SGE_CELL=default SGE_QMASTER_PORT=$sge_port SGE_EXECD_PORT=$((sge_port + 1))
  if [ -s "$sge/qmaster/qmaster.pid" ]; then
    qdel -f -u "$(id -un)" >/dev/null 2>&1
    sleep 1
  fi
  stop_pid "$sge/execd/localhost/execd.pid"
  stop_pid "$sge/qmaster/qmaster.pid"
}

case "$action" in
  start)
    start=$SECONDS
    write_env
    status=0
    if [ "$only" != sge ]; then start_slurm || status=1; fi
    if [ "$only" != slurm ]; then start_sge || status=1; fi
    say "started in $((SECONDS - start)) s"
    exit $status
    ;;
  stop)
    stop_sge
    stop_slurm
    exit 0
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
