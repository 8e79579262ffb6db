#!/usr/bin/env bash
# A private MariaDB server: its own data folder, socket and port on 127.0.0.1, run as
# the current user. Usage: db-server.sh start DIR PORT | stop DIR
set -euo pipefail
action=$1
dir=$(realpath -m "$2")
sock="$dir/mysqld.sock"
admin() { mariadb-admin --no-defaults --socket="$sock" -uroot "$@"; }
case "$action" in
  start)
    port=$3
    # A temporary folder of its own: a starting server deletes every "#sql" file in its
    # temporary folder, so servers sharing /tmp delete each other's temporary tables (and
    # set-ups running side by side fail).
    mkdir -p "$dir/tmp"
    if [ ! -d "$dir/data/mysql" ]; then
      if ! mariadb-install-db --no-defaults --user="$(id -un)" --datadir="$dir/data" \
        --tmpdir="$dir/tmp" --auth-root-authentication-method=normal --skip-test-db \
        --innodb-log-file-size=8M >"$dir/install.log" 2>&1; then
        rm -rf "$dir/data"  # half a data folder would pass for a set-up one next time
        echo "The private database could not be set up; see $dir/install.log" >&2
        grep -i "error" "$dir/install.log" | head -n 10 >&2 || true
        exit 1
      fi
    fi
    if admin ping >/dev/null 2>&1; then exit 0; fi
    nohup mariadbd --no-defaults --user="$(id -un)" --datadir="$dir/data" --tmpdir="$dir/tmp" \
      --socket="$sock" \
      --pid-file="$dir/mysqld.pid" --port="$port" --bind-address=127.0.0.1 --skip-name-resolve \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
      --innodb-buffer-pool-size=32M --max-connections=300 \
      --log-error="$dir/error.log" >/dev/null 2>&1 </dev/null &
    for _ in $(seq 1 300); do
      if admin ping >/dev/null 2>&1; then exit 0; fi
      sleep 0.1
    done
    echo "The private database server did not start; see $dir/error.log" >&2
    tail -n 20 "$dir/error.log" >&2 || true
    exit 1
    ;;
  stop)
    admin shutdown >/dev/null 2>&1 || true
    ;;
  *)
    echo "usage: $0 start DIR PORT | stop DIR" >&2
    exit 2
    ;;
esac
