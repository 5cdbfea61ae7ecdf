#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need. Idempotent:
# when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5opengl5-dev
  libopenmpi-dev openmpi-bin
  libfmt-dev voro++-dev libeigen3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglu1-mesa-dev fonts-dejavu-core
  libavformat-dev libavcodec-dev libavutil-dev
  python3-matplotlib
  clang libclang-rt-dev clang-format
  slurmctld slurmd slurm-client munge
  gridengine-master gridengine-exec gridengine-client tcsh
)

# The Grid Engine packages' own configuration sets up a cell for this
# machine's host name and fails where that name does not resolve
# ("sge_gethostbyname failed"). The tests do not use that cell: they start a
# Grid Engine of their own in a temporary folder (scripts/schedulers.sh), and
# need only the programs, which are unpacked all the same. Such a package
# counts as present once unpacked.
unpacked_will_do() { case "$1" in gridengine-*) return 0 ;; *) return 1 ;; esac; }

status_of() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true; }

present() {
  local status
  status="$(status_of "$1")"
  case "$status" in
    "install ok installed") return 0 ;;
    "install ok unpacked" | "install ok half-configured" | "install ok half-installed")
      unpacked_will_do "$1" && [ "$status" != "install ok half-installed" ] ;;
    *) return 1 ;;
  esac
}

missing=()
for p in "${packages[@]}"; do
  if ! present "$p"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
if $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  exit 0
fi

# A package's configuration failed: configure what else is pending, then
# go on only when every package left unconfigured is one whose programs
# are enough.
$SUDO dpkg --configure -a || true
unconfigured=()
for p in "${packages[@]}"; do
  [ "$(status_of "$p")" = "install ok installed" ] || unconfigured+=("$p")
done
for p in "${unconfigured[@]}"; do
  if ! present "$p"; then
    echo "install-deps: $p was not installed (status: '$(status_of "$p")'); see apt's messages above" >&2
    exit 1
  fi
done
host="$(hostname 2>/dev/null || echo unknown)"
echo "install-deps: the configuration of ${unconfigured[*]} failed (this machine's host name '$host'" \
  "may not resolve); their programs are unpacked, and the tests start a Grid Engine of their own" \
  "(scripts/schedulers.sh), so the set-up goes on. 'dpkg --configure -a' finishes them once the host" \
  "name resolves."
