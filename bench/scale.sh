#!/usr/bin/env bash
# How many pupils one server holds: starts a private MariaDB in a temporary folder, runs
# `zunctl simulate` (one group session, the race screens' real timer intervals, automatic
# answering) at growing participant counts and writes the measured table to bench/RESULTS.md.
#
#   bench/scale.sh                       25 50 100 150 200 250 participants, 40 s each
#   bench/scale.sh 100 200               only these counts
#   ZUN_SCALE_SECONDS=90 bench/scale.sh  longer races
#   ZUNCTL=/path/to/zunctl bench/scale.sh  a zunctl built elsewhere
#
# Server and simulated clients share this machine, as they would in the worst classroom.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

counts=("$@")
((${#counts[@]} > 0)) || counts=(25 50 100 150 200 250)
seconds=${ZUN_SCALE_SECONDS:-40}
answer_every=${ZUN_SCALE_ANSWER_MS:-3000}
results=${ZUN_SCALE_RESULTS:-$root/bench/RESULTS.md}

# Targets a count must meet to "hold".
max_statements=20   # per second per racing participant, on average
max_tick_p99_ms=50  # standings tick (timerpantau)
max_answer_p99_ms=1000

zunctl=${ZUNCTL:-$root/build/app/zunctl}
if [ -z "${ZUNCTL:-}" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
    cmake --build "$root/build" --target zunctl >/dev/null
fi
if ! "$zunctl" help 2>&1 | grep -q simulate; then
    echo "scale: $zunctl has no simulate command" >&2
    exit 1
fi

tmp=$(mktemp -d /tmp/zun-scale.XXXXXX)
db="$tmp/db"
home="$tmp/home"
mkdir -p "$home"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
cleanup() {
    ZUN_HOME="$home" scripts/db-server stop "$db" >/dev/null 2>&1 || true
    rm -rf "$tmp"
}
trap cleanup EXIT

cat >"$home/config.ini" <<INI
[Koneksi]
NAMA DATABASE=zun_scale
IPserver=127.0.0.1
Port=$port
User=root
Password=$password
INI
export ZUN_HOME="$home" QT_QPA_PLATFORM=offscreen
ZUN_DB_USER=root ZUN_DB_PASSWORD="$password" scripts/db-server start "$db" "$port" >/dev/null
"$zunctl" db init >/dev/null
server_pid=$(cat "$db/mariadbd.pid")
ticks_per_second=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# "p50 X us, p99 Y us" of a named line of the simulate output; prints "X Y".
percentile_pair() {
    sed -n "s/^  $1 *p50 \([0-9.]*\) [a-z]*, p99 \([0-9.]*\) .*/\1 \2/p" "$2" | head -n1
}
field() { sed -n "s/^$1 *//p" "$2" | head -n1; }

write_results() {
  {
    echo "# Scale benchmark"
    echo
    echo "Written by \`bench/scale.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'): $(nproc) cores,"
    echo "$(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo) of memory, load average"
    echo "$(cut -d' ' -f1-3 /proc/loadavg) when it ended; MariaDB $(mariadbd --version | sed -n 's/.*Ver \([^ ]*\).*/\1/p')."
    echo "Each row is one \`zunctl simulate --participants N --seconds $seconds --answer-every $answer_every\`:"
    echo "a fresh group session, the session clock, and N race screens (every timer at its real"
    echo "interval, automatic answering) on one thread of one process, each screen with its own"
    echo "connection to a private server on this same machine."
    echo
    echo "| participants | statements/s per participant | standings tick p50 / p99 (ms) | answer to standings p50 / p99 (ms) | server CPU (% of one core) | answers written / counted | lost / duplicated | ticks late p50 / p99 (ms) | wall (s) | simulator peak RSS (MB) | targets |"
    echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
    printf '%s\n' "${rows[@]}"
    echo
    echo "Targets: at most $max_statements statements/s per participant, standings tick p99 under"
    echo "$max_tick_p99_ms ms, answer to standings p99 under $max_answer_p99_ms ms, nothing lost or duplicated."
    echo "Largest count measured that holds all of them: **$holds**."
    echo
    echo "How to read the columns:"
    echo
    echo "- statements/s: every SQL statement the race screens and the clock sent, over the"
    echo "  simulated seconds, divided by the participants."
    echo "- standings tick: duration of one \`timerpantau\` tick (read the changed standings, rank,"
    echo "  lay out the cars) as the simulated screens measured it."
    echo "- answer to standings: from the tick where an answer raised a participant's score to the"
    echo "  first standings tick of another participant (eight observers) that shows it."
    echo "- server CPU: utime + stime of the mariadbd process over the run's wall time, from"
    echo "  /proc; 200 % would be both cores."
    echo "- lost: answers written or still kept by a screen that the race records do not count;"
    echo "  duplicated: answer rows beyond the distinct answers."
    echo "- ticks late: how far the one simulating thread ran behind the timers' moments. While it"
    echo "  is small the row describes N real machines; when it grows, the simulating process (not"
    echo "  the server) is the bottleneck and the row understates the server's load per second."
    echo "- simulator peak RSS: VmHWM of the whole simulating process (all N screens)."
    echo
    if [ -z "${one_mb:-}" ]; then
        echo "## Memory of the desktop program during a race"
        echo
        echo "Not measured yet (it runs after the last participant count)."
        return
    fi
    echo "## Memory of the desktop program during a race"
    echo
    echo "Measured as peak resident memory (VmHWM, from \`/usr/bin/time\`), in parts, since the"
    echo "logic and the widgets of the race screen can be run apart:"
    echo
    echo "- one race screen's logic with Qt Core, Qt SQL and the MariaDB client, racing for 20 s"
    echo "  (\`zunctl simulate --participants 1\`): **$one_mb MB**;"
    echo "- each further race screen in the simulator adds about **$per_screen_mb MB** (its share of"
    echo "  the $largest-participant run), the most a screen's own state can weigh;"
    echo "- the widgets: $widgets: **$widget_mb MB** peak."
    echo
    echo "The program racing holds one logic and one set of widgets in one process, so its peak is"
    echo "at most about $((one_mb + widget_mb)) MB (the shared Qt libraries are counted twice in"
    echo "that sum); the target is under 150 MB."
  } >"$results"
}

rows=()
holds=0
for n in "${counts[@]}"; do
    echo "== $n participants for ${seconds}s" >&2
    out="$tmp/simulate-$n.txt"
    before=$(cpu_ticks "$server_pid")
    start_ns=$(date +%s%N)
    status=0
    /usr/bin/time -f "%M" -o "$tmp/rss-$n" "$zunctl" simulate --participants "$n" \
        --seconds "$seconds" --answer-every "$answer_every" --seed "$n" >"$out" 2>&1 || status=$?
    end_ns=$(date +%s%N)
    after=$(cpu_ticks "$server_pid")
    cat "$out" >&2
    wall=$(awk -v a="$start_ns" -v b="$end_ns" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
    server_cpu=$(awk -v t="$((after - before))" -v hz="$ticks_per_second" -v w="$wall" \
        'BEGIN { printf "%.0f", 100 * t / hz / w }')

    per_participant=$(sed -n 's/.*per second, \([0-9.]*\) per second per participant.*/\1/p' "$out")
    read -r tick50 tick99 <<<"$(percentile_pair timerpantau "$out")"
    read -r ans50 ans99 <<<"$(percentile_pair "answer to standings" "$out")"
    read -r late50 late99 <<<"$(percentile_pair "ticks late" "$out")"
    written=$(field "answers written" "$out")
    waiting=$(field "answers still waiting" "$out")
    counted=$(field "answers counted" "$out")
    rows_distinct=$(field "answer rows \/ distinct" "$out")
    answer_rows=${rows_distinct%% / *}
    distinct=${rows_distinct##* / }
    lost=$(( written + waiting - counted > 0 ? written + waiting - counted : 0 ))
    duplicated=$(( answer_rows - distinct ))
    rss_mb=$(awk '{ printf "%.0f", $1 / 1024 }' "$tmp/rss-$n")
    # Tick durations are printed in microseconds.
    tick50_ms=$(awk -v v="${tick50:-0}" 'BEGIN { printf "%.1f", v / 1000 }')
    tick99_ms=$(awk -v v="${tick99:-0}" 'BEGIN { printf "%.1f", v / 1000 }')

    verdict=$(awk -v s="${per_participant:-999}" -v t="$tick99_ms" -v a="${ans99:-99999}" \
        -v l="$lost" -v d="$duplicated" -v st="$status" -v ms="$max_statements" \
        -v mt="$max_tick_p99_ms" -v ma="$max_answer_p99_ms" \
        'BEGIN { print (st == 0 && s <= ms && t < mt && a < ma && l == 0 && d == 0) ? "holds" : "misses" }')
    [ "$verdict" = holds ] && holds=$n
    rows+=("| $n | ${per_participant:-?} | $tick50_ms / $tick99_ms | ${ans50:-?} / ${ans99:-?} | $server_cpu | ${written:-?} / ${counted:-?} | $lost / $duplicated | ${late50:-?} / ${late99:-?} | $wall | $rss_mb | $verdict |")
    write_results  # a run cut short keeps the counts measured so far
    echo "${rows[-1]}" >&2
done

# The desktop program's share, measured in parts: one race screen's logic in a process of its
# own, and the widgets: the race screen itself when zunctl can render it, else the circuit
# (with a full class of cars) and the gauge.
peak_mb() {  # peak resident MB of a command
    /usr/bin/time -f "%M" -o "$tmp/rss" "$@" >/dev/null 2>&1 || true
    awk '{ printf "%.0f", $1 / 1024 }' "$tmp/rss"
}
echo "== memory of one race screen" >&2
one_mb=$(peak_mb "$zunctl" simulate --participants 1 --seconds 20)
largest=${counts[${#counts[@]}-1]}
if "$zunctl" screenshot 2>&1 | grep -qw race; then
    widgets="the race screen (\`zunctl screenshot race\`)"
    widget_mb=$(peak_mb "$zunctl" screenshot race --out "$tmp/race.png")
else
    widgets="the circuit with $largest cars and the speed gauge (\`zunctl screenshot circuit\` / \`gauge\`; no race screen widget to render yet)"
    circuit_mb=$(peak_mb "$zunctl" screenshot circuit --participants "$largest" --out "$tmp/circuit.png")
    gauge_mb=$(peak_mb "$zunctl" screenshot gauge --out "$tmp/gauge.png")
    widget_mb=$(( circuit_mb > gauge_mb ? circuit_mb : gauge_mb ))
fi
# What each further screen adds in the simulator: its share of the largest run.
per_screen_mb=$(awk -v big="$(cat "$tmp/rss-$largest")" -v n="$largest" -v one="$one_mb" \
    'BEGIN { printf "%.2f", (big / 1024 - one) / (n - 1) }')

write_results
echo "scale: wrote $results" >&2
