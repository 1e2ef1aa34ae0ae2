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
. scripts/window_session.sh
session_size playtest "$size"
[[ $seconds =~ ^[0-9]+$ ]] || { echo "playtest: --seconds takes a whole number" >&2; exit 2; }
session_prepare playtest
out=${out:-build/playtest-$size}
mkdir -p "$out"
session_open playtest "$out/program.log" --scene GamePlay --size "$size" --data-dir "$work/data"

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
