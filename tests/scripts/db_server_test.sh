#!/usr/bin/env bash
# scripts/db-server against real MariaDB servers in a temporary folder: a failed start is
# reported with the server's reason, a changed password reaches an existing data folder,
# --lan restarts a loopback-only server for the network, and a replica's arguments are checked
# (tests/faults/ReplicaTest.cpp runs a real primary and replica).
set -uo pipefail
script=$1
tmp=$(mktemp -d /tmp/zun-dbserver-test.XXXXXX)
export ZUN_HOME="$tmp/home"
export ZUN_DB_USER=teacher
mkdir -p "$ZUN_HOME"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
failures=0
cleanup() {
    "$script" stop "$tmp/a" >/dev/null 2>&1
    "$script" stop "$tmp/b" >/dev/null 2>&1
    "$script" stop "$tmp/c" >/dev/null 2>&1
    rm -rf "$tmp"
}
trap cleanup EXIT
check() {  # check NAME COMMAND...: runs the command, counts a failure when it fails
    local name=$1
    shift
    if "$@"; then
        echo "ok: $name"
    else
        echo "FAILED: $name"
        failures=$((failures + 1))
    fi
}
can_log_in() {  # can_log_in PASSWORD: the account answers over TCP with that password
    mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$ZUN_DB_USER" --password="$1" \
        --connect-timeout=3 -e 'SELECT 1' >/dev/null 2>&1
}
cannot_log_in() { ! can_log_in "$1"; }

ZUN_DB_PASSWORD=first "$script" start "$tmp/a" "$port" >/dev/null || { echo "FAILED: first start"; exit 1; }
check "the account logs in with its password" can_log_in first

out=$(ZUN_DB_PASSWORD=first "$script" start "$tmp/b" "$port" 2>&1)
rc=$?
check "a start on a taken port fails" test "$rc" -ne 0
check "its message gives the server's reason" grep -qiE 'address already in use|bind on tcp/ip port' <<<"$out"

"$script" stop "$tmp/a" >/dev/null
ZUN_DB_PASSWORD=second "$script" start "$tmp/a" "$port" >/dev/null
check "a changed password reaches an existing data folder" can_log_in second
check "the old password no longer logs in" cannot_log_in first

out=$(ZUN_DB_PASSWORD=second ZUN_DB_LAN_BIND=127.0.0.1 "$script" start "$tmp/a" "$port" --lan 2>&1)
check "--lan on a loopback server says it restarts" grep -q 'restarting it for the network' <<<"$out"
check "the restarted server is configured for the network" grep -q '^bind-address=127.0.0.1$' "$tmp/a/my.cnf"
accounts=$(mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$ZUN_DB_USER" --password=second -N \
    -e "SELECT COUNT(*) FROM mysql.user WHERE User='$ZUN_DB_USER' AND Host='%'" 2>&1)
check "the teacher's account is not made for other hosts" test "$accounts" = 0
check "the server answers after the restart" can_log_in second
check "durable commits are configured" grep -q '^innodb_flush_log_at_trx_commit=1$' "$tmp/a/my.cnf"

# A data folder that is not one: the server refuses to start, and the script says so.
mkdir -p "$tmp/c/data/mysql"
head -c 1048576 /dev/urandom >"$tmp/c/data/ibdata1"
port2=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
out=$(ZUN_DB_PASSWORD=x "$script" start "$tmp/c" "$port2" 2>&1)
rc=$?
check "a start on a broken data folder fails" test "$rc" -ne 0
check "its message quotes the server" grep -q 'ERROR' <<<"$out"

# A replica needs its primary's address, and stays the replica of the primary it was made of.
"$script" replica "$tmp/r" "$port2" >/dev/null 2>&1
check "a replica without --of is refused as a usage error" test "$?" -eq 2
mkdir -p "$tmp/r"
echo "127.0.0.1:1" >"$tmp/r/replica-of"
out=$("$script" replica --of 127.0.0.1:2 "$tmp/r" "$port2" 2>&1)
rc=$?
check "a replica is not pointed at another primary" test "$rc" -eq 1
check "and says which primary it follows" grep -q 'is a replica of 127.0.0.1:1' <<<"$out"
check "nothing was started for it" test ! -e "$tmp/r/my.cnf"

echo "db-server tests: $failures failed"
[ "$failures" -eq 0 ]
