#!/usr/bin/env bash
# Builds the Debian package, checks what it holds and declares, installs it with
# apt-get on a fresh Debian 12 root made by debootstrap, and there runs the
# batch tool and starts the window on a document, as a user of that system.
#
# Needs root (debootstrap, chroot, mounts) and the network to Debian's
# packages. The bare Debian root and the downloaded packages are kept in
# $TARNISOL_CHECK_CACHE (default /var/cache/tarnisol-check), so that only the
# first run waits for debootstrap; every run installs into a new copy of it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=TARNISOL_CHECK_CACHE,TARNISOL_PACKAGE_BUILD_DIR bash "$0" "$@"
fi

CACHE="${TARNISOL_CHECK_CACHE:-/var/cache/tarnisol-check}"
PACKAGE_BUILD_DIR="${TARNISOL_PACKAGE_BUILD_DIR:-$TOP/build-package}"
MIRROR="http://deb.debian.org/debian"
APP_ID="org.example.Tarnisol"
MIME_TYPE="application/x-tarnisol-sleeve"
BASE="$CACHE/bookworm-minbase"
ROOT="$CACHE/root"
USER_NAME="sleeve"

started=$SECONDS
phase() { printf '== %s (%ds)\n' "$1" $((SECONDS - started)); }
fail() { echo "check-package: $*" >&2; exit 1; }

phase "Build"
install_packages "${BUILD_PACKAGES[@]}" dpkg-dev debootstrap lintian
build_into "$PACKAGE_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTARNISOL_BUILD_TESTS=OFF -DTARNISOL_BUILD_BENCH=OFF
rm -f "$PACKAGE_BUILD_DIR"/tarnisol_*.deb
(cd "$PACKAGE_BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$PACKAGE_BUILD_DIR"/tarnisol_*.deb)
echo "$deb"

phase "Contents"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in usr/bin/tarnisol usr/bin/tarnisol-batch \
    "usr/share/applications/$APP_ID.desktop" "usr/share/metainfo/$APP_ID.metainfo.xml" \
    "usr/share/mime/packages/$APP_ID.xml" "usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" \
    usr/share/man/man1/tarnisol.1.gz usr/share/man/man1/tarnisol-batch.1.gz usr/share/doc/tarnisol/copyright \
    usr/share/man/ru/man1/tarnisol.1.gz usr/share/man/ru/man1/tarnisol-batch.1.gz \
    usr/share/doc/tarnisol/changelog.Debian.gz \
    usr/share/tarnisol/Help/help.html usr/share/tarnisol/Help/help.en.html \
    usr/share/tarnisol/Help/help.css; do
    grep -qx "\./$file" <<<"$contents" || fail "the package lacks /$file"
done
for size in 16 22 24 32 48 64 128 256; do
    grep -qx "\./usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png" <<<"$contents" \
        || fail "the package lacks the ${size}x$size icon"
done
[ "$(dpkg-deb -f "$deb" Package)" = tarnisol ] || fail "the package is not called tarnisol"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Tarnisol developers <tarnisol@example.org>" ] || fail "wrong maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for pkg in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 libtag1v5 libcups2 fonts-liberation \
    qt6-translations-l10n qt6-image-formats-plugins; do
    grep -qxF "$pkg" <<<"$names" || fail "Depends lacks $pkg: $depends"
done
dpkg-deb -I "$deb" | sed -n '/^ Package:/,$p'

phase "lintian"
# Debian's own checks of a package: no error and no warning.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) \
    || fail "lintian finds errors or warnings in the package"
echo "lintian: no error, no warning"

# A bare Debian 12 as debootstrap leaves it, made once.
if [ ! -f "$BASE/.complete" ]; then
    phase "debootstrap (once, into $BASE)"
    rm -rf "$BASE" "$BASE.tmp"
    mkdir -p "$CACHE/debootstrap"
    debootstrap --variant=minbase --cache-dir="$CACHE/debootstrap" bookworm "$BASE.tmp" "$MIRROR" >"$CACHE/debootstrap.log" 2>&1 \
        || { tail -n 20 "$CACHE/debootstrap.log" >&2; fail "debootstrap failed (log in $CACHE/debootstrap.log)"; }
    cat >"$BASE.tmp/etc/apt/sources.list" <<EOF
deb $MIRROR bookworm main
deb $MIRROR bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
    rm -f "$BASE.tmp"/var/cache/apt/archives/*.deb
    touch "$BASE.tmp/.complete"
    mv "$BASE.tmp" "$BASE"
fi

phase "Fresh root"
mounts=()
cleanup() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"
    done
    mounts=()
}
trap cleanup EXIT
mount_in() { # mount_in TARGET MOUNT-ARGS...
    local target="$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounts+=("$target")
}
rm -rf "$ROOT"
cp -a "$BASE" "$ROOT"
mkdir -p "$CACHE/archives/partial"
mount_in "$ROOT/proc" -t proc proc
mount_in "$ROOT/dev" --bind /dev
mount_in "$ROOT/var/cache/apt/archives" --bind "$CACHE/archives"
cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf"

in_root() { # in_root COMMAND... as root of the new system
    chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
as_user() { # as_user COMMAND... as the desktop user of the new system
    chroot --userspec="$USER_NAME:$USER_NAME" "$ROOT" /usr/bin/env -i PATH=/usr/bin:/bin \
        HOME="/home/$USER_NAME" USER="$USER_NAME" LANG=C.UTF-8 XDG_RUNTIME_DIR="/tmp/runtime-$USER_NAME" "$@"
}

phase "apt-get install ./$(basename "$deb")"
cp "$deb" "$ROOT/tmp/"
in_root apt-get update -q >/dev/null
# Without Recommends: what the package needs must be in its Depends.
in_root apt-get install -y -q --no-install-recommends "./tmp/$(basename "$deb")" >"$CACHE/install.log" 2>&1 \
    || { tail -n 20 "$CACHE/install.log" >&2; fail "apt-get install failed (log in $CACHE/install.log)"; }
in_root dpkg-query -W -f='${Package} ${Version} ${Status}\n' tarnisol
qt_plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins
for lib in /usr/bin/tarnisol /usr/bin/tarnisol-batch $qt_plugins/platforms/libqxcb.so \
    $qt_plugins/imageformats/libqsvg.so $qt_plugins/iconengines/libqsvgicon.so; do
    [ -e "$ROOT$lib" ] || fail "$lib is not on the new system"
    if in_root ldd "$lib" | grep 'not found'; then fail "$lib misses libraries"; fi
done
in_root useradd --create-home --user-group "$USER_NAME"
install -d -m 700 -o "$(chroot "$ROOT" id -u "$USER_NAME")" -g "$(chroot "$ROOT" id -g "$USER_NAME")" \
    "$ROOT/tmp/runtime-$USER_NAME"

phase "tarnisol-batch"
as_user tarnisol-batch render /tmp/x.pdf
[ "$(head -c 5 "$ROOT/tmp/x.pdf")" = "%PDF-" ] || fail "render gave no PDF"
printf '#EXTM3U\r\n#EXTINF:215,First song\r\nfirst.mp3\r\n#EXTINF:187,Second song\r\nsecond.mp3\r\n' >"$ROOT/tmp/disc.m3u"
as_user tarnisol-batch rows 30 m3u /tmp/disc.m3u save /tmp/doc.tnl
as_user tarnisol-batch open /tmp/doc.tnl dump >"$ROOT/tmp/dump.json"
grep -q '"rows": "30"' "$ROOT/tmp/dump.json" || fail "the opened document has not 30 rows"
grep -q '"text": "First song' "$ROOT/tmp/dump.json" || fail "the opened document lost its list"
echo "render, save, open and dump work"
# The sheets of labels come with the recommended glabels-data.
in_root apt-get install -y -q --no-install-recommends glabels-data >"$CACHE/labels.log" 2>&1 \
    || { tail -n 20 "$CACHE/labels.log" >&2; fail "glabels-data did not install (log in $CACHE/labels.log)"; }
# Read whole before it is searched: grep -q leaves early and the pipe would fail.
stocks=$(as_user tarnisol-batch stocks) || fail "tarnisol-batch stocks failed"
grep -qP "^Avery\tL6043\tA4\t2\t" <<<"$stocks" || fail "the sheets of labels are not listed: $(head -c 300 <<<"$stocks")"
as_user tarnisol-batch layout label stock Avery L6043 stock-start 2 render /tmp/sheet.pdf
[ "$(head -c 5 "$ROOT/tmp/sheet.pdf")" = "%PDF-" ] || fail "no PDF of a sheet of labels"
echo "a disc label on a sheet of labels"
# Both languages: the C locale speaks Russian, an English one English.
russian=$(as_user tarnisol-batch rows x 2>&1 || true)
english=$(as_user env LC_ALL=en_US.UTF-8 tarnisol-batch rows x 2>&1 || true)
grep -q 'Количество строк должно быть' <<<"$russian" || fail "no Russian in the C locale: $russian"
grep -q 'The row count must be' <<<"$english" || fail "no English in an English locale: $english"
[ -f "$ROOT/usr/share/qt6/translations/qtbase_ru.qm" ] || fail "Qt's Russian is not on the new system"
echo "Russian and English messages"

phase "Display, desktop database and screenshot tools"
in_root apt-get install -y -q --no-install-recommends xvfb xauth xdotool imagemagick shared-mime-info \
    desktop-file-utils >"$CACHE/tools.log" 2>&1 \
    || { tail -n 20 "$CACHE/tools.log" >&2; fail "the tools did not install (log in $CACHE/tools.log)"; }
# The system now knows the documents and which menu entry opens them.
grep -q "^50:$MIME_TYPE:\*\.tnl$" "$ROOT/usr/share/mime/globs2" || fail "the document type is not in the MIME database"
grep -q "^$MIME_TYPE=.*$APP_ID\.desktop" "$ROOT/usr/share/applications/mimeinfo.cache" \
    || fail "the menu entry is not registered for the document type"

phase "The window"
# Starts the program as the menu entry does, takes a screenshot after a few
# seconds, and closes it from its menu by the keyboard (Alt, Enter on "Файл",
# Up to "Выход", Enter), as a user would.
cat >"$ROOT/tmp/window.sh" <<'EOF'
set -u
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/org.example.Tarnisol.desktop)
command=${exec_line/ %f/${1:+ $1}}
$command >"/tmp/window-$2.log" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name ' Tarnisol$' | head -n 1)
[ -n "$wid" ] || { echo "no window came up" >&2; kill $pid; exit 1; }
sleep 4
kill -0 $pid 2>/dev/null || { echo "the program ended by itself" >&2; exit 1; }
import -window root "/tmp/shot-$2.png"
xdotool windowfocus --sync "$wid"
sleep 0.5
xdotool key --delay 300 alt Return Up Return
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "the window did not close" >&2; kill $pid; exit 1; fi
wait $pid
EOF
as_user xvfb-run -a -s "-screen 0 1024x768x24" bash /tmp/window.sh /tmp/doc.tnl doc \
    || fail "the window on the document failed: $(cat "$ROOT/tmp/window-doc.log")"
as_user xvfb-run -a -s "-screen 0 1024x768x24" bash /tmp/window.sh "" empty \
    || fail "the window without a document failed: $(cat "$ROOT/tmp/window-empty.log")"
cp "$ROOT/tmp/shot-doc.png" "$ROOT/tmp/shot-empty.png" "$CACHE/"
colours=$(in_root convert /tmp/shot-doc.png -format '%k' info:)
[ "$colours" -gt 16 ] || fail "the screenshot is blank ($colours colours)"
# The document has five more rows and two names (some 1200 pixels of text and
# digits at 100 %): the window must look otherwise than on the built-in sleeve.
changed=$(in_root compare -metric AE /tmp/shot-doc.png /tmp/shot-empty.png null: 2>&1 || true)
changed=$(printf '%.0f' "${changed%% *}" 2>/dev/null || echo 0)
[ "$changed" -gt 400 ] || fail "the window does not show the document ($changed pixels differ)"
echo "screenshots in $CACHE/shot-doc.png and shot-empty.png: $colours colours, $changed pixels differ"
home="$ROOT/home/$USER_NAME"
[ -f "$home/.config/Tarnisol/tarnisol.ini" ] || fail "no settings file in the user's config folder"
[ ! -e "$ROOT/usr/bin/tarnisol.ini" ] || fail "the settings file went beside the program"
echo "settings file: ~/.config/Tarnisol/tarnisol.ini"

cleanup
rm -rf "$ROOT"
phase "Done: the package installs, its programs run and the window opens the document"
