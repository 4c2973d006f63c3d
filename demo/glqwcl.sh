#!/bin/sh
# Stand-in for a GL game client: records how it was started in launches.log.
exec "$(dirname "$0")/record-launch.sh" "$(basename "$0")" "$@"
