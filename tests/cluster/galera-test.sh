#!/usr/bin/env bash
# The practice on a MariaDB Galera cluster: three nodes on this machine, on
# private ports, in a temporary folder. Creates the demo practice through
# node 1, then two workstations, linked to node 2 and node 3, add patients and
# take claim numbers at the same moment. Checks that no number was handed out
# twice, that every unit of work stands whole or was refused whole (and said
# so), that the three nodes hold the same practice, and that every table has
# a primary key. Everything started here is stopped at the end, also on failure.
#
#   galera-test.sh KEST_ADMIN CLUSTER_ALLOCATE [UNITS_PER_WORKSTATION]
set -Eeuo pipefail

ADMIN=$(realpath "${1:?usage: galera-test.sh KEST_ADMIN CLUSTER_ALLOCATE [UNITS]}")
DRIVER=$(realpath "${2:?usage: galera-test.sh KEST_ADMIN CLUSTER_ALLOCATE [UNITS]}")
UNITS=${3:-300}
PROVIDER=/usr/lib/galera/libgalera_smm.so
CONFLICT_TEXT="Another workstation changed the same records at the same moment; nothing of this change was saved. Please try again."

fail() { echo "galera-test: $*" >&2; exit 1; }
seconds_since() { awk -v from="$1" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - from }'; }
[ -f "$PROVIDER" ] || fail "the Galera library $PROVIDER is missing (package galera-4)"

BASE=$(mktemp -d /tmp/kest-galera.XXXXXX)
STARTED=$(date +%s.%N)
# The nodes run as the mysql account when this runs as root: the state
# transfer's rsync daemon, started by root, would write as nobody.
NODE_USER=()
if [ "$(id -u)" -eq 0 ]; then
  NODE_USER=(--user=mysql)
  chown mysql: "$BASE"
fi

stop_nodes() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    for n in 1 2 3; do
      [ -f "$BASE/node$n/error.log" ] || continue
      echo "--- the last lines of node $n's log:" >&2
      tail -n 25 "$BASE/node$n/error.log" >&2
    done
  fi
  for n in 3 2 1; do
    local pidfile=$BASE/node$n/mariadbd.pid
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
  done
  for n in 3 2 1; do
    local pidfile=$BASE/node$n/mariadbd.pid
    for _ in $(seq 1 150); do [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null || break; sleep 0.2; done
  done
  rm -rf "$BASE"
}
trap stop_nodes EXIT

# Four ports per node (clients, group communication, incremental and full
# state transfer), twelve in a row that nothing listens on.
port_free() { ! ss -Htln "sport = :$1" | grep -q .; }
for _ in $(seq 1 50); do
  PORT_BASE=$((20000 + RANDOM % 30000))
  free=1
  for p in $(seq "$PORT_BASE" $((PORT_BASE + 11))); do port_free "$p" || { free=0; break; }; done
  [ "$free" -eq 1 ] && break
done
[ "$free" -eq 1 ] || fail "found no twelve free ports"
client_port() { echo $((PORT_BASE + 4 * ($1 - 1))); }
group_port() { echo $((PORT_BASE + 4 * ($1 - 1) + 1)); }
CLUSTER_ADDRESS="gcomm://127.0.0.1:$(group_port 1),127.0.0.1:$(group_port 2),127.0.0.1:$(group_port 3)"

sql() { # sql NODE STATEMENT: as root, through the node's socket; every read waits for the node to catch up
  mariadb --no-defaults --socket="$BASE/node$1/mysqld.sock" -uroot -N -B \
    -e "SET SESSION wsrep_sync_wait = 1; $2"
}

start_node() { # start_node N [--wsrep-new-cluster]
  local n=$1 dir=$BASE/node$1
  shift
  mkdir -p "$dir/data"
  [ ${#NODE_USER[@]} -eq 0 ] || chown -R mysql: "$dir"
  # The settings every node of a practice cluster needs (the README lists them).
  mariadbd --no-defaults --datadir="$dir/data" "${NODE_USER[@]}" --bind-address=127.0.0.1 \
    --port="$(client_port "$n")" --socket="$dir/mysqld.sock" --pid-file="$dir/mariadbd.pid" \
    --log-error="$dir/error.log" --skip-name-resolve \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=2 \
    --default-storage-engine=InnoDB --binlog-format=ROW --innodb-autoinc-lock-mode=2 \
    --log-bin-trust-function-creators=ON \
    --wsrep-on=ON --wsrep-provider="$PROVIDER" --wsrep-cluster-name=kest-test \
    --wsrep-cluster-address="$CLUSTER_ADDRESS" --wsrep-node-name="node$n" \
    --wsrep-node-address="127.0.0.1:$(group_port "$n")" \
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$(group_port "$n");ist.recv_addr=127.0.0.1:$((PORT_BASE + 4 * (n - 1) + 2))" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$((PORT_BASE + 4 * (n - 1) + 3))" \
    "$@" >/dev/null 2>&1 &
  for _ in $(seq 1 600); do
    [ "$(sql "$n" "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | cut -f2)" = Synced ] && return 0
    sleep 0.2
  done
  fail "node $n did not join the cluster"
}

echo "starting three nodes in $BASE, ports $PORT_BASE-$((PORT_BASE + 11))"
mariadb-install-db --no-defaults --datadir="$BASE/node1/data" "${NODE_USER[@]}" \
  --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve --force >"$BASE/install.log" 2>&1 \
  || { cat "$BASE/install.log" >&2; fail "mariadb-install-db failed"; }
start_node 1 --wsrep-new-cluster
start_node 2
start_node 3
[ "$(sql 3 "SHOW STATUS LIKE 'wsrep_cluster_size'" | cut -f2)" = 3 ] || fail "the cluster does not have three nodes"
echo "cluster of three up after $(seconds_since "$STARTED") s"

# The practice database and its account, made once: the cluster copies them to every node.
sql 1 "CREATE DATABASE kest CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
       CREATE USER 'kest'@'127.0.0.1' IDENTIFIED BY 'cluster-test-password';
       GRANT ALL PRIVILEGES ON kest.* TO 'kest'@'127.0.0.1';"
printf 'cluster-test-password\n' >"$BASE/password"
for n in 1 2 3; do
  mkdir -p "$BASE/workstation$n"
  KEST_DATA=$BASE/workstation$n "$ADMIN" link --server "127.0.0.1:$(client_port "$n")" --database kest \
    --user kest --password-file "$BASE/password" >/dev/null
done
KEST_DATA=$BASE/workstation1 "$ADMIN" init --demo >"$BASE/init.log" 2>&1 \
  || { cat "$BASE/init.log" >&2; fail "kest-admin init --demo through node 1 failed"; }
echo "demo practice made through node 1"

counter() { sql "$1" "SELECT NumberValue FROM kest.tblGlobalSysConfig WHERE Item = '$2' ORDER BY id LIMIT 1"; }
pat_start=$(counter 2 PatNo)
claim_start=$(counter 3 ClaimNo)

# Two workstations on two nodes at the same moment.
ALLOCATED=$(date +%s.%N)
KEST_DATA=$BASE/workstation2 "$DRIVER" A "$UNITS" >"$BASE/a.out" 2>"$BASE/a.err" & driver_a=$!
KEST_DATA=$BASE/workstation3 "$DRIVER" B "$UNITS" >"$BASE/b.out" 2>"$BASE/b.err" & driver_b=$!
status_a=0; status_b=0
wait "$driver_a" || status_a=$?
wait "$driver_b" || status_b=$?
SECONDS_TAKEN=$(seconds_since "$ALLOCATED")
cat "$BASE/a.err" "$BASE/b.err"
[ "$status_a" -eq 0 ] && [ "$status_b" -eq 0 ] || fail "a workstation stopped (exit $status_a and $status_b)"

cat "$BASE/a.out" "$BASE/b.out" >"$BASE/all.out"
numbers() { awk -v kind="$1" '$1 == kind { print $2 }' "$BASE/all.out" | sort -n; }
patients=$(numbers patient | wc -l)
claims=$(numbers claim | wc -l)
refused=$(grep -c '^refused' "$BASE/all.out" || true)

# No number twice.
[ -z "$(numbers patient | uniq -d)" ] || fail "a patient number was handed out twice: $(numbers patient | uniq -d | head -5 | tr '\n' ' ')"
[ -z "$(numbers claim | uniq -d)" ] || fail "a claim number was handed out twice: $(numbers claim | uniq -d | head -5 | tr '\n' ' ')"

# A refusal reached the workstation in plain words.
if [ "$refused" -gt 0 ] && grep '^refused' "$BASE/all.out" | grep -vqF "$CONFLICT_TEXT"; then
  fail "a refusal was not reported clearly: $(grep '^refused' "$BASE/all.out" | grep -vF "$CONFLICT_TEXT" | head -1)"
fi

# Every unit whole or not at all: the counters moved by exactly the numbers
# handed out, each patient number is one new patient with one claim form, and
# each claim number is on its form; a refused unit left nothing. Read on node 1,
# which took part in none of it.
[ "$(counter 1 PatNo)" -eq $((pat_start + patients)) ] || fail "PatNo moved $(($(counter 1 PatNo) - pat_start)) for $patients patients"
[ "$(counter 1 ClaimNo)" -eq $((claim_start + claims)) ] || fail "ClaimNo moved $(($(counter 1 ClaimNo) - claim_start)) for $claims claims"
[ "$(sql 1 "SELECT \`Payroll ID\` FROM kest.\`Employee Data\` WHERE Surname IN ('ClusterA', 'ClusterB') ORDER BY 1")" = "$(numbers patient)" ] \
  || fail "the new patients in the database are not the patient numbers handed out"
[ "$(sql 1 "SELECT COUNT(*) FROM kest.\`FP17B Header\` f JOIN kest.\`Employee Data\` p ON p.\`Payroll ID\` = f.PatientNu
            WHERE p.Surname IN ('ClusterA', 'ClusterB')")" -eq "$patients" ] || fail "a new patient has no claim form, or two"
[ "$(sql 1 "SELECT CONCAT(f.ClaimNo, ' ', f.id) FROM kest.\`FP17B Header\` f JOIN kest.\`Employee Data\` p
            ON p.\`Payroll ID\` = f.PatientNu WHERE p.Surname IN ('ClusterA', 'ClusterB') AND f.ClaimNo IS NOT NULL
            ORDER BY f.ClaimNo")" = "$(awk '$1 == "claim" { print $2, $3 }' "$BASE/all.out" | sort -n)" ] \
  || fail "the claim numbers on the forms are not the claim numbers handed out"

# The three nodes hold the same practice: the tables the workstations wrote,
# row for row. (CHECKSUM TABLE would not do: it differs between nodes whose
# rows are equal, and does not wait for a node to catch up.)
table_rows() {
  sql "$1" "SELECT * FROM kest.\`Employee Data\`; SELECT * FROM kest.\`FP17B Header\`;
            SELECT * FROM kest.tblGlobalSysConfig" | sort | md5sum
}
[ "$(table_rows 1)" = "$(table_rows 2)" ] && [ "$(table_rows 2)" = "$(table_rows 3)" ] || fail "the nodes differ"

# Every table has a primary key.
no_key=$(sql 1 "SELECT t.TABLE_NAME FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = 'kest'
                AND t.TABLE_TYPE = 'BASE TABLE' AND NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS c
                WHERE c.TABLE_SCHEMA = t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME AND c.CONSTRAINT_TYPE = 'PRIMARY KEY')")
[ -z "$no_key" ] || fail "tables without a primary key: $(echo "$no_key" | tr '\n' ' ')"

# The workstations really collided: the cluster refused commits, and the
# program ran that work again (or said so above).
conflicts=0
for n in 2 3; do
  for status in wsrep_local_cert_failures wsrep_local_bf_aborts; do
    conflicts=$((conflicts + $(sql "$n" "SHOW STATUS LIKE '$status'" | cut -f2)))
  done
done
[ "$conflicts" -gt 0 ] || fail "the two workstations never collided: the test did not reach a refused commit"

echo "$patients patient numbers and $claims claim numbers from two nodes at once in $SECONDS_TAKEN s" \
     "($(awk -v n=$((patients + claims)) -v s="$SECONDS_TAKEN" 'BEGIN { printf "%.0f", n / s }') a second); $conflicts commits refused by the cluster," \
     "$refused units reported to the user as refused; no number twice, nothing half applied"
echo "cluster test passed in $(seconds_since "$STARTED") s"
