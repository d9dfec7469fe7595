#!/usr/bin/env bash
# Builds and runs every benchmark, printing medians. RUNS sets the repetitions.
# The build has a folder of its own (Release, as the program ships), so it never
# meets a build/ configured another way; TARNISOL_BENCH_DIR moves it.
set -euo pipefail
TOP="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TARNISOL_BENCH_DIR:-$TOP/build-bench}"
GENERATOR=()
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    GENERATOR=(-G Ninja)
fi
cmake -S "$TOP" -B "$BUILD_DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DTARNISOL_BUILD_TESTS=OFF -DTARNISOL_BUILD_BENCH=ON -DTARNISOL_SANITIZE=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel "${JOBS:-4}" >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.qpa.*=false}"
RUNTIME_DIR="$(mktemp -d)"
trap 'rm -rf "$RUNTIME_DIR"' EXIT
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$RUNTIME_DIR}"
for bench in "$BUILD_DIR"/bench/bench_*; do
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" ${RUNS:-}
done
