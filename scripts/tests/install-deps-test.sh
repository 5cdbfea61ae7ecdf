#!/usr/bin/env bash
# scripts/install-deps.sh against stand-in apt-get, dpkg and dpkg-query on
# PATH (no package is touched): a Grid Engine package whose configuration
# fails does not stop the set-up, which says so; any other failed package
# does; and a Grid Engine package left unpacked counts as present.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/install-deps-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fake="$work/bin"
mkdir -p "$fake"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# State: $work/status/<package> holds its dpkg status (absent: not installed);
# $work/breaks names the package whose configuration fails.
cat > "$fake/dpkg-query" <<'SH'
#!/usr/bin/env bash
p="${@: -1}"
f="$STATE/status/$p"
[ -f "$f" ] || exit 1
printf '%s' "$(cat "$f")"
SH
cat > "$fake/apt-get" <<'SH'
#!/usr/bin/env bash
echo "apt-get $*" >> "$STATE/calls"
[ "$1" = update ] && exit 0
broken="$(cat "$STATE/breaks")"
code=0
for p in "$@"; do
  case "$p" in -*|install) continue ;; esac
  if [ "$p" = "$broken" ]; then
    echo "error: sge_gethostbyname failed" >&2
    echo "install ok half-configured" > "$STATE/status/$p"
    code=100
  else
    echo "install ok installed" > "$STATE/status/$p"
  fi
done
exit $code
SH
cat > "$fake/dpkg" <<'SH'
#!/usr/bin/env bash
echo "dpkg $*" >> "$STATE/calls"
exit 1
SH
printf '#!/bin/sh\necho 0\n' > "$fake/id"
printf '#!/bin/sh\necho unresolvable-host\n' > "$fake/hostname"
chmod +x "$fake"/*

packages="$(sed -n '/^packages=(/,/^)/p' "$here/scripts/install-deps.sh" | sed '1d;$d' | tr -s ' \n' '\n' | sed '/^$/d')"

# Runs the script over a machine missing the named packages, the one named
# by breaks failing its configuration; output in $work/out, code in $code.
run() {
  local breaks="$1"
  shift
  export STATE="$work/state"
  rm -rf "$STATE"
  mkdir -p "$STATE/status"
  echo "$breaks" > "$STATE/breaks"
  : > "$STATE/calls"
  for p in $packages; do echo "install ok installed" > "$STATE/status/$p"; done
  for p in "$@"; do rm -f "$STATE/status/$p"; done
  PATH="$fake:$PATH" bash "$here/scripts/install-deps.sh" > "$work/out" 2>&1
  code=$?
}

run gridengine-master gridengine-master gridengine-exec cmake
[ "$code" -eq 0 ] || fail "a failed Grid Engine configuration stopped the set-up (code $code): $(cat "$work/out")"
grep -q "gridengine-master failed" "$work/out" || fail "the set-up did not say what it did: $(cat "$work/out")"
grep -q "unresolvable-host" "$work/out" || fail "the host name is not named: $(cat "$work/out")"
[ "$(cat "$STATE/status/cmake")" = "install ok installed" ] || fail "the other packages were not installed"

run cmake cmake
[ "$code" -eq 1 ] || fail "a failed cmake package did not stop the set-up (code $code)"
grep -q "cmake was not installed" "$work/out" || fail "the failed package is not named: $(cat "$work/out")"

# Once unpacked, a Grid Engine package is not installed again at every run.
run none
echo "install ok half-configured" > "$STATE/status/gridengine-master"
: > "$STATE/calls"
PATH="$fake:$PATH" bash "$here/scripts/install-deps.sh" > "$work/out" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "an unpacked gridengine-master failed the check (code $code)"
[ ! -s "$STATE/calls" ] || fail "an unpacked gridengine-master was installed again: $(cat "$STATE/calls")"

[ "$failures" -eq 0 ] && echo "install-deps: all cases pass"
exit $((failures > 0))
