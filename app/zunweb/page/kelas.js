// The class view for a projector: shows what the service sends, takes no input.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  let retryMs = 500;
  $("joinAddress").textContent = location.origin + "/";

  function connect() {
    const scheme = location.protocol === "https:" ? "wss:" : "ws:";
    const socket = new WebSocket(scheme + "//" + location.host + "/ws");
    socket.addEventListener("open", () => {
      retryMs = 500;
      $("reconnect").hidden = true;
      socket.send(JSON.stringify({ t: "kelas" }));
    });
    socket.addEventListener("message", (e) => {
      const m = JSON.parse(e.data);
      if (m.t === "class") {
        render(m);
      }
    });
    socket.addEventListener("close", () => {
      $("reconnect").hidden = false;
      setTimeout(connect, retryMs);
      retryMs = Math.min(retryMs * 2, 3000);
    });
  }

  function render(v) {
    $("raceCode").textContent = v.raceCode;
    $("phase").textContent = v.end ? v.phase + " — " + v.end : v.phase;
    $("lbsisa").textContent = v.lbsisa;
    const body = $("ranking").tBodies[0];
    body.replaceChildren(...v.lines.map((l) => {
      const tr = document.createElement("tr");
      for (const text of [l.rank, l.label, l.nama, l.kelas, l.skor]) {
        const td = document.createElement("td");
        td.textContent = text;
        tr.appendChild(td);
      }
      tr.firstChild.style.borderLeft = "8px solid " + l.c;
      if (l.out) {
        tr.className = "out";
      }
      return tr;
    }));
    draw(v);
  }

  function draw(v) {
    const canvas = $("circuit");
    const g = canvas.getContext("2d");
    const k = canvas.width / 3000;
    g.clearRect(0, 0, canvas.width, canvas.height);
    if (v.track.length > 1) {
      g.lineJoin = "round";
      g.lineCap = "round";
      g.strokeStyle = "#6d6d6d";
      g.lineWidth = 90 * k;
      g.beginPath();
      g.moveTo(v.track[0][0] * k, v.track[0][1] * k);
      for (const p of v.track) {
        g.lineTo(p[0] * k, p[1] * k);
      }
      g.stroke();
    }
    g.font = "bold " + Math.round(48 * k * 1.5) + "px DejaVu Sans, sans-serif";
    for (const l of v.lines) {
      if (l.x === undefined) {
        continue;
      }
      g.beginPath();
      g.arc(l.x * k, l.y * k, 40 * k, 0, 2 * Math.PI);
      g.fillStyle = l.c;
      g.fill();
      g.lineWidth = 2;
      g.strokeStyle = "#000";
      g.stroke();
      g.fillStyle = "#fff";
      g.fillText(l.label, l.x * k + 50 * k, l.y * k + 20 * k);
    }
  }

  connect();
})();
