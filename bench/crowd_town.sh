#!/usr/bin/env bash
# The crowded town: a fresh server on a temporary root (NoSave) and N load bots spread over the
# sample town, all on this machine. Prints the bots' report and the server's per-minute frame
# lines; PROBE (below) runs a profiler or a system-call count on the server during the run.
# Usage: bench/crowd_town.sh BIN_DIR BOTS SECONDS [more morvane-bots options]
#   e.g. bench/crowd_town.sh build/bin 2000 150
set -euo pipefail
bin=$(cd "$1" && pwd)
bots=$2
seconds=$3
shift 3
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d /tmp/crowd.XXXXXX)
cleanup() {
  for p in ${tracer:-} ${server:-}; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
"$here/tools/prepare_root.sh" "$bin" "$root" >/dev/null
port=$("$here/tools/ports_ini.sh" "$root" NoSave=1)
"$bin/morvane" --root "$root" > "$root/server.log" 2>&1 &
server=$!
for _ in $(seq 300); do
  grep -q "準備完了" "$root/server.log" && break
  sleep 0.1
done
if [ -n "${PROBE:-}" ]; then
  # A look at the server while the bots walk, from the end of their set-up: PROBE is a command
  # that finds the server's process ID in $server, e.g.
  #   PROBE='perf trace -s -p $server -o /tmp/syscalls.txt -- sleep 20'
  #   PROBE='perf record -F 999 -g -p $server -o /tmp/crowd.perf -- sleep 20'
  export server
  (sleep "${SETUP_SECONDS:-30}"; eval "$PROBE") > "$root/probe.log" 2>&1 &
  tracer=$!
fi
"$bin/morvane-bots" --root "$root" --port "$port" --bots "$bots" --seconds "$seconds" --spread \
  --server-pid "$server" "$@" || true
if [ -n "${tracer:-}" ]; then
  wait "$tracer" 2>/dev/null || true
  echo "--- probe"
  cat "$root/probe.log"
fi
kill -0 "$server" 2>/dev/null || { echo "--- the server had stopped:"; tail -5 "$root/server.log"; }
echo "--- server frame lines"
grep "frames, mean" "$root/server.log" || true
