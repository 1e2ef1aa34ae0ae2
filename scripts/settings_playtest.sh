#!/usr/bin/env bash
# Goes through the settings screen in a real window under Xvfb as a player would, with a
# screenshot after each step: from the hub's SETTINGS every section by mouse (Graphics, Sound,
# Controls, Camera), a value changed with the keys (the focus moved with the arrows, Enter
# pressed), a key bound (the throttle to K), the default keys restored, Escape to close; then a
# ride, paused, and the same screen from the pause panel's ALL SETTINGS; then as a careless
# player: the screen again, Escape five times (the screen, the panel, the exit question twice
# over), Tab and Enter under the question (LEAVE), and P.
#
#   scripts/settings_playtest.sh [--size WxH] [--out DIR]
#
# Needs a built program and Debian's xvfb, xdotool and imagemagick. The screenshots are
# DIR/NN-step.png (default DIR: build/settings-playtest-WxH).
set -euo pipefail
cd "$(dirname "$0")/.."

size=1280x720
out=""
while [ $# -gt 0 ]; do
    case $1 in
    --size) size=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "settings_playtest: unknown argument $1 (--size WxH, --out DIR)" >&2; exit 2 ;;
    esac
done
. scripts/window_session.sh
session_size settings_playtest "$size"
session_prepare settings_playtest
out=${out:-build/settings-playtest-$size}
mkdir -p "$out"

# A player who has seen the first ride's help.
build/tiltride --headless --scene MainMenu --frames 2 --data-dir "$work/data" >/dev/null
if command -v sqlite3 >/dev/null; then
    sqlite3 "$work/data/progress.sqlite" "INSERT OR REPLACE INTO prefs VALUES('FirstTimeTruck','int',1);"
fi
session_open settings_playtest "$out/program.log" --size "$size" --data-dir "$work/data" \
    --scene MainMenu

# Places are given on the 1280x720 layout with their element's anchor (session_point).
click() {
    xdotool mousemove $(session_point "$@") click 1
    sleep 0.7
}
box() { click 0.5 0.5 "$@"; }  # a place on the settings screen, a box about the centre
press() {
    xdotool key "$1"
    sleep 0.5
}
shot() {
    import -window root "$out/$1.png"
    echo "settings_playtest: $out/$1.png"
}
tab() { echo $((162 + 60 * $1)); }  # the height of section tab N


sleep 2; shot 00-hub
click 1 1 1140 644; shot 01-graphics                      # SETTINGS
box 1074 158; box 1074 204; shot 02-graphics-changed  # render scale and automatic, >
press Down; press Down; press Return; shot 03-keys-changed   # the focus down, Enter
box 210 "$(tab 1)"; shot 04-sound                   # SOUND
box 714 158; box 714 158; shot 05-sound-lower      # music <, twice
box 210 "$(tab 2)"; shot 06-controls                # CONTROLS
box 660 236; shot 07-waiting                        # the throttle's binding
press k; shot 08-throttle-on-k
box 1075 444; shot 09-defaults                      # RESTORE DEFAULT KEYS (right column)
box 210 "$(tab 3)"; shot 10-camera                  # CAMERA
box 1050 76; shot 11-muted                         # the mute toggle
box 1050 76
press Escape; shot 12-closed
click 0.5 1 640 644; sleep 0.5; click 0.5 1 126 631; sleep 0.5; click 0.5 0.5 390 285   # PLAY, a bike, the hills
sleep 4; shot 13-ride
press p; shot 14-paused
click 0 0 250 472; shot 15-pause-settings                 # ALL SETTINGS
box 210 "$(tab 2)"; shot 16-pause-controls
press Escape; shot 17-back-to-pause
press Escape; shot 18-resumed
press p; click 0 0 250 472; shot 19-pause-settings-again
for i in 1 2 3 4 5; do press Escape; shot "2$i-escape-$i"; done
press Tab; shot 26-tab
press Return; sleep 1; shot 27-enter
press p; shot 28-p
