#!/usr/bin/env bash
# Plays every level of both missions with the bot, headless and in parallel, one summary line each.
# usage: tools/bot_all_levels.sh [BINARY] [SEED]
bin=${1:-build/drenmoor}; seed=${2:-1}
for m in 1 2; do for l in $(seq 1 15); do
  ( d=$(mktemp -d); out=$("$bin" --headless --data-dir "$d" --scene Drenmoor --mission $m --level $l --autoplay --seed $seed --summary 2>/dev/null | tail -1); rm -rf "$d"; echo "M$m L$l $out" ) &
done; done | sort -V
wait
