# Sourced by the bench scripts: a throwaway PostgreSQL cluster in a folder of its own, listening
# only on a Unix socket there, trusting its one user, fsync off (as the tests' cluster,
# tests/support/pg_cluster.*; as root its programs run as `postgres`).
#   uri=$(pg_cluster_start DIR)   starts it and prints the URI of its one database
#   pg_cluster_stop DIR           stops it (the caller removes DIR)

pg_cluster_bin() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  [ -n "$bin" ] || { echo "PostgreSQL server programs not found under /usr/lib/postgresql/*/bin (install postgresql)" >&2; return 1; }
  echo "$bin"
}

pg_cluster_run() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_cluster_start() {
  local dir=$1 bin
  bin=$(pg_cluster_bin)
  [ "$(id -u)" = 0 ] && chown postgres: "$dir"
  pg_cluster_run "$bin/initdb" -D "$dir/data" -U morvane -A trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1
  pg_cluster_run "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o "-h '' -k '$dir' -F" start >/dev/null
  pg_cluster_run "$bin/createdb" -h "$dir" -U morvane bench
  echo "postgresql://morvane@/bench?host=$dir"
}

pg_cluster_stop() {
  pg_cluster_run "$(pg_cluster_bin)/pg_ctl" -D "$1/data" -m immediate -w stop >/dev/null 2>&1 || true
}
