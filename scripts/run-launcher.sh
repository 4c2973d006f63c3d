#!/usr/bin/env bash
# Starts the launcher in the game's base directory: $QUAKE_DIR when set, else the current one.
set -euo pipefail
launcher=$(realpath "$1")
dir=${QUAKE_DIR:-$PWD}
cd "$dir"
exec "$launcher"
