#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on 127.0.0.1 from Debian's packages, for the tests and
# for trying the program against a replicated database by hand. Each node has its own data
# folder, client port and Galera ports; the first node bootstraps the cluster, the others
# join it by a full state transfer (mariabackup). The first start loads the schema and the
# demo data once, creates the workstations' database user and writes an option file that
# names all three nodes (DIR/client.cnf).
#
# Usage: cluster.sh start | stop | status | stop-node N | start-node N
#                   | proxy-start | proxy-stop | proxy-status | node-check N
# The cluster lives in $MIXWRIGHT_CLUSTER_DIR (default ~/.local/share/Mixwright/cluster).
# A node's stop waits $MIXWRIGHT_STOP_WAIT_S seconds (default 30) for a clean shutdown, then
# ends the node's process by its pid file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MIXWRIGHT_BUILD_DIR:-$root/build}
dir=$(realpath -m "${MIXWRIGHT_CLUSTER_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Mixwright/cluster}")
provider=/usr/lib/galera/libgalera_smm.so
me=$(id -un)

stop_wait_s=${MIXWRIGHT_STOP_WAIT_S:-30}

sock() { echo "$dir/node$1/mysqld.sock"; }
# A paused node accepts on its socket and never answers: every look at a node is bounded.
sql() {
  local n=$1; shift
  timeout 5 mariadb --no-defaults --connect-timeout=2 --socket="$(sock "$n")" -uroot -N -B "$@"
}
alive() {
  timeout 5 mariadb-admin --no-defaults --connect-timeout=2 --socket="$(sock "$1")" -uroot \
    ping >/dev/null 2>&1
}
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

# How soon the other nodes give up on a node that stopped answering (killed, paused, cut
# off): until then no commit completes anywhere. Galera's defaults (suspect after 5 s, a
# keep-alive every second) held every workstation 5-6 s; these take about 2 s. A node that
# sends nothing for 1.5 s (a stalled machine, a saturated link) is dropped and rejoins by
# incremental transfer once it answers again; a node that is merely busy still sends.
# MIXWRIGHT_CLUSTER_EVICTION replaces them (empty: Galera's defaults, for comparison).
eviction="evs.keepalive_period=PT0.25S;evs.inactive_check_period=PT0.25S"
eviction+=";evs.suspect_timeout=PT1.5S;evs.inactive_timeout=PT3S;evs.install_timeout=PT3S"
eviction=${MIXWRIGHT_CLUSTER_EVICTION-$eviction}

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
wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$galera;ist.recv_addr=127.0.0.1:$ist;gcache.size=64M${eviction:+;$eviction}"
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

# A clean shutdown, waited for $stop_wait_s seconds. A node that had been paused may never
# finish it (it stops after closing its replication); it is then ended by its pid file.
stop_node() {
  local n=$1 pid="" deadline
  [ -s "$dir/node$n/mysqld.pid" ] && pid=$(cat "$dir/node$n/mysqld.pid")
  if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then pid=""; fi
  [ -n "$pid" ] || alive "$n" || return 0
  deadline=$((SECONDS + stop_wait_s))
  timeout "$stop_wait_s" mariadb-admin --no-defaults --connect-timeout=2 \
    --socket="$(sock "$n")" -uroot shutdown >/dev/null 2>&1 || true
  [ -n "$pid" ] || return 0
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null || return 0
  echo "Cluster node $n did not shut down within $stop_wait_s s; ending its process $pid (SIGKILL)." >&2
  kill -KILL "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  echo "Cluster node $n (process $pid) is still running" >&2
  return 1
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

# The proxy's health check, answered over HTTP on the node's check port (one socat listener
# per node runs this for each request): 200 when the node logs in and reports itself
# synced with the cluster and ready for statements (wsrep_local_state 4, wsrep_ready ON),
# 503 otherwise, also when it does not answer within a second (paused, overloaded).
node_check() {
  local n=$1 line status=503 text
  IFS= read -r -t 1 line || true
  while IFS= read -r -t 1 line && [ -n "${line%$'\r'}" ]; do :; done
  text=$(timeout 1 mariadb --no-defaults --connect-timeout=1 --socket="$(sock "$n")" -uroot -N -B \
    -e "SHOW STATUS WHERE Variable_name IN ('wsrep_local_state', 'wsrep_ready')" 2>/dev/null |
    tr '\t\n' '= ') || true
  [[ $text == *"wsrep_local_state=4 "* && $text == *"wsrep_ready=ON "* ]] && status=200
  text="node$n: ${text:-no answer}"
  if [ $status = 200 ]; then printf 'HTTP/1.1 200 OK\r\n'; else printf 'HTTP/1.1 503 Service Unavailable\r\n'; fi
  printf 'Content-Type: text/plain\r\nConnection: close\r\nContent-Length: %d\r\n\r\n%s\n' \
    $((${#text} + 1)) "$text"
}

check_port() { sed -n "${1}p" "$dir/check.ports"; }

checks_start() {
  if [ ! -s "$dir/check.ports" ]; then
    for _ in 1 2 3; do "$root/scripts/free-port.sh"; done >"$dir/check.ports"
  fi
  for m in 1 2 3; do
    MIXWRIGHT_CLUSTER_DIR=$dir nohup socat "TCP-LISTEN:$(check_port "$m"),bind=127.0.0.1,reuseaddr,fork" \
      EXEC:"bash $root/scripts/cluster.sh node-check $m" >/dev/null 2>&1 </dev/null &
    echo $! >"$dir/check$m.pid"
  done
  for m in 1 2 3; do
    for _ in $(seq 1 50); do
      (exec 3<>"/dev/tcp/127.0.0.1/$(check_port "$m")") 2>/dev/null && break
      sleep 0.1
    done
  done
}

checks_stop() {
  local pid
  for m in 1 2 3; do
    [ -s "$dir/check$m.pid" ] || continue
    pid=$(cat "$dir/check$m.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$dir/check$m.pid"
  done
}

proxy_start() {
  local port
  proxy_stop
  [ -s "$dir/proxy.port" ] || "$root/scripts/free-port.sh" >"$dir/proxy.port"
  port=$(cat "$dir/proxy.port")
  checks_start
  {
    echo "# HAProxy in front of the cluster: one node takes every connection, the next"
    echo "# takes over when it is not ready (a second writer node would only add commit"
    echo "# conflicts). A node counts as ready when its check port answers 200: it logged"
    echo "# in and is synced with the cluster. Checked every second, every half second"
    echo "# once in doubt; two failed checks (1 s each at most) take it out of service"
    echo "# (2-4 s after it stalled). Eight good ones in a row (4 s) bring it back: a"
    echo "# node resumed after a pause reports itself synced for about 3 s before it"
    echo "# notices that the others have left it out."
    echo "global"
    echo "  daemon"
    echo "  pidfile $dir/haproxy.pid"
    echo "  stats socket $dir/haproxy.sock mode 600"
    echo "defaults"
    echo "  mode tcp"
    echo "  timeout connect 2s"
    echo "  timeout check 1s"
    echo "  retries 3"
    echo "  option redispatch"
    echo "  timeout client 8h"
    echo "  timeout server 8h"
    echo "listen mixwright"
    echo "  bind 127.0.0.1:$port"
    echo "  option httpchk"
    echo "  http-check send meth GET uri /"
    echo "  http-check expect status 200"
    echo "  default-server inter 1s fastinter 500ms downinter 1s fall 2 rise 8 on-marked-down shutdown-sessions"
    for m in 1 2 3; do
      local backup=""
      [ "$m" -gt 1 ] && backup=" backup"
      echo "  server node$m 127.0.0.1:$(ports "$m" | cut -d' ' -f1) check port $(check_port "$m")$backup"
    done
  } >"$dir/haproxy.cfg"
  haproxy -c -q -f "$dir/haproxy.cfg"
  haproxy -f "$dir/haproxy.cfg"
  (umask 077; sed "s/^hosts=.*/host=127.0.0.1\nport=$port/" "$dir/client.cnf" >"$dir/proxy.cnf")
  echo "HAProxy listens on 127.0.0.1:$port; option file $dir/proxy.cnf"
}

proxy_stop() {
  checks_stop
  [ -s "$dir/haproxy.pid" ] || return 0
  local pid
  pid=$(cat "$dir/haproxy.pid")
  kill "$pid" 2>/dev/null || true
  # Gone before a new proxy binds the same port (both would take connections).
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$dir/haproxy.pid"
}

# One line per node as the proxy sees it: "node1 UP" or "node1 DOWN".
proxy_status() {
  echo "show servers state mixwright" | timeout 5 socat - "UNIX-CONNECT:$dir/haproxy.sock" |
    awk '$4 ~ /^node/ { print $4, ($6 == 2 ? "UP" : "DOWN") }'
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
  proxy-status) proxy_status ;;
  node-check) node_check "$2" ;;
  *)
    echo "usage: $0 start | stop | status | stop-node N | start-node N | proxy-start | proxy-stop | proxy-status | node-check N" >&2
    exit 2
    ;;
esac
