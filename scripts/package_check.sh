#!/usr/bin/env bash
# Makes the Debian package in a configured, built folder (default build-release) and checks it
# as a desktop would take it: the menu entry (desktop-file-validate), the software centres'
# metadata (appstreamcli), the manual page (man's warnings), every icon size; then unpacks it
# into a temporary root and rides a few seconds headless with the program from there, on the
# data it brought. scripts/test.sh runs it after the Release build.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-release}
app_id=com.pembrook.tiltride

fail() {
    echo "package: $*" >&2
    exit 1
}

(cd "$dir" && cpack -G DEB >/dev/null)
version=$("$dir/tiltride" --version | sed -n 's/^tiltride //p')
deb="$dir/tiltride_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "cpack made no $deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
# Libraries the program opens itself, which dpkg-shlibdeps cannot see, and the libraries it
# links, which it must have found.
for needed in libcurl4 libsdl2-mixer-2.0-0 libgl1 fonts-dejavu-core libsdl2-2.0-0 libsqlite3-0; do
    [[ ",$depends," == *[\ ,]"$needed"[\ ,\(]* ]] || fail "Depends lacks $needed: $depends"
done

root=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$root" "$data"' EXIT
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"

desktop-file-validate "$share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/$app_id.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net --pedantic "$share/metainfo/$app_id.metainfo.xml"

# man's own check, as Debian's lintian runs it: any warning of groff's fails.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$share/man/man6/tiltride.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"

# A PNG's width and height are the two big-endian words from byte 16 on.
png_size() {
    local hex
    hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
    echo "$((16#${hex:0:8}))x$((16#${hex:8:8}))"
}
for size in 16 22 24 32 48 64 128 256 512; do
    png="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$png" ] || fail "no ${size} px icon"
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "the ${size} px icon is $(png_size "$png")"
done
[ -f "$share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
icon=$(sed -n 's/^Icon=//p' "$share/applications/$app_id.desktop")
[ "$icon" = "$app_id" ] || fail "the menu entry's icon is $icon, not $app_id"

# The unpacked program, on the data it brought (not the source tree's), rides a few seconds.
program="$root/usr/bin/tiltride"
[ "$("$program" --version)" = "tiltride $version" ] || fail "the unpacked program's version"
SDL_AUDIODRIVER=dummy "$program" --headless --scene GamePlay --seconds 3 --data-dir "$data" \
    --dump "$data/end.json" --log "$data/run.log"
grep -q "^Shipped data: $share/tiltride/data\$" "$data/run.log" ||
    fail "the unpacked program did not read its own data: $(grep 'Shipped data' "$data/run.log")"
grep -q '"scene": *"GamePlay"' "$data/end.json" || fail "the ride's dump names no GamePlay scene"
echo "package: $deb ($(du -h "$deb" | cut -f1)) checked: entry, metadata, manual, icons, a ride"
