#!/usr/bin/env bash
# Crash consistency: runs trading bots against the server on a temporary root, kills the server
# with SIGKILL at a random moment (half the time shortly after a SIGTERM, i.e. inside the stop's
# save), and checks the store after each kill with store_check: the store opens, every account
# reads whole, every account the previous check found is still there, no equipment ID is held
# twice in the loaded store, and the items of every type over all accounts add up to what the
# previous check found plus what the characters made since were given. The bots use the same
# accounts at every restart and only hand items back and forth, so a trade stored on one side
# only shows as an item duplicated or missing. Then the server starts again on the same root.
#
# With --pg, two worlds share a throwaway PostgreSQL store (a cluster in a temporary folder on a
# Unix socket only, run as `postgres` when root, stopped at exit): the bots spread over both
# worlds, in the other order at every round, so that their accounts move from world to world
# (a login to an account the other world holds kicks it out there first), and each kill takes
# one world chosen at random while the other goes on; store_check then reads the documents of
# both worlds together, and also fails on a hold of an older epoch of a world (an account live
# in two processes). Each live world's own count of the accounts it holds (its metrics) must be
# at most its holds in the store: an account it had without a hold would be live in two worlds.
#
# Usage: tools/crash_consistency.sh [--pg] BIN_DIR [KILLS] [BOTS]   (defaults: 20 kills, 20 bots)
# Prints "kills K (inside a stop S) accounts A losses L damaged D duplicated U missing M trades T"
# (trades completed by the bots, stored or not), with --pg followed by
# "stale H unheld N (of C views compared) kills per world K1,K2"; exit code 1 on
# any loss, damage, duplicate, missing item, stale or missing hold, or failed start; 77 when
# --pg finds no PostgreSQL server programs.
set -euo pipefail
pg=0
if [ "${1:-}" = --pg ]; then pg=1; shift; fi
bin=$(cd "$1" && pwd)
kills=${2:-20}
bots=${3:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
worlds=1
((pg)) && worlds=2
servers=()
# Only the processes started here (a kill of 0 would reach this script's whole process group).
cleanup() {
  set +e  # every step, whatever the one before did
  for p in "${servers[@]}" ${botsPid:-}; do kill -KILL "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  [ -n "${cluster:-}" ] && as_postgres "$cluster/bin/pg_ctl" -D "$pgdir/data" -m immediate -w stop >/dev/null 2>&1
  rm -rf "$work" ${pgdir:+"$pgdir"}
}
trap cleanup EXIT
# The PostgreSQL server refuses root: its programs run as `postgres` then.
as_postgres() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

if ((pg)); then
  cluster=$(ls -d /usr/lib/postgresql/*/ 2>/dev/null | sort -V | tail -1)
  # 77: skipped, for the test suite.
  [ -x "${cluster}bin/pg_ctl" ] || { echo "PostgreSQL server programs not found under /usr/lib/postgresql" >&2; exit 77; }
  cluster=${cluster%/}
  # A folder of its own, handed to `postgres`; no TCP at all, the socket lives in it.
  pgdir=$(mktemp -d)
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$pgdir"; fi
  as_postgres "$cluster/bin/initdb" -D "$pgdir/data" -U morvane -A trust -E UTF8 --locale=C --no-sync >"$pgdir/initdb.log" 2>&1
  as_postgres "$cluster/bin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w -o "-h '' -k '$pgdir'" start >/dev/null
  store="postgresql://morvane@/postgres?host=$pgdir"
fi

# Each world's root, login port and metrics port; the port blocks lie at least 20 apart.
ports=()
for ((w = 1; w <= worlds; w++)); do
  root="$work/world$w"
  mkdir "$root"
  "$here/tools/prepare_root.sh" "$bin" "$root" >/dev/null
  while :; do
    if ((pg)); then
      port=$("$here/tools/ports_ini.sh" "$root" "AccountStore=$store" "WorldID=$w" "WorldName=world$w")
      echo "MetricsPort=$((port + 11))" >>"$root/morvane.ini"
    else
      port=$("$here/tools/ports_ini.sh" "$root")
    fi
    ((w == 1)) || { d=$((port - ports[0])); ((d > 20 || d < -20)) || continue; }
    break
  done
  ports+=("$port")
done
if ((pg)); then "$bin/morvane" --root "$work/world1" --migrate >"$work/migrate.out" 2>&1; fi

start_world() {
  local root="$work/world$1"
  (cd "$root" && exec "$bin/morvane" --root "$root" >>"$root/server.out" 2>&1) &
  servers[$1 - 1]=$!
  # Wait for the login port.
  for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/${ports[$1 - 1]}) 2>/dev/null && break; sleep 0.1; done
}
# A world's own count of the accounts it holds, from its metrics.
accounts_loaded() {
  local port=$((${ports[$1 - 1]} + 11)) line
  exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET /metrics HTTP/1.0\r\n\r\n' >&3
  line=$(awk '/^morvane_accounts_loaded / { print $2 }' <&3)
  exec 3<&-
  echo "$line"
}

previous="$work/check.prev"
: > "$previous"
losses=0
damaged=0
duplicated=0
missing=0
stale=0
unheld=0
compared=0
stops=0
killed=(0 0)
# A store_check line "accounts N damaged D lost L duplicated U missing M": the value after a word
# (0 where the line has no such word).
field() {
  awk -v w="$1" '/^accounts/ { for (i = 1; i < NF; ++i) if ($i == w) { print $(i + 1); found = 1 } }
                 END { if (!found) print 0 }' "$2"
}
for ((w = 1; w <= worlds; w++)); do start_world "$w"; done
for ((k = 1; k <= kills; k++)); do
  # The first world's port first in odd rounds, last in even ones: the accounts change worlds.
  portList=${ports[0]}
  ((pg)) && { if ((k % 2)); then portList="${ports[0]},${ports[1]}"; else portList="${ports[1]},${ports[0]}"; fi; }
  "$bin/morvane-bots" --root "$work/world1" --port "$portList" --bots "$bots" --seconds 30 --prefix cc_ --trade \
    >"$work/bots.out" 2>&1 &
  botsPid=$!
  victim=$((1 + RANDOM % worlds))
  killed[$victim - 1]=$((${killed[$victim - 1]} + 1))
  server=${servers[$victim - 1]}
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
  cat "$work/bots.out" >>"$work/bots.all"
  # The world that lives on: what it holds by its own count, taken before and after the store's
  # holds are read, and compared only when the two agree (accounts come and go meanwhile).
  other=$((3 - victim))
  ((pg)) && before=$(accounts_loaded "$other" || true)
  if ! "$bin/store_check" "$work/world1" "$previous" >"$work/check.now" 2>"$work/check.err"; then
    sed "s/^/kill $k: /" "$work/check.err" >&2
    [ -s "$work/check.now" ] || { echo "kill $k: the store did not load" >&2; exit 1; }
    losses=$((losses + $(field lost "$work/check.now")))
    damaged=$((damaged + $(field damaged "$work/check.now")))
    duplicated=$((duplicated + $(field duplicated "$work/check.now")))
    missing=$((missing + $(field missing "$work/check.now")))
    stale=$((stale + $(field stale "$work/check.now")))
  fi
  if ((pg)); then
    holds=$(awk -v w="$other" '$1 == "held" && $2 == w { print $3 }' "$work/check.now")
    after=$(accounts_loaded "$other" || true)
    [ -n "$before" ] && [ "$before" = "$after" ] && compared=$((compared + 1))
    if [ -n "$before" ] && [ "$before" = "$after" ] && ((before > ${holds:-0})); then
      echo "kill $k: world $other has $before accounts loaded and holds ${holds:-0}" >&2
      unheld=$((unheld + before - ${holds:-0}))
    fi
  fi
  mv "$work/check.now" "$previous"
  ((k == kills)) || start_world "$victim"
done
trades=$(awk '/^trading:/ { n += $2 } END { print n + 0 }' "$work/bots.all")
shared=""
((pg)) && shared=" stale $stale unheld $unheld (of $compared views compared) kills per world ${killed[0]},${killed[1]}"
echo "kills $kills (inside a stop $stops) accounts $(field accounts "$previous") losses $losses damaged $damaged" \
  "duplicated $duplicated missing $missing trades $trades$shared"
[ "$losses" -eq 0 ] && [ "$damaged" -eq 0 ] && [ "$duplicated" -eq 0 ] && [ "$missing" -eq 0 ] &&
  [ "$stale" -eq 0 ] && [ "$unheld" -eq 0 ]
