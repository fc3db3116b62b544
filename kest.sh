#!/usr/bin/env bash
# Sets up, builds, runs and tests Kest Dental on Debian 12.
#   ./kest.sh run     install what is missing, build, create the demo practice once, start kest
#   ./kest.sh test    install what is missing, build, run every test (embedded and on a real server)
#   ./kest.sh build   install what is missing and build
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=${KEST_BUILD_DIR:-$ROOT/build}

PACKAGES=(g++ cmake ninja-build ccache lld pkg-config
          qt6-base-dev libgl-dev libmariadbd-dev libmariadb-dev mariadb-server libsodium-dev
          xvfb xauth fonts-dejavu-core poppler-utils)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  # policy-rc.d keeps the package's own database service from starting: the
  # tests start a private server of their own.
  as_root env DEBIAN_FRONTEND=noninteractive RUNLEVEL=1 apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
  export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
          -DKEST_WARNINGS_AS_ERRORS="${KEST_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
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
  mariadb-install-db --no-defaults --datadir="$SERVER_DIR/data" "${user_arg[@]}" \
    --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve \
    --lower-case-table-names="$case_setting" >"$SERVER_DIR/install.log" 2>&1
  mariadbd --no-defaults --datadir="$SERVER_DIR/data" "${user_arg[@]}" --skip-networking \
    --socket="$SERVER_DIR/mysqld.sock" --pid-file="$SERVER_DIR/mariadbd.pid" \
    --log-error="$SERVER_DIR/error.log" --lower-case-table-names="$case_setting" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci --skip-name-resolve \
    --innodb-buffer-pool-size=64M --innodb-flush-log-at-trx-commit=2 &
  for _ in $(seq 1 100); do
    mariadb-admin --no-defaults --socket="$SERVER_DIR/mysqld.sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.1
  done
  mariadb-admin --no-defaults --socket="$SERVER_DIR/mysqld.sock" -uroot ping >/dev/null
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
