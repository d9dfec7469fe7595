#!/usr/bin/env bash
# Builds and runs every benchmark, printing medians. RUNS sets the repetitions.
# The build has a folder of its own (Release, as the program ships), so it never
# meets a build/ configured another way; TARNISOL_BENCH_DIR moves it.
# A benchmark that cannot run here (a tool it needs is missing) ends with status
# 77 and says why on its last line; the others still run, and the end of the
# output lists what was skipped or failed.
set -uo pipefail
TOP="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TARNISOL_BENCH_DIR:-$TOP/build-bench}"
GENERATOR=()
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    GENERATOR=(-G Ninja)
fi
# Without a build there is nothing to measure: that alone stops the script.
cmake -S "$TOP" -B "$BUILD_DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DTARNISOL_BUILD_TESTS=OFF -DTARNISOL_BUILD_BENCH=ON -DTARNISOL_SANITIZE=OFF >/dev/null || exit 1
cmake --build "$BUILD_DIR" --parallel "${JOBS:-4}" >/dev/null || exit 1
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.qpa.*=false}"
RUNTIME_DIR="$(mktemp -d)"
trap 'rm -rf "$RUNTIME_DIR"' EXIT
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$RUNTIME_DIR}"
skipped=()
failed=()
ran=0
for bench in "$BUILD_DIR"/bench/bench_*; do
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    name="$(basename "$bench")"
    echo "== $name"
    log="$RUNTIME_DIR/$name.err"
    # Standard error is shown as it comes and kept for the reason of a skip.
    "$bench" ${RUNS:-} 2> >(tee "$log" >&2)
    status=$?
    wait
    if [ "$status" -eq 0 ]; then
        ran=$((ran + 1))
    elif [ "$status" -eq 77 ]; then
        skipped+=("$name: $(grep -v '^[[:space:]]*$' "$log" | tail -n 1)")
    else
        failed+=("$name: ended with status $status")
    fi
done
echo "== $ran benchmarks ran"
for line in "${skipped[@]+"${skipped[@]}"}"; do
    echo "skipped $line"
done
for line in "${failed[@]+"${failed[@]}"}"; do
    echo "FAILED $line"
done
[ "${#failed[@]}" -eq 0 ]
