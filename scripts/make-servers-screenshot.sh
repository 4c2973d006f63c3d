#!/usr/bin/env bash
# Renders the server browser filled from a farm of stand-in servers on 127.0.0.1 on a private
# X server and saves its window as docs/servers.png. Builds nothing.
# Usage: scripts/make-servers-screenshot.sh [build-dir]   (default: build)
# Needs Xvfb, xdotool and ImageMagick's import and convert.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build}")
browser=$build/bin/fenmarch-servers
farm=$build/bin/fenmarch-qw-farm
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
for program in "$browser" "$farm"; do
  [ -x "$program" ] || { echo "no $program (build it first)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf -- "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to descriptor 3 once it is ready.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
"$farm" --servers 300 --seed 1 --delay 5-120 --silent-percent 3 >"$work/farm.out" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$work/display" ] && grep -qx ready "$work/farm.out" && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
grep -qx ready "$work/farm.out" || { echo "the farm did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
master=$(sed -n 's/^master //p' "$work/farm.out" | head -n 1)

# Preferences of its own, so the player's saved window state does not show.
export XDG_CONFIG_HOME=$work/config
cp -R -- "$repo/demo" "$work/game"
"$browser" --master "$master" --game-dir "$work/game" >"$work/browser.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Fenmarch Servers$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "the browser did not show its window" >&2; cat "$work/browser.log" >&2; exit 1; }
sleep 3 # every stand-in has answered or timed out by then
mkdir -p "$repo/docs"
import -window "$window" png:- | convert - -strip "$repo/docs/servers.png"
echo "wrote $repo/docs/servers.png"
