#!/usr/bin/env bash
# Renders the three dialogs and the server browser on a private X server and saves each, cut to
# its window, as docs/panel.png, docs/setup.png, docs/about.png, docs/servers.png,
# docs/friends.png, docs/routes.png (the browser with its Join Through menu open) and
# docs/qtv.png (a server's QTV streams and their viewers). The
# launcher runs on a fresh copy of the demo base directory, so the panel shows the demo's
# connect file and settings; the browser is filled from a farm of stand-in servers on
# 127.0.0.1 (fenmarch-servers and fenmarch-qw-farm beside the launcher).
# Usage: scripts/make-screenshots.sh [path-to-fenmarch-binary]   (default: build/bin/fenmarch)
# Needs Xvfb, xdotool and ImageMagick's import and convert.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
launcher=$(realpath "${1:-$repo/build/bin/fenmarch}")
docs="$repo/docs"
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
bin=$(dirname "$launcher")
for program in "$launcher" "$bin/fenmarch-servers" "$bin/fenmarch-qw-farm"; do
  [ -x "$program" ] || { echo "no $program (build it first)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
launcher_pid=""
farm_pid=""
cleanup() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null || true
  [ -n "$farm_pid" ] && kill "$farm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/lib/private-x.sh"
source "$(dirname "$0")/lib/qw-farm.sh"
start_private_x "$work"
unset QT_QPA_PLATFORM

# Waits until the launcher shows $1 windows and prints the newest.
wait_for_windows() {
  local windows
  for _ in $(seq 200); do
    windows=$(xdotool search --onlyvisible --pid "$launcher_pid" 2>/dev/null || true)
    if [ "$(printf '%s\n' "$windows" | grep -c .)" -eq "$1" ]; then
      printf '%s\n' "$windows" | tail -n1
      return 0
    fi
    sleep 0.05
  done
  echo "the launcher did not show $1 windows" >&2
  return 1
}

# Saves window $1 as $2, without the capture time, so unchanged dialogs give unchanged files.
capture() {
  xdotool windowfocus --sync "$1"
  sleep 0.3 # let the window finish painting after it took the focus
  import -window "$1" png:- | convert - -strip "$2"
  echo "wrote $2"
}

cp -R -- "$repo/demo" "$work/base"
(cd "$work/base" && exec "$launcher") >"$work/launcher.log" 2>&1 &
launcher_pid=$!

mkdir -p "$docs"
panel=$(wait_for_windows 1)
capture "$panel" "$docs/panel.png"

# "Setup" is the thirteenth tab stop of the panel, "About" the next.
xdotool key --delay 15 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
setup=$(wait_for_windows 2)
capture "$setup" "$docs/setup.png"
xdotool key Escape
wait_for_windows 1 >/dev/null

xdotool windowfocus --sync "$panel"
xdotool key --delay 15 Tab space
about=$(wait_for_windows 2)
capture "$about" "$docs/about.png"
xdotool key Escape
wait_for_windows 1 >/dev/null

xdotool windowfocus --sync "$panel"
xdotool key Escape
wait "$launcher_pid" || true
launcher_pid=""

# The browser, with preferences of its own so no saved window state shows.
start_farm "$bin/fenmarch-qw-farm" "$work" --servers 300 --seed 1 --delay 5-120 \
  --silent-percent 3 --proxies 3
XDG_CONFIG_HOME=$work/config "$bin/fenmarch-servers" --master "$master" --game-dir "$work/base" \
  >"$work/browser.log" 2>&1 &
launcher_pid=$!
browser=$(wait_for_windows 1)
sleep 3 # every stand-in has answered or timed out by then
# Sorted by players, fullest first, through the Sort menu: every kind of game, match status
# and ping band shows, and the top row's players fill the pane below.
xdotool windowfocus --sync "$browser"
xdotool key --delay 150 alt+o l alt+o d
sleep 0.5
capture "$browser" "$docs/servers.png"
# Sorted by route, most proxies first, with the top row's Join Through menu open: the menus
# are windows of their own, so the screen is cut to the browser's place.
xdotool key --delay 150 alt+o r shift+F10 h
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$browser")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" png:- | convert - +repage -strip \
  "$docs/routes.png"
echo "wrote $docs/routes.png"
xdotool key Escape Escape
# Two friends typed into the preferences (Return adds a name; Return in the empty box is OK),
# then the Friends list filtered by mode: the duels where they play or watch, the top row's
# players below.
xdotool key --delay 150 ctrl+comma
sleep 0.5
xdotool key --delay 150 alt+w
for friend in heron curlew; do
  xdotool type --delay 30 "$friend"
  xdotool key --delay 150 Return
done
xdotool key --delay 150 Return
sleep 0.5
xdotool windowfocus --sync "$browser"
xdotool key --delay 150 alt+l End ctrl+f
xdotool type --delay 30 duel
xdotool key --delay 150 Return
sleep 0.5
capture "$browser" "$docs/friends.png"
kill "$launcher_pid"
wait "$launcher_pid" || true
launcher_pid=""
kill "$farm_pid"
wait "$farm_pid" || true
farm_pid=""

# A farm whose first servers carry QTV streams; a friend among the viewers. The filter finds
# the server by its stream's title, and the QTV streams pane lists its streams and viewers.
start_farm "$bin/fenmarch-qw-farm" "$work" --servers 40 --seed 1 --delay 5-60 --qtv
mkdir -p "$work/config-qtv/fenmarch"
printf '[General]\nfriends=snipe\n' >"$work/config-qtv/fenmarch/fenmarch-servers.ini"
XDG_CONFIG_HOME=$work/config-qtv "$bin/fenmarch-servers" --master "$master" \
  --game-dir "$work/base" >"$work/browser.log" 2>&1 &
launcher_pid=$!
browser=$(wait_for_windows 1)
sleep 2
xdotool windowmove --sync "$browser" 0 0
xdotool windowsize --sync "$browser" 1270 800 # room for the streams pane
xdotool windowfocus --sync "$browser"
xdotool key --delay 150 ctrl+f
xdotool type --delay 30 "Heronry Final"
xdotool key --delay 150 Return alt+v
sleep 0.5
capture "$browser" "$docs/qtv.png"
kill "$launcher_pid"
wait "$launcher_pid" || true
launcher_pid=""
