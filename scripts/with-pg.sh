#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL server on loopback, in a temporary folder.
#   bash scripts/with-pg.sh COMMAND...
# Sets PGHOST, PGPORT, PGUSER, PGPASSWORD, PGDATABASE and ZORVEX_PG=1 for the command. When the
# server cannot start, the command still runs without them, and the server tests say why they skip.
set -uo pipefail

PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
RUNAS=${PG_RUNAS:-postgres}
run() { if [ "$(id -u)" = 0 ]; then runuser -u "$RUNAS" -- "$@"; else "$@"; fi; }

DIR=""
cleanup() {
  if [ -n "$DIR" ]; then
    run "$PGBIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$DIR"
  fi
}
trap cleanup EXIT INT TERM

start() {
  [ -n "$PGBIN" ] || return 1
  DIR=$(mktemp -d /tmp/zpg.XXXXXX)
  [ "$(id -u)" = 0 ] && chown "$RUNAS" "$DIR"
  PORT=$(python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])') || return 1
  echo zorvexpw > "$DIR/pw"; [ "$(id -u)" = 0 ] && chown "$RUNAS" "$DIR/pw"
  run "$PGBIN/initdb" -D "$DIR/data" -U zorvex --pwfile="$DIR/pw" -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null 2>&1 || return 1
  run "$PGBIN/pg_ctl" -D "$DIR/data" -l "$DIR/log" -w -o "-c listen_addresses=127.0.0.1 -p $PORT -k $DIR" start >/dev/null 2>&1 || return 1
  run env PGPASSWORD=zorvexpw "$PGBIN/createdb" -h 127.0.0.1 -p "$PORT" -U zorvex zorvex_test || return 1
  export PGHOST=127.0.0.1 PGPORT=$PORT PGUSER=zorvex PGPASSWORD=zorvexpw PGDATABASE=zorvex_test ZORVEX_PG=1
}

start || echo "with-pg: the PostgreSQL server did not start; server tests will skip" >&2
"$@"
