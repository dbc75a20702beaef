#!/usr/bin/env bash
# How many pupils one server holds: starts a private MariaDB in a temporary folder, runs
# `zunctl simulate` (one group session, the race screens' real timer intervals, automatic
# answering, the screens spread over threads so every timer runs at its real moment) three
# times at each of growing participant counts and writes the measured table to
# bench/RESULTS.md. A count holds only when all three runs kept real time and met the targets.
#
#   bench/scale.sh                       25 50 100 150 200 300 participants, 40 s each
#   ZUN_SCALE_RUNS=1 bench/scale.sh 50   one run only (a row of one run never holds)
#   bench/scale.sh 25:1 100 200 300:1    runs per count where it differs (COUNT:RUNS)
#   ZUN_SCALE_THREADS=4 bench/scale.sh   generator threads for every count (default: one per
#                                        ZUN_SCALE_SCREENS_PER_THREAD screens, 8 unless set)
#   bench/scale.sh 100 200               only these counts
#   ZUN_SCALE_SECONDS=90 bench/scale.sh  longer races
#   ZUNCTL=/path/to/zunctl bench/scale.sh  a zunctl built elsewhere
#
# Server and simulated clients share this machine, as they would in the worst classroom.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

counts=("$@")
((${#counts[@]} > 0)) || counts=(25 50 100 150 200 300)
seconds=${ZUN_SCALE_SECONDS:-40}
answer_every=${ZUN_SCALE_ANSWER_MS:-3000}
runs=${ZUN_SCALE_RUNS:-3}
# Each generator thread runs its screens' round trips one after another, as no pupil's machine
# does; with few screens per thread the lateness measures the machine, not the generator's
# own queue.
per_thread=${ZUN_SCALE_SCREENS_PER_THREAD:-8}
fixed_threads=${ZUN_SCALE_THREADS:-}
threads_for() {
    if [ -n "$fixed_threads" ]; then
        echo "$fixed_threads"
    else
        echo $((($1 + per_thread - 1) / per_thread))
    fi
}
results=${ZUN_SCALE_RESULTS:-$root/bench/RESULTS.md}

# Targets a run must meet; a count "holds" when all its runs do.
max_late_p99_ms=150  # the generator kept real time: otherwise the load was not measured
max_tick_p99_ms=50   # standings tick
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
    echo "Each run is one \`zunctl simulate --participants N --seconds $seconds --answer-every $answer_every --threads T\`:"
    echo "a group session of its own, the session clock, and N race screens (every timer at its real"
    echo "interval, automatic answering) spread over T threads of one process ($threads_text), each screen with"
    echo "its own connection to a private server on this same machine, logged in through the"
    echo "pupils' account and racing through its procedures and functions, as a pupil's machine"
    echo "does. Each screen opens at its own moment within the first 3 s; every figure is taken"
    echo "from the moment the last screen opened to the end. $runs_text; each cell shows the worst run."
    echo
    echo "| participants | runs kept real time | ticks late p99 (ms) | statements per wall s per participant | server commands per wall s per participant | server CPU per participant (% of a core) | screens CPU per participant (% of a core) | standings tick p99 (ms) | answer to standings p99 (ms) | lost / duplicated | targets |"
    echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
    printf '%s\n' "${rows[@]}"
    echo
    echo "Targets of every run: ticks late p99 under $max_late_p99_ms ms (else the generator fell behind"
    echo "and the load was not measured), standings tick p99 under $max_tick_p99_ms ms, answer to"
    echo "standings p99 under $max_answer_p99_ms ms of wall time, nothing lost or duplicated."
    echo "Largest count measured where all $runs runs hold: **$holds**."
    echo
    echo "How to read the columns:"
    echo
    echo "- ticks late: how far the generator's timers ran behind their moments, over every tick from"
    echo "  the moment every screen is open."
    echo "- statements: every SQL statement the race screens and the clock sent, per wall second."
    echo "- server commands: from the server's own counters (Questions plus prepares, resets and"
    echo "  closes of prepared statements), per wall second."
    echo "- server CPU: utime + stime of the mariadbd process over the race's wall time (from the"
    echo "  go to the end of the timers, without the logins and enrolment before it), from /proc,"
    echo "  divided by the participants."
    echo "- screens CPU: user + system CPU of the simulating process (every race screen's logic, its"
    echo "  connection and the session clock) over its wall time, divided by the participants."
    echo "- standings tick: duration of one \`standings\` tick as the simulated screens measured it."
    echo "- answer to standings: wall time from the answer that raised a participant's score to the"
    echo "  first standings tick of another participant (eight observers) that shows it."
    echo "- lost: answers written or still kept by a screen that the race records do not count;"
    echo "  duplicated: answer rows beyond the distinct answers."
    echo
    if [ -n "${one_mb:-}" ]; then
        echo "## Memory of the desktop program during a race"
        echo
        echo "Peak resident memory (VmHWM, from \`/usr/bin/time\`): one race screen's logic racing for"
        echo "20 s (\`zunctl simulate --participants 1\`): **$one_mb MB**; the widgets, $widgets:"
        echo "**$widget_mb MB**. The program racing holds one of each, so its peak is at most about"
        echo "$((one_mb + widget_mb)) MB (shared Qt libraries counted twice); the target is under 150 MB."
        echo
    fi
    sed 's/^# /## /' "$root/bench/RESULTS-thread-per-connection.md"
    echo
    sed 's/^# /## /' "$root/bench/RESULTS-slower-afternoon.md"
    echo
    sed 's/^# /## /' "$root/bench/RESULTS-shared-start.md"
    echo
    sed 's/^# /## /' "$root/bench/RESULTS-eight-per-thread.md"
    echo
    sed 's/^# /## /' "$root/bench/RESULTS-two-threads.md"
    echo
    sed 's/^# /## /' "$root/bench/RESULTS-per-tick-reads.md"
    echo
    sed 's/^# /## /' "$root/bench/RESULTS-threaded-before.md"
    echo
    sed 's/^# /## /' "$root/bench/RESULTS-single-thread.md"
    echo
    sed 's/^# /## /' "$root/bench/RESULTS-progress.md"
    # The capacity plan (bench/replica.sh and the rows above) stays at the end.
    echo
    sed 's/^#/##/' "$root/bench/RESULTS-capacity.md"
  } >"$results"
}

rows=()
holds=0
if [ -n "$fixed_threads" ]; then
    threads_text="T = $fixed_threads for every count"
else
    threads_text="T = N / $per_thread rounded up: each thread serves at most $per_thread screens, one round trip after another"
fi
# "3 runs per count", or which counts had how many runs.
runs_text="$runs runs per count"
for spec in "${counts[@]}"; do
    if [[ $spec == *:* && ${spec#*:} != "$runs" ]]; then
        runs_text="$runs runs per count except where the row says \"1 run only\" (or its own count of runs)"
    fi
done
for spec in "${counts[@]}"; do
    n=${spec%%:*}
    count_runs=$runs
    [[ $spec == *:* ]] && count_runs=${spec#*:}
    kept=0
    all_hold=1
    worst_late=0 worst_stmt=0 worst_cmd=0 worst_cpu=0 worst_screens=0 worst_tick=0 worst_ans=0 lost_sum=0 dup_sum=0
    for run in $(seq 1 "$count_runs"); do
        echo "== $n participants for ${seconds}s, run $run of $count_runs" >&2
        out="$tmp/simulate-$n-$run.txt"
        before=$(cpu_ticks "$server_pid")
        start_ns=$(date +%s%N)
        status=0
        "$zunctl" simulate --participants "$n" --seconds "$seconds" --answer-every "$answer_every" \
            --threads "$(threads_for "$n")" --seed "$((n * 10 + run))" --server-pid "$server_pid" \
            >"$out" 2>&1 || status=$?
        end_ns=$(date +%s%N)
        after=$(cpu_ticks "$server_pid")
        grep -v XDG_RUNTIME "$out" >&2
        wall=$(awk -v a="$start_ns" -v b="$end_ns" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
        cpu=$(awk -v t="$((after - before))" -v hz="$ticks_per_second" -v w="$wall" -v n="$n" \
            'BEGIN { printf "%.2f", 100 * t / hz / w / n }')
        # Over the race alone when the simulator measured it (the logins' password hashing
        # and the enrolment before it are no load of a running race).
        race_cpu=$(sed -n 's/^server cpu over the race *\([0-9.]*\) s.*/\1/p' "$out" | head -n1)
        race_wall=$(sed -n 's|^simulated / wall / cpu *[0-9.]* s / \([0-9.]*\) s.*|\1|p' "$out" | head -n1)
        if [ -n "$race_cpu" ] && [ -n "$race_wall" ]; then
            cpu=$(awk -v c="$race_cpu" -v w="$race_wall" -v n="$n" 'BEGIN { printf "%.2f", 100 * c / w / n }')
        fi
        screens_cpu=$(sed -n 's|^simulated / wall / cpu *[0-9.]* s / \([0-9.]*\) s / \([0-9.]*\) s.*|\1 \2|p' "$out" | head -n1 |
            awk -v n="$n" '{ if ($1 > 0) printf "%.2f", 100 * $2 / $1 / n; else print 0 }')
        stmt=$(sed -n 's/.*, \([0-9.]*\) per wall second per participant).*/\1/p' "$out" | head -n1)
        cmd=$(sed -n 's/.*, \([0-9.]*\) per wall second per participant;.*/\1/p' "$out" | head -n1)
        read -r _ tick99 <<<"$(percentile_pair standings "$out")"
        read -r _ ans99 <<<"$(percentile_pair "answer to standings" "$out")"
        read -r _ late99 <<<"$(percentile_pair "ticks late" "$out")"
        written=$(field "answers written" "$out")
        waiting=$(field "answers still waiting" "$out")
        counted=$(field "answers counted" "$out")
        rows_distinct=$(field "answer rows \/ distinct" "$out")
        answer_rows=${rows_distinct%% / *}
        distinct=${rows_distinct##* / }
        lost=$(( ${written:-0} + ${waiting:-0} - ${counted:-0} > 0 ? ${written:-0} + ${waiting:-0} - ${counted:-0} : 0 ))
        duplicated=$(( ${answer_rows:-0} - ${distinct:-0} ))
        tick99_ms=$(awk -v v="${tick99:-999999}" 'BEGIN { printf "%.1f", v / 1000 }')
        on_time=$(awk -v l="${late99:-99999}" -v m="$max_late_p99_ms" 'BEGIN { print (l < m) ? 1 : 0 }')
        kept=$((kept + on_time))
        verdict=$(awk -v ok="$on_time" -v t="$tick99_ms" -v a="${ans99:-99999}" -v l="$lost" \
            -v d="$duplicated" -v st="$status" -v mt="$max_tick_p99_ms" -v ma="$max_answer_p99_ms" \
            'BEGIN { print (st == 0 && ok == 1 && t < mt && a < ma && l == 0 && d == 0) ? 1 : 0 }')
        [ "$verdict" = 1 ] || all_hold=0
        worst() { awk -v a="$1" -v b="$2" 'BEGIN { print (b + 0 > a + 0) ? b : a }'; }
        worst_late=$(worst "$worst_late" "${late99:-99999}")
        worst_stmt=$(worst "$worst_stmt" "${stmt:-0}")
        worst_cmd=$(worst "$worst_cmd" "${cmd:-0}")
        worst_cpu=$(worst "$worst_cpu" "$cpu")
        worst_screens=$(worst "$worst_screens" "${screens_cpu:-0}")
        worst_tick=$(worst "$worst_tick" "$tick99_ms")
        worst_ans=$(worst "$worst_ans" "${ans99:-99999}")
        lost_sum=$((lost_sum + lost))
        dup_sum=$((dup_sum + duplicated))
    done
    verdict=misses
    if [ "$count_runs" -lt 3 ]; then
        # A row of fewer than three runs never holds.
        only="$count_runs runs only"
        [ "$count_runs" = 1 ] && only="1 run only"
        verdict="misses ($only)"
        [ "$all_hold" -eq 1 ] && verdict="met in its ${only% only} ($only)"
    elif [ "$all_hold" -eq 1 ]; then
        verdict=holds
        holds=$n
    fi
    rows+=("| $n | $kept of $count_runs | $worst_late | $worst_stmt | $worst_cmd | $worst_cpu | $worst_screens | $worst_tick | $worst_ans | $lost_sum / $dup_sum | $verdict |")
    write_results  # a run cut short keeps the counts measured so far
    echo "${rows[-1]}" >&2
done

# The desktop program's share, measured in parts: one race screen's logic in a process of its
# own, and the widgets of the race screen.
peak_mb() {  # peak resident MB of a command
    /usr/bin/time -f "%M" -o "$tmp/rss" "$@" >/dev/null 2>&1 || true
    awk '{ printf "%.0f", $1 / 1024 }' "$tmp/rss"
}
echo "== memory of one race screen" >&2
one_mb=$(peak_mb "$zunctl" simulate --participants 1 --seconds 20 --threads 1)
widgets="the race screen (\`zunctl screenshot race\`)"
widget_mb=$(peak_mb "$zunctl" screenshot race --out "$tmp/race.png")

write_results
echo "scale: wrote $results" >&2
