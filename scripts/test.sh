#!/usr/bin/env bash
# Checks the sources' format (clang-format) and their floors (scripts/layers.sh), builds
# tiltride and runs every test twice: a normal build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer (float-cast-overflow included); then builds Release once, where the
# optimiser brings warnings of its own (warnings are errors in all three); then, where clang is
# installed, runs each fuzz target for 60 seconds. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

echo "== format (clang-format; scripts/format.sh --fix rewrites)"
bash scripts/format.sh
echo "== layers (each folder includes only the floors below it)"
bash scripts/layers.sh

run_suite() {  # build-dir, extra cmake flags...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILTRIDE_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    SDL_AUDIODRIVER=dummy ctest --test-dir "$dir" -j"$jobs" --output-on-failure | tee "$dir/ctest.log"
    local n
    n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log" | tail -n 1)
    passed=$((passed + ${n:-0}))
}
passed=0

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
echo "== package (cpack -G DEB: menu entry, metadata, manual page, icons; the unpacked program rides)"
bash scripts/package_check.sh build-release

# libFuzzer comes with clang's runtime (Debian: libclang-rt-14-dev, which clang pulls in).
fuzzer_works() {
    local probe
    probe=$(mktemp -d)
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
        >"$probe/probe.cpp"
    clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null
    local ok=$?
    rm -rf "$probe"
    return $ok
}
if command -v clang++ >/dev/null && fuzzer_works; then
    echo "== fuzzing (libFuzzer, 60 s a target)"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILTRIDE_FUZZ=ON \
        -DBUILD_TESTING=OFF -DTILTRIDE_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j"$jobs" --target fuzz_ad_settings fuzz_input_script fuzz_recording
    for target in ad_settings input_script recording; do
        # New inputs go to a working corpus in the build folder; the seeds in the tree stay.
        work=build-fuzz/corpus/$target
        mkdir -p "$work"
        dict=()
        [ -f fuzz/$target.dict ] && dict=(-dict=fuzz/$target.dict)
        build-fuzz/fuzz/fuzz_$target "${dict[@]}" -max_total_time=60 -print_final_stats=1 \
            -artifact_prefix=build-fuzz/ "$work" fuzz/corpus/$target
    done
else
    echo "== fuzzing skipped: no clang++ with libFuzzer"
fi

# One closing line for both suites (the fuzzers' statistics come after the tests' own).
echo "tests: $passed passed, 0 failed"
