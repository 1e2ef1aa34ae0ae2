#!/usr/bin/env bash
# Rides the game in a real window under Xvfb, the way a player at the keyboard would, and keeps
# a screenshot every 10 seconds, switching the camera view (C) after each one, so that every
# view is seen again and again over the ride. After a crash it presses PLAY AGAIN with the mouse
# (a new run starts in the chase view again).
#
#   scripts/playtest.sh [--size WxH] [--seconds S] [--out DIR]
#
# Needs a built program (scripts/play.sh or scripts/test.sh) and Debian's xvfb, xdotool and
# imagemagick. The screenshots are DIR/shot-NNN.png (default DIR: build/playtest-WxH).
set -euo pipefail
cd "$(dirname "$0")/.."

size=1280x720
seconds=180
out=""
while [ $# -gt 0 ]; do
    case $1 in
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "playtest: unknown argument $1 (--size WxH, --seconds S, --out DIR)" >&2; exit 2 ;;
    esac
done
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "playtest: --size takes WxH, as 1280x720" >&2; exit 2; }
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}
[[ $seconds =~ ^[0-9]+$ ]] || { echo "playtest: --seconds takes a whole number" >&2; exit 2; }
for tool in Xvfb xdotool import; do
    command -v $tool >/dev/null || { echo "playtest: $tool is missing (Debian: xvfb xdotool imagemagick)" >&2; exit 2; }
done
[ -x build/tiltride ] || { echo "playtest: build/tiltride is missing; run scripts/play.sh once" >&2; exit 2; }
out=${out:-build/playtest-$size}
mkdir -p "$out"
work=$(mktemp -d)

# A display of our own: Xvfb picks a free number and writes it to the descriptor.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 display <&3 || { echo "playtest: Xvfb did not start" >&2; kill $xvfb 2>/dev/null; exit 1; }
export DISPLAY=:$display
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    kill $xvfb 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} build/tiltride --scene GamePlay --size "$size" \
    --data-dir "$work/data" >"$out/program.log" 2>&1 &
game=$!
window=""
for _ in $(seq 50); do
    window=$(xdotool search --name '^tiltride$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "playtest: no game window appeared (see $out/program.log)" >&2; exit 1; }
xdotool windowmove "$window" 0 0 windowfocus "$window" 2>/dev/null || true

shot=0
xdotool keydown w
start=$(date +%s)
next=$((start + 10))
while [ $(($(date +%s) - start)) -lt "$seconds" ]; do
    kill -0 "$game" 2>/dev/null || { echo "playtest: the game ended early (see $out/program.log)" >&2; exit 1; }
    # Weave across the road the way a player dodging traffic would, never for long to one side.
    side=$([ $((RANDOM % 2)) -eq 0 ] && echo a || echo d)
    xdotool keydown $side
    sleep 0.$((3 + RANDOM % 5))
    xdotool keyup $side
    sleep 0.4
    # The first-ride help panel closes with Enter; PLAY AGAIN sits at (390, 610) of 1280x720.
    xdotool key Return
    xdotool mousemove $((390 * width / 1280)) $((610 * height / 720)) click 1
    if [ "$(date +%s)" -ge "$next" ]; then
        shot=$((shot + 1))
        file=$(printf '%s/shot-%03d.png' "$out" "$shot")
        import -window root "$file"
        echo "playtest: $file"
        xdotool key c
        next=$((next + 10))
    fi
done
xdotool keyup w
echo "playtest: $shot screenshots in $out"
