#!/usr/bin/env bash
# Measures the server's start-up on a prepared root: the time from launch to "準備完了." and the
# peak resident memory (GNU time), then stops the server with SIGINT. Run it a few times and take
# the median; the machine is shared.
# Usage: tools/world/measure_startup.sh BIN_DIR ROOT_DIR
set -euo pipefail
bin_dir=$(cd "$1" && pwd)
root=$(cd "$2" && pwd)
base=$((20000 + RANDOM % 2000 * 10))
printf '[Server]\r\nAdminPort=%d\r\nLoginPort=%d\r\nSchoolPort=%d\r\nAttractionPort=%d\r\nCommPort=%d\r\n' \
  "$base" $((base + 1)) $((base + 2)) $((base + 3)) $((base + 4)) > "$root/morvane.ini"
out=$(mktemp)
timing=$(mktemp)
start=$(date +%s%N)
( cd "$root" && exec /usr/bin/time -v -o "$timing" "$bin_dir/morvane" --root "$root" ) > "$out" 2>&1 &
wrapper=$!
ready=""
for _ in $(seq 1 6000); do
  if grep -q "準備完了." "$out"; then ready=$(date +%s%N); break; fi
  if ! kill -0 "$wrapper" 2>/dev/null; then break; fi
  sleep 0.01
done
server=$(pgrep -P "$wrapper" || true)
[ -n "$server" ] && kill -INT "$server"
wait "$wrapper" || true
if [ -z "$ready" ]; then
  echo "the server did not get ready:" >&2
  cat "$out" >&2
  exit 1
fi
echo "ready after $(( (ready - start) / 1000000 )) ms"
grep "Maximum resident set size" "$timing"
rm -f "$out" "$timing"
