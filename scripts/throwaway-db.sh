# Sourced by the test and benchmark commands: installs what is missing, builds, starts a
# throwaway private MariaDB server (stopped when the calling script exits) and exports
# where it listens. Sets `root` and `build`.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${MIXWRIGHT_BUILD_DIR:-$root/build}

server_dir=$(mktemp -d /tmp/mixwright-db.XXXXXX)
port=$("$root/scripts/free-port.sh")
stop_throwaway_db() { "$root/scripts/db-server.sh" stop "$server_dir"; rm -rf "$server_dir"; }
trap stop_throwaway_db EXIT
"$root/scripts/db-server.sh" start "$server_dir" "$port"

export MIXWRIGHT_TEST_SOCKET="$server_dir/mysqld.sock"
export MIXWRIGHT_TEST_PORT="$port"
export QT_QPA_PLATFORM=offscreen
