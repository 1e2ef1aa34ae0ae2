#!/usr/bin/env bash
# Builds tiltride (installing what is missing first) and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Warnings never stop a player's build, even where scripts/test.sh made them errors before.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILTRIDE_WERROR=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tiltride
exec build/tiltride "$@"
