#!/usr/bin/env bash
# Start-up benchmark of the launcher against a bare Qt Widgets dialog with the same controls
# (bench/bare_dialog.cpp), both built in the same build directory and build type. The bare
# dialog runs twice per round: with short stand-in texts, and with the panel's own texts and
# GameSpy's file (--panel-texts), which is the closer comparison.
#
# Usage: scripts/benchmark-startup.sh <build-dir> [rounds] [clicks]
#   build-dir  a configured and built tree with the targets fenmarch, fenmarch_bench_bare_dialog,
#              fenmarch_bench_watch and fenmarch_bench_stand_in (needs libxtst-dev)
#   rounds     start-ups of each program, alternating launcher, bare dialog and bare dialog
#              with the panel's texts (default 30)
#   clicks     clicks on "VGA Quakeworld (Primary)" for the click-to-start time (default 30)
#
# On a private Xvfb display without a window manager, bench/watch.cpp forks each program,
# takes CLOCK_MONOTONIC just before exec and again when the X server reports the MapNotify of
# its top-level window; after 0.5 s it ends the program and reads its peak RSS from wait4().
# For the click time it clicks the button through XTest; the stand-in game client records
# CLOCK_MONOTONIC as the first thing its main() does. Prints the per-run numbers and medians,
# and the load average, since a busy machine stretches every elapsed time.
set -euo pipefail

build=$(realpath "${1:?usage: benchmark-startup.sh <build-dir> [rounds] [clicks]}")
rounds=${2:-30}
clicks=${3:-30}
launcher=$build/bin/fenmarch
bare=$build/bench/fenmarch_bench_bare_dialog
watch=$build/bench/fenmarch_bench_watch
stand_in=$build/bench/fenmarch_bench_stand_in
for f in "$launcher" "$bare" "$watch" "$stand_in"; do
  [ -x "$f" ] || { echo "missing $f: build it first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/lib/private-x.sh"
start_private_x "$work"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A base directory as a player has it: settings (the primary VGA client is the stand-in, no
# confirmation) and GameSpy's connect file, so start-up reads and splits both.
base=$work/base
mkdir -p "$base/id1"
cp "$stand_in" "$base/stand-in"
printf 'name x\nconnect 192.0.2.7:27500\nskin y\n' >"$base/id1/GameSpy.cfg"
python3 - "$base/fenmarch.ini" <<'PY'
import struct, sys
texts = {1: b"stand-in", 3: b"glqwcl.exe", 9: b"dorvin.exe", 10: b"-n", 11: b"localhost"}
out = b""
for field in range(1, 19):
    if field in (12, 13, 14, 17):
        out += struct.pack("<i", 0)
    else:
        value = texts.get(field, b"")
        out += bytes([len(value)]) + value
open(sys.argv[1], "wb").write(out)
PY

measure() { # <label> <program> [argument]: one start-up, appends "label map_us maxrss_kib cpu_us"
  local out
  out=$(cd "$base" && "$watch" map "${@:2}")
  echo "$1 $(awk '/^map_us/{m=$2} /^maxrss_kib/{r=$2} /^cpu_us/{c=$2} END{print m, r, c}' <<<"$out")" >>"$work/runs"
}

echo "warming up"
measure warm "$launcher"; measure warm "$bare"; measure warm "$bare" --panel-texts
: >"$work/runs"
for i in $(seq "$rounds"); do
  measure launcher "$launcher"
  measure bare "$bare"
  measure texts "$bare" --panel-texts
done

median() { sort -n | awk '{v[NR]=$1} END{ if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2 }'; }
echo "run label map_us maxrss_kib cpu_us"
awk '{print NR, $0}' "$work/runs"
map_launcher=$(awk '$1=="launcher"{print $2}' "$work/runs" | median)
map_bare=$(awk '$1=="bare"{print $2}' "$work/runs" | median)
map_texts=$(awk '$1=="texts"{print $2}' "$work/runs" | median)
rss_launcher=$(awk '$1=="launcher"{print $3}' "$work/runs" | median)
rss_bare=$(awk '$1=="bare"{print $3}' "$work/runs" | median)
# Ratio of each launcher run to the bare runs of the same round, then the median of those.
ratio=$(awk '$1=="launcher"{l=$2} $1=="bare"{print l/$2}' "$work/runs" | median)
ratio_texts=$(awk '$1=="launcher"{l=$2} $1=="texts"{print l/$2}' "$work/runs" | median)
# The same for the processor time used until the map, which other work on the machine disturbs
# far less than the elapsed time.
cpu_launcher=$(awk '$1=="launcher"{print $4}' "$work/runs" | median)
cpu_bare=$(awk '$1=="bare"{print $4}' "$work/runs" | median)
cpu_ratio=$(awk '$1=="launcher"{l=$4} $1=="bare"{print l/$4}' "$work/runs" | median)

# "VGA Quakeworld (Primary)" sits at dialog units (5,5)-(195,32) of the 383 x 283 panel; the
# bare dialog's first button, at the same place, starts the stand-in with posix_spawn: the
# floor of what a click costs through X and Qt on this machine.
click() { # <label> <program>: clicks, appends "label click_us" per click
  : >"$work/clicks.log"
  (cd "$base" && FENMARCH_BENCH_LOG="$work/clicks.log" \
    "$watch" click "$work/clicks.log" "$clicks" 0.26 0.065 "$2") |
    awk -v label="$1" '/^click_us/{print label, $2}' >>"$work/click-runs"
}
: >"$work/click-runs"
click launcher "$launcher"
click bare "$bare"
for label in launcher bare; do
  echo "click_us $label: $(awk -v l=$label '$1==l{printf "%s ", $2}' "$work/click-runs")"
done
click_launcher=$(awk '$1=="launcher"{print $2}' "$work/click-runs" | median)
click_bare=$(awk '$1=="bare"{print $2}' "$work/click-runs" | median)

cat <<SUMMARY
load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors
median exec-to-map: launcher ${map_launcher} us, bare dialog ${map_bare} us, with the panel's texts ${map_texts} us
median ratio launcher/bare (paired runs): ${ratio}   (target <= 1.05)
median ratio launcher/bare with the panel's texts (paired runs): ${ratio_texts}
median processor time to map: launcher ${cpu_launcher} us, bare dialog ${cpu_bare} us, paired ratio ${cpu_ratio}
median peak RSS: launcher ${rss_launcher} KiB, bare dialog ${rss_bare} KiB, difference $((rss_launcher - rss_bare)) KiB   (target <= 5120)
median click-to-stand-in: launcher ${click_launcher} us (target < 5000), bare dialog with posix_spawn ${click_bare} us
SUMMARY
