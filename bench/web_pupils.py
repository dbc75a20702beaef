#!/usr/bin/python3
"""N simulated browser pupils against the race web service and a MariaDB server on this
machine: each is a WebSocket client that logs in and answers right at a pupil's pace (one
answer every ANSWER_MS, each pupil starting at its own moment), as the page does. Measures,
from the moment the last pupil raced to the end:

  - answer to acknowledgement p99: from sending Enter to the view that counts the answer as
    taken (in the pupil's journal);
  - answer to standings p99: from sending Enter to the view whose own standings line shows
    the new score;
  - database statements per wall second per pupil (the server's Questions counter);
  - the service's CPU per pupil (% of a core);
  - answers lost or stored twice (rows in t_det_race against the answers taken).

    web_pupils.py ZUNWEB ZUNCTL N SECONDS [ANSWER_MS]

Needs ZUN_TEST_DB_HOST/PORT/USER/PASSWORD/PUPIL_PASSWORD (as scripts/test exports them) and
python3-trio-websocket. What it cannot measure: a browser's own rendering time, Wi-Fi, and
the server on a machine of its own (both share these cores here)."""

import os
import socket
import subprocess
import sys
import tempfile
import time

import trio
from trio_websocket import open_websocket_url


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    s.close()
    return p


def mysql(cfg, sql, database=None):
    cmd = ["mysql", "-h", cfg["host"], "-P", cfg["port"], "-u", cfg["user"],
           "-p" + cfg["password"], "--batch", "--skip-column-names"]
    if database:
        cmd.append(database)
    return subprocess.run(cmd, input=sql, text=True, check=True, capture_output=True).stdout


def questions(cfg):
    out = mysql(cfg, "SHOW GLOBAL STATUS LIKE 'Questions'")
    return int(out.split()[1])


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def p99(values):
    if not values:
        return float("nan")
    v = sorted(values)
    return v[min(len(v) - 1, int(len(v) * 0.99))]


def right_answer(race):
    a, op, b = int(race["Label1"]), race["Label2"], int(race["Label3"])
    return str(a + b if op == "+" else a - b if op == "-" else a * b)


async def pupil(url, index, answer_ms, stop_at, measure_from, stats):
    import json
    await trio.sleep(index * 3.0 / stats["n"])  # each starts at its own moment
    async with open_websocket_url(url) as ws:
        await ws.send_message(json.dumps({"t": "login", "id": "p%03d" % index,
                                          "password": "rahasia%03d" % index}))
        race = {}
        taken = 0
        sent_at = None
        waiting_score = None
        next_answer = time.monotonic() + answer_ms / 1000
        while time.monotonic() < stop_at:
            with trio.move_on_after(0.05):
                m = json.loads(await ws.get_message())
                if m.get("t") == "view" and m.get("race"):
                    race = m["race"]
                    now = time.monotonic()
                    if sent_at and race.get("taken", 0) > taken:
                        taken = race["taken"]
                        if sent_at >= measure_from[0]:
                            stats["ack"].append((now - sent_at) * 1000)
                        waiting_score = (sent_at, race.get("lbbenar"))
                        sent_at = None
                    if waiting_score:
                        own = [l["text"] for l in race.get("standings", []) if l["own"]]
                        if own and own[0].endswith(":" + str(2 * int(waiting_score[1] or 0))):
                            if waiting_score[0] >= measure_from[0]:
                                stats["standings"].append((now - waiting_score[0]) * 1000)
                            waiting_score = None
                elif m.get("t") == "message":
                    await ws.send_message(json.dumps({"t": "ok"}))
            now = time.monotonic()
            if (now >= next_answer and sent_at is None and race.get("Text2Enabled")
                    and race.get("Label1")):
                try:
                    value = right_answer(race)
                except ValueError:
                    value = "0"
                sent_at = now
                await ws.send_message(json.dumps({"t": "enter", "v": value}))
                next_answer = now + answer_ms / 1000
        stats["taken"] += taken
        if index == stats["n"] - 1:
            stats["last_started"] = True


async def session_clock(cfg, database, stop_at):
    """The teacher's program's part: the session's elapsed and remaining seconds, once a
    second."""
    elapsed = 10
    while time.monotonic() < stop_at + 60:
        await trio.sleep(1)
        elapsed += 1
        await trio.to_thread.run_sync(
            mysql, cfg, "UPDATE t_penyisihan SET wkt = %d, sisawkt = %d" % (elapsed, 1800 - elapsed),
            database)


async def run(url, n, seconds, answer_ms, stats, cfg, database):
    measure_from = [time.monotonic() + 4.0]  # after every pupil started
    stop_at = time.monotonic() + seconds
    async with trio.open_nursery() as nursery:
        clock = trio.CancelScope()

        async def ticking():
            with clock:
                await session_clock(cfg, database, stop_at)

        nursery.start_soon(ticking)
        async with trio.open_nursery() as pupils:
            for i in range(n):
                pupils.start_soon(pupil, url, i, answer_ms, stop_at, measure_from, stats)
        clock.cancel()


def main():
    zunweb, zunctl, n, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    answer_ms = int(sys.argv[5]) if len(sys.argv) > 5 else 3000
    cfg = {k: os.environ.get("ZUN_TEST_DB_" + k.upper(), "") for k in
           ("host", "port", "user", "password", "pupil_password")}
    database = "zun_webbench_%d" % os.getpid()
    home = tempfile.mkdtemp(prefix="zun-webbench-")
    with open(os.path.join(home, "config.ini"), "w") as f:
        f.write("[Koneksi]\nNAMA DATABASE=%s\nIPserver=%s\nPort=%s\nUser=%s\nPassword=%s\n"
                "User Peserta=zun_peserta\nPassword Peserta=%s\n"
                % (database, cfg["host"], cfg["port"], cfg["user"], cfg["password"],
                   cfg["pupil_password"]))
        # Every simulated pupil connects from this one loopback address.
        f.write("[Web]\nMaks Sambungan per Alamat=%d\nMaks Sambungan=%d\n" % (n + 10, n + 10))
    env = dict(os.environ, ZUN_HOME=home, QT_QPA_PLATFORM="offscreen")
    subprocess.run([zunctl, "db", "init", "--yes"], env=env, check=True, capture_output=True)
    sql = ["UPDATE t_penyisihan SET id_race_det='B-0001', aktif='1', lama=30, hit_mundur='no',"
           " sisawkt=1790, wkt_mulai=DATE_FORMAT(NOW(),'%H:%i:%s'), wkt=10, max_salah=99,"
           " max_bypass=99, mode_jawab='', kendali='';"]
    for i in range(n):
        sql.append("SELECT zun_daftar('p%03d','rahasia%03d','Murid %03d','5A',%d,'SD');"
                   % (i, i, i, i % 10))
        sql.append("INSERT INTO t_race (id_race_det, id_peserta, tgl_race, kd_paket, kd_sirkuit,"
                   " lama, ijin, Status) VALUES ('B-0001','p%03d',CURDATE(),'T-B-S','S01',30,1,"
                   "'M');" % i)
    mysql(cfg, "\n".join(sql), database)
    port = free_port()
    service = subprocess.Popen([zunweb, "--port", str(port), "--address", "127.0.0.1"], env=env,
                               stdout=subprocess.PIPE, text=True)
    service.stdout.readline()
    stats = {"n": n, "ack": [], "standings": [], "taken": 0}
    try:
        q0, c0, t0 = questions(cfg), cpu_seconds(service.pid), time.monotonic()
        trio.run(run, "ws://127.0.0.1:%d/ws" % port, n, seconds, answer_ms, stats, cfg, database)
        q1, c1, t1 = questions(cfg), cpu_seconds(service.pid), time.monotonic()
        # Answers taken but still on their way are in the journals: give them time to land.
        deadline = time.monotonic() + 60
        last_rows = -1
        while True:
            rows = mysql(cfg, "SELECT COUNT(*), COUNT(DISTINCT answer_uid) FROM t_det_race",
                         database).split()
            if int(rows[0]) >= stats["taken"] or time.monotonic() > deadline or \
                    int(rows[0]) == last_rows:
                break
            last_rows = int(rows[0])
            time.sleep(3)
    finally:
        service.terminate()
        service.wait(60)
        mysql(cfg, "DROP DATABASE IF EXISTS %s" % database)
    wall = t1 - t0
    refused = 0
    for name in os.listdir(os.path.join(home, "jawaban-web")):
        if name.endswith(".journal"):
            with open(os.path.join(home, "jawaban-web", name)) as f:
                refused += sum('"op":"refused"' in line for line in f)
    # taken = stored + refused by the server + lost; stored twice = rows - distinct uids.
    print("| %d | %.1f | %.1f | %.2f | %.2f | %d | %s | %d | %d | %d |" % (
        n, p99(stats["ack"]), p99(stats["standings"]), (q1 - q0) / wall / n,
        100 * (c1 - c0) / wall / n, stats["taken"], rows[0], refused,
        max(0, stats["taken"] - int(rows[0]) - refused), int(rows[0]) - int(rows[1])))


if __name__ == "__main__":
    main()
