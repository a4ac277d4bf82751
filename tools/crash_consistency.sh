#!/usr/bin/env bash
# Crash consistency: runs load bots against the server on a temporary root, kills the server with
# SIGKILL at a random moment, and checks the store after each kill with store_check (it loads the
# store as the start-up does): the store opens, every account reads whole, and every account that
# the previous check found is still there. Then the server starts again on the same root.
# Usage: tools/crash_consistency.sh BIN_DIR [KILLS] [BOTS]   (defaults: 20 kills, 20 bots)
# Prints "kills K accounts A losses L damaged D"; exit code 1 on any loss, damage or failed start.
set -euo pipefail
bin=$(cd "$1" && pwd)
kills=${2:-20}
bots=${3:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d)
trap 'kill -KILL ${server:-0} ${botsPid:-0} 2>/dev/null || true; rm -rf "$root"' EXIT
"$here/tools/prepare_root.sh" "$bin" "$root" >/dev/null
port=$((20000 + RANDOM % 20000))
# Free ports for the five services, one block per run; save as often as the server allows.
cat > "$root/morvane.ini" <<INI
[Server]
LoginPort=$port
SchoolPort=$((port + 2))
AttractionPort=$((port + 3))
CommPort=$((port + 4))
AdminPort=$((port + 10))
INI
previous="$root/check.prev"
: > "$previous"
losses=0
damaged=0
for ((k = 1; k <= kills; k++)); do
  (cd "$root" && exec "$bin/morvane" --root "$root" >>"$root/server.out" 2>&1) &
  server=$!
  # Wait for the login port.
  for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break; sleep 0.1; done
  "$bin/morvane-bots" --root "$root" --port "$port" --bots "$bots" --seconds 30 --prefix "k${k}_" \
    >>"$root/bots.out" 2>&1 &
  botsPid=$!
  # A random moment: during the bots' registrations and walks, some during a stop's save.
  sleep "$((1 + RANDOM % 4)).$((RANDOM % 10))"
  if ((RANDOM % 4 == 0)); then kill -TERM "$server" 2>/dev/null || true; sleep "0.0$((RANDOM % 10))"; fi
  kill -KILL "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  kill -KILL "$botsPid" 2>/dev/null || true
  wait "$botsPid" 2>/dev/null || true
  if ! "$bin/store_check" "$root" "$previous" >"$root/check.now" 2>"$root/check.err"; then
    cat "$root/check.err" >&2
    losses=$((losses + $(grep -c '^lost:' "$root/check.err" || true)))
    damaged=$((damaged + $(awk '/^accounts/ {print $4}' "$root/check.now")))
    [ -s "$root/check.now" ] || { echo "kill $k: the store did not load" >&2; exit 1; }
  fi
  mv "$root/check.now" "$previous"
done
echo "kills $kills accounts $(awk '/^accounts/ {print $2}' "$previous") losses $losses damaged $damaged"
[ "$losses" -eq 0 ] && [ "$damaged" -eq 0 ]
