#!/bin/bash
# What a player hears, recorded and checked: the menu for 30 s, and a ride with traffic, a magnet
# burst, boosts, the crash and the tally (a bot's run, watched again in the window), each played in
# a window under Xvfb with SDL's disk sound driver writing the mix to a file, then read by
# scripts/sound_check.py: the menu heard in at least 90% of its 100 ms windows, the ride's two
# channels apart in at least a fifth of its frames, and no sample of either at full scale.
#
#   scripts/sound_recordings.sh [FOLDER]     (default build/sound-recordings; needs xvfb-run)
#
# The files stay in FOLDER: menu.raw and ride.raw (16-bit stereo at 44.1 kHz), ride.run.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/sound-recordings}
command -v xvfb-run >/dev/null || { echo "sound_recordings: xvfb-run is missing (Debian: xvfb)" >&2; exit 2; }
[ -x build/tiltride ] || { echo "sound_recordings: build/tiltride is missing" >&2; exit 2; }
rm -rf "$out" && mkdir -p "$out"
window() {  # FILE ARGS...: a window run with its sound written to FILE
    local file=$1
    shift
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$file" LP_NUM_THREADS=2 \
        xvfb-run -a -s "-screen 0 1280x720x24" build/tiltride --size 1280x720 "$@" >/dev/null 2>&1
}

# The bot's run ends as the tally begins: its recording is given seven more seconds, which play
# the tally's count-up (the replay still checks the run's figures).
build/tiltride bot --skill average --runs 1 --seed 6 --max-minutes 1 --record "$out/bot.run" >/dev/null
awk '/^end /{ print "end", $2 + 420; next } /^result /{ next } { print }' "$out/bot.run" >"$out/ride.run"
frames=$(awk '/^end /{ print $2 + 60 }' "$out/ride.run")

window "$out/menu.raw" --data-dir "$out/menu-data" --fps-cap 60 --frames 1800
# No network fills an ad here: a shown ad holds every sound (the music too) until the player
# closes it, which would leave the tally unheard.
window "$out/ride.raw" --data-dir "$out/ride-data" --replay "$out/ride.run" --fps-cap 60 \
    --ad-fill AdMob=0,Chartboost=0,UnityAd=0,AppLovin=0,AdColony=0,Vungle=0 --frames "$frames"
log="$out/ride-data/tiltride.log"
for moment in switchOnMagnetPower "Is booost on check" "isGameEnded True"; do
    grep -q "$moment" "$log" 2>/dev/null || echo "sound_recordings: the ride has no \"$moment\" line; a change to the ride moved the bot's run"
done

code=0
scripts/sound_check.py "$out/menu.raw" --min-sounding 0.9 || code=1
scripts/sound_check.py "$out/ride.raw" --min-stereo 0.2 || code=1
exit $code
