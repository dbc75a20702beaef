#!/usr/bin/env bash
# `zunctl server setup` against a MariaDB started the way Debian's service starts it (root
# through the unix socket only, 127.0.0.1, the default max_connections) and against the private
# server: the accounts it makes, what other hosts (127.0.0.2) may and may not do, the limit of
# connections and its message, a second run that keeps the data, and the operator's safety
# (simulate in a throwaway database, db init --reset asks).
set -uo pipefail
zunctl=$1
db_server=$2
tmp=$(mktemp -d /tmp/zun-setup-test.XXXXXX)
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
port=$(free_port)
failures=0
sleepers=()
cleanup() {
    for p in "${sleepers[@]}" "${relays[@]}"; do kill "$p" 2>/dev/null; done
    [ -f "$tmp/svc/mariadbd.pid" ] && kill "$(cat "$tmp/svc/mariadbd.pid")" 2>/dev/null
    ZUN_HOME="$tmp/private" "$db_server" stop "$tmp/private/mariadb" >/dev/null 2>&1
    sleep 1
    rm -rf "$tmp"
}
trap cleanup EXIT
check() {
    local name=$1
    shift
    if "$@"; then echo "ok: $name"; else
        echo "FAILED: $name"
        failures=$((failures + 1))
    fi
}
# A relay per server makes a client look like another host of the class (127.0.0.2).
relays=()
relay=""
start_relay() {  # start_relay SERVER_PORT: a relay to it; its port in $relay
    local out="$tmp/relay-$1"
    python3 "$(dirname "$0")/other_host_relay.py" "$1" >"$out" 2>/dev/null &
    relays+=($!)
    for _ in $(seq 1 50); do [ -s "$out" ] && break; sleep 0.1; done
    relay=$(cat "$out")
}
# as_other USER PASSWORD RELAY_PORT [SQL]: a client on another host of the class.
as_other() {
    mariadb --no-defaults -h127.0.0.2 -P"$3" -u"$1" --password="$2" \
        --connect-timeout=3 -N -e "${4:-SELECT 1}" 2>&1
}
refused_from_other() { ! as_other "$@" >/dev/null; }
ini() { sed -n "s/^$1=//p" "$2/config.ini" | head -n1; }
# A pupil's own account as the program names it (config/PupilAccountName.h), for an id of
# plain letters: "zp_" and 32 hex digits of SHA-256 of the database's name, a newline and the
# id in upper case.
pupil_account() { printf 'zp_%s' "$(printf '%s\n%s' "$1" "${2^^}" | sha256sum | cut -c1-32)"; }

# --- Debian's service, as its package starts it --------------------------------------------
mkdir -p "$tmp/svc" "$tmp/conf"
sock="$tmp/svc/mysqld.sock"
mariadb-install-db --no-defaults --datadir="$tmp/svc/data" --user=root --skip-test-db \
    >"$tmp/svc/install.log" 2>&1 || { echo "FAILED: install"; cat "$tmp/svc/install.log"; exit 1; }
setsid mariadbd --no-defaults --datadir="$tmp/svc/data" --socket="$sock" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$tmp/svc/mariadbd.pid" --user=root \
    --log-error="$tmp/svc/error.log" &
for _ in $(seq 1 100); do
    mariadb --no-defaults --socket="$sock" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.2
done
root_sql() { mariadb --no-defaults --socket="$sock" -uroot -N -e "$1"; }
check "the stock server lets root in through its socket only" \
    test "$(root_sql 'SELECT @@max_connections')" = 151

export ZUN_MARIADB_SOCKET="$sock" ZUN_MARIADB_CONF_DIR="$tmp/conf"
home="$tmp/teacher"
mkdir -p "$home"
printf '[Koneksi]\nNAMA DATABASE=vnkzgwp3561\nIPserver=127.0.0.1\nPort=%s\n' "$port" >"$home/config.ini"
out=$(ZUN_HOME="$home" "$zunctl" server setup --lan --class-size 40 --yes 2>&1)
rc=$?
check "setup on the service succeeds" test "$rc" -eq 0
[ "$rc" -eq 0 ] || echo "$out"
check "it ends with what pupils type or pick" grep -q 'Server di Jaringan' <<<"$out"
check "it names the database's port and the announcements' UDP port" \
    grep -q "TCP port $port.*UDP 47815" <<<"$out"
# The service's restart the set-up asks for: it reads the certificate and TLS-only TCP from
# the settings the set-up kept (the bind address stays loopback here).
check "the set-up asks for the restart that turns TLS on" grep -q 'restart MariaDB' <<<"$out"
svc_pid=$(cat "$tmp/svc/mariadbd.pid")
kill "$svc_pid"
for _ in $(seq 1 100); do kill -0 "$svc_pid" 2>/dev/null || break; sleep 0.2; done
mapfile -t tls_args < <(sed -n 's/^\(ssl-cert\|ssl-key\|require_secure_transport\|max_connections\|max_password_errors\|event_scheduler\) = \(.*\)$/--\1=\2/p' "$tmp/conf/90-zun.cnf")
setsid mariadbd --no-defaults --datadir="$tmp/svc/data" --socket="$sock" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$tmp/svc/mariadbd.pid" --user=root \
    --log-error="$tmp/svc/error.log" "${tls_args[@]}" &
for _ in $(seq 1 100); do
    mariadb --no-defaults --socket="$sock" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.2
done
cert="$tmp/zun-tls/server-cert.pem"
check "the certificate is kept beside the server's settings" test -s "$cert"
check "its key is readable by its owner only" test "$(stat -c %a "$tmp/zun-tls/server-key.pem")" = 600
check "the server refuses TCP without TLS" test "$(root_sql 'SELECT @@require_secure_transport')" = 1
teacher=$(ini User "$home")
password=$(ini Password "$home")
check "a client checking the set-up's certificate gets an encrypted session" \
    test -n "$(mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$teacher" --password="$password" \
        --ssl-ca="$cert" -N -e "SHOW STATUS LIKE 'Ssl_cipher'" | cut -f2)"
plain_refused() {
    ! mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$teacher" --password="$password" \
        --skip-ssl -e 'SELECT 1' >/dev/null 2>&1
}
check "and a plain one is refused" plain_refused
check "the teacher's account is not root" test "$teacher" = zun_guru
check "its password is generated" test "${#password}" -ge 16
check "no account is shared by the pupils" \
    test "$(root_sql "SELECT COUNT(*) FROM mysql.user WHERE User = 'zun_peserta'")" = 0
check "nor a class's code kept for one" test -z "$(ini "Password Peserta" "$home")"
check "the pupils' role exists" \
    test "$(root_sql "SELECT COUNT(*) FROM mysql.user WHERE User = 'zun_peran_peserta' AND is_role = 'Y'")" = 1
check "guessing at an account is bounded, and kept for the next start" \
    grep -q 'max_password_errors = 10' "$tmp/conf/90-zun.cnf"
check "the event scheduler ends pupils' long statements" test "$(root_sql 'SELECT @@event_scheduler')" = ON
check "config.ini is readable by its owner only" test "$(stat -c %a "$home/config.ini")" = 600
check "max_connections is set for the class" test "$(root_sql 'SELECT @@max_connections')" = 90
check "and kept for the next start" grep -q 'max_connections = 90' "$tmp/conf/90-zun.cnf"
check "the network binding is kept for the next start" grep -q 'bind-address = 0.0.0.0' "$tmp/conf/90-zun.cnf"
check "db check passes with the teacher's account" env ZUN_HOME="$home" "$zunctl" db check
start_relay "$port"
# A pupil registered as the teacher's program registers one: the row, then the account through
# the set-up's procedure (the teacher's account may not create accounts itself).
teacher_sql() {
    mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$teacher" --password="$password" vnkzgwp3561 -N -e "$1"
}
budi=$(pupil_account vnkzgwp3561 budi)
teacher_sql "INSERT INTO t_peserta (id_peserta, pass, nama, akun) VALUES ('budi', zun_hash_baru('kunci'), 'Budi', '$budi'); CALL zun_akun_simpan('$budi', 'KUNCI')"
seen=$(as_other "$budi" KUNCI "$relay" "SELECT USER(), vnkzgwp3561.zun_akun_peserta(), COUNT(*) FROM vnkzgwp3561.v_paket")
check "a pupil's own account works from another host" grep -q "$budi@127.0.0.2" <<<"$seen"
check "and the race functions know the pupil by it" grep -q "budi" <<<"$seen"
check "it holds at most 5 connections and 5 seconds a statement" \
    test "$(root_sql "SELECT CONCAT(max_user_connections, ' ', max_statement_time) FROM mysql.user WHERE User = '$budi'")" = "5 5.000000"
check "the pupil's account reads no password hash" \
    refused_from_other "$budi" KUNCI "$relay" 'SELECT pass FROM vnkzgwp3561.t_peserta'
check "the teacher's account may not create accounts itself" \
    bash -c "! mariadb --no-defaults -h127.0.0.1 -P$port -u$teacher --password=$password -e \"CREATE USER 'zz'@'%' IDENTIFIED BY 'x'\" 2>/dev/null"
check "the built-in teacher's password is refused from another host" refused_from_other root qvzt "$relay"
check "the teacher's account is not reachable from another host" refused_from_other "$teacher" "$password" "$relay"
viewer=$(ini "User Pemirsa" "$home")
viewer_password=$(ini "Password Pemirsa" "$home")
check "the web service's viewer account has a generated password" test "${#viewer_password}" -ge 24
check "it reads the views the race shows" \
    as_other "$viewer" "$viewer_password" "$relay" 'SELECT COUNT(*) FROM vnkzgwp3561.v_race'
check "and writes nothing" refused_from_other "$viewer" "$viewer_password" "$relay" \
    "UPDATE vnkzgwp3561.v_race SET skor = 1"
check "nor reads passwords or answers" refused_from_other "$viewer" "$viewer_password" "$relay" \
    'SELECT COUNT(*) FROM vnkzgwp3561.v_det_race'

# A second run repairs and keeps the data; over an earlier set-up's account shared by the
# pupils (and a pupil registered then, without an own account) it removes the shared one.
teacher_sql "INSERT INTO t_peserta (id_peserta, pass, nama, kelas, warna, kategori) VALUES ('ani', zun_hash_baru('x'), 'Ani', '5A', 1, 'SD')"
root_sql "CREATE USER 'zun_peserta'@'%' IDENTIFIED BY 'KMR7PX3DHA'"
out=$(ZUN_HOME="$home" "$zunctl" server setup --yes 2>&1)
check "a second run succeeds and keeps the teacher's password" test "$(ini Password "$home")" = "$password"
check "and keeps the viewer's password" test "$(ini "Password Pemirsa" "$home")" = "$viewer_password"
check "and keeps the participants" test "$(root_sql "SELECT COUNT(*) FROM vnkzgwp3561.t_peserta WHERE id_peserta='ani'")" = 1
check "and keeps the pupils' own accounts" grep -q "$budi@127.0.0.2" <<<"$(as_other "$budi" KUNCI "$relay" 'SELECT USER()')"
check "and removes the account the pupils shared" \
    test "$(root_sql "SELECT COUNT(*) FROM mysql.user WHERE User = 'zun_peserta'")" = 0
check "and says who still needs an own account" grep -q '1 participant(s) registered before' <<<"$out"

# simulate races in a throwaway database and refuses the real one.
out=$(ZUN_HOME="$home" "$zunctl" simulate --participants 3 --seconds 4 --answer-every 500 --threads 1 --fast 2>&1)
check "simulate runs in a database of its own" grep -q 'vnkzgwp3561_simulasi' <<<"$out"
check "and counts its answers" grep -q 'OK: every answer written is counted once' <<<"$out"
check "the real database has no simulated pupils" test "$(root_sql "SELECT COUNT(*) FROM vnkzgwp3561.t_peserta WHERE kelas='Simulasi'")" = 0
check "the throwaway database is gone" test -z "$(root_sql "SHOW DATABASES LIKE 'vnkzgwp3561_simulasi'")"
out=$(ZUN_HOME="$home" "$zunctl" simulate --participants 3 --seconds 4 --fast --database vnkzgwp3561 2>&1)
check "simulate refuses a database with real participants" grep -q -- '--into-real-data' <<<"$out"

# db init --reset names the database and needs a yes.
out=$(ZUN_HOME="$home" "$zunctl" db init --reset </dev/null 2>&1)
check "db init --reset without --yes drops nothing" test "$(root_sql "SELECT COUNT(*) FROM vnkzgwp3561.t_peserta")" = 2
check "and names the database" grep -q 'drop database vnkzgwp3561' <<<"$out"

# A full server: every connection taken gives "full", not "down".
# (10 is the least max_connections the server takes.)
root_sql "SET GLOBAL max_connections = 10"
for _ in $(seq 1 10); do
    mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$teacher" --password="$password" -e 'SELECT SLEEP(30)' >/dev/null 2>&1 &
    sleepers+=($!)
done
sleep 1
ZUN_HOME="$home" "$zunctl" db check >"$tmp/full.txt" 2>&1
rc=$?
check "db check on a full server says full" test "$rc" -eq 5
[ "$rc" -eq 5 ] || cat "$tmp/full.txt"
check "and names the limit" grep -q 'max_connections' "$tmp/full.txt"
for p in "${sleepers[@]}"; do kill "$p" 2>/dev/null; done
sleepers=()
root_sql "SET GLOBAL max_connections = 90"

# --- the private server, where no service runs ---------------------------------------------
export ZUN_MARIADB_SOCKET="$tmp/no-such.sock"
port2=$(free_port)
phome="$tmp/private"
mkdir -p "$phome"
printf '[Koneksi]\nNAMA DATABASE=vnkzgwp3561\nIPserver=127.0.0.1\nPort=%s\n' "$port2" >"$phome/config.ini"
out=$(ZUN_HOME="$phome" ZUN_DB_LAN_BIND=127.0.0.1 "$zunctl" server setup --lan --yes 2>&1)
check "setup starts the private server" test "$?" -eq 0
[ -n "$(ini Password "$phome")" ] || echo "$out"
ppass=$(ini Password "$phome")
check "with a generated teacher's password" test "${#ppass}" -ge 16
start_relay "$port2"
relay2=$relay
psql() { mariadb --no-defaults -h127.0.0.1 -P"$port2" -uroot --password="$ppass" vnkzgwp3561 -N -e "$1"; }
check "no account is shared by the pupils there either" \
    test "$(psql "SELECT COUNT(*) FROM mysql.user WHERE User = 'zun_peserta'")" = 0
pbudi=$(pupil_account vnkzgwp3561 budi)
psql "INSERT INTO t_peserta (id_peserta, pass, nama, akun) VALUES ('budi', zun_hash_baru('kunci'), 'Budi', '$pbudi'); CALL zun_akun_simpan('$pbudi', 'KUNCI')"
check "a pupil's own account works from another host" grep -q "$pbudi@127.0.0.2" <<<"$(as_other "$pbudi" KUNCI "$relay2" 'SELECT USER()')"
check "the built-in pupils' password is refused from another host" refused_from_other zun_peserta peserta "$relay2"
check "the teacher's root is not reachable from another host" refused_from_other root "$ppass" "$relay2"
check "nor with the built-in password" refused_from_other root qvzt "$relay2"
out=$(ZUN_HOME="$phome" ZUN_DB_PASSWORD=qvzt ZUN_DB_LAN_BIND=127.0.0.1 "$db_server" start "$phome/mariadb" "$port2" --lan 2>&1)
check "db-server --lan refuses the built-in password" test "$?" -eq 2
check "and says why" grep -q 'built into earlier releases' <<<"$out"
out=$(ZUN_HOME="$phome" ZUN_DB_PUPIL_PASSWORD=peserta ZUN_DB_LAN_BIND=127.0.0.1 "$db_server" start "$phome/mariadb" "$port2" --lan 2>&1)
check "db-server --lan refuses the built-in pupils' password" test "$?" -eq 2
check "and says why" grep -q "pupils' password that was built into earlier releases" <<<"$out"
check "the pupil's account still works after the refused start" grep -q "$pbudi@127.0.0.2" <<<"$(as_other "$pbudi" KUNCI "$relay2" 'SELECT USER()')"

# An earlier set-up with the built-in pupils' password: running the set-up again removes it.
sed -i 's/^Password Peserta=.*/Password Peserta=peserta/' "$phome/config.ini"
grep -q '^Password Peserta=' "$phome/config.ini" || sed -i '/^\[Koneksi\]/a Password Peserta=peserta' "$phome/config.ini"
out=$(ZUN_HOME="$phome" ZUN_DB_LAN_BIND=127.0.0.1 "$zunctl" server setup --lan --yes 2>&1)
check "the set-up again over a built-in pupils' password succeeds" test "$?" -eq 0
[ -z "$(ini "Password Peserta" "$phome")" ] || echo "$out"
check "and keeps no pupils' password" test -z "$(ini "Password Peserta" "$phome")"
check "where the built-in one is refused" refused_from_other zun_peserta peserta "$relay2"
check "and the pupil's own account still works" grep -q "$pbudi@127.0.0.2" <<<"$(as_other "$pbudi" KUNCI "$relay2" 'SELECT USER()')"

echo "server setup tests: $failures failed"
[ "$failures" -eq 0 ]
