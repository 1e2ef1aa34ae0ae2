#!/usr/bin/env bash
# Builds tiltride and runs every test twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

run_suite() {  # build-dir, extra cmake flags...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    SDL_AUDIODRIVER=dummy ctest --test-dir "$dir" -j"$jobs" --output-on-failure
}

echo "== tests"
run_suite build -DTILTRIDE_BENCH=ON
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan -DTILTRIDE_SANITIZE=ON -DTILTRIDE_BENCH=OFF
