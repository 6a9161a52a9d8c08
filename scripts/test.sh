#!/usr/bin/env bash
# Checks the sources' format, builds everything and runs every test. With --sanitize, under
# AddressSanitizer and UndefinedBehaviorSanitizer, in a build directory of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Every C++ source is formatted as .clang-format says.
mapfile -t unformatted < <(find bench minihost module tests tools \( -name '*.cpp' -o -name '*.hpp' \) -print0 |
  xargs -0 -n 16 -P "$(nproc)" clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\.[ch]pp\):[0-9]*:[0-9]*: .*/\1/p' | sort -u)
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "not formatted: ${unformatted[*]}" >&2
  echo "format them with: clang-format -i ${unformatted[*]}" >&2
  exit 1
fi
dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DGDT_SANITIZE=ON -DGDT_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
