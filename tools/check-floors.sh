#!/usr/bin/env bash
# Fails when an include runs from a lower folder of the engine or of the game to a higher one.
# Folders are floors: each includes only its own floor and the ones below it; folders that
# share a floor do not include each other unless the table below pairs them.
#   tools/check-floors.sh          check the tree (git's tracked files)
#   tools/check-floors.sh FILE...  check only these files (paths from the repository root)
set -euo pipefail
cd "$(dirname "$0")/.."

# folder floor, lowest first. The engine's folders are under engine/, the game's under game/
# (the game includes its own headers from game/, e.g. "app/Globals.h").
floors='
engine core 0
engine store 1
engine text 1
engine data 1
engine audio 1
engine java 1
engine render 2
engine scene 3
engine action 3
engine runtime 4
engine backend 5
game app 0
game bridge 1
game effects 1
game overlay 2
game scenes 3
game play 3
game drivers 4
game main 5
'
# Folders of one floor that may include each other (nodes run actions; actions move nodes).
pairs='
engine scene action
engine action scene
'

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files 'engine/*.h' 'engine/*.cpp' 'game/*.h' 'game/*.cpp')
fi

printf '%s\n' "${files[@]}" | while read -r f; do
    [ -f "$f" ] || continue
    grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" || true
done | awk -v floors="$floors" -v pairs="$pairs" '
BEGIN {
    n = split(floors, lines, "\n")
    for (i = 1; i <= n; i++) if (split(lines[i], w, " ") == 3) floor[w[1] "/" w[2]] = w[3]
    n = split(pairs, lines, "\n")
    for (i = 1; i <= n; i++) if (split(lines[i], w, " ") == 3) pair[w[1] "/" w[2] ">" w[3]] = 1
    bad = 0
}
{
    # file:line:#include "path"
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    split(file, fp, "/")
    side = fp[1]; from = side "/" fp[2]
    if (!(from in floor)) next
    split(inc, ip, "/")
    # The game stands on the whole engine; the engine never includes the game.
    if (side == "game" && ip[1] == "engine") next
    if (ip[1] == "engine") to = "engine/" ip[2]
    else if (side == "game") to = "game/" ip[1]
    else next
    if (side == "engine" && to !~ /^engine\//) next
    if (!(to in floor)) {
        # A path with a folder that has no floor is reported: every folder is on the map.
        if (index(inc, "/") == 0) next
        printf "%s:%s: includes \"%s\", whose folder %s has no floor in tools/check-floors.sh\n", file, line, inc, to
        bad = 1
        next
    }
    if (to == from) next
    if (floor[to] < floor[from]) next
    if (floor[to] == floor[from] && ((side "/" fp[2] ">" ip[side == "engine" ? 2 : 1]) in pair)) next
    if (floor[to] == floor[from])
        printf "%s:%s: includes \"%s\": %s and %s share a floor and do not include each other\n", file, line, inc, from, to
    else
        printf "%s:%s: includes \"%s\": %s (floor %d) reaches up to %s (floor %d)\n", file, line, inc, from, floor[from], to, floor[to]
    bad = 1
}
END { exit bad }
'
