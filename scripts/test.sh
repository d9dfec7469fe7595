#!/usr/bin/env bash
# Builds Tarnisol and runs the whole test suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The encoders make the tests' small audio files with known tags and lengths;
# glabels-data brings the sheets of labels the disc label prints on.
TEST_PACKAGES=(poppler-utils cups cups-bsd printer-driver-cups-pdf xdg-utils shared-mime-info
    desktop-file-utils appstream xvfb xauth xdotool flac vorbis-tools lame opus-tools libglib2.0-bin glabels-data
    debootstrap lintian)
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_project
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)

# The same suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_DIR="${TARNISOL_ASAN_BUILD_DIR:-$TOP/build-asan}"
build_into "$ASAN_DIR" -DCMAKE_BUILD_TYPE=Debug -DTARNISOL_SANITIZE=ON -DTARNISOL_BUILD_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$ASAN_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 1800)

# The readers under libFuzzer, a bounded time each (FUZZ_SECONDS, 60 by default).
bash "$TOP/scripts/fuzz.sh"

# The Debian package, installed on a fresh Debian 12: only as root, where
# debootstrap can make that system.
if [ "$(id -u)" -eq 0 ] && command -v debootstrap >/dev/null; then
    bash "$TOP/scripts/check-package.sh"
else
    echo "check-package: skipped (needs root and debootstrap for a fresh Debian root)"
fi
