#!/usr/bin/env bash
# The checks `make test` runs after the ordinary tests:
#  1. everything built with AddressSanitizer and UndefinedBehaviorSanitizer in a second
#     build directory, and every unit and offscreen GUI test run there: any sanitizer report
#     or leak from the launcher's code fails it;
#  2. when clang is there, the four libFuzzer targets built and each run for a while; an
#     input that crashes one is kept and fails it (add it to tests/faults as a test).
#
# Usage: scripts/extra-tests.sh [--asan-dir DIR] [--fuzz-dir DIR] [--fuzz-seconds N]
#                               [--jobs N] [--no-asan] [--no-fuzz]
# Defaults: build-asan, build-fuzz, 20 seconds, nproc jobs. Run from anywhere.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
asan_dir=$root/build-asan
fuzz_dir=$root/build-fuzz
fuzz_seconds=20
jobs=$(nproc)
run_asan=1
run_fuzz=1
while [ $# -gt 0 ]; do
  case $1 in
    --asan-dir) asan_dir=$(realpath -m "$2"); shift 2 ;;
    --fuzz-dir) fuzz_dir=$(realpath -m "$2"); shift 2 ;;
    --fuzz-seconds) fuzz_seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --no-asan) run_asan=0; shift ;;
    --no-fuzz) run_fuzz=0; shift ;;
    *) echo "extra-tests.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

# Leak checking is on and needs no suppressions: the offscreen GUI tests end without a leak
# report, Qt's and fontconfig's allocations included. strict_string_checks stays off: it
# flags libxkbcommon's valid strndup() of a buffer that is not zero-terminated.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ "$run_asan" = 1 ]; then
  echo "== Sanitizer build in $asan_dir"
  cmake -S "$root" -B "$asan_dir" -DCMAKE_BUILD_TYPE=Debug -DFENMARCH_SANITIZE=ON >/dev/null
  grep -q '^FENMARCH_SANITIZE:BOOL=ON' "$asan_dir/CMakeCache.txt" ||
    { echo "extra-tests.sh: CMakeLists.txt does not include cmake/Sanitizers.cmake" >&2; exit 1; }
  cmake --build "$asan_dir" -j "$jobs"
  # The unit and offscreen GUI tests; the end-to-end suite and the package check exercise the
  # ordinary build.
  (cd "$asan_dir" && ctest --output-on-failure -j "$jobs" -LE e2e -E packaging_check)
fi

if [ "$run_fuzz" = 1 ]; then
  if ! command -v clang++ >/dev/null ||
     ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
    echo "== Fuzzing skipped: needs clang++ and libclang-rt-14-dev"
    exit 0
  fi
  echo "== Fuzz targets in $fuzz_dir"
  cmake -S "$root" -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DFENMARCH_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$fuzz_dir" --target fuzz_settings fuzz_gamespy fuzz_servers fuzz_location -j "$jobs"

  mkdir -p "$fuzz_dir/crashes"
  for target in settings gamespy servers location; do
    # New inputs go to a scratch corpus; the committed seeds are only read.
    work=$(mktemp -d)
    echo "== fuzz_$target for ${fuzz_seconds}s"
    if ! "$fuzz_dir/bin/fuzz_$target" -max_total_time="$fuzz_seconds" -malloc_limit_mb=64 \
         -timeout=10 -print_final_stats=1 -artifact_prefix="$fuzz_dir/crashes/$target-" \
         "$work" "$root/fuzz/corpus/$target" 2>"$fuzz_dir/fuzz_$target.log"; then
      tail -n 40 "$fuzz_dir/fuzz_$target.log" >&2
      echo "fuzz_$target found a failing input, kept in $fuzz_dir/crashes/;" \
           "add it to tests/faults as a test" >&2
      rm -rf "$work"
      exit 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$fuzz_dir/fuzz_$target.log" || true
    rm -rf "$work"
  done
fi
