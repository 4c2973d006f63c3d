"""The stand-in farm (bin/fenmarch-qw-farm) for the benchmark scripts, which put this directory
on sys.path."""
import re
import subprocess


def start_farm(farm, servers, silent=5, proxies=0):
    """Starts a farm with seed 1 and replies delayed 5 to 150 ms. Returns its process, its
    master, {server address: delay in ms} and its clients (players and spectators)."""
    process = subprocess.Popen(
        [farm, "--servers", str(servers), "--proxies", str(proxies), "--delay", "5-150",
         "--silent-percent", str(silent), "--seed", "1", "--lifetime", "600"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    master, delays = None, {}
    for line in process.stdout:
        words = line.split()  # "master ADDRESS", "server ADDRESS BEHAVIOUR DELAY_MS", "ready"
        if words == ["ready"]:
            break
        if words[0] == "master":
            master = words[1]
        elif words[0] == "server":
            delays[words[1]] = int(words[3])
    summary = process.stderr.readline()
    numbers = re.search(r"(\d+) players and (\d+) spectators", summary)
    return process, master, delays, int(numbers.group(1)) + int(numbers.group(2))


def stop_farm(process):
    """Ends the farm; returns its line on how late its replies left."""
    process.terminate()
    rest = process.stderr.read()
    process.wait()
    found = re.search(r"sent \d+ replies.*", rest)
    return found.group(0) if found else "no lateness line"
