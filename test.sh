#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test.
# ./test.sh asan   runs the same tests under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
bash scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
