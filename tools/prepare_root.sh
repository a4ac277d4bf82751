#!/usr/bin/env bash
# Lays out a server root (db/, score/, save/) from the sample world, for `make run`.
# Usage: tools/prepare_root.sh BIN_DIR ROOT_DIR
set -euo pipefail
bin_dir=$1
root=$2
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$root/save"
for d in db score; do
  if [ -d "$here/data/sample/$d" ]; then
    mkdir -p "$root/$d"
    cp -r "$here/data/sample/$d/." "$root/$d/"
  fi
done
# The map database is built from its readable sources.
if [ -d "$here/data/sample/maps" ]; then
  mkdir -p "$root/db"
  "$bin_dir/mapdb_build" "$root/db/map.db" "$here/data/sample/maps" >/dev/null
fi
