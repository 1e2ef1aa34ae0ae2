#!/usr/bin/env bash
# Goes through the main menu in a real window under Xvfb the way a player with a mouse would,
# with a screenshot after each step: the first-scene loader, the hub, the garage (turning the
# turntable with the arrow keys, a bike too dear, a bike bought after its price question and
# chosen), the roads (the locked city, the city bought after its question), Escape back to the bikes and the hub, the settings, then the
# chosen bike and road through the loading scene into the ride.
#
#   scripts/menu_playtest.sh [--size WxH] [--coins N] [--out DIR]
#
# --coins starts the player with that balance (default 4500: the Street and the city can be
# bought, the SuperSport cannot); it needs the sqlite3 program, without which the balance
# is 0. Needs a built program and Debian's xvfb, xdotool and imagemagick. The screenshots
# are DIR/NN-step.png (default DIR: build/menu-playtest-WxH).
set -euo pipefail
cd "$(dirname "$0")/.."

size=1280x720
coins=4500
out=""
while [ $# -gt 0 ]; do
    case $1 in
    --size) size=$2; shift 2 ;;
    --coins) coins=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "menu_playtest: unknown argument $1 (--size WxH, --coins N, --out DIR)" >&2; exit 2 ;;
    esac
done
. scripts/window_session.sh
session_size menu_playtest "$size"
[[ $coins =~ ^[0-9]+$ ]] || { echo "menu_playtest: --coins takes a whole number" >&2; exit 2; }
session_prepare menu_playtest
out=${out:-build/menu-playtest-$size}
mkdir -p "$out"

build/tiltride --headless --scene MainMenu --frames 2 --data-dir "$work/data" >/dev/null
if command -v sqlite3 >/dev/null; then
    sqlite3 "$work/data/progress.sqlite" "INSERT OR REPLACE INTO prefs VALUES('TotalCoins','int',$coins);"
else
    echo "menu_playtest: no sqlite3 program: the balance starts at 0" >&2
fi
session_open menu_playtest "$out/program.log" --size "$size" --data-dir "$work/data"

# Places are given on the 1280x720 layout with their element's anchor (session_point).
click() {
    xdotool mousemove $(session_point "$@") click 1
    sleep 0.8
}
middle() { click 0.5 0.5 "$@"; }  # a place of what lies about the centre: a question, the roads
foot() { click 0.5 1 "$@"; }      # a place of what lies about the bottom's centre: PLAY, the cards
press() {
    xdotool key "$1"
    sleep 0.6
}
shot() {
    import -window root "$out/$1.png"
    echo "menu_playtest: $out/$1.png"
}
card() { echo $((44 + 174 * $1 + 82)); }  # the middle of bike card N

sleep 0.6; shot 00-loader
sleep 2.5; shot 01-hub
foot 640 644; shot 02-garage                           # PLAY
press Right; press Right; shot 03-turned
foot "$(card 5)" 675; shot 04-too-dear                 # BUY on the SuperSport
foot "$(card 1)" 675; shot 05-buy-question            # BUY on the Street: its price asked
middle 490 504; shot 05-bought                           # the question's BUY
foot "$(card 1)" 631; shot 06-roads                    # the Street's card
middle 890 285; shot 07-city-locked                      # the city's card, locked
middle 890 411; shot 08-city-question                    # BUY on the city: its price asked
middle 490 504; shot 08-city-bought                      # the question's BUY
press Escape; shot 09-back-to-bikes
press Escape; shot 10-back-to-hub
click 1 1 1140 644; shot 11-settings                        # SETTINGS
middle 210 650; shot 12-settings-closed                  # CLOSE
foot 640 644; foot "$(card 1)" 631; middle 890 285     # PLAY, the Street, the city
shot 13-loading
sleep 3; shot 14-ride
