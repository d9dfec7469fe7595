#!/usr/bin/env bash
# Checks that the English translation knows every text of the program: lupdate
# gathers the texts of the sources into a copy of the .ts file, and any text
# that is new there, or left untranslated, is listed.
# Usage: bash scripts/check-translations.sh [LUPDATE]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

lupdate="${1:-/usr/lib/qt6/bin/lupdate}"
ts=resources/translations/tarnisol_en.ts
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/copy.ts"
"$lupdate" -silent -source-language ru -locations none -no-obsolete -I . \
    files sheet documents lists settings commands collection printing app batch -ts "$work/copy.ts"
if missing=$(grep -B3 'type="unfinished"' "$work/copy.ts" | grep -o '<source>.*</source>'); then
    echo "texts without an English translation (cmake --build build --target update_translations, then translate them in $ts):"
    echo "$missing"
    exit 1
fi
if ! diff -q "$ts" "$work/copy.ts" >/dev/null; then
    echo "$ts is not up to date with the sources (cmake --build build --target update_translations):"
    diff "$ts" "$work/copy.ts" | head -20
    exit 1
fi
