#!/usr/bin/env bash
# Crash consistency: runs trading bots against the server on a temporary root, kills the server
# with SIGKILL at a random moment (half the time shortly after a SIGTERM, i.e. inside the stop's
# save), and checks the store after each kill with store_check: the store opens, every account
# reads whole, every account the previous check found is still there, no equipment ID is held
# twice in the loaded world, and the items of every type over all accounts add up to what the
# previous check found plus what the characters made since were given. The bots use the same
# accounts at every restart and only hand items back and forth, so a trade stored on one side
# only shows as an item duplicated or missing. Then the server starts again on the same root.
# Usage: tools/crash_consistency.sh BIN_DIR [KILLS] [BOTS]   (defaults: 20 kills, 20 bots)
# Prints "kills K (inside a stop S) accounts A losses L damaged D duplicated U missing M trades T"
# (trades completed by the bots, stored or not); exit code 1 on
# any loss, damage, duplicate, missing item or failed start.
set -euo pipefail
bin=$(cd "$1" && pwd)
kills=${2:-20}
bots=${3:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d)
# Only the processes started here (a kill of 0 would reach this script's whole process group).
cleanup() {
  for p in ${server:-} ${botsPid:-}; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
"$here/tools/prepare_root.sh" "$bin" "$root" >/dev/null
port=$("$here/tools/ports_ini.sh" "$root")
previous="$root/check.prev"
: > "$previous"
losses=0
damaged=0
duplicated=0
missing=0
stops=0
# A store_check line "accounts N damaged D lost L duplicated U missing M": the value after a word.
field() { awk -v w="$1" '/^accounts/ { for (i = 1; i < NF; ++i) if ($i == w) print $(i + 1) }' "$2"; }
for ((k = 1; k <= kills; k++)); do
  (cd "$root" && exec "$bin/morvane" --root "$root" >>"$root/server.out" 2>&1) &
  server=$!
  # Wait for the login port.
  for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break; sleep 0.1; done
  "$bin/morvane-bots" --root "$root" --port "$port" --bots "$bots" --seconds 30 --prefix cc_ --trade \
    >"$root/bots.out" 2>&1 &
  botsPid=$!
  # A random moment: during the bots' log-ins and trades, half the time inside a stop's save.
  sleep "$((1 + RANDOM % 4)).$((RANDOM % 10))"
  if ((RANDOM % 2 == 0)); then
    kill -TERM "$server" 2>/dev/null || true
    stops=$((stops + 1))
    sleep "$(printf 0.%02d $((RANDOM % 20)))"
  fi
  kill -KILL "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  kill -INT "$botsPid" 2>/dev/null || true
  sleep 0.5
  kill -KILL "$botsPid" 2>/dev/null || true
  wait "$botsPid" 2>/dev/null || true
  cat "$root/bots.out" >>"$root/bots.all"
  if ! "$bin/store_check" "$root" "$previous" >"$root/check.now" 2>"$root/check.err"; then
    sed "s/^/kill $k: /" "$root/check.err" >&2
    [ -s "$root/check.now" ] || { echo "kill $k: the store did not load" >&2; exit 1; }
    losses=$((losses + $(field lost "$root/check.now")))
    damaged=$((damaged + $(field damaged "$root/check.now")))
    duplicated=$((duplicated + $(field duplicated "$root/check.now")))
    missing=$((missing + $(field missing "$root/check.now")))
  fi
  mv "$root/check.now" "$previous"
done
trades=$(awk '/^trading:/ { n += $2 } END { print n + 0 }' "$root/bots.all")
echo "kills $kills (inside a stop $stops) accounts $(field accounts "$previous") losses $losses damaged $damaged" \
  "duplicated $duplicated missing $missing trades $trades"
[ "$losses" -eq 0 ] && [ "$damaged" -eq 0 ] && [ "$duplicated" -eq 0 ] && [ "$missing" -eq 0 ]
