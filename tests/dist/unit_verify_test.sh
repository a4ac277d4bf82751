#!/usr/bin/env bash
# The unit template passes systemd-analyze verify without a warning, with its ExecStart pointed at
# the built server (the installed path need not exist on a build machine).
# Usage: unit_verify_test.sh UNIT_FILE MORVANE_BIN     exit 77: skipped
set -euo pipefail
unit=$1
bin=$2
if ! systemd-analyze --version >/dev/null 2>&1; then
  echo "SKIP: systemd-analyze cannot run here (install the systemd package)"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
sed "s|/usr/bin/morvane|$bin|" "$unit" > "$dir/morvane@.service"
grep -q "^ExecStart=$bin " "$dir/morvane@.service"
if ! output=$(systemd-analyze verify "$dir/morvane@.service" 2>&1) || [ -n "$output" ]; then
  echo "systemd-analyze verify found faults:"
  echo "$output"
  exit 1
fi
echo "verified $unit"
