#!/usr/bin/env bash
# Writes ROOT/morvane.ini for a server started on this machine by a script: one block of ports
# for the five services (login, school +2, attraction +3, community +4, admin +10), then any
# further setting lines given; prints the login port. The block lies below the ephemeral range
# (32768 and up), which the local clients' own connections take their ports from.
# Usage: port=$(tools/ports_ini.sh ROOT [LINE...])   e.g. tools/ports_ini.sh "$root" NoSave=1
set -euo pipefail
root=$1
shift
port=$((20000 + RANDOM % 12000))
{
  echo "[Server]"
  echo "LoginPort=$port"
  echo "SchoolPort=$((port + 2))"
  echo "AttractionPort=$((port + 3))"
  echo "CommPort=$((port + 4))"
  echo "AdminPort=$((port + 10))"
  for line in "$@"; do echo "$line"; done
} > "$root/morvane.ini"
echo "$port"
