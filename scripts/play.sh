#!/usr/bin/env bash
# Builds tiltride (installing what is missing first) and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tiltride
exec build/tiltride "$@"
