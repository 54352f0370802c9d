#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test.
# ./test.sh asan   runs the same tests under the address and undefined-behaviour sanitizers.
# ./test.sh fuzz   builds the fuzz targets with clang and libFuzzer and replays their corpora.
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
bash scripts/setup.sh "$preset"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
