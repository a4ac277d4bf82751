#!/usr/bin/env bash
# The crowded town: a fresh server on a temporary root (NoSave) and N load bots spread over the
# sample town, all on this machine. Prints the bots' report and the server's per-minute frame
# lines; PROBE (below) runs a profiler or a system-call count on the server during the run.
# WORLDS=2 runs two worlds on one shared store instead (a throwaway PostgreSQL cluster, see
# support/pg_cluster.sh), the bots spread over both in pairs; then each server's CPU and the load
# average are printed too (the bots' own report measures the first world's server). SHARED=1
# puts a single world on such a store as well.
# Usage: [WORLDS=2] [SHARED=1] bench/crowd_town.sh BIN_DIR BOTS SECONDS [more morvane-bots options]
#   e.g. bench/crowd_town.sh build/bin 2000 150
#        WORLDS=2 bench/crowd_town.sh build/bin 2000 150   # 1000 bots in each world
set -euo pipefail
bin=$(cd "$1" && pwd)
bots=$2
seconds=$3
shift 3
worlds=${WORLDS:-1}
shared_store=${SHARED:-0}
[ "$worlds" -gt 1 ] && shared_store=1
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d /tmp/crowd.XXXXXX)
servers=()
cleanup() {
  for p in ${tracer:-} "${servers[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${pgdir:-}" ]; then
    pg_cluster_stop "$pgdir"
    rm -rf "$pgdir"
  fi
  rm -rf "$root"
}
trap cleanup EXIT

shared=()
if [ "$shared_store" = 1 ]; then
  . "$here/bench/support/pg_cluster.sh"
  pgdir=$(mktemp -d /tmp/crowd-pg.XXXXXX)
  shared=("AccountStore=$(pg_cluster_start "$pgdir")")
fi
ports=()
for w in $(seq "$worlds"); do
  mkdir -p "$root/w$w"
  "$here/tools/prepare_root.sh" "$bin" "$root/w$w" >/dev/null
  settings=(NoSave=1)
  [ "$shared_store" = 1 ] && settings+=("${shared[@]}" "WorldID=$w" "WorldName=world$w")
  ports+=("$("$here/tools/ports_ini.sh" "$root/w$w" "${settings[@]}")")
  [ "$shared_store" = 1 ] && [ "$w" = 1 ] && "$bin/morvane" --root "$root/w1" --migrate >/dev/null
  "$bin/morvane" --root "$root/w$w" > "$root/w$w/server.log" 2>&1 &
  servers+=($!)
done
for w in $(seq "$worlds"); do
  for _ in $(seq 300); do
    grep -q "準備完了" "$root/w$w/server.log" && break
    sleep 0.1
  done
done
server=${servers[0]}
if [ -n "${PROBE:-}" ]; then
  # A look at the server while the bots walk, from the end of their set-up: PROBE is a command
  # that finds the (first) server's process ID in $server, e.g.
  #   PROBE='perf trace -s -p $server -o /tmp/syscalls.txt -- sleep 20'
  #   PROBE='perf record -F 999 -g -p $server -o /tmp/crowd.perf -- sleep 20'
  export server
  (sleep "${SETUP_SECONDS:-30}"; eval "$PROBE") > "$root/probe.log" 2>&1 &
  tracer=$!
fi
# A process's CPU time so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
declare -A cpu_before
for p in "${servers[@]}"; do cpu_before[$p]=$(cpu_ticks "$p"); done
started=$(date +%s.%N)
ports_list=$(IFS=,; echo "${ports[*]}")
"$bin/morvane-bots" --root "$root/w1" --port "$ports_list" --bots "$bots" --seconds "$seconds" --spread \
  --server-pid "$server" "$@" || true
if [ -n "${tracer:-}" ]; then
  wait "$tracer" 2>/dev/null || true
  echo "--- probe"
  cat "$root/probe.log"
fi
if [ "$shared_store" = 1 ]; then
  echo "--- servers' CPU over the bots' whole run (set-up included), load average at the end"
  elapsed=$(echo "$(date +%s.%N) - $started" | bc)
  for w in $(seq "$worlds"); do
    p=${servers[$((w - 1))]}
    kill -0 "$p" 2>/dev/null || continue
    echo "world $w: $(echo "scale=1; 100 * ($(cpu_ticks "$p") - ${cpu_before[$p]}) / $(getconf CLK_TCK) / $elapsed" | bc) % of a core"
  done
  cat /proc/loadavg
fi
for w in $(seq "$worlds"); do
  kill -0 "${servers[$((w - 1))]}" 2>/dev/null || { echo "--- the server of world $w had stopped:"; tail -5 "$root/w$w/server.log"; }
  echo "--- server frame lines${shared:+ (world $w)}"
  grep "frames, mean" "$root/w$w/server.log" || true
done
