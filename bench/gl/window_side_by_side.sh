#!/bin/bash
# The game's window and window_quad (one full-screen blended textured quad a frame) run at the
# same time, each under its own virtual X server, so both see the same machine; prints the
# game's whole-process CPU per frame in the play scene (its --stats), the quad's, and the ratio.
#
#   bench/gl/window_side_by_side.sh [SECONDS]
#
# Environment: GAME (default build/release/game/main/rougeline), QUAD (build/release/bench/
# window_quad), SIZE (640x1136), SEED (7), SCENE (Makeup_Dressup_View), OUT (a temporary folder:
# both programs' output is kept there).
set -eu
seconds=${1:-300}
game=${GAME:-build/release/game/main/rougeline}
quad=${QUAD:-build/release/bench/window_quad}
size=${SIZE:-640x1136}
seed=${SEED:-7}
scene=${SCENE:-Makeup_Dressup_View}
out=${OUT:-$(mktemp -d)}
mkdir -p "$out"
screen="-screen 0 720x1280x24"
rm -rf "$out/data"
xvfb-run -a -s "$screen" "$game" --autoplay --stats --seed "$seed" --seconds "$seconds" --size "$size" \
    --data "$out/data" > "$out/game.txt" 2>&1 &
gamePid=$!
xvfb-run -a -s "$screen" "$quad" --size "$size" --seconds "$seconds" > "$out/quad.txt" 2>&1 &
quadPid=$!
wait $gamePid || { echo "the game failed: $out/game.txt" >&2; exit 1; }
wait $quadPid || { echo "window_quad failed: $out/quad.txt" >&2; exit 1; }
gameMs=$(sed -n "s/^process cpu per frame in $scene: mean \([0-9.]*\) ms.*/\1/p" "$out/game.txt")
quadMs=$(sed -n 's/^process cpu per frame: mean \([0-9.]*\) ms.*/\1/p' "$out/quad.txt")
[ -n "$gameMs" ] || { echo "no $scene figure in $out/game.txt" >&2; exit 1; }
[ -n "$quadMs" ] || { echo "no figure in $out/quad.txt" >&2; exit 1; }
grep '^process cpu per frame' "$out/game.txt"
echo "quad: $(grep '^process cpu per frame' "$out/quad.txt")"
awk -v g="$gameMs" -v q="$quadMs" -v s="$scene" \
    'BEGIN { printf "%s: %.3f ms a frame, one full-screen quad %.3f ms: %.2fx (goal 2.5x)\n", s, g, q, g / q }'
