#!/usr/bin/env bash
# Server list benchmark: fenmarch-servers --list against Debian's quakestat on the same
# loopback farm of stand-in servers (tools/qw-farm), in the same run.
#
# Usage: scripts/benchmark-servers.sh [build-dir] [servers]
#   build-dir  a built tree with bin/fenmarch-servers and bin/fenmarch-qw-farm (default build)
#   servers    stand-in servers behind one stand-in master (default 1000)
#
# The farm: replies delayed 5 to 150 ms, 5 % of the servers silent, seed 1. Reported:
#  - fenmarch-servers with the default timeout: time from exec to the last answered server's
#    line on standard output (the full list with every live server's status; the list is
#    streamed as answers arrive), the total run time, live servers and clients found;
#  - quakestat -qwm 127.0.0.1:PORT -raw , -nh with its defaults: total run time, live servers
#    and clients; both tools must find the same set of live servers;
#  - on farms of their own (`servers` and 5,000 servers), how far each ping of fenmarch-servers
#    is above its server's delay, and how late the farm sent its replies (its own measure);
#  - peak RSS of fenmarch-servers --list with 5,000 servers against one server;
#  - the CPU time of --list against 5,000 servers with and without the location database;
#  - the longest time the engine holds its thread during a 5,000-server refresh (the
#    FiveThousandServers test of build-dir/tests-bin/server_query_tests, when built, prints
#    it) against its target of 50 ms.
# Installs Debian's qstat package (binary quakestat) when it is missing. Every datagram goes
# to 127.0.0.1 only.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
servers=${2:-1000}
browser=$build/bin/fenmarch-servers
farm=$build/bin/fenmarch-qw-farm
for f in "$browser" "$farm"; do
  [ -x "$f" ] || { echo "missing $f: build it first" >&2; exit 1; }
done
if ! command -v quakestat >/dev/null; then
  echo "Installing qstat (quakestat)"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends qstat
fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs"
PYTHONPATH="$root/scripts/lib${PYTHONPATH:+:$PYTHONPATH}" python3 - "$browser" "$farm" "$servers" <<'PY'
import os, resource, subprocess, sys, tempfile, time
from qw_farm import start_farm, stop_farm

browser, farm, servers = sys.argv[1], sys.argv[2], int(sys.argv[3])
config = tempfile.mkdtemp()  # empty preferences: no favourites, default timeout
env = dict(os.environ, XDG_CONFIG_HOME=config)


def spread(values):
    values = sorted(values)
    if not values:
        return "none"
    at = lambda share: values[min(len(values) - 1, int(len(values) * share))]
    return f"median {at(0.5)} ms, 99th percentile {at(0.99)} ms, max {values[-1]} ms"


def run_timed(command):
    """Runs a command; returns its output lines with arrival times, total time, peak RSS."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=env)
    lines = []
    for raw in process.stdout:
        lines.append((time.monotonic() - start, raw.decode("latin-1").rstrip("\n")))
    _, status, usage = os.wait4(process.pid, 0)
    total = time.monotonic() - start
    return lines, total, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def ours(master):
    lines, total, rss, code = run_timed([browser, "--list", "--master", master])
    import json
    up, clients, last_up = {}, 0, 0.0
    for at, line in lines:
        server = json.loads(line)
        if server["status"] == "up":
            up[server["address"]] = server["ping"]
            clients += len(server["playerList"])
            last_up = at
    return up, clients, last_up, total, rss, code


process, master, _, farm_clients = start_farm(farm, servers)
try:
    up, clients, last_up, total, _, code = ours(master)
    lines, q_total, _, q_code = run_timed(["quakestat", "-qwm", master, "-raw", ",", "-nh"])
    q_up = set()
    for _, line in lines:
        fields = line.split(",")
        if fields[0] == "QWS" and len(fields) >= 8:
            q_up.add(fields[1])
    # quakestat counts clients only with -P; a second run reads them.
    lines, _, _, _ = run_timed(["quakestat", "-qwm", master, "-raw", ",", "-nh", "-P"])
    q_clients = sum(1 for _, line in lines if line and not line.startswith(("QW", " ")) and "," in line)
finally:
    stop_farm(process)

live = servers - round(servers * 5 / 100)
print(f"farm: {servers} servers, {live} live, {farm_clients} clients (players and spectators)")
print(f"fenmarch-servers --list (exit {code}): full list with every live server's status in "
      f"{last_up:.3f} s, total {total:.3f} s, {len(up)} live servers, {clients} clients")
print(f"quakestat -qwm -raw , -nh (exit {q_code}): total {q_total:.3f} s, {len(q_up)} live "
      f"servers, {q_clients} clients (second run with -P)")
up = set(up)
print(f"same live servers: {'yes' if up == q_up else 'NO'}"
      + ("" if up == q_up else f" (only ours: {len(up - q_up)}, only quakestat: {len(q_up - up)})"))

# Our pings against each server's delay, on a farm of their own so that the farm's lateness
# is that of our queries alone; then the peak RSS with 5,000 servers and with 1.
peaks = {}
for count in (servers, 5000, 1):
    process, master, delays, _ = start_farm(farm, count, silent=5 if count > 1 else 0)
    try:
        pings, _, _, _, peaks[count], _ = ours(master)
    finally:
        lateness = stop_farm(process)
    if count > 1:
        print(f"{count} servers: fenmarch-servers pings above the server's delay: "
              f"{spread([ping - delays[address] for address, ping in pings.items()])}; "
              f"farm {lateness}")
print(f"peak RSS: {peaks[5000]} KiB with 5000 servers, {peaks[1]} KiB with 1, "
      f"difference {(peaks[5000] - peaks[1]) / 1024:.1f} MiB")

# The location lookups: CPU time (user + system) of --list against 5,000 servers with the
# location database and without it (FENMARCH_LOCATION_DB naming a missing file), three runs
# each, taken in turn; the medians are compared.
def cpu_seconds(extra_env):
    process = subprocess.Popen([browser, "--list", "--master", master], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=dict(env, **extra_env))
    _, _, usage = os.wait4(process.pid, 0)
    return usage.ru_utime + usage.ru_stime


process, master, _, _ = start_farm(farm, 5000, silent=5)
try:
    cpu = {"with": [], "without": []}
    for _ in range(3):
        cpu["with"].append(cpu_seconds({}))
        cpu["without"].append(cpu_seconds({"FENMARCH_LOCATION_DB": os.path.join(config, "none.db")}))
finally:
    stop_farm(process)
median = {kind: sorted(values)[1] for kind, values in cpu.items()}
print(f"5000 servers, CPU of --list: {median['with']:.3f} s with the location database, "
      f"{median['without']:.3f} s without, "
      f"{(median['with'] / median['without'] - 1) * 100:+.1f} % (target at most +5 %)")
PY

tests=$build/tests-bin/server_query_tests
if [ -x "$tests" ]; then
  hold=$("$tests" --gtest_filter='*FiveThousand*' | grep -E '^5000 servers|OK|FAILED' || true)
  echo "$hold"
  awk '/^5000 servers/ { for (i = 1; i < NF; ++i) if ($i == "hold") ms = $(i + 1) }
       END { if (ms != "") print "longest hold " ms " ms; target at most 50 ms: " \
             (ms + 0 <= 50 ? "met" : "MISSED") }' <<<"$hold"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
