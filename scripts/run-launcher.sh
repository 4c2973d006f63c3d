#!/usr/bin/env bash
# Starts the launcher in a game's base directory.
# Usage: scripts/run-launcher.sh <path-to-fenmarch-binary> [arguments for the launcher...]
# With QUAKE_DIR set, the launcher runs in that directory. Without it, the bundled demo
# (demo/) is copied afresh to demo-run/ beside the binary's bin/ folder, so the checkout
# stays clean, and the launcher runs there.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 <path-to-fenmarch-binary> [arguments...]" >&2
  exit 2
fi
launcher=$(realpath "$1")
shift

if [ -n "${QUAKE_DIR:-}" ]; then
  if [ ! -d "$QUAKE_DIR" ]; then
    echo "QUAKE_DIR is not a directory: $QUAKE_DIR" >&2
    exit 1
  fi
  dir=$QUAKE_DIR
else
  repo=$(cd "$(dirname "$0")/.." && pwd)
  dir="$(dirname "$(dirname "$launcher")")/demo-run"
  rm -rf -- "$dir"
  cp -R -- "$repo/demo" "$dir"
  echo "Demo base directory: $dir"
  echo "The stand-in game clients and proxy record each start in $dir/launches.log"
fi

cd "$dir"
# The launcher always ends with status 1 once its panel closes: that is a normal end here.
status=0
"$launcher" "$@" || status=$?
[ "$status" -eq 1 ] && exit 0
exit "$status"
