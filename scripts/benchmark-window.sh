#!/usr/bin/env bash
# Window benchmark: the server browser's window filling from 5,000 stand-in servers on
# 127.0.0.1 (bench/window_fill.cpp), run several times on a private X server.
#
# Usage: scripts/benchmark-window.sh [build-dir] [runs] [-- options for the program]
#   build-dir  a built tree with bench/fenmarch_bench_window_fill (default build)
#   runs       how many runs (default 5); the medians are given at the end
#
# Each run prints the longest event-loop stall (a 1 ms precise timer on the window's thread,
# from the refresh to the last row) beside the longest stall of the same timer in an idle
# event loop for as long (the host's own noise), the pings against each server's delay as the
# farm printed it beside those of `fenmarch-servers --list` on the same farm, the farm's own
# lateness in sending its replies, and the share of processor time the hypervisor took from
# this machine during the run (steal): on a virtual machine whose host is busy, the farm sends
# late and every figure suffers. At the end the medians and the targets: the window's stall at
# most 16 ms above the idle loop's, its share of pings within delay + 3 ms at least the
# command line's less one point, and no ping below its delay. Needs Xvfb; every datagram goes
# to 127.0.0.1 only.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
runs=5
if [ $# -gt 0 ] && [ "$1" != "--" ]; then build=$1; shift; fi
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then runs=$1; shift; fi
[ "${1:-}" = "--" ] && shift
build=$(realpath "$build")
program=$build/bench/fenmarch_bench_window_fill
[ -x "$program" ] || { echo "missing $program: build fenmarch_bench_window_fill first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "missing Xvfb" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/lib/private-x.sh"
start_private_x "$work"
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs"
# "steal total" in jiffies of all processors, from /proc/stat.
cpu_times() { awk '/^cpu / { t = 0; for (i = 2; i <= NF; ++i) t += $i; print $9, t }' /proc/stat; }
for run in $(seq "$runs"); do
  read -r steal0 total0 < <(cpu_times)
  out=$("$program" "$@" 2>"$work/stderr" || true)
  line=$(grep '^rows ' <<<"$out" || true)
  [ -n "$line" ] || { echo "run $run failed:" >&2; cat "$work/stderr" >&2; exit 1; }
  grep -v '^rows ' <<<"$out" || true # what --trace lists
  read -r steal1 total1 < <(cpu_times)
  line="$line; steal $(( 100 * (steal1 - steal0) / (total1 - total0 > 0 ? total1 - total0 : 1) )) %"
  echo "$line" >> "$work/runs"
  echo "run $run: $line"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/runs" <<'PY'
import re, statistics, sys
rows = [line for line in open(sys.argv[1]) if line.startswith("rows ")]
def number(pattern, line):
    return float(re.search(pattern, line).group(1))
def median(pattern, minus=None):
    """The median over the runs of a figure, or of its difference from another."""
    return statistics.median(number(pattern, line) - (number(minus, line) if minus else 0)
                             for line in rows)
def total(pattern):
    return int(sum(number(pattern, line) for line in rows))
stall = median(r"; longest stall ([0-9.]+) ms")
idle = median(r"idle longest stall ([0-9.]+) ms")
above_idle = median(r"; longest stall ([0-9.]+) ms", r"idle longest stall ([0-9.]+) ms")
within = median(r"; pings [0-9]+: below delay [0-9]+, within delay\+3 ms ([0-9.]+) %")
list_within = median(r"list pings [0-9]+: below delay [0-9]+, within delay\+3 ms ([0-9.]+) %")
below = total(r"; pings [0-9]+: below delay ([0-9]+)")
list_below = total(r"list pings [0-9]+: below delay ([0-9]+)")
late = median(r"lateness median [0-9.]+ ms, 99th percentile ([0-9.]+) ms")
steal = max(int(re.search(r"steal ([0-9]+) %", line).group(1)) for line in rows)
print(f"median of {len(rows)} runs: longest stall {stall:.1f} ms, idle loop {idle:.1f} ms, "
      f"the window's above the idle loop's {above_idle:.1f} ms; pings within delay+3 ms "
      f"{within:.2f} % in the window, {list_within:.2f} % with --list; farm lateness 99th "
      f"percentile {late:.2f} ms; pings below the delay in all runs: {below} in the window, "
      f"{list_below} with --list; steal at most {steal} %")
met = lambda ok: "met" if ok else "MISSED"
print(f"targets: stall at most 16 ms above the idle loop's: {met(above_idle <= 16)}; pings "
      f"within delay+3 ms at least --list's less one point: {met(within >= list_within - 1)}; "
      f"none below the delay: {met(below == 0)}")
PY
