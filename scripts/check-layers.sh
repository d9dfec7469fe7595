#!/usr/bin/env bash
# Checks the direction of the includes: the core folders, and the print path
# but for its Qt printer, never include app/ or a Qt Widgets header, libcups
# is used by one file and linked by no program, and no two folders or files
# include each other in a circle.
# Usage: bash scripts/check-layers.sh [QT_INCLUDE_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

CORE=(files sheet documents lists settings commands collection)
PROGRAM=(${CORE[@]} printing app batch)
# printing/ links no widgets (the batch tool exports and prints with it) but
# for the one pair that wraps Qt's printer for the print dialog and the preview.
PRINT_SUPPORT=(printing/sheetprinter.h printing/sheetprinter.cpp)
qt_include="${1:-$(dirname "$(find /usr/include -maxdepth 4 -type d -name QtWidgets -print -quit 2>/dev/null)")}"
failed=0

# "folder/file.ext:included path" for every project include of the program's folders.
includes() {
    grep -HoE '^#include "[^"]+"' "$@" | sed -E 's/:#include "(.*)"$/:\1/'
}

# 1. The core knows no window.
widget_headers="$(ls "$qt_include/QtWidgets" 2>/dev/null | grep -v '\.h$' | paste -sd'|' || true)"
for dir in "${CORE[@]}"; do
    if hits=$(grep -nE '^#include "app/' "$dir"/*.h "$dir"/*.cpp); then
        echo "core includes app/:"; echo "$hits"; failed=1
    fi
    if hits=$(grep -nE "^#include <(QtWidgets/[A-Za-z]+|QtPrintSupport/[A-Za-z]+|Q(Print[A-Za-z]*|Printer[A-Za-z]*))>" "$dir"/*.h "$dir"/*.cpp); then
        echo "core includes a widgets or printing header:"; echo "$hits"; failed=1
    fi
    if [ -n "$widget_headers" ] && hits=$(grep -nE "^#include <($widget_headers)>" "$dir"/*.h "$dir"/*.cpp); then
        echo "core includes a Qt Widgets header:"; echo "$hits"; failed=1
    fi
done

# 1b. Neither does the print path without its Qt printer.
page_files=()
for file in printing/*.h printing/*.cpp; do
    [[ " ${PRINT_SUPPORT[*]} " == *" $file "* ]] || page_files+=("$file")
done
if hits=$(grep -nE '^#include "app/' "${page_files[@]}"); then
    echo "the print path includes app/:"; echo "$hits"; failed=1
fi
if hits=$(grep -nE "^#include <(QtWidgets/[A-Za-z]+|QtPrintSupport/[A-Za-z]+|Q(Print[A-Za-z]*|Printer[A-Za-z]*))>" "${page_files[@]}"); then
    echo "the print path includes a printing header outside ${PRINT_SUPPORT[*]}:"; echo "$hits"; failed=1
fi
if [ -n "$widget_headers" ] && hits=$(grep -nE "^#include <($widget_headers)>" "${page_files[@]}"); then
    echo "the print path includes a Qt Widgets header:"; echo "$hits"; failed=1
fi
for file in "${page_files[@]}"; do
    if hits=$(grep -nE '^#include "printing/sheetprinter\.h"' "$file"); then
        echo "$file includes the Qt printer:"; echo "$hits"; failed=1
    fi
done

files=()
for dir in "${PROGRAM[@]}"; do
    files+=("$dir"/*.h "$dir"/*.cpp)
done

# 1c. libcups is loaded on a print's first question, never linked: linking it
# would load it, and the score of libraries it needs, at every start of the
# window and of each export.
if hits=$(grep -nE '^#include <cups/' "${files[@]}" | grep -v '^printing/printsystem_cups\.cpp:'); then
    echo "libcups's headers outside printing/printsystem_cups.cpp:"; echo "$hits"; failed=1
fi
if hits=$(grep -nE 'Cups::Cups|CUPS_LIBRAR|-lcups' CMakeLists.txt */CMakeLists.txt); then
    echo "a program links libcups (it is loaded at run time):"; echo "$hits"; failed=1
fi

# 2. No circle between folders: tsort names one when there is.
folder_edges=$(includes "${files[@]}" | awk -F: '{ split($1, a, "/"); split($2, b, "/"); if (b[2] != "" && a[1] != b[1]) print a[1], b[1] }' | sort -u)
if ! printf '%s\n' "$folder_edges" | tsort >/dev/null 2>/tmp/tarnisol-layers.$$; then
    echo "include circle between folders:"; cat /tmp/tarnisol-layers.$$; failed=1
fi

# 3. No circle between files, a header and its source counting as one.
file_edges=$(includes "${files[@]}" | awk -F: '{ from = $1; to = $2; sub(/\.(h|cpp)$/, "", from); sub(/\.h$/, "", to); if (to ~ /\// && from != to) print from, to }' | sort -u)
if ! printf '%s\n' "$file_edges" | tsort >/dev/null 2>/tmp/tarnisol-layers.$$; then
    echo "include circle between files:"; cat /tmp/tarnisol-layers.$$; failed=1
fi
rm -f /tmp/tarnisol-layers.$$

[ "$failed" -eq 0 ] && echo "layers: the core and the print path include no window, libcups is linked by none, and no folder or file includes another in a circle"
exit "$failed"
