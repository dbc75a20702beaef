// The race page: renders what the service sends and sends what the pupil does. Every rule of
// the race runs in the service; this page only shows its state.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const TOKEN_KEY = "zunResume";
  let socket = null;
  let stopped = false;       // another browser took the race over: no reconnecting
  let loggedIn = false;
  let lastQuestion = "";
  let lastTaken = -1;
  let lastScreen = "";
  let screenState = null;    // the last full frame with every delta since applied

  function show(section) {
    for (const id of ["login", "waiting", "race", "ended"]) {
      $(id).hidden = id !== section;
    }
    if (section === "login") {
      $("user").focus();
    }
  }

  function send(o) {
    if (socket && socket.readyState === WebSocket.OPEN) {
      socket.send(JSON.stringify(o));
    }
  }

  // ---------------------------------------------------------------- messages
  const waitingMessages = [];
  let messageAck = false;

  function showMessage(title, text, ack) {
    waitingMessages.push({ title, text, ack });
    if ($("message").hidden) {
      nextMessage();
    }
  }

  function nextMessage() {
    const m = waitingMessages.shift();
    if (!m) {
      $("message").hidden = true;
      return;
    }
    $("messageTitle").textContent = m.title;
    $("messageText").textContent = m.text;
    messageAck = m.ack;
    $("message").hidden = false;
    $("messageOk").focus();
  }

  $("messageOk").addEventListener("click", () => {
    if (messageAck) {
      send({ t: "ok" });
    }
    $("message").hidden = true;
    nextMessage();
    if (!$("race").hidden && !$("Text2").disabled) {
      $("Text2").focus();
    }
  });

  // ---------------------------------------------------------------- connection
  function connect() {
    zunPage.connect({
      open: (opened) => {
        socket = opened;
        $("reconnect").textContent = "menyambung ulang…";
        const token = localStorage.getItem(TOKEN_KEY);
        if (token) {
          send({ t: "resume", token });
        } else {
          $("reconnect").hidden = true;
          show("login");
        }
      },
      message: receive,
      close: () => {
        socket = null;
        if (stopped) {
          return false;
        }
        if (localStorage.getItem(TOKEN_KEY)) {
          $("reconnect").hidden = false;
          // Nothing typed now could reach the race: the box waits for the connection.
          $("Text2").disabled = true;
        }
        return true;
      },
    });
  }

  function receive(m, link) {
    switch (m.t) {
      case "full":
        // The service holds as many connections as it may: it says so, and the page tries
        // again a while later.
        $("reconnect").textContent = m.text;
        $("reconnect").hidden = false;
        link.later(10000);
        break;
      case "login":
        localStorage.setItem(TOKEN_KEY, m.token);
        loggedIn = true;
        $("password").value = "";
        break;
      case "resumed":
        loggedIn = true;
        $("reconnect").hidden = true;
        break;
      case "unknown":
        localStorage.removeItem(TOKEN_KEY);
        loggedIn = false;
        $("reconnect").hidden = true;
        show("login");
        break;
      case "displaced":
        stopped = true;
        loggedIn = false;
        showMessage("ZUN", m.text, false);
        break;
      case "refused":
        showMessage("ZUN", m.text, false);
        break;
      case "message":
        showMessage(m.title, m.text, loggedIn);
        break;
      case "view":
      case "delta": {
        // A delta changes the frame before it: one that does not follow it (never on one
        // connection) is mended by connecting again, which brings a full frame.
        const next = zunPage.applyFrame(screenState, m);
        if (next === null) {
          socket.close();
          break;
        }
        screenState = next;
        render(screenState, m);
        break;
      }
    }
    $("loginButton").disabled = false;
  }

  // ---------------------------------------------------------------- rendering
  // v: the screen's state; frame: what just changed it (a delta redraws only the lists and
  // the circuit it changed).
  function render(v, frame) {
    if (v.screen !== lastScreen) {
      lastScreen = v.screen;
      show(v.screen === "login" ? "login" : v.screen);
      if (v.screen === "race") {
        $("Text2").focus();
      }
    }
    if (v.screen === "ended") {
      localStorage.removeItem(TOKEN_KEY);
      loggedIn = false;
    }
    if (v.waiting) {
      renderWaiting(v.waiting);
    }
    if (v.race) {
      const lists = frame.t === "delta" ? frame.lists || {} : null;
      const race = frame.t === "delta" ? frame.race || {} : null;
      renderRace(v.race, {
        standings: !lists || "standings" in lists,
        circuit: !lists || "cars" in lists || "track" in race || "trackWidth" in race,
      });
    }
  }

  function renderWaiting(w) {
    $("lbwkt").textContent = w.lbwkt;
    const lamps = $("lamps").children;
    for (let i = 0; i < lamps.length; ++i) {
      lamps[i].classList.toggle("on", !!w.lamps[i]);
    }
    $("waitNote").textContent = w.sessionGone
      ? "Sesi race tidak aktif lagi"
      : "Lomba dimulai saat lampu hijau menyala semua";
  }

  const TEXTS = ["lbnama", "lbidpeserta", "lbkelas", "lbkdpaket", "lblama", "lbsisamundur",
    "Label7", "lbbenar", "lbsalah", "lbskip", "lbkec", "Label16", "Label1", "Label2",
    "Label3", "Label5", "lbbelakang"];

  function renderRace(r, redraw) {
    for (const id of TEXTS) {
      $(id).textContent = r[id];
    }
    $("colour").style.background = r.colour || "transparent";
    $("lbbelakang").classList.toggle("small", r.lbbelakangSmall);
    const box = $("Text2");
    box.disabled = !r.Text2Enabled;
    // While a question is open the box is the pupil's: a view sent before the last keys
    // reached the service must not take them back. The service's text counts when the
    // question or the answers taken change (the box emptied, an automatic answer).
    const question = [r.Label1, r.Label2, r.Label3, r.Label5].join("|");
    if (question !== lastQuestion || r.taken !== lastTaken || !r.Text2Enabled) {
      lastQuestion = question;
      lastTaken = r.taken;
      if (box.value !== r.Text2) {
        box.value = r.Text2;
      }
    }
    $("pauseMessage").hidden = !r.pauseMessage;
    $("pauseMessage").textContent = r.pauseMessage;
    $("connection").hidden = !r.connectionDown;
    $("connection").textContent =
      "Disconnected" + (r.answersWaiting > 0 ? " (" + r.answersWaiting + ")" : "");
    if (redraw.standings) {
      const list = $("List2");
      list.replaceChildren(...r.standings.map((line) => {
        const li = document.createElement("li");
        li.textContent = line.text;
        if (line.own) {
          li.className = "own";
        }
        return li;
      }));
    }
    if (redraw.circuit) {
      drawCircuit(r);
    }
  }

  function drawCircuit(r) {
    const canvas = $("Picture3");
    const g = canvas.getContext("2d");
    const k = canvas.width / 3000;
    g.clearRect(0, 0, canvas.width, canvas.height);
    zunPage.drawTrack(g, r.track, k);
    // The own car last, so it is never hidden under another.
    const cars = r.cars.slice().sort((a, b) => (a.own ? 1 : 0) - (b.own ? 1 : 0));
    for (const car of cars) {
      zunPage.drawCar(g, car.x * k, car.y * k, (car.own ? 45 : 32) * k, car.c,
                      car.own ? "#ffffff" : "#000000", car.own ? 4 : 2);
      if (car.own) {
        g.font = "bold " + Math.round(70 * k) + "px DejaVu Sans, sans-serif";
        g.fillStyle = "#ffffff";
        g.fillText(car.nama, car.x * k + 55 * k, car.y * k + 20 * k);
      }
    }
  }

  // ---------------------------------------------------------------- input
  $("loginForm").addEventListener("submit", (e) => {
    e.preventDefault();
    $("loginButton").disabled = true;
    send({ t: "login", id: $("user").value, password: $("password").value,
           session: $("session").value, index: $("index").value });
  });

  const box = $("Text2");
  function typed() {
    send({ t: "text", v: box.value });
  }
  function enter() {
    send({ t: "enter", v: box.value });
  }
  box.addEventListener("input", typed);
  box.addEventListener("keydown", (e) => {
    if (e.key === "Enter") {
      e.preventDefault();
      enter();
    } else if (e.key === "ArrowDown") {
      e.preventDefault();
      send({ t: "skip" });
    }
  });

  for (const key of $("keys").querySelectorAll("button")) {
    // The answer box keeps the focus: a phone's keyboard does not close on every key.
    key.addEventListener("pointerdown", (e) => e.preventDefault());
    key.addEventListener("click", () => {
      const k = key.dataset.key;
      if (box.disabled) {
        return;
      }
      if (k === "enter") {
        enter();
      } else if (k === "skip") {
        send({ t: "skip" });
      } else if (k === "back") {
        box.value = box.value.slice(0, -1);
        typed();
      } else {
        box.value += k;
        typed();
      }
    });
  }

  $("closeButton").addEventListener("click", () => send({ t: "x" }));
  $("waitLeave").addEventListener("click", () => send({ t: "x" }));
  $("again").addEventListener("click", () => {
    localStorage.removeItem(TOKEN_KEY);
    show("login");
  });

  connect();
})();
