#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on 127.0.0.1 from Debian's packages, for the tests and
# for trying the program against a replicated database by hand. Each node has its own data
# folder, client port and Galera ports; the first node bootstraps the cluster, the others
# join it by a full state transfer (mariabackup). The first start loads the schema and the
# demo data once, creates the workstations' database user and writes an option file that
# names all three nodes (DIR/client.cnf).
#
# Usage: cluster.sh start | stop | status | stop-node N | start-node N | proxy-start | proxy-stop
# The cluster lives in $MIXWRIGHT_CLUSTER_DIR (default ~/.local/share/Mixwright/cluster).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MIXWRIGHT_BUILD_DIR:-$root/build}
dir=$(realpath -m "${MIXWRIGHT_CLUSTER_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Mixwright/cluster}")
provider=/usr/lib/galera/libgalera_smm.so
me=$(id -un)

sock() { echo "$dir/node$1/mysqld.sock"; }
sql() { local n=$1; shift; mariadb --no-defaults --socket="$(sock "$n")" -uroot -N -B "$@"; }
alive() { mariadb-admin --no-defaults --socket="$(sock "$1")" -uroot ping >/dev/null 2>&1; }
state() { sql "$1" -e "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | cut -f2; }
# The ports of node N: client, Galera replication, incremental and full state transfer.
ports() { sed -n "${1}p" "$dir/ports"; }

choose_ports() {
  [ -s "$dir/ports" ] && return
  local taken=" " p
  for n in 1 2 3; do
    local line=""
    for _ in 1 2 3 4; do
      p=$("$root/scripts/free-port.sh")
      while [[ $taken == *" $p "* ]]; do p=$("$root/scripts/free-port.sh"); done
      taken+="$p "
      line+="$p "
    done
    echo "$line" >>"$dir/ports"
  done
}

start_node() {
  local n=$1 bootstrap=${2:-}
  local d="$dir/node$n" client galera ist sst members=""
  read -r client galera ist sst <<<"$(ports "$n")"
  for m in 1 2 3; do members+="127.0.0.1:$(ports "$m" | cut -d' ' -f2),"; done
  if alive "$n"; then return 0; fi
  # Its own temporary folder: a starting server deletes the "#sql" files of its folder,
  # so servers sharing /tmp delete each other's temporary tables.
  mkdir -p "$d/tmp"
  if [ ! -d "$d/data/mysql" ]; then
    mariadb-install-db --no-defaults --user="$me" --datadir="$d/data" --tmpdir="$d/tmp" \
      --auth-root-authentication-method=normal --skip-test-db \
      --innodb-log-file-size=8M >"$d/install.log" 2>&1
  fi
  # Each node reads only its own option file; the state-transfer scripts read the same
  # one, and would otherwise pick up the system's (whose syslog setting hides their errors).
  cat >"$d/my.cnf" <<CNF
[mysqld]
user=$me
datadir=$d/data
tmpdir=$d/tmp
socket=$d/mysqld.sock
pid-file=$d/mysqld.pid
port=$client
bind-address=127.0.0.1
skip-name-resolve
character-set-server=utf8mb4
collation-server=utf8mb4_unicode_ci
innodb-buffer-pool-size=32M
max-connections=300
log-error=$d/error.log
binlog-format=ROW
innodb-autoinc-lock-mode=2
wsrep-on=ON
wsrep-provider=$provider
wsrep-cluster-name=mixwright
wsrep-node-name=node$n
wsrep-cluster-address=gcomm://${members%,}
wsrep-node-address=127.0.0.1:$galera
wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$galera;ist.recv_addr=127.0.0.1:$ist;gcache.size=64M"
wsrep-sst-receive-address=127.0.0.1:$sst
wsrep-sst-method=mariabackup
wsrep-sst-auth=root:
[mariabackup]
socket=$d/mysqld.sock
CNF
  nohup mariadbd --defaults-file="$d/my.cnf" $bootstrap >/dev/null 2>&1 </dev/null &
  local pid=$!
  # A joiner takes about ten seconds (the state transfer); give it two minutes.
  for _ in $(seq 1 1200); do
    if alive "$n" && [ "$(state "$n")" = Synced ]; then return 0; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "Cluster node $n did not reach the Synced state; see $d/error.log" >&2
  tail -n 20 "$d/error.log" >&2 || true
  return 1
}

stop_node() {
  local n=$1 pid=""
  [ -s "$dir/node$n/mysqld.pid" ] && pid=$(cat "$dir/node$n/mysqld.pid")
  mariadb-admin --no-defaults --socket="$(sock "$n")" -uroot shutdown >/dev/null 2>&1 || true
  if [ -n "$pid" ]; then
    for _ in $(seq 1 600); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  fi
}

# After a clean stop exactly one node may bootstrap (the last one stopped); after a crash
# none is marked, and the first node is taken, as its data is the one the demo was loaded on.
bootstrap_node() {
  for n in 1 2 3; do
    if grep -q '^safe_to_bootstrap: 1' "$dir/node$n/data/grastate.dat" 2>/dev/null; then
      echo "$n"
      return
    fi
  done
  if [ -f "$dir/node1/data/grastate.dat" ]; then
    echo "No node was stopped last cleanly; bootstrapping from node 1." >&2
    sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$dir/node1/data/grastate.dat"
  fi
  echo 1
}

write_option_file() {
  local password hosts=""
  for m in 1 2 3; do hosts+="127.0.0.1:$(ports "$m" | cut -d' ' -f1),"; done
  if [ ! -s "$dir/password" ]; then
    (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$dir/password")
  fi
  password=$(cat "$dir/password")
  sql 1 -e "CREATE USER IF NOT EXISTS 'mixwright'@'127.0.0.1' IDENTIFIED BY '$password';
            GRANT ALL PRIVILEGES ON kestrov_db.* TO 'mixwright'@'127.0.0.1'"
  (umask 077; cat >"$dir/client.cnf" <<CNF
[mixwright]
hosts=${hosts%,}
user=mixwright
password=$password
database=kestrov_db
CNF
  )
}

proxy_start() {
  local port
  proxy_stop
  [ -s "$dir/proxy.port" ] || "$root/scripts/free-port.sh" >"$dir/proxy.port"
  port=$(cat "$dir/proxy.port")
  {
    echo "# HAProxy in front of the cluster: one node takes every connection, the next"
    echo "# takes over when it stops answering (a second writer node would only add"
    echo "# commit conflicts)."
    echo "global"
    echo "  daemon"
    echo "  pidfile $dir/haproxy.pid"
    echo "defaults"
    echo "  mode tcp"
    echo "  timeout connect 2s"
    echo "  retries 3"
    echo "  option redispatch"
    echo "  timeout client 8h"
    echo "  timeout server 8h"
    echo "listen mixwright"
    echo "  bind 127.0.0.1:$port"
    echo "  option tcp-check"
    echo "  default-server inter 1s fall 2 rise 2 on-marked-down shutdown-sessions"
    for m in 1 2 3; do
      local backup=""
      [ "$m" -gt 1 ] && backup=" backup"
      echo "  server node$m 127.0.0.1:$(ports "$m" | cut -d' ' -f1) check$backup"
    done
  } >"$dir/haproxy.cfg"
  haproxy -c -q -f "$dir/haproxy.cfg"
  haproxy -f "$dir/haproxy.cfg"
  (umask 077; sed "s/^hosts=.*/host=127.0.0.1\nport=$port/" "$dir/client.cnf" >"$dir/proxy.cnf")
  echo "HAProxy listens on 127.0.0.1:$port; option file $dir/proxy.cnf"
}

proxy_stop() {
  [ -s "$dir/haproxy.pid" ] || return 0
  local pid
  pid=$(cat "$dir/haproxy.pid")
  kill "$pid" 2>/dev/null || true
  # Gone before a new proxy binds the same port (both would take connections).
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$dir/haproxy.pid"
}

case "${1:-}" in
  start)
    [ -x "$provider" ] || [ -f "$provider" ] || {
      echo "Galera is not installed ($provider missing): run scripts/install-deps.sh" >&2
      exit 3
    }
    command -v mariabackup >/dev/null || { echo "mariabackup is not installed" >&2; exit 3; }
    mkdir -p "$dir"
    choose_ports
    fresh=""
    [ -d "$dir/node1/data/mysql" ] || fresh=yes
    first=1
    [ -z "$fresh" ] && first=$(bootstrap_node)
    # A first node that cannot start means this machine cannot run Galera at all (exit 4).
    alive 1 || alive 2 || alive 3 || start_node "$first" --wsrep-new-cluster || exit 4
    for n in 1 2 3; do start_node "$n"; done
    if [ -n "$fresh" ] || [ ! -s "$dir/client.cnf" ]; then
      [ -x "$build/mixwright-dbsetup" ] || "$root/scripts/build.sh"
      "$build/mixwright-dbsetup" --no-defaults --user root --socket "$(sock 1)" --database kestrov_db \
        --db-folder "$root/db" --demo --admin "$me"
      write_option_file
    fi
    echo "Cluster of three nodes on 127.0.0.1, client ports $(cut -d' ' -f1 "$dir/ports" | tr '\n' ' ')"
    echo "Option file for the workstations: $dir/client.cnf"
    ;;
  stop)
    proxy_stop
    # Node 1 stops last, so that it is the one allowed to bootstrap the next start.
    for n in 3 2 1; do stop_node "$n"; done
    ;;
  status)
    for n in 1 2 3; do
      if alive "$n"; then
        echo "node $n: port $(ports "$n" | cut -d' ' -f1), $(state "$n"), cluster size $(sql "$n" -e "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2)"
      else
        echo "node $n: stopped"
      fi
    done
    ;;
  stop-node) stop_node "$2" ;;
  start-node) start_node "$2" ;;
  proxy-start) proxy_start ;;
  proxy-stop) proxy_stop ;;
  *)
    echo "usage: $0 start | stop | status | stop-node N | start-node N | proxy-start | proxy-stop" >&2
    exit 2
    ;;
esac
