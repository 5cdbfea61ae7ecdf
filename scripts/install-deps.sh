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

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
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
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
