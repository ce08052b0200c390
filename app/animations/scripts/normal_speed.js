// Back to normal speed: the wrapped timers and frames then change nothing.
(function () {
    window.__animSpeed = 1;
    return true;
})();
