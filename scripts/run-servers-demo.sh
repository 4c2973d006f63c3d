#!/usr/bin/env bash
# Tries the server browser without internet: starts a farm of stand-in QuakeWorld servers and
# three proxies on 127.0.0.1, copies the bundled demo game directory (demo/) afresh to
# demo-servers/ beside the build's bin/ folder, and opens fenmarch-servers on both. Joining a
# server writes demo-servers/id1/GameSpy.cfg and opens the launcher there. The farm stops when
# the browser ends. Builds nothing.
# Usage: scripts/run-servers-demo.sh [build-dir] [arguments for fenmarch-servers...]
#   (default build-dir: build; SERVERS=N sets the farm's size, 300 by default)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build}")
[ $# -gt 0 ] && shift
browser=$build/bin/fenmarch-servers
farm=$build/bin/fenmarch-qw-farm
for program in "$browser" "$farm" "$build/bin/fenmarch"; do
  [ -x "$program" ] || { echo "missing $program: build it first (cmake --build $build)" >&2; exit 1; }
done

dir=$build/demo-servers
rm -rf -- "$dir"
cp -R -- "$repo/demo" "$dir"

work=$(mktemp -d)
farm_pid=""
cleanup() {
  [ -n "$farm_pid" ] && kill "$farm_pid" 2>/dev/null && wait "$farm_pid" 2>/dev/null
  rm -rf -- "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/lib/qw-farm.sh"
start_farm "$farm" "$work" --servers "${SERVERS:-300}" --seed 1 --delay 5-120 \
  --silent-percent 3 --proxies 3

echo "Stand-in master: $master ($(grep -c '^server ' "$work/farm.out") servers," \
  "$(grep -c '^proxy ' "$work/farm.out") proxies)"
echo "Demo game directory: $dir"
"$browser" --master "$master" --game-dir "$dir" "$@"
