#!/usr/bin/env bash
# What a read replica costs and how far it trails: starts a primary (binary log, GTIDs) and a
# replica of it in a temporary folder, then runs `zunctl simulate` at each participant count
# twice, once with the standings on the primary ("Replika" empty) and once with "Replika"
# naming the replica, and prints a Markdown table: the CPU and the commands of each server
# per participant, the replica's lag (sampled once a second: transactions it had not yet
# applied, the server's own Seconds_Behind_Master, and those transactions in milliseconds
# at the primary's mean commit rate) and the generator's own measures (ticks late, answer to
# standings, which includes the replica's lag). Everything runs on this one machine: a row
# whose ticks late p99 reaches 150 ms did not put its load on the servers in real time.
#
#   bench/replica.sh                         25 50 100 participants, 30 s each, one run
#   bench/replica.sh 50                      only this count
#   ZUN_REPLICA_SECONDS=60 bench/replica.sh  longer races
#   ZUN_REPLICA_THREADS=2 bench/replica.sh   generator threads (default: the machine's cores)
#   ZUN_REPLICA_OUT=FILE bench/replica.sh    also writes the table to FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

counts=("$@")
((${#counts[@]} > 0)) || counts=(25 50 100)
seconds=${ZUN_REPLICA_SECONDS:-30}
threads=${ZUN_REPLICA_THREADS:-$(nproc)}
out_file=${ZUN_REPLICA_OUT:-}

zunctl=${ZUNCTL:-$root/build/app/zunctl}
if [ -z "${ZUNCTL:-}" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
    cmake --build "$root/build" --target zunctl >/dev/null
fi

tmp=$(mktemp -d /tmp/zun-replica.XXXXXX)
home="$tmp/home"
mkdir -p "$home"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
primary_port=$(free_port)
replica_port=$(free_port)
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
export ZUN_HOME="$home" QT_QPA_PLATFORM=offscreen ZUN_DB_USER=root ZUN_DB_PASSWORD="$password"
sampler=""
cleanup() {
    [ -n "$sampler" ] && kill "$sampler" 2>/dev/null
    scripts/db-server stop "$tmp/replica" >/dev/null 2>&1 || true
    scripts/db-server stop "$tmp/primary" >/dev/null 2>&1 || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# config.ini of the simulated machines; "Replika" set per run.
write_ini() {
    cat >"$home/config.ini" <<INI
[Koneksi]
NAMA DATABASE=zun_replica_bench
IPserver=127.0.0.1
Port=$primary_port
User=root
Password=$password
Replika=$1
INI
}
write_ini ""
scripts/db-server start "$tmp/primary" "$primary_port" --primary >/dev/null
"$zunctl" db init >/dev/null
scripts/db-server replica --of "127.0.0.1:$primary_port" "$tmp/replica" "$replica_port" >/dev/null
primary_pid=$(cat "$tmp/primary/mariadbd.pid")
replica_pid=$(cat "$tmp/replica/mariadbd.pid")
hz=$(getconf CLK_TCK)

sql() { mariadb --defaults-extra-file="$tmp/$1/client.cnf" -N -e "$2"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Statements the clients sent plus prepares, resets and closes of prepared statements.
commands() {
    sql "$1" "SHOW GLOBAL STATUS WHERE Variable_name IN ('Questions', 'Com_stmt_prepare',
        'Com_stmt_reset', 'Com_stmt_close')" | awk '{ s += $2 } END { print s + 0 }'
}
seq_of() { sed 's/.*-//; s/,.*//' <<<"$1"; }
# Once a second: how many transactions the replica has not applied, and its own estimate.
sample_lag() {
    while true; do
        p=$(sql primary 'SELECT @@global.gtid_binlog_pos')
        r=$(sql replica 'SELECT @@global.gtid_slave_pos')
        behind=$(sql replica 'SHOW SLAVE STATUS\G' | sed -n 's/.*Seconds_Behind_Master: //p')
        ps=$(seq_of "$p")
        rs=$(seq_of "$r")
        echo "$((${ps:-0} - ${rs:-0})) ${behind:-NULL}"
        sleep 1
    done
}
percentile_pair() {
    sed -n "s/^  $1 *p50 \([0-9.]*\) [a-z]*, p99 \([0-9.]*\) .*/\1 \2/p" "$2" | head -n1
}
per() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }

rows=()
for n in "${counts[@]}"; do
    for mode in primary replica; do
        if [ "$mode" = replica ]; then write_ini "127.0.0.1:$replica_port"; else write_ini ""; fi
        echo "== $n participants, standings on the $mode, ${seconds}s" >&2
        out="$tmp/simulate-$n-$mode.txt"
        p_cpu0=$(cpu_ticks "$primary_pid") r_cpu0=$(cpu_ticks "$replica_pid")
        p_cmd0=$(commands primary) r_cmd0=$(commands replica)
        tx0=$(seq_of "$(sql primary 'SELECT @@global.gtid_binlog_pos')")
        sample_lag >"$tmp/lag-$n-$mode.txt" &
        sampler=$!
        start_ns=$(date +%s%N)
        "$zunctl" simulate --participants "$n" --seconds "$seconds" --answer-every 3000 \
            --threads "$threads" --seed "$n" >"$out" 2>&1 || true
        end_ns=$(date +%s%N)
        kill "$sampler" 2>/dev/null || true
        wait "$sampler" 2>/dev/null || true
        sampler=""
        p_cpu1=$(cpu_ticks "$primary_pid") r_cpu1=$(cpu_ticks "$replica_pid")
        p_cmd1=$(commands primary) r_cmd1=$(commands replica)
        tx1=$(seq_of "$(sql primary 'SELECT @@global.gtid_binlog_pos')")
        grep -v XDG_RUNTIME "$out" >&2
        wall=$(awk -v a="$start_ns" -v b="$end_ns" 'BEGIN { printf "%.2f", (b - a) / 1e9 }')
        cpu() { awk -v t="$1" -v hz="$hz" -v w="$wall" -v n="$n" 'BEGIN { printf "%.2f", 100 * t / hz / w / n }'; }
        tx_rate=$(awk -v a="${tx0:-0}" -v b="${tx1:-0}" -v w="$wall" 'BEGIN { printf "%.0f", (b - a) / w }')
        p_cpu=$(cpu $((p_cpu1 - p_cpu0)))
        r_cpu=$(cpu $((r_cpu1 - r_cpu0)))
        p_cmd=$(per "$((p_cmd1 - p_cmd0))" "$(awk -v w="$wall" -v n="$n" 'BEGIN { print w * n }')")
        r_cmd=$(per "$((r_cmd1 - r_cmd0))" "$(awk -v w="$wall" -v n="$n" 'BEGIN { print w * n }')")
        max_tx=$(awk '{ if ($1 > m) m = $1 } END { print m + 0 }' "$tmp/lag-$n-$mode.txt")
        max_sbm=$(awk '$2 != "NULL" { if ($2 > m) m = $2 } END { print m + 0 }' "$tmp/lag-$n-$mode.txt")
        lag_ms=$(awk -v t="$max_tx" -v r="$tx_rate" 'BEGIN { printf "%.0f", (r > 0) ? 1000 * t / r : 0 }')
        read -r _ late99 <<<"$(percentile_pair "ticks late" "$out")"
        read -r _ ans99 <<<"$(percentile_pair "answer to standings" "$out")"
        read -r _ tick99 <<<"$(percentile_pair standings "$out")"
        tick99=$(awk -v v="${tick99:-0}" 'BEGIN { printf "%.1f", v / 1000 }')
        stmt=$(sed -n 's/.*, \([0-9.]*\) per wall second per participant).*/\1/p' "$out" | head -n1)
        rows+=("| $n | $mode | ${late99:-?} | ${stmt:-?} | $p_cmd | $r_cmd | $p_cpu | $r_cpu | $tx_rate | $max_tx / $max_sbm / $lag_ms | $tick99 | ${ans99:-?} |")
        echo "${rows[-1]}" >&2
    done
done

{
    echo "Measured by \`bench/replica.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'): $(nproc) cores, load average"
    echo "$(cut -d' ' -f1-3 /proc/loadavg) when it ended; primary, replica and the simulated screens"
    echo "(\`zunctl simulate --seconds $seconds --answer-every 3000 --threads $threads\`) on this one machine."
    echo
    echo "| participants | standings read on | ticks late p99 (ms) | statements per wall s per participant | primary commands per wall s per participant | replica commands per wall s per participant | primary CPU per participant (% of a core) | replica CPU per participant (% of a core) | primary transactions per wall s | replica lag, max sampled (transactions / Seconds_Behind_Master / ms at that rate) | standings tick p99 (ms) | answer to standings p99 (ms) |"
    echo "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    printf '%s\n' "${rows[@]}"
} | tee "${out_file:-/dev/null}"
