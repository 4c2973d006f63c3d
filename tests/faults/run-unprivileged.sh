#!/bin/sh
# Runs a test program as the unprivileged user 65534 (nobody) in a scratch directory that
# user owns, so permission cases really meet refused permissions instead of skipping as root.
# Fails when any test still skips. Without root the program is run as it is.
#   run-unprivileged.sh <test program> [arguments...]
set -eu
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
command -v setpriv >/dev/null || { echo "setpriv (util-linux) is needed" >&2; exit 1; }

scratch=$(mktemp -d /tmp/fenmarch-unprivileged-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
chown 65534:65534 "$scratch"
output="$scratch.log"
trap 'rm -rf "$scratch" "$output"' EXIT

# A checkout in a folder others cannot enter (such as /root): run a copy from the scratch folder.
if ! setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$program"; then
  cp "$program" "$scratch/test-program"
  chmod 755 "$scratch/test-program"
  program=$scratch/test-program
fi

status=0
(cd "$scratch" && TMPDIR="$scratch" HOME="$scratch" \
  setpriv --reuid=65534 --regid=65534 --clear-groups "$program" "$@") >"$output" 2>&1 || status=$?
cat "$output"
if grep -q '^\[  SKIPPED \]' "$output"; then
  echo "run-unprivileged.sh: tests were skipped although not running as root" >&2
  exit 1
fi
if ! grep -q '^\[  PASSED  \] [1-9]' "$output"; then
  echo "run-unprivileged.sh: no test ran" >&2
  exit 1
fi
exit "$status"
