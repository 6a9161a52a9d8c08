#!/usr/bin/env bash
# Builds the module and the command-line host, then runs the host's job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target gdthost gdtcore1
./build/tools/gdthost/gdthost "$@"
