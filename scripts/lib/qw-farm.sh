# Sourced by scripts that use the stand-in servers: start_farm FARM DIR [OPTION...] starts the
# farm program FARM with the options, its output in DIR/farm.out and DIR/farm.log, waits until
# it is ready, and sets farm_pid and master (its first master). The caller kills "$farm_pid"
# when it is done.
start_farm() {
  local farm=$1 work=$2
  shift 2
  "$farm" "$@" >"$work/farm.out" 2>"$work/farm.log" &
  farm_pid=$!
  for _ in $(seq 200); do
    grep -qsx ready "$work/farm.out" && break
    kill -0 "$farm_pid" 2>/dev/null || break
    sleep 0.05
  done
  grep -qsx ready "$work/farm.out" ||
    { echo "the farm did not start" >&2; cat "$work/farm.log" >&2; exit 1; }
  master=$(sed -n 's/^master //p' "$work/farm.out" | head -n 1)
}
