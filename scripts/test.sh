#!/usr/bin/env bash
# Builds tiltride and runs every test twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds Release once, where the
# optimiser brings warnings of its own. Warnings are errors in all three. Installs what is
# missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

run_suite() {  # build-dir, extra cmake flags...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILTRIDE_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    SDL_AUDIODRIVER=dummy ctest --test-dir "$dir" -j"$jobs" --output-on-failure
}

echo "== tests"
run_suite build -DTILTRIDE_BENCH=ON
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan -DTILTRIDE_SANITIZE=ON -DTILTRIDE_BENCH=OFF
echo "== Release build"
# Built, not tested again (the suites above run the same code); one short headless ride
# shows the optimised program runs.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTILTRIDE_WERROR=ON -DTILTRIDE_BENCH=ON >/dev/null
cmake --build build-release -j"$jobs"
build-release/tiltride --headless --scene GamePlay --seconds 5 >/dev/null
