#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from
# its seed corpus in fuzz/corpus/ (a "_parse" target shares the corpus and the
# dictionary of its reader); the playlist and CUE readers also read the real
# files of the shared corpus (TARNISOL_CORPUS, by default ../shared/corpus
# beside the project) when it is there, and the label database's reader the
# installed files of glabels-data. FUZZ_SECONDS sets the time per target:
# a minute in CI (CI=true), ten minutes elsewhere, where there is time to reach
# deep. Fails on any finding; the input that caused it is kept in the work
# folder it names.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The encoders write the tag reader's seeds.
install_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev flac vorbis-tools lame opus-tools glabels-data
FUZZ_DIR="${TARNISOL_FUZZ_BUILD_DIR:-$TOP/build-fuzz}"
if [ "${CI:-}" = "true" ]; then
    SECONDS_EACH="${FUZZ_SECONDS:-60}"
else
    SECONDS_EACH="${FUZZ_SECONDS:-600}"
fi
CC=clang CXX=clang++ cmake -S "$TOP" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNISOL_FUZZ=ON -DTARNISOL_BUILD_TESTS=OFF -DTARNISOL_BUILD_BENCH=OFF >/dev/null
targets=()
for source in "$TOP"/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
# Only some of them, by name: FUZZ_TARGETS="document playlist_parse".
if [ -n "${FUZZ_TARGETS:-}" ]; then
    targets=()
    for name in $FUZZ_TARGETS; do
        targets+=("fuzz_$name")
    done
fi
cmake --build "$FUZZ_DIR" --parallel "$(nproc)" --target "${targets[@]}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tarnisol-fuzz.XXXXXX")"

# Small valid files with tags, of the kinds fuzz_tags reads, into $1: each
# begins with the byte that tells the target the kind (its index in the
# target's list of names; + 128 for the full budget).
write_tag_seeds() {
    local out="$1" tmp
    tmp="$(mktemp -d)"
    mkdir -p "$out"
    # A tenth of a second of 8 kHz mono silence.
    perl -e 'my $d = "\0" x 1600; print "RIFF", pack("V", 36 + length $d), "WAVEfmt ",
        pack("VvvVVvv", 16, 1, 1, 8000, 16000, 2, 16), "data", pack("V", length $d), $d' >"$tmp/s.wav"
    lame --quiet --tt Title --ta Artist "$tmp/s.wav" "$tmp/s.mp3"
    oggenc -Q -t Title -a Artist -o "$tmp/s.ogg" "$tmp/s.wav"
    flac -s -f --lax -T TITLE=Title -T ARTIST=Artist -o "$tmp/s.flac" "$tmp/s.wav"
    opusenc --quiet --title Title --artist Artist "$tmp/s.wav" "$tmp/s.opus"
    # A WAV with an INFO list, an M4A of tags alone.
    perl -e 'my $d = "\0" x 160; my $i = "INFO" . "INAM" . pack("V", 6) . "Title\0";
        my $l = "LIST" . pack("V", length $i) . $i;
        print "RIFF", pack("V", 36 + 8 + length($d) + length $l), "WAVEfmt ",
        pack("VvvVVvv", 16, 1, 1, 8000, 16000, 2, 16), "data", pack("V", length $d), $d, $l' >"$tmp/t.wav"
    perl -e 'sub atom { my ($n, $c) = @_; pack("N", 8 + length $c) . $n . $c }
        my $data = atom("data", pack("NN", 1, 0) . "Title");
        my $meta = atom("meta", pack("N", 0) . atom("hdlr", pack("NN", 0, 0) . "mdirappl" . "\0" x 9)
            . atom("ilst", atom("\xa9nam", $data)));
        print atom("ftyp", "M4A " . pack("N", 0) . "M4A mp42isom"),
            atom("moov", atom("mvhd", pack("NNNNN", 0, 0, 0, 1000, 100) . "\0" x 80) . atom("udta", $meta))' \
        >"$tmp/s.m4a"
    local kind index
    for kind in mp3:0 ogg:1 flac:3 opus:4 m4a:6 wav:8; do
        index="${kind#*:}"
        kind="${kind%:*}"
        { printf "\\$(printf %o "$((index + 128))")"; cat "$tmp/s.$kind"; } >"$out/full.$kind"
        { printf "\\$(printf %o "$index")"; cat "$tmp/s.$kind"; } >"$out/small.$kind"
    done
    { printf '\210'; cat "$tmp/t.wav"; } >"$out/info.wav"
    # An MP3 whose ID3v2.3 tag holds a compressed title and nested chapters,
    # one of them compressed: the frames the guard inflates and counts.
    perl -MCompress::Zlib -e 'sub ss { my $n = shift; pack("C4", ($n >> 21) & 127, ($n >> 14) & 127, ($n >> 7) & 127, $n & 127) }
        sub frame { my ($id, $c, $z) = @_; my $b = $z ? pack("N", length $c) . compress($c) : $c;
            $id . pack("N", length $b) . ($z ? "\0\x80" : "\0\0") . $b }
        my $inner = frame("TIT2", "\x03Inner");
        my $chapters = frame("CHAP", "c\0" . "\0" x 16 . frame("CHAP", "d\0" . "\0" x 16 . $inner, 1));
        my $frames = frame("TIT2", "\x03Title", 1) . frame("TPE1", "\x03Artist") . $chapters;
        print "\x80ID3\x03\0\0", ss(length $frames), $frames, "\xff\xfb\x90", "\0" x 418' >"$out/compressed.mp3"
    rm -rf "$tmp"
}
export ASAN_OPTIONS="malloc_context_size=2:detect_leaks=1"
# What fontconfig keeps for good (text in an SVG picture reaches it) is no leak of ours.
export LSAN_OPTIONS="suppressions=$TOP/fuzz/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
SHARED_CORPUS="${TARNISOL_CORPUS:-$TOP/../shared/corpus}"
failed=0
for target in "${targets[@]}"; do
    name="${target#fuzz_}"
    reader="${name%_parse}"
    mkdir -p "$work/$name/corpus" "$work/$name/findings"
    cp "$TOP/fuzz/corpus/$reader/"* "$work/$name/corpus/" 2>/dev/null || true
    [ "$reader" = tags ] && write_tag_seeds "$work/$name/corpus"
    dict=()
    [ -f "$TOP/fuzz/$reader.dict" ] && dict=("-dict=$TOP/fuzz/$reader.dict")
    # Read in place, after the seeds: libFuzzer writes only into the first folder.
    seeds=("$work/$name/corpus")
    shared=""
    case "$reader" in
    playlist) shared="$SHARED_CORPUS/m3u" ;;
    cuesheet) shared="$SHARED_CORPUS/cue" ;;
    stock) shared=/usr/share/libglabels-3.0/templates ;;
    esac
    if [ -n "$shared" ] && [ -d "$shared" ]; then
        seeds+=("$shared")
    fi
    log="$work/$name/log"
    if "$FUZZ_DIR/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=4096 "${dict[@]}" \
        -print_final_stats=1 -artifact_prefix="$work/$name/findings/" "${seeds[@]}" >"$log" 2>&1; then
        runs="$(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1)"
        speed="$(grep -Eo 'exec/s: [0-9]+' "$log" | tail -1)"
        echo "fuzz $name: no finding (${runs:-ran}; ${speed:-})"
    else
        echo "fuzz $name: FINDING, see $log and $work/$name/findings"
        tail -30 "$log"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && rm -rf "$work"
exit "$failed"
