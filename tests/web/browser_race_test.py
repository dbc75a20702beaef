#!/usr/bin/python3
"""A pupil races in a real headless browser: logs in on the race page, answers, sees the
car move, loses the connection ("menyambung ulang…") and carries on with the same race
without logging in again. The browser reaches the service through a loopback relay the test
cuts and restores; the service runs against a scratch database of the test server.

    browser_race_test.py ZUNWEB ZUNCTL [SCREENSHOT_DIR]

Exits 77 (skipped) when there is no test database, no chromium or no selenium."""

import hashlib
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Relay:
    """Forwards 127.0.0.1:port to the service; cut() closes every connection and refuses new
    ones until restore()."""

    def __init__(self, target):
        self.target = target
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        self.open = True
        self.lock = threading.Lock()
        self.sockets = []
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            client, _ = self.listener.accept()
            if not self.open:
                client.close()
                continue
            server = socket.create_connection(("127.0.0.1", self.target))
            with self.lock:
                self.sockets += [client, server]
            for a, b in ((client, server), (server, client)):
                threading.Thread(target=self.pump, args=(a, b), daemon=True).start()

    @staticmethod
    def pump(a, b):
        try:
            while True:
                data = a.recv(65536)
                if not data:
                    break
                b.sendall(data)
        except OSError:
            pass
        for s in (a, b):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def cut(self):
        self.open = False
        with self.lock:
            for s in self.sockets:
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
            self.sockets = []

    def restore(self):
        self.open = True


def pupil_account(database, participant_id):
    """The name of a pupil's own database account, as the program derives it (plain ids)."""
    source = (database + "\n" + participant_id.rstrip(" ").upper()).encode()
    return "zp_" + hashlib.sha256(source).hexdigest()[:32]


def mysql(settings, sql, database=None):
    cmd = ["mysql", "-h", settings["host"], "-P", settings["port"], "-u", settings["user"],
           "-p" + settings["password"], "--batch", "--skip-column-names"]
    if database:
        cmd.append(database)
    return subprocess.run(cmd, input=sql, text=True, check=True,
                          capture_output=True).stdout


def wait(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if condition():
                return
        except Exception:  # the page is between two renders
            pass
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def main():
    zunweb, zunctl = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    settings = {
        "host": os.environ.get("ZUN_TEST_DB_HOST", ""),
        "port": os.environ.get("ZUN_TEST_DB_PORT", "3306"),
        "user": os.environ.get("ZUN_TEST_DB_USER", "root"),
        "password": os.environ.get("ZUN_TEST_DB_PASSWORD", ""),
        "pupil": os.environ.get("ZUN_TEST_DB_PUPIL_PASSWORD", ""),
    }
    if not settings["host"]:
        print("no test database (ZUN_TEST_DB_HOST): skipped")
        return SKIP
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
    from browser_pupil import browser_missing, chromium
    missing = browser_missing()
    if missing:
        print(missing + ": skipped")
        return SKIP
    from selenium.webdriver.common.by import By

    database = "zun_browser_%d" % os.getpid()
    home = tempfile.mkdtemp(prefix="zun-browser-")
    web_port = free_port()
    with open(os.path.join(home, "config.ini"), "w") as f:
        f.write("[Koneksi]\nNAMA DATABASE=%s\nIPserver=%s\nPort=%s\nUser=%s\nPassword=%s\n"
                "User Peserta=zun_peserta\nPassword Peserta=%s\n"
                % (database, settings["host"], settings["port"], settings["user"],
                   settings["password"], settings["pupil"]))
    env = dict(os.environ, ZUN_HOME=home, QT_QPA_PLATFORM="offscreen")
    service = None
    driver = None
    try:
        subprocess.run([zunctl, "db", "init", "--yes"], env=env, check=True,
                       capture_output=True)
        mysql(settings, """
            SELECT zun_daftar('budi','rahasia','Budi Santoso','5A',2,'SD');
            SELECT zun_daftar('citra','rahasia2','Citra Lestari','5A',4,'SD');
            CALL zun_akun_simpan('@budi', 'RAHASIA');
            CALL zun_akun_simpan('@citra', 'RAHASIA2');
            UPDATE t_peserta SET akun = '@budi' WHERE id_peserta = 'budi';
            UPDATE t_peserta SET akun = '@citra' WHERE id_peserta = 'citra';
            UPDATE t_penyisihan SET id_race_det='G-0001', aktif='1', lama=10, hit_mundur='no',
                sisawkt=590, wkt_mulai=DATE_FORMAT(NOW(),'%H:%i:%s'), wkt=10, max_salah=5,
                max_bypass=3, mode_jawab='', kendali='';
            INSERT INTO t_race (id_race_det, id_peserta, tgl_race, kd_paket, kd_sirkuit, lama,
                ijin, Status, skor)
              VALUES ('G-0001','budi',CURDATE(),'T-B-S','S01',10,1,'M',0),
                     ('G-0001','citra',CURDATE(),'T-B-S','S01',10,1,'M',6);
            """.replace("@budi", pupil_account(database, "budi"))
               .replace("@citra", pupil_account(database, "citra")), database)

        service = subprocess.Popen([zunweb, "--port", str(web_port), "--address", "127.0.0.1"],
                                   env=env, stdout=subprocess.PIPE, text=True)
        line = service.stdout.readline()
        assert "siswa membuka" in line, line
        relay = Relay(web_port)

        driver = chromium(360, 740)
        el = lambda id: driver.find_element(By.ID, id)
        driver.get("http://127.0.0.1:%d/" % relay.port)
        wait(lambda: el("login").is_displayed(), 20, "the login")
        if shots:
            driver.save_screenshot(os.path.join(shots, "web-login-360.png"))
        el("user").send_keys("budi")
        el("password").send_keys("rahasia")
        el("loginButton").click()
        wait(lambda: el("race").is_displayed() and el("Label1").text != "", 20, "a question")
        canvas = lambda: driver.execute_script(
            "return document.getElementById('Picture3').toDataURL();")
        wait(lambda: el("List2").text != "", 10, "the standings")
        before = canvas()

        def answer_right():
            a, op, b = int(el("Label1").text), el("Label2").text, int(el("Label3").text)
            value = a + b if op == "+" else a - b if op == "-" else a * b
            for ch in str(value):
                driver.find_element(By.CSS_SELECTOR, '#keys [data-key="%s"]' % ch).click()
            driver.find_element(By.CSS_SELECTOR, '#keys [data-key="enter"]').click()

        answer_right()
        wait(lambda: el("lbbenar").text == "1", 20, "the first right answer counted")
        wait(lambda: canvas() != before, 20, "the car to move")
        own = [li.text for li in driver.find_elements(By.CSS_SELECTOR, "#List2 li.own")]
        assert own and "Budi Santoso" in own[0], own
        if shots:
            driver.save_screenshot(os.path.join(shots, "web-race-360.png"))

        # The connection drops: the page says it reconnects, then carries on by itself.
        relay.cut()
        wait(lambda: el("reconnect").is_displayed(), 20, "menyambung ulang")
        assert el("reconnect").text == "menyambung ulang…", el("reconnect").text
        if shots:
            driver.save_screenshot(os.path.join(shots, "web-reconnect-360.png"))
        relay.restore()
        wait(lambda: not el("reconnect").is_displayed(), 30, "the race to resume")
        assert el("race").is_displayed() and not el("login").is_displayed()
        wait(lambda: el("Label1").text != "" and el("Text2").is_enabled(), 20, "a question")
        answer_right()
        wait(lambda: el("lbbenar").text == "2", 20, "the second right answer counted")
        rows = mysql(settings, "SELECT COUNT(*), COUNT(DISTINCT answer_uid) FROM t_det_race "
                     "WHERE id_peserta='budi'", database).split()
        assert rows == ["2", "2"], rows
        print("browser race: logged in, 2 answers stored once, car moved, resumed")
        return 0
    finally:
        if driver:
            driver.quit()
        if service:
            service.terminate()
            service.wait(10)
        try:
            mysql(settings, "DROP DATABASE IF EXISTS %s" % database)
        except subprocess.CalledProcessError:
            pass


if __name__ == "__main__":
    sys.exit(main())
