#!/usr/bin/python3
"""A pupil's browser, driven the way the end-to-end tests drive the desktop program: one command
per line on standard input, each answered by one line "ok ..." or "error ...", and every
message the page shows written as "box<TAB>title<TAB>text" and closed with its OK button, as
a pupil would (photographed first into the folder $ZUN_BROWSER_SHOTS when that is set). Elements are named by their id on the page (the race page uses the desktop
screen's names: Label1, Text2, lbbenar...).

    browser_pupil.py URL WIDTH HEIGHT PROFILE_DIR

    wait ID [MS]             until the element ID is on show
    gone ID [MS]             until it is not
    waittext ID REGEX [MS]   until its text matches REGEX
    waitchange ID [MS]       until its text differs from what it shows now
    get ID                   "ok TEXT" (an input's value)
    set ID TEXT              clears the input and types TEXT
    key ID KEY               Return or Down into the element
    click ID                 clicks it
    shot FILE                a screenshot of the page as it is
    open PATH                loads another page of the service (PATH starts with /)
    kill                     kills the browser at once (after it has written the page's
                             storage to its profile, as a browser does within seconds)
    reopen                   a new browser on the same profile, opening URL again
    quit

Exits 77 when selenium or chromium is missing."""

import os
import re
import select
import signal
import sys
import time

SKIP = 77


def emit(line):
    sys.stdout.write(line.replace("\n", " ") + "\n")
    sys.stdout.flush()


def browser_missing():
    """Why no headless browser can run here, or None."""
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium missing"
    if not os.path.exists("/usr/bin/chromium") or not os.path.exists("/usr/bin/chromedriver"):
        return "chromium or chromium-driver missing"
    return None


def chromium(width, height, profile=None):
    """Debian's chromium, headless, in a window of width x height; its profile (the page's
    storage) in the folder profile, else a fresh one."""
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options

    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
              "--window-size=%d,%d" % (width, height)):
        options.add_argument(a)
    if profile:
        options.add_argument("--user-data-dir=" + profile)
    driver = webdriver.Chrome(options=options)
    driver.set_window_size(width, height)
    return driver


class Browser:
    def __init__(self, url, width, height, profile):
        self.url, self.width, self.height, self.profile = url, width, height, profile
        self.driver = None
        # Where each message is photographed before it is closed, if anywhere.
        self.shots = os.environ.get("ZUN_BROWSER_SHOTS")
        self.messages = 0
        self.start()

    def start(self):
        self.driver = chromium(self.width, self.height, self.profile)
        self.driver.get(self.url)

    def element(self, name):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.ID, name)

    def text(self, name):
        e = self.element(name)
        if e.tag_name in ("input", "select", "textarea"):
            return e.get_attribute("value") or ""
        return e.text

    def shown(self, name):
        try:
            return self.element(name).is_displayed()
        except Exception:  # not on the page (yet)
            return False

    def close_messages(self):
        """Writes every message on show as a box line and closes it with OK."""
        for _ in range(20):
            try:
                if not self.element("message").is_displayed():
                    return
                emit("box\t%s\t%s" % (self.element("messageTitle").text,
                                      self.element("messageText").text))
                if self.shots:
                    self.messages += 1
                    self.driver.save_screenshot(os.path.join(
                        self.shots, "message-%dx%d-%d.png" % (self.width, self.height,
                                                             self.messages)))
                self.element("messageOk").click()
            except Exception:
                return

    def until(self, condition, ms):
        deadline = time.monotonic() + ms / 1000.0
        while True:
            self.close_messages()
            try:
                if condition():
                    return True
            except Exception:  # the page is between two renders
                pass
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.03)

    def browser_pid(self):
        """The browser's main process: the child of the driver's process."""
        driver_pid = self.driver.service.process.pid
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == driver_pid:
                return int(entry)
        return None

    def storage_written(self, token):
        folder = os.path.join(self.profile, "Default", "Local Storage", "leveldb")
        if not os.path.isdir(folder):
            return False
        for name in os.listdir(folder):
            try:
                with open(os.path.join(folder, name), "rb") as f:
                    if token.encode() in f.read():
                        return True
            except OSError:
                pass
        return False

    def kill(self):
        token = self.driver.execute_script("return localStorage.getItem('zunResume');")
        if not token:
            return "error the page holds no resume token"
        if not self.until(lambda: self.storage_written(token), 30000):
            return "error the browser did not write its storage"
        pid = self.browser_pid()
        if pid is None:
            return "error no browser process"
        os.kill(pid, signal.SIGKILL)
        try:
            self.driver.quit()
        except Exception:
            pass
        self.driver = None
        return "ok"

    def run(self, line):
        parts = line.split(" ")
        cmd, args = parts[0], parts[1:]
        ms = lambda at, default: int(args[at]) if len(args) > at else default
        if cmd == "wait":
            return "ok" if self.until(lambda: self.shown(args[0]), ms(1, 30000)) \
                else "error %s not on show" % args[0]
        if cmd == "gone":
            return "ok" if self.until(lambda: not self.shown(args[0]), ms(1, 30000)) \
                else "error %s still on show" % args[0]
        if cmd == "waittext":
            pattern = re.compile(args[1])
            seen = []

            def matches():
                seen[:] = [self.text(args[0])]
                return pattern.search(seen[0]) is not None

            return "ok " + seen[0] if self.until(matches, ms(2, 30000)) \
                else "error %s shows '%s'" % (args[0], seen[0] if seen else "")
        if cmd == "waitchange":
            before = self.text(args[0])
            return "ok" if self.until(lambda: self.text(args[0]) != before, ms(1, 30000)) \
                else "error %s stays '%s'" % (args[0], before)
        if cmd == "get":
            self.close_messages()
            return "ok " + self.text(args[0])
        if cmd == "set":
            self.close_messages()
            e = self.element(args[0])
            e.clear()
            e.send_keys(" ".join(args[1:]))
            return "ok"
        if cmd == "key":
            from selenium.webdriver.common.keys import Keys
            keys = {"Return": Keys.RETURN, "Enter": Keys.RETURN, "Down": Keys.ARROW_DOWN}
            self.close_messages()
            self.element(args[0]).send_keys(keys[args[1]])
            self.close_messages()
            return "ok"
        if cmd == "click":
            self.close_messages()
            self.element(args[0]).click()
            return "ok"
        if cmd == "shot":
            self.driver.save_screenshot(args[0])
            return "ok"
        if cmd == "open":
            self.driver.get(self.url.rstrip("/") + args[0])
            return "ok"
        if cmd == "kill":
            return self.kill()
        if cmd == "reopen":
            self.start()
            return "ok"
        return "error unknown command " + cmd


def main():
    url, width, height, profile = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    missing = browser_missing()
    if missing:
        print(missing + ": skipped", file=sys.stderr)
        return SKIP
    browser = Browser(url, width, height, profile)
    try:
        while True:
            # Between commands the page's messages are still written and closed, as the
            # desktop program writes its boxes while the script waits.
            if not select.select([sys.stdin], [], [], 0.1)[0]:
                if browser.driver:
                    browser.close_messages()
                continue
            line = sys.stdin.readline()
            if not line:
                break
            line = line.rstrip("\n")
            if line == "quit":
                emit("ok")
                break
            try:
                emit(browser.run(line))
            except Exception as e:  # a step that failed: the test reports it
                emit("error %s: %s" % (type(e).__name__, str(e).splitlines()[0] if str(e) else ""))
    finally:
        if browser.driver:
            browser.driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
