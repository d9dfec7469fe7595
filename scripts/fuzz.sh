#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 60 by default) from its seed corpus in fuzz/corpus/; the
# playlist and CUE readers also read the real files of the shared corpus
# (TARNISOL_CORPUS, by default ../shared/corpus beside the project) when it is
# there. Fails on any finding; the input that caused it is kept in the work
# folder it names.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
FUZZ_DIR="${TARNISOL_FUZZ_BUILD_DIR:-$TOP/build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
CC=clang CXX=clang++ cmake -S "$TOP" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNISOL_FUZZ=ON -DTARNISOL_BUILD_TESTS=OFF -DTARNISOL_BUILD_BENCH=OFF >/dev/null
targets=()
for source in "$TOP"/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
cmake --build "$FUZZ_DIR" --parallel "$(nproc)" --target "${targets[@]}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tarnisol-fuzz.XXXXXX")"
export ASAN_OPTIONS="malloc_context_size=2:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
SHARED_CORPUS="${TARNISOL_CORPUS:-$TOP/../shared/corpus}"
failed=0
for target in "${targets[@]}"; do
    name="${target#fuzz_}"
    mkdir -p "$work/$name/corpus" "$work/$name/findings"
    cp "$TOP/fuzz/corpus/$name/"* "$work/$name/corpus/" 2>/dev/null || true
    # Read in place, after the seeds: libFuzzer writes only into the first folder.
    seeds=("$work/$name/corpus")
    shared=""
    case "$name" in
    playlist) shared="$SHARED_CORPUS/m3u" ;;
    cuesheet) shared="$SHARED_CORPUS/cue" ;;
    esac
    if [ -n "$shared" ] && [ -d "$shared" ]; then
        seeds+=("$shared")
    fi
    log="$work/$name/log"
    if "$FUZZ_DIR/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$work/$name/findings/" "${seeds[@]}" >"$log" 2>&1; then
        runs="$(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1)"
        echo "fuzz $name: no finding (${runs:-ran})"
    else
        echo "fuzz $name: FINDING, see $log and $work/$name/findings"
        tail -30 "$log"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && rm -rf "$work"
exit "$failed"
