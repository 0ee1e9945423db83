#!/usr/bin/env bash
# Plays every level of both missions with the bot, headless and in parallel, one summary line each.
# usage: tools/bot_all_levels.sh [BINARY] [SEED] [stocked]
# "stocked" starts each level with 3 tool kits, 6 missiles, 3 air strikes and armour tier 0 put
# on (bought and equipped), instead of a fresh profile that owns nothing.
bin=${1:-build/drenmoor}; seed=${2:-1}; stock=${3:-}
stockUp() {
  for kv in MedicPackCount=3 MissilesCount=6 AirStrikeCount=3 PurchaseArmour0=1 SelectedArmour=0 \
            armour_selected=0; do
    "$bin" prefs --data-dir "$1" set "${kv%%=*}" int "${kv#*=}" >/dev/null
  done
}
for m in 1 2; do for l in $(seq 1 15); do
  ( d=$(mktemp -d); [ "$stock" = stocked ] && stockUp "$d"
    out=$("$bin" --headless --data-dir "$d" --scene Drenmoor --mission $m --level $l --autoplay --seed $seed --summary 2>/dev/null | tail -1); rm -rf "$d"; echo "M$m L$l $out" ) &
done; done | sort -V
wait
