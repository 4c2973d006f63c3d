#!/usr/bin/env bash
# Routes benchmark: fenmarch-servers --list with and without --routes against the same
# loopback farm of 1,000 stand-in servers and 50 stand-in proxies (tools/qw-farm).
#
# Usage: scripts/benchmark-routes.sh [build-dir] [rounds]
#   build-dir  a built tree with bin/fenmarch-servers and bin/fenmarch-qw-farm (default build)
#   rounds     runs of each kind, alternated (default 5)
#
# Two farms, each with seed 1, replies delayed 5 to 150 ms, proxies 10 ms away that report
# pings of 5 to 80 ms to every server and proxy: one with 5 % of the servers silent (a refresh
# then ends with their timeout), one with none (it ends with the last answer). Empty
# preferences: at most 2 proxies per route, 10 ms threshold, default timeout. Reported per run:
#  - without routes: the last answered server's line (the full list) and the end of the run;
#  - with --routes: the end of the run, when every route is known and printed, and the last
#    route computation that changed a route (from the fenmarch.routes log category, timed as
#    its lines arrive); the servers with a route through proxies; each computation's own time.
# The ratio is that of the medians of the run ends, with routes against without. Last, the
# route finder's own time on a synthetic graph (a test of build-dir/tests-bin, when built,
# prints it) against its target of 5 ms.
# Every datagram goes to 127.0.0.1 only.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
rounds=${2:-5}
browser=$build/bin/fenmarch-servers
farm=$build/bin/fenmarch-qw-farm
for f in "$browser" "$farm"; do
  [ -x "$f" ] || { echo "missing $f: build it first" >&2; exit 1; }
done

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs"
PYTHONPATH="$root/scripts/lib${PYTHONPATH:+:$PYTHONPATH}" python3 - "$browser" "$farm" "$rounds" <<'PY'
import json, os, re, statistics, subprocess, sys, tempfile, threading, time
from qw_farm import start_farm, stop_farm

browser, farm, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
config = tempfile.mkdtemp()  # empty preferences
env = dict(os.environ, XDG_CONFIG_HOME=config, QT_LOGGING_RULES="fenmarch.routes.debug=true")
computation = re.compile(r"routes: (\d+) servers, (\d+) changed, ([\d.]+) ms")


def run(master, routes):
    """Times one --list run: its lines and log lines as they arrive, and its end."""
    command = [browser, "--list", "--master", master] + (["--routes"] if routes else [])
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=env, text=True)
    logged = []

    def read_log():
        for line in process.stderr:
            found = computation.search(line)
            if found:
                logged.append((time.monotonic() - start, int(found.group(1)),
                               int(found.group(2)), float(found.group(3))))

    reader = threading.Thread(target=read_log)
    reader.start()
    lines = [(time.monotonic() - start, line) for line in process.stdout]
    process.wait()
    end = time.monotonic() - start
    reader.join()
    servers = [json.loads(line) for _, line in lines]
    last_up = max((at for (at, _), server in zip(lines, servers) if server["status"] == "up"),
                  default=0.0)
    routed = sum(1 for server in servers if server.get("route"))
    settled = max((at for at, _, changed, _ in logged if changed > 0), default=0.0)
    return {"end": end, "last_up": last_up, "routed": routed, "settled": settled,
            "computations": [(count, ms) for _, count, _, ms in logged],
            "lines": len(servers), "code": process.returncode}


def ms(seconds):
    return f"{seconds * 1000:.0f} ms"


for silent in (5, 0):
    process, master, _, _ = start_farm(farm, 1000, silent, proxies=50)
    plain, routed = [], []
    try:
        for _ in range(rounds):
            plain.append(run(master, False))
            routed.append(run(master, True))
    finally:
        stop_farm(process)
    print(f"farm: 1000 servers ({silent} % silent), 50 proxies")
    for i, (p, r) in enumerate(zip(plain, routed), 1):
        slowest = max(ms for _, ms in r["computations"]) if r["computations"] else 0
        print(f"  run {i}: without routes full list {ms(p['last_up'])}, end {ms(p['end'])} "
              f"({p['lines']} lines); with routes end {ms(r['end'])}, last change "
              f"{ms(r['settled'])}, {r['routed']} of {r['lines']} servers routed, "
              f"{len(r['computations'])} computations, slowest {slowest:.2f} ms")
    plain_end = statistics.median(p["end"] for p in plain)
    routed_end = statistics.median(r["end"] for r in routed)
    times = sorted(ms for r in routed for _, ms in r["computations"])
    finals = sorted(r["computations"][-1][1] for r in routed if r["computations"])
    print(f"  medians: without routes {ms(plain_end)}, with routes {ms(routed_end)}: "
          f"ratio {routed_end / plain_end:.2f}")
    print(f"  route computations: {len(times)}, median {statistics.median(times):.2f} ms, "
          f"max {times[-1]:.2f} ms; the final one over every server: median "
          f"{statistics.median(finals):.2f} ms")
PY

# The finder alone on a synthetic graph where all 50 proxies report all 1,050 addresses.
tests=$build/tests-bin/servers_unit_tests
if [ -x "$tests" ]; then
  finder=$("$tests" --gtest_filter='*ThousandServersThroughFifty*' |
           grep -E '^routes for|OK|FAILED' || true)
  echo "$finder"
  # "routes for 1,000 servers through 50 proxies: A ms; five to one: B ms"
  awk -F'[:;]' '/^routes for/ { a = $2 + 0; b = $4 + 0
       print "target at most 5 ms each: " (a <= 5 && b <= 5 ? "met" : "MISSED") }' <<<"$finder"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
