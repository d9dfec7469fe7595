#!/usr/bin/env bash
# Builds Tarnisol and starts it. Without a display it says so and draws the
# built-in sleeve to a PDF with the batch tool instead.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}"
build_project

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    out="${TMPDIR:-/tmp}/tarnisol-sleeve.pdf"
    echo "No display here: drawing the built-in sleeve with tarnisol-batch instead."
    "$BUILD_DIR/batch/tarnisol-batch" render "$out"
    echo "$out"
    exit 0
fi
exec "$BUILD_DIR/app/tarnisol" "$@"
