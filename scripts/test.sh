#!/usr/bin/env bash
# Builds Tarnisol and runs the whole test suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

TEST_PACKAGES=(poppler-utils cups cups-bsd printer-driver-cups-pdf xdg-utils shared-mime-info
    desktop-file-utils xvfb xauth)
install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_project
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
