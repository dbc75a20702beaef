// The class view for a projector: shows what the service sends, takes no input.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  $("joinAddress").textContent = location.origin + "/";

  function connect() {
    zunPage.connect({
      open: (socket) => {
        $("reconnect").hidden = true;
        socket.send(JSON.stringify({ t: "kelas" }));
      },
      message: (m, link) => {
        if (m.t === "class") {
          render(m);
        } else if (m.t === "full") {
          $("reconnect").textContent = m.text;
          $("reconnect").hidden = false;
          link.later(10000);
        }
      },
      close: () => {
        if ($("reconnect").hidden) {
          $("reconnect").textContent = "menyambung ulang…";
          $("reconnect").hidden = false;
        }
        return true;
      },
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
    zunPage.drawTrack(g, v.track, k);
    g.font = "bold " + Math.round(48 * k * 1.5) + "px DejaVu Sans, sans-serif";
    for (const l of v.lines) {
      if (l.x === undefined) {
        continue;
      }
      zunPage.drawCar(g, l.x * k, l.y * k, 40 * k, l.c, "#000", 2);
      g.fillStyle = "#fff";
      g.fillText(l.label, l.x * k + 50 * k, l.y * k + 20 * k);
    }
  }

  connect();
})();
