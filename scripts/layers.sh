#!/usr/bin/env bash
# Checks that the source folders include only their own floor and the floors below it. The
# floors, lowest first (a floor written a+b holds two folders, which may not include each other):
#
#   engine   our platform layer; never includes game code
#   common   what every game folder shares: store keys, scene names, game moments, screen
#            layers, settings assets, brand, scene loading, the screen kit, the bike designs
#   ride     the ride: controller, bike, traffic and road, coins and power-ups, camera
#   run_ui   the run's display: HUD, nitrous meter, tally, tutorial hints, sound
#   garage   menus, vehicle and environment selection, shop
#   ads      ad settings, orchestrator, simulated networks
#   shell    the app shell: scene flow, back and exit, level flow, products, rating, update
#   scenes   scene content
#   app      the program: command line, headless runner, tools
#
# tests/, bench/ and fuzz/ may include any floor. An include that points up or sideways is
# reported as FILE:LINE with what it includes, and the check fails (exit 1).
set -euo pipefail
cd "$(dirname "$0")/.."

floors=(engine common ride run_ui garage ads shell scenes app)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files and new ones not yet added, so that a new file is checked before its commit.
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- $(tr '+' ' ' <<<"${floors[*]}" | sed 's|[^ ]*|&/|g') |
                             grep -E '\.(h|hpp|cpp|cc|inl)$' | sort -u || true)
else
    mapfile -t files < <(find $(tr '+' ' ' <<<"${floors[*]}") -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \
                                   -o -name '*.cc' -o -name '*.inl' \) 2>/dev/null | sort)
fi
[ "${#files[@]}" -gt 0 ] || { echo "layers: no sources found" >&2; exit 1; }

# FILENAME:LINE:TEXT for every include naming a folder, then one awk pass that ranks both ends.
grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][A-Za-z0-9_]+/' "${files[@]}" |
    awk -v order="${floors[*]}" '
        BEGIN {
            n = split(order, names, " ")
            for (i = 1; i <= n; ++i) {
                k = split(names[i], group, "+")
                for (j = 1; j <= k; ++j) rank[group[j]] = i
            }
        }
        {
            split($0, parts, ":")
            file = parts[1]; line = parts[2]
            text = substr($0, length(file) + length(line) + 3)
            if (!match(text, /[<"][A-Za-z0-9_]+\//)) next
            target = substr(text, RSTART + 1, RLENGTH - 2)
            if (!(target in rank)) next          # a library or a folder of its own floor
            split(file, segs, "/")
            from = segs[1]
            if (from == target) next
            if (rank[target] < rank[from]) next
            header = text
            sub(/^[^<"]*[<"]/, "", header); sub(/[>"].*$/, "", header)
            below = ""
            for (i = 1; i < rank[from]; ++i) below = below (below == "" ? "" : ", ") names[i]
            gsub(/\+/, ", ", below)
            how = rank[target] == rank[from] ? "sideways" : "up"
            printf "%s:%s: %s/ includes %s, which is %s (%s may include only %s)\n",
                   file, line, from, header, how, from, (below == "" ? "itself" : below " and itself")
            bad = 1
        }
        END { exit bad ? 1 : 0 }
    ' && status=0 || status=$?

if [ "$status" -ne 0 ]; then
    echo "layers: includes against the floors (${floors[*]}, lowest first)" >&2
    exit 1
fi
echo "layers: every include keeps to the floors (${floors[*]})"
