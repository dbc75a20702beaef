#!/usr/bin/env bash
# How long "Perkembangan Siswa" takes to open on a long history: starts a private MariaDB in a
# temporary folder, creates the race database, and runs build/bench/progress_views (40 pupils
# x 200 races x 60 answers unless given) against it; prints its table.
#
#   bench/progress.sh                 40 200 60, five timed runs
#   bench/progress.sh 10 50 60 3      smaller: PUPILS RACES ANSWERS RUNS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target zunctl progress_views >/dev/null

tmp=$(mktemp -d /tmp/zun-progress.XXXXXX)
home="$tmp/home"
mkdir -p "$home"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
export ZUN_HOME="$home" QT_QPA_PLATFORM=offscreen ZUN_DB_USER=root ZUN_DB_PASSWORD="$password"
cleanup() {
    scripts/db-server stop "$tmp/db" >/dev/null 2>&1 || true
    rm -rf "$tmp"
}
trap cleanup EXIT
cat >"$home/config.ini" <<INI
[Koneksi]
NAMA DATABASE=zun_progress_bench
IPserver=127.0.0.1
Port=$port
User=root
Password=$password
INI
scripts/db-server start "$tmp/db" "$port" >/dev/null
"$root/build/app/zunctl" db init >/dev/null
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC'): $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run; $(mariadb --version | sed 's/.*Distrib \([^,]*\).*/MariaDB \1/;s/^mariadb.*from \([^ ,]*\).*/MariaDB \1/')."
echo
"$root/build/bench/progress_views" "$@"
echo
echo "Load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)."
