#!/bin/sh
# Records one start of a stand-in program in launches.log beside this script:
# the time, the program's name, its working directory and every argument in brackets.
# Usage: record-launch.sh <program name> [arguments...]
name=$1
shift
log="$(cd "$(dirname "$0")" && pwd)/launches.log"
{
  printf '%s %s in %s with %d arguments:' "$(date '+%Y-%m-%d %H:%M:%S')" "$name" "$PWD" "$#"
  for argument in "$@"; do
    printf ' [%s]' "$argument"
  done
  printf '\n'
} >>"$log"
