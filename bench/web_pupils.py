#!/usr/bin/python3
"""N simulated browser pupils against the race web service and a MariaDB server on this
machine: each is a WebSocket client that logs in and answers right at a pupil's pace (one
answer every ANSWER_MS, each pupil starting at its own moment), as the page does. Measures,
from the fourth second (every pupil started) to the end:

  - race timers late p99: how late the service fired the pupils' race timers (its own count,
    printed when it stops; over the whole run, the logins included);
  - answer to acknowledgement p99: from sending Enter to the view that counts the answer as
    taken (in the pupil's journal);
  - answer to standings p99: from sending Enter to the view whose own standings line shows
    the new score;
  - database statements per wall second per pupil (the server's Questions counter, the
    stand-in teacher's clock included);
  - the service's and the database server's CPU per pupil (% of a core);
  - answers lost or stored twice (rows in t_det_race against the answers taken);
  - kB per second a pupil receives (the frames' bytes);
  - the generator's own lag p99 (its event loop waking late): at 150 ms or more it fell
    behind real time and the row has not measured that load; and its CPU (% of a core).

    web_pupils.py ZUNWEB ZUNCTL N SECONDS [ANSWER_MS]

Needs ZUN_TEST_DB_HOST/PORT/USER/PASSWORD (as scripts/test exports them; the server on this
machine, whose pid file it reads). The pupils are coroutines of one asyncio loop over a small
WebSocket client of its own (text frames only, as the service speaks), which keeps of each
frame only what a pupil acts on; the generator's own CPU goes into the table so a row whose
generator could not keep up says so. The service runs in a home of
its own holding only the server's address and a viewer account made for the run. What it
cannot measure: a browser's own rendering time, Wi-Fi, and the service, the server and the
generator on machines of their own (all share these cores here)."""


import asyncio
import base64
import gc
import hashlib
import json
import os
import secrets
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time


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


def pupil_account(database, participant_id):
    """The name of a pupil's own database account, as the program derives it (plain ids)."""
    source = (database + "\n" + participant_id.rstrip(" ").upper()).encode()
    return "zp_" + hashlib.sha256(source).hexdigest()[:32]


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


RECEIVED = [0]  # bytes of every message the pupils received


class Socket:
    """The client end of one WebSocket: text messages out (masked, as a client must), text
    messages in. Nothing else the service sends (it sends no other kind of frame)."""

    def __init__(self, reader, writer):
        self.reader, self.writer = reader, writer

    @classmethod
    async def open(cls, host, port, path):
        reader, writer = await asyncio.open_connection(host, port)
        key = base64.b64encode(secrets.token_bytes(16)).decode()
        writer.write(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\n"
                      "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                      "Sec-WebSocket-Version: 13\r\n\r\n" % (path, host, port, key)).encode())
        head = await reader.readuntil(b"\r\n\r\n")
        if not head.startswith(b"HTTP/1.1 101"):
            raise ConnectionError(head.split(b"\r\n")[0].decode())
        return cls(reader, writer)

    def send(self, text):
        data = text.encode()
        mask = secrets.token_bytes(4)
        n = len(data)
        head = bytes([0x81, 0x80 | n]) if n < 126 else struct.pack("!BBH", 0x81, 0xFE, n)
        masked = (int.from_bytes(data, "big") ^
                  int.from_bytes((mask * (n // 4 + 1))[:n], "big")).to_bytes(n, "big")
        self.writer.write(head + mask + masked)

    async def receive(self):
        """The next text message's bytes; None when the service closed."""
        message = b""
        while True:
            b0, b1 = await self.reader.readexactly(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack("!H", await self.reader.readexactly(2))[0]
            elif n == 127:
                n = struct.unpack("!Q", await self.reader.readexactly(8))[0]
            payload = await self.reader.readexactly(n)
            opcode = b0 & 0x0F
            if opcode == 8:
                return None
            if opcode in (9, 10):
                continue  # the service sends no pings; answered by ignoring
            message += payload
            RECEIVED[0] += n
            if b0 & 0x80:
                return message

    def close(self):
        self.writer.close()


class Screen:
    """Of the race screen, what a pupil acts on: the question, the answer box, the answers
    taken, the right answers and the own line of the standings. Frames apply as the page
    applies them, but only to these."""

    KEYS = ("Label1", "Label2", "Label3", "Text2Enabled", "taken", "lbbenar")

    def __init__(self):
        self.race = {}
        self.own = None

    def apply(self, m):
        race = m.get("race")
        if m.get("t") == "view":
            self.race = {}
            self.own = None
            if race:
                for line in race.get("standings", ()):
                    if line["own"]:
                        self.own = line["text"]
        if race:
            for k in self.KEYS:
                if k in race:
                    self.race[k] = race[k]
        standings = m.get("lists", {}).get("standings")
        if standings:
            for _, line in standings["set"]:
                if line["own"]:
                    self.own = line["text"]


async def pupil(host, port, index, answer_ms, stop_at, measure_from, stats):
    await asyncio.sleep(index * 3.0 / stats["n"])  # each starts at its own moment
    ws = await Socket.open(host, port, "/ws")
    ws.send(json.dumps({"t": "login", "id": "p%03d" % index,
                        "password": "rahasia%03d" % index}))
    screen = Screen()
    taken = 0
    sent_at = None
    waiting_score = None
    next_answer = time.monotonic() + answer_ms / 1000
    receiving = asyncio.ensure_future(ws.receive())
    try:
        while time.monotonic() < stop_at:
            # Sleeps until a message comes or the next answer is due: a pupil costs the
            # generator nothing between the two.
            now = time.monotonic()
            wake = next_answer if sent_at is None and next_answer > now else stop_at
            done, _ = await asyncio.wait({receiving}, timeout=max(0.0, min(stop_at, wake) - now))
            if done:
                data = receiving.result()
                if data is None:
                    break
                receiving = asyncio.ensure_future(ws.receive())
                m = json.loads(data)
                t = m.get("t")
                if t in ("view", "delta"):
                    screen.apply(m)
                    race = screen.race
                    now = time.monotonic()
                    if sent_at and race.get("taken", 0) > taken:
                        taken = race["taken"]
                        if sent_at >= measure_from[0]:
                            stats["ack"].append((now - sent_at) * 1000)
                        waiting_score = (sent_at, race.get("lbbenar"))
                        sent_at = None
                    if waiting_score and screen.own and screen.own.endswith(
                            ":" + str(2 * int(waiting_score[1] or 0))):
                        if waiting_score[0] >= measure_from[0]:
                            stats["standings"].append((now - waiting_score[0]) * 1000)
                        waiting_score = None
                elif t == "message":
                    ws.send(json.dumps({"t": "ok"}))
            now = time.monotonic()
            race = screen.race
            if (now >= next_answer and sent_at is None and race.get("Text2Enabled")
                    and race.get("Label1")):
                try:
                    value = right_answer(race)
                except ValueError:
                    value = "0"
                sent_at = now
                ws.send(json.dumps({"t": "enter", "v": value}))
                next_answer = now + answer_ms / 1000
    finally:
        receiving.cancel()
        ws.close()
    stats["taken"] += taken


async def generator_lag(stop_at, measure_from, stats):
    """How late the generator's own event loop wakes up: when it falls behind real time the
    pupils' pace and the latencies it sees are its own, not the service's."""
    while time.monotonic() < stop_at:
        due = time.monotonic() + 0.1
        await asyncio.sleep(0.1)
        if due >= measure_from[0]:
            stats["lag"].append((time.monotonic() - due) * 1000)


async def session_clock(cfg, database, stop_at):
    """The teacher's program's part: the session's elapsed and remaining seconds, once a
    second."""
    elapsed = 10
    while time.monotonic() < stop_at + 60:
        await asyncio.sleep(1)
        elapsed += 1
        await asyncio.to_thread(
            mysql, cfg, "UPDATE t_penyisihan SET wkt = %d, sisawkt = %d" % (elapsed, 1800 - elapsed),
            database)


async def run(port, n, seconds, answer_ms, stats, cfg, database):
    measure_from = [time.monotonic() + 4.0]  # after every pupil started
    stop_at = time.monotonic() + seconds
    clock = asyncio.ensure_future(session_clock(cfg, database, stop_at))
    lag = asyncio.ensure_future(generator_lag(stop_at, measure_from, stats))

    async def counters_at_start():
        # The counters from the moment every pupil has started: the logins stay out.
        await asyncio.sleep(max(0.0, measure_from[0] - time.monotonic()))
        stats["start"] = await asyncio.to_thread(stats["counters"])

    start = asyncio.ensure_future(counters_at_start())
    await asyncio.gather(*(pupil("127.0.0.1", port, i, answer_ms, stop_at, measure_from, stats)
                           for i in range(n)))
    await asyncio.gather(lag, start)
    clock.cancel()


def main():
    # Hundreds of pupils parse frames all the time: the cycle collector's full passes over
    # those objects stalled the event loop for hundreds of milliseconds (40 % of the
    # generator's time at 500 pupils). Frames hold no cycles; reference counting frees them.
    gc.disable()
    zunweb, zunctl, n, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    answer_ms = int(sys.argv[5]) if len(sys.argv) > 5 else 3000
    cfg = {k: os.environ.get("ZUN_TEST_DB_" + k.upper(), "") for k in
           ("host", "port", "user", "password", "pupil_password")}
    database = "zun_webbench_%d" % os.getpid()
    viewer = "zv_webbench_%d" % os.getpid()
    viewer_password = secrets.token_hex(16)
    home = tempfile.mkdtemp(prefix="zun-webbench-")
    # The teacher's account only for `zunctl db init` below; the service gets a home of its
    # own that holds the viewer account and no teacher's.
    service_home = tempfile.mkdtemp(prefix="zun-webbench-service-")
    for h, teacher in ((home, True), (service_home, False)):
        fd = os.open(os.path.join(h, "config.ini"), os.O_WRONLY | os.O_CREAT, 0o600)
        with os.fdopen(fd, "w") as f:
            f.write("[Koneksi]\nNAMA DATABASE=%s\nIPserver=%s\nPort=%s\n"
                    % (database, cfg["host"], cfg["port"]))
            if teacher:
                f.write("User=%s\nPassword=%s\n" % (cfg["user"], cfg["password"]))
            # Every simulated pupil connects from this one loopback address.
            f.write("[Web]\nUser Pemirsa=%s\nPassword Pemirsa=%s\n"
                    "Maks Sambungan per Alamat=%d\nMaks Sambungan=%d\n"
                    % (viewer, viewer_password, n + 10, n + 10))
    env = dict(os.environ, ZUN_HOME=home, QT_QPA_PLATFORM="offscreen")
    subprocess.run([zunctl, "db", "init", "--yes"], env=env, check=True, capture_output=True)
    for host in ("localhost", "127.0.0.1"):
        mysql(cfg, "CREATE ROLE IF NOT EXISTS zun_peran_pemirsa;"
              "CREATE USER '%s'@'%s' IDENTIFIED BY '%s' WITH MAX_USER_CONNECTIONS 4;"
              "GRANT zun_peran_pemirsa TO '%s'@'%s';"
              "SET DEFAULT ROLE zun_peran_pemirsa FOR '%s'@'%s';"
              % (viewer, host, viewer_password, viewer, host, viewer, host))
    for view in ("v_peserta", "v_penyisihan", "v_race", "v_paket", "v__sirkuit", "v_det_sirkuit"):
        mysql(cfg, "GRANT SELECT ON `%s`.`%s` TO zun_peran_pemirsa" % (database, view))
    service_env = dict(os.environ, ZUN_HOME=service_home, QT_QPA_PLATFORM="offscreen")
    sql = ["UPDATE t_penyisihan SET id_race_det='B-0001', aktif='1', lama=30, hit_mundur='no',"
           " sisawkt=1790, wkt_mulai=DATE_FORMAT(NOW(),'%H:%i:%s'), wkt=10, max_salah=99,"
           " max_bypass=99, mode_jawab='', kendali='';"]
    for i in range(n):
        sql.append("SELECT zun_daftar('p%03d','rahasia%03d','Murid %03d','5A',%d,'SD');"
                   % (i, i, i, i % 10))
        # Each pupil's own account, as registration makes it (the password as typed, upper).
        account = pupil_account(database, "p%03d" % i)
        sql.append("CALL zun_akun_simpan('%s', 'RAHASIA%03d');" % (account, i))
        sql.append("UPDATE t_peserta SET akun = '%s' WHERE id_peserta = 'p%03d';" % (account, i))
        sql.append("INSERT INTO t_race (id_race_det, id_peserta, tgl_race, kd_paket, kd_sirkuit,"
                   " lama, ijin, Status) VALUES ('B-0001','p%03d',CURDATE(),'T-B-S','S01',30,1,"
                   "'M');" % i)
    mysql(cfg, "\n".join(sql), database)
    port = free_port()
    service = subprocess.Popen([zunweb, "--port", str(port), "--address", "127.0.0.1"],
                               env=service_env, stdout=subprocess.PIPE, text=True)
    service.stdout.readline()
    server_pid = int(open(mysql(cfg, "SELECT @@pid_file").strip()).read().strip())
    stats = {"n": n, "ack": [], "standings": [], "taken": 0, "lag": []}
    load_before = os.getloadavg()[0]
    late = "?"
    try:
        stats["counters"] = lambda: (questions(cfg), cpu_seconds(service.pid),
                                     cpu_seconds(server_pid), time.monotonic(),
                                     time.process_time(), RECEIVED[0])
        asyncio.run(run(port, n, seconds, answer_ms, stats, cfg, database))
        q1, c1, s1, t1, g1, b1 = stats["counters"]()
        q0, c0, s0, t0, g0, b0 = stats["start"]
        load_after = os.getloadavg()[0]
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
        for line in service.stdout:
            if "timers late" in line:
                late = line.split("p99 ")[1].split(" ms")[0]
        service.wait(120)
        mysql(cfg, "DROP DATABASE IF EXISTS %s" % database)
        for host in ("localhost", "127.0.0.1"):
            mysql(cfg, "DROP USER IF EXISTS '%s'@'%s'" % (viewer, host))
        mysql(cfg, "\n".join("DROP USER IF EXISTS '%s'@'%%';" % pupil_account(database, "p%03d" % i)
                             for i in range(n)))
    refused = 0
    for name in os.listdir(os.path.join(service_home, "jawaban-web")):
        if name.endswith(".journal"):
            with open(os.path.join(service_home, "jawaban-web", name)) as f:
                refused += sum('"op":"refused"' in line for line in f)
    shutil.rmtree(home, ignore_errors=True)
    shutil.rmtree(service_home, ignore_errors=True)
    wall = t1 - t0
    # taken = stored + refused by the server + lost; stored twice = rows - distinct uids.
    lost = max(0, stats["taken"] - int(rows[0]) - refused)
    statements = (q1 - q0) / wall / n
    lag = p99(stats["lag"])
    holds = (late != "?" and int(late) < 150 and p99(stats["standings"]) < 500
             and statements <= 2 and lost == 0 and lag < 150)
    print("| %d | %s | %.1f | %.1f | %.2f | %.2f | %.2f | %.1f | %d | %s | %d | %d | %d | %.0f | "
          "%.0f | %.1f–%.1f | %s |" % (
              n, late, p99(stats["ack"]), p99(stats["standings"]), statements,
              100 * (c1 - c0) / wall / n, 100 * (s1 - s0) / wall / n,
              (b1 - b0) / wall / n / 1000, stats["taken"], rows[0],
              refused, lost, int(rows[0]) - int(rows[1]), lag, 100 * (g1 - g0) / wall,
              load_before, load_after,
              "holds" if holds else
              ("not measured (generator behind)" if lag >= 150 else "does not hold")))


if __name__ == "__main__":
    main()
