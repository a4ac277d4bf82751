#!/usr/bin/env bash
# The Debian package as an operator meets it: built from this build tree, installed with dpkg,
# the installed server run on a copy of the packaged sample root until it tells the service
# manager it is ready (its admin port on loopback only), stopped with SIGTERM, and purged
# without a file left behind.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR     exit 77: skipped
set -euo pipefail
build=$1
source=$2
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if dpkg -s morvane >/dev/null 2>&1; then
  echo "SKIP: a morvane package is installed on this machine already; it is left alone"
  exit 77
fi

work=$(mktemp -d)
listener=
server=
cleanup() {
  [ -n "$server" ] && kill -KILL "$server" 2>/dev/null
  [ -n "$listener" ] && kill "$listener" 2>/dev/null
  dpkg -s morvane >/dev/null 2>&1 && dpkg --purge morvane >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Waits up to 60 s for a line matching $2 in file $1.
wait_for() {
  for _ in $(seq 600); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

# The package from the programs already built: cpack only stages and archives them (gzip: the
# test does not need the smallest archive).
cpack --config "$build/CPackConfig.cmake" -B "$work/package" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/morvane_*.deb)
dpkg -i "$deb" >/dev/null || fail "dpkg -i"
dpkg -L morvane > "$work/files"
for f in /usr/bin/morvane /usr/bin/morvane-client /usr/bin/morvane-bots /usr/lib/morvane/store_check \
         /usr/lib/systemd/system/morvane@.service /usr/share/morvane/sample/db/map.db \
         /usr/share/morvane/sample/morvane.ini; do
  grep -qx "$f" "$work/files" || fail "the package does not hold $f"
done

# A world as the unit seeds it, on free ports, with the packaged settings.
mkdir "$work/root"
cp -r /usr/share/morvane/sample/. "$work/root/"
mapfile -t packaged < <(grep = /usr/share/morvane/sample/morvane.ini)
port=$("$source/tools/ports_ini.sh" "$work/root" "${packaged[@]}")
admin=$((port + 10))

"$source/tests/dist/notify_listen.py" "$work/notify" > "$work/heard" &
listener=$!
wait_for "$work/heard" '^listening' || fail "the notification listener did not start"
(cd "$work/root" && NOTIFY_SOCKET="$work/notify" exec /usr/bin/morvane --root "$work/root") \
  > "$work/stdout" 2> "$work/stderr" &
server=$!
wait_for "$work/heard" '^READY=1' || { cat "$work/stderr"; fail "no READY=1 from the installed server"; }
grep -q "準備完了" "$work/stdout" || fail "READY=1 before the ready line"
# The admin service listens on 127.0.0.1 only (/proc/net/tcp: address and port in hex).
printf -v listening '0100007F:%04X' "$admin"
grep -qi " $listening 00000000:0000 0A" /proc/net/tcp || fail "the admin port $admin is not on loopback only"

kill -TERM "$server"
wait "$server" && code=0 || code=$?
server=
[ "$code" = 0 ] || { cat "$work/stderr"; fail "the server ended with $code after SIGTERM"; }
grep -q '^STOPPING=1' "$work/heard" || fail "no STOPPING=1"
grep -q '^AuthPassword=' "$work/root/morvane.ini" || fail "the world's settings were not written"

dpkg --purge morvane >/dev/null || fail "dpkg --purge"
dpkg -s morvane >/dev/null 2>&1 && fail "the package is still known to dpkg"
while read -r f; do
  [ -e "$f" ] && [ ! -d "$f" ] && fail "$f is left after the purge"
done < "$work/files"
for d in /usr/lib/morvane /usr/share/morvane /usr/share/doc/morvane; do
  [ -e "$d" ] && fail "$d is left after the purge"
done
echo "package built, installed, ran, stopped and purged"
