# The window play tests' shared part, sourced by them: the tools they need, an Xvfb display of
# their own and the game in a window on it, and cleaning both up when the script ends.
#
#   session_size NAME WxH            sets width and height (exit 2 on a bad size)
#   session_prepare NAME             checks the tools and the program, makes the scratch
#                                    folder $work and cleans up on exit
#   session_open NAME LOG ARGS...    starts Xvfb at width x height and build/tiltride ARGS in it
#                                    (output to LOG); sets DISPLAY, game and window
#   session_point AX AY X Y          prints the window pixel of a place given on the 1280x720
#                                    layout, its element anchored at (AX, AY) of the window

session_size() {
    [[ $2 =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "$1: --size takes WxH, as 1280x720" >&2; exit 2; }
    width=${BASH_REMATCH[1]}
    height=${BASH_REMATCH[2]}
}

session_prepare() {
    local tool
    for tool in Xvfb xdotool import; do
        command -v $tool >/dev/null || { echo "$1: $tool is missing (Debian: xvfb xdotool imagemagick)" >&2; exit 2; }
    done
    [ -x build/tiltride ] || { echo "$1: build/tiltride is missing; run scripts/play.sh once" >&2; exit 2; }
    work=$(mktemp -d)
    game=""
    xvfb=""
    trap session_cleanup EXIT
}

session_cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}

session_open() {
    local name=$1 log=$2 display
    shift 2
    # A display of our own: Xvfb picks a free number and writes it to the descriptor.
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -noreset >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 10 display <&3 || { echo "$name: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$display
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} build/tiltride "$@" >"$log" 2>&1 &
    game=$!
    window=""
    for _ in $(seq 50); do
        window=$(xdotool search --name '^tiltride$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { echo "$name: no game window appeared (see $log)" >&2; exit 1; }
    xdotool windowmove "$window" 0 0 windowfocus "$window" 2>/dev/null || true
}

# The layout keeps an element's distance from its anchor (fractions of the window) and scales
# it by the smaller of the width and height ratios.
session_point() {
    awk -v w="$width" -v h="$height" -v ax="$1" -v ay="$2" -v x="$3" -v y="$4" \
        'BEGIN { s = w / 1280; if (h / 720 < s) s = h / 720
                 printf "%d %d\n", ax * w + (x - ax * 1280) * s, ay * h + (y - ay * 720) * s }'
}
