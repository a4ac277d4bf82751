#!/usr/bin/env bash
# Takes the pictures of the admin console shown in the README (docs/brandel-*.png): starts the
# server on a temporary root with the sample world, and runs brandel-shot under Xvfb against it.
# Usage: tools/screenshots.sh [BUILD_DIR]   (run `make build` first; installs Xvfb and a
# Japanese font when missing, as root)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
bin=$build/bin
for p in xvfb xauth fonts-ipafont-gothic; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="${missing:-} $p"
done
if [ -n "${missing:-}" ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi

root=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$root"
}
trap cleanup EXIT

"$here/tools/prepare_root.sh" "$bin" "$root"
# Ports away from a server that may be running with the defaults.
base=${SHOT_PORT_BASE:-31000}
password="shot-$RANDOM$RANDOM"
printf '[Server]\r\nAdminPort=%d\r\nLoginPort=%d\r\nSchoolPort=%d\r\nAttractionPort=%d\r\nCommPort=%d\r\nAuthPassword=%s\r\n' \
  "$base" $((base + 1)) $((base + 2)) $((base + 3)) $((base + 4)) "$password" > "$root/morvane.ini"
"$bin/morvane" --root "$root" > "$root/stdout.txt" 2>&1 &
server_pid=$!
for _ in $(seq 1 300); do
  grep -q "準備完了." "$root/stdout.txt" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$root/stdout.txt"; exit 1; }
  sleep 0.1
done
grep -q "準備完了." "$root/stdout.txt" || { echo "the server did not start"; cat "$root/stdout.txt"; exit 1; }

mkdir -p "$here/docs"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$bin/brandel-shot" --login-port $((base + 1)) --admin-port "$base" --password "$password" --out "$here/docs"
