#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs the sample game headless.
# Extra arguments go to the runner, e.g. ./run.sh --frames 600 --seed 7
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target roadnest
exec build/bin/roadnest run game/ "$@"
