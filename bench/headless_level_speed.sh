#!/usr/bin/env bash
# Plays one level headless with the bot on one core and reports game time ÷ wall time.
# usage: bench/headless_level_speed.sh [BINARY] [MISSION] [LEVEL] [CORE]
bin=${1:-build/drenmoor}; mission=${2:-2}; level=${3:-15}; core=${4:-3}
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
line=$(taskset -c "$core" "$bin" --headless --data-dir "$d" --scene Drenmoor --mission "$mission" \
    --level "$level" --autoplay --seed 1 --summary 2>/dev/null | tail -1)
echo "$line"
python3 -c '
import json, sys
j = json.loads(sys.argv[1])
print("M%s L%s: game %.1f s in %.0f ms wall: %.0fx" % (sys.argv[2], sys.argv[3], j["game_time"],
      j["wall_ms"], j["game_time"] * 1000.0 / max(1, j["wall_ms"])))' "$line" "$mission" "$level"
