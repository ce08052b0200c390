// A virtual clock put into a chapter page before its own scripts run: the
// page's timers and animation frames wait until the test advances the clock,
// so the checks of how fast a drawing changes need no real waiting.
//   __vclock.advance(ms)   runs, in order, every timer and frame due within ms
(function () {
  "use strict";
  if (window.__vclock) { return; }
  var queue = [], now = 0, serial = 0, FRAME = 1000 / 60;
  function add(f, t, every, args) {
    serial += 1;
    queue.push({ id: serial, t: t, every: every, f: f, args: args });
    return serial;
  }
  function clear(id) {
    for (var i = 0; i < queue.length; i++) {
      if (queue[i].id === id) { queue.splice(i, 1); return; }
    }
  }
  window.setTimeout = function (f, delay) {
    return add(f, now + Math.max(0, Number(delay) || 0), 0, Array.prototype.slice.call(arguments, 2));
  };
  window.setInterval = function (f, delay) {
    var d = Math.max(1, Number(delay) || 0);
    return add(f, now + d, d, Array.prototype.slice.call(arguments, 2));
  };
  window.clearTimeout = clear;
  window.clearInterval = clear;
  window.requestAnimationFrame = function (f) {
    return add(function () { f(now); }, (Math.floor(now / FRAME) + 1) * FRAME, 0, []);
  };
  window.cancelAnimationFrame = clear;
  window.__vclock = {
    now: function () { return now; },
    advance: function (ms) {
      var end = now + ms;
      for (;;) {
        var next = null;
        for (var i = 0; i < queue.length; i++) {
          var q = queue[i];
          if (q.t <= end && (!next || q.t < next.t || (q.t === next.t && q.id < next.id))) { next = q; }
        }
        if (!next) { break; }
        now = next.t;
        if (next.every) { next.t += next.every; } else { clear(next.id); }
        var f = typeof next.f === "function" ? next.f : new Function(String(next.f));
        f.apply(window, next.args);
      }
      now = end;
    }
  };
})();
