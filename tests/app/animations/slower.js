// The page script of the Slower motion reading aid, as the reader's view
// injects it when the document is created: every timer delay doubled, every
// other animation frame skipped.
(function () {
  if (window.__animWrapped) { window.__animSpeed = 0.5; return; }
  window.__animWrapped = true;
  window.__animSpeed = 0.5;
  var keptInterval = window.setInterval, keptTimeout = window.setTimeout, keptFrame = window.requestAnimationFrame;
  function factor() { var f = window.__animSpeed; return f ? f : 1; }
  window.setInterval = function (f, delay) {
    var args = Array.prototype.slice.call(arguments);
    args[1] = (Number(delay) || 0) / factor();
    return keptInterval.apply(window, args);
  };
  window.setTimeout = function (f, delay) {
    var args = Array.prototype.slice.call(arguments);
    args[1] = (Number(delay) || 0) / factor();
    return keptTimeout.apply(window, args);
  };
  var skip = false;
  window.requestAnimationFrame = function (callback) {
    return keptFrame.call(window, function frame(time) {
      if ((window.__animSpeed || 1) < 1) {
        skip = !skip;
        if (skip) { keptFrame.call(window, frame); return; }
      }
      callback(time);
    });
  };
})();
