# Sourced by scripts that draw windows: start_private_x DIR starts Xvfb on a free display
# (it writes the number to descriptor 3 once it is ready), sets xvfb_pid and exports DISPLAY.
# The caller kills "$xvfb_pid" when it is done.
start_private_x() {
  local work=$1
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
}
