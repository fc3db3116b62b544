#!/usr/bin/env bash
# Sets up, builds, runs and tests Kest Dental on Debian 12.
#   ./kest.sh run     install what is missing, build, create the demo practice once, start kest
#   ./kest.sh test    install what is missing, build, run every test (embedded and on a real server)
#   ./kest.sh build   install what is missing and build
set -Eeuo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=${KEST_BUILD_DIR:-$ROOT/build}

# No step fails without a word: what failed, and where.
trap 'echo "kest.sh: failed (exit $?) at line $LINENO: $BASH_COMMAND" >&2' ERR

# run_logged WHAT LOG COMMAND...: runs the command with its output in LOG; when
# it fails, says what failed and shows the end of LOG, then stops.
run_logged() {
  local what=$1 log=$2
  shift 2
  local status=0
  "$@" >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] && return 0
  echo "kest.sh: $what failed (exit $status). The last lines of $log:" >&2
  tail -n 40 "$log" >&2
  exit "$status"
}

# galera-4 and rsync: the cluster test runs three Galera nodes, which copy
# their state to each other with rsync.
PACKAGES=(g++ cmake ninja-build ccache lld pkg-config
          qt6-base-dev libgl-dev libmariadbd-dev libmariadb-dev mariadb-server galera-4 rsync libsodium-dev
          xvfb xauth fonts-dejavu-core poppler-utils)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else echo "kest.sh: installing packages needs root: run it as root, or install sudo" >&2; exit 1
  fi
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  run_logged "Updating the package lists (apt-get update)" "$(mktemp /tmp/kest-apt-update.XXXXXX.log)" \
    as_root apt-get update
  # RUNLEVEL=1 keeps the package's own database service from starting where
  # invoke-rc.d decides (the tests start a private server of their own, on a
  # socket of its own, so a running service does them no harm).
  run_logged "Installing the packages" "$(mktemp /tmp/kest-apt.XXXXXX.log)" \
    as_root env DEBIAN_FRONTEND=noninteractive RUNLEVEL=1 apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  if [ ! -f "$BUILD/build.ninja" ]; then
    mkdir -p "$BUILD"
    run_logged "Configuring the build" "$BUILD/configure.log" \
      cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
            -DKEST_WARNINGS_AS_ERRORS="${KEST_WARNINGS_AS_ERRORS:-OFF}"
  fi
  cmake --build "$BUILD"
}

SERVER_DIR=""
# The test server keeps MariaDB's default lower_case_table_names=0, as a
# practice's own Linux server does: statements must name tables exactly.
# KEST_TEST_LOWER_CASE_TABLE_NAMES=1 tests against the other setting.
start_test_server() {
  SERVER_DIR=$(mktemp -d /tmp/kest-srv.XXXXXX)
  local case_setting=${KEST_TEST_LOWER_CASE_TABLE_NAMES:-0}
  local user_arg=()
  [ "$(id -u)" -eq 0 ] && user_arg=(--user=root)
  # --force with --skip-name-resolve: a machine whose host name does not
  # resolve (no /etc/hosts) still gets its server.
  run_logged "Setting up the test server (mariadb-install-db)" "$SERVER_DIR/install.log" \
    mariadb-install-db --no-defaults --datadir="$SERVER_DIR/data" "${user_arg[@]}" \
    --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve --force \
    --lower-case-table-names="$case_setting"
  mariadbd --no-defaults --datadir="$SERVER_DIR/data" "${user_arg[@]}" --skip-networking \
    --socket="$SERVER_DIR/mysqld.sock" --pid-file="$SERVER_DIR/mariadbd.pid" \
    --log-error="$SERVER_DIR/error.log" --lower-case-table-names="$case_setting" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci --skip-name-resolve \
    --innodb-buffer-pool-size=64M --innodb-flush-log-at-trx-commit=2 &
  for _ in $(seq 1 100); do
    mariadb-admin --no-defaults --socket="$SERVER_DIR/mysqld.sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! mariadb-admin --no-defaults --socket="$SERVER_DIR/mysqld.sock" -uroot ping >/dev/null 2>&1; then
    echo "kest.sh: the test server did not start. The last lines of its log:" >&2
    tail -n 40 "$SERVER_DIR/error.log" >&2 || true
    exit 1
  fi
  export KEST_TEST_SERVER_SOCKET="$SERVER_DIR/mysqld.sock" KEST_TEST_SERVER_USER=root
  export KEST_TEST_LOWER_CASE_TABLE_NAMES=$case_setting
}

stop_test_server() {
  [ -n "$SERVER_DIR" ] || return 0
  if [ -f "$SERVER_DIR/mariadbd.pid" ]; then
    local pid
    pid=$(cat "$SERVER_DIR/mariadbd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$SERVER_DIR"
}

run_tests() {
  start_test_server
  trap stop_test_server EXIT
  local runtime
  runtime=$(mktemp -d /tmp/kest-xdg.XXXXXX)
  chmod 700 "$runtime"
  XDG_RUNTIME_DIR=$runtime ctest --test-dir "$BUILD" --output-on-failure -j2 "$@"
}

run_program() {
  local admin="$BUILD/app/kest-admin/kest-admin"
  # Creates the embedded demo practice on first run; later runs only add what
  # a newer program brings.
  if [ -z "$("$admin" sql "select 1" 2>/dev/null)" ] || ! grep -qs '"ServerDB"' "${KEST_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/kest}/kestsysconfig.json"; then
    "$admin" init --demo
  else
    "$admin" init >/dev/null
  fi
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting kest on a virtual screen (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/app/kest/kest"
  fi
  exec "$BUILD/app/kest/kest"
}

case "${1:-}" in
  run)   install_packages; build; run_program ;;
  test)  shift; install_packages; build; run_tests "$@" ;;
  build) install_packages; build ;;
  *) echo "usage: ./kest.sh run | test [ctest options] | build" >&2; exit 2 ;;
esac
