// Slower motion: every animation of the page at the speed factor
// __animSpeed (0.5). Runs when the document is created, before the chapter's
// own scripts, so theirs are the wrapped timers and frames.
//
// Timers: each delay is divided by the factor, so at 0.5 it doubles.
// Frames: below a factor of 1 each callback runs on every other frame. The
// alternation belongs to each request, not to the page: with two frame loops
// running at once, both still run, each at half its pace.
(function () {
    if (window.__animWrapped) {
        window.__animSpeed = 0.5;
        return;
    }
    window.__animWrapped = true;
    window.__animSpeed = 0.5;

    var ownInterval = window.setInterval;
    var ownTimeout = window.setTimeout;
    var ownFrame = window.requestAnimationFrame;
    var ownCancelFrame = window.cancelAnimationFrame;

    function timerFactor() {
        var factor = Number(window.__animSpeed);
        return factor > 0 ? factor : 1;
    }

    function frameFactor() {
        var speed = window.__animSpeed;
        return speed === undefined || speed === null ? 1 : Number(speed);
    }

    function slowed(own) {
        return function () {
            var args = Array.prototype.slice.call(arguments);
            args[1] = (Number(args[1]) || 0) / timerFactor();
            return own.apply(window, args);
        };
    }

    window.setInterval = slowed(ownInterval);
    window.setTimeout = slowed(ownTimeout);

    // The page keeps the id of its first request; while a request waits out
    // its skipped frame the engine's id changes, so cancelling goes through
    // this table.
    var waiting = {};

    window.requestAnimationFrame = function (callback) {
        var skipped = false;
        var id;
        function frame(time) {
            if (!skipped && frameFactor() < 1) {
                skipped = true;
                waiting[id] = ownFrame.call(window, frame);
                return;
            }
            delete waiting[id];
            callback(time);
        }
        id = ownFrame.call(window, frame);
        waiting[id] = id;
        return id;
    };

    window.cancelAnimationFrame = function (id) {
        if (Object.prototype.hasOwnProperty.call(waiting, id)) {
            ownCancelFrame.call(window, waiting[id]);
            delete waiting[id];
            return;
        }
        ownCancelFrame.call(window, id);
    };
})();
