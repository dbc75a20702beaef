// What the race page and the class page share: the connection to the service, which comes
// back by itself after a drop, and the drawing of the circuit's track.
"use strict";

// eslint-disable-next-line no-unused-vars
const zunPage = (function () {
  // Opens the service's WebSocket, and again after every close, waiting a little longer each
  // time (up to 3 s). handlers.open(socket) and handlers.message(object, link) run on each
  // socket; handlers.close() runs after each close and returns false to stop. link.later(ms)
  // asks the next attempt to wait at least ms (a service that is full).
  function connect(handlers) {
    let retryMs = 500;
    const link = { later: (ms) => { retryMs = Math.max(retryMs, ms); } };
    function open() {
      const scheme = location.protocol === "https:" ? "wss:" : "ws:";
      const socket = new WebSocket(scheme + "//" + location.host + "/ws");
      socket.addEventListener("open", () => {
        retryMs = 500;
        handlers.open(socket);
      });
      socket.addEventListener("message", (e) => handlers.message(JSON.parse(e.data), link));
      socket.addEventListener("close", () => {
        if (handlers.close() === false) {
          return;
        }
        setTimeout(open, retryMs);
        retryMs = Math.min(retryMs * 2, Math.max(retryMs, 3000));
      });
    }
    open();
  }

  // The circuit's track (points on a 3000-wide field) scaled by k onto the canvas g.
  function drawTrack(g, track, k) {
    if (track.length < 2) {
      return;
    }
    g.lineJoin = "round";
    g.lineCap = "round";
    g.strokeStyle = "#6d6d6d";
    g.lineWidth = 90 * k;
    g.beginPath();
    g.moveTo(track[0][0] * k, track[0][1] * k);
    for (const p of track) {
      g.lineTo(p[0] * k, p[1] * k);
    }
    g.stroke();
  }

  // A car: a disc of colour c at (x, y) of the field.
  function drawCar(g, x, y, radius, c, rim, rimWidth) {
    g.beginPath();
    g.arc(x, y, radius, 0, 2 * Math.PI);
    g.fillStyle = c;
    g.fill();
    g.lineWidth = rimWidth;
    g.strokeStyle = rim;
    g.stroke();
  }

  // The screen's state after the frame from the service: a full frame ("view") is the state;
  // a delta changes the state it follows ("of" is that state's "v"): the values in "race" and
  // "waiting" replace those before, and each list in "lists" takes its length "n" and the items
  // of "set" ([index, item]). null when the delta does not follow the state.
  function applyFrame(state, frame) {
    if (frame.t === "view") {
      return frame;
    }
    if (!state || frame.of !== state.v) {
      return null;
    }
    state.v = frame.v;
    for (const part of ["race", "waiting"]) {
      if (frame[part]) {
        Object.assign(state[part], frame[part]);
      }
    }
    for (const [name, change] of Object.entries(frame.lists || {})) {
      const items = state.race[name];
      items.length = change.n;
      for (const [i, item] of change.set) {
        items[i] = item;
      }
    }
    return state;
  }

  return { connect, drawTrack, drawCar, applyFrame };
})();
