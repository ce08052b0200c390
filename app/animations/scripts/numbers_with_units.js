// Numbers with units: every bare-number readout of a laboratory shows its
// unit, and the readouts of one unit within a laboratory show the same
// number of decimals (padded with zeros up to three, never rounded). The
// unit comes from the page's own words: the unit written at the end of the
// readout's label, else the quantity the label names. A readout the page
// already follows with a unit is left alone.
//
// Marks left on a readout: data-unit (the unit worked out, once; empty for
// none), data-unit-source ("carried", or the label it was read from),
// data-raw (its own number) and data-shown (what it was made to show).
// Readouts are only ever written as text.
(function () {
    if (window.__unitsInstalled) {
        window.__unitsOn = true;
        window.__applyUnits();
        return true;
    }
    window.__unitsInstalled = true;
    window.__unitsOn = true;
    window.__unitsBusy = false;

    var BARE = /^\s*[+\-\u2212]?[0-9][0-9,]*(?:\.[0-9]+)?\s*$/;

    // The unit texts, in the order they are tried.
    var UNITS = [
        "m\u00b3/t", "m3/t", "t ?m/cm", "tm/cm", "m ?\\.? ?rad", "m-rad", "m\u00b7rad", "t ?m", "tm",
        "kN ?m", "kN", "MN", "t/cm", "m\u00b3", "m3", "m\u00b2", "m2", "cm", "mm", "m", "t", "tonnes?",
        "metres?", "kg/m\u00b3", "kg/m3", "deg(?:rees)?", "\u00b0", "%", "s", "sec(?:onds)?", "kn", "kts?",
        "knots"
    ].join("|");

    // A label ending in a unit: the unit at the start or after a blank, a
    // comma, "(", "/" or "=", then at most blanks, one ")", one ":" or "=".
    var UNIT_AT_END = new RegExp("(?:^|[ ,(/=])(" + UNITS + ")\\s*\\)?\\s*(?:[:=]\\s*)?$", "i");
    // A unit at the start of the text that follows a readout.
    var UNIT_AT_START = new RegExp("^\\s*(?:" + UNITS + ")(?![A-Za-z\\u00c0-\\u024f])", "i");
    var PER_HOUR = /(?:^| )(?:an|per) hour$/i;

    var STANDARD = {
        "tonnes": "t", "tonne": "t", "metres": "m", "metre": "m", "degrees": "\u00b0", "deg": "\u00b0",
        "seconds": "s", "sec": "s", "knots": "kn", "kts": "kn", "kt": "kn", "tm": "t m", "t m": "t m",
        "m3": "m\u00b3", "m2": "m\u00b2", "m3/t": "m\u00b3/t", "kg/m3": "kg/m\u00b3", "tm/cm": "t m/cm",
        "m-rad": "m.rad", "m\u00b7rad": "m.rad", "m rad": "m.rad", "mrad": "m.rad", "m .rad": "m.rad",
        "m. rad": "m.rad"
    };

    function words(list) {
        return new RegExp("\\b(?:" + list.join("|") + ")\\b", "i");
    }

    // A label holding one of these names a count or a ratio.
    var COUNT = words([
        "running", "how many", "number", "zone", "zones", "compartment", "compartments", "rolls", "per cent",
        "percent", "coefficient", "streak", "day", "factor", "ratio", "rd", "density", "permeability", "count",
        "index", "cb", "cw", "score", "mark", "marks"
    ]);

    // The quantity a label names, first match first; a quantity with a unit
    // of its own comes before the broader family that would catch it.
    var QUANTITIES = [
        [words(["tpc", "tonnes? per centimetre", "tonnes? per cm"]), "t/cm"],
        [words(["mctc", "mct", "moment to change trim"]), "t m/cm"],
        [words(["fsm", "free surface moment", "moment", "righting moment", "heeling moment"]), "t m"],
        [words(["displacement", "deadweight", "lightship", "light ship", "weight", "mass", "cargo", "ballast",
                "fuel", "fresh water", "stores", "load", "loaded", "discharged", "upthrust", "buoyancy"]), "t"],
        [words(["volume", "capacity"]), "m\u00b3"],
        [words(["area", "waterplane"]), "m\u00b2"],
        [words(["angle", "list", "heel", "loll", "inclination", "slope"]), "\u00b0"],
        [words(["period", "time"]), "s"],
        [words(["speed"]), "kn"],
        [words(["draught", "draft", "kg", "km", "kmt", "kb", "bm", "gm", "gz", "kn", "lcg", "lcb", "lcf", "vcg",
                "tcg", "freeboard", "beam", "breadth", "depth", "length", "lbp", "height", "air draught",
                "distance", "lever", "rise", "fall", "sinkage", "bodily"]), "m"]
    ];

    var READOUTS = "span, output, b, strong, td, dd, .val, .value, .readout";
    var PANELS = ".lab, .panel";
    var ENCLOSING = ["row", "sl", "ctrl", "kpi", "card", "stat", "k", "cell"];
    var LABEL_CLASSES = ["k", "key", "name", "cap", "caption"];

    function text(node) {
        return node && node.textContent ? node.textContent : "";
    }

    function isBare(value) {
        return BARE.test(value);
    }

    function tag(el) {
        return el.tagName ? el.tagName.toLowerCase() : "";
    }

    function hasClass(el, names) {
        if (!el.classList) {
            return false;
        }
        for (var i = 0; i < names.length; i++) {
            if (el.classList.contains(names[i])) {
                return true;
            }
        }
        return false;
    }

    function standard(unit) {
        var key = unit.trim().toLowerCase().replace(/\s+/g, " ");
        return Object.prototype.hasOwnProperty.call(STANDARD, key) ? STANDARD[key] : unit.trim();
    }

    // The unit a label's words call for, or "" for none.
    function unitOf(label) {
        var line = label.replace(/\s+/g, " ").trim();
        var rate = "";
        var hour = PER_HOUR.exec(line);
        if (hour) {
            rate = "/h";
            line = line.slice(0, hour.index).trim();
        }
        var written = UNIT_AT_END.exec(line);
        if (written) {
            return standard(written[1]) + rate;
        }
        if (!COUNT.test(line)) {
            for (var i = 0; i < QUANTITIES.length; i++) {
                if (QUANTITIES[i][0].test(line)) {
                    return QUANTITIES[i][1];
                }
            }
        }
        return "";
    }

    // Whether the page already shows a unit just after the readout.
    function carriesUnit(el) {
        var node = el.nextSibling;
        for (var i = 0; i < 3 && node; i++, node = node.nextSibling) {
            var isText = node.nodeType === Node.TEXT_NODE;
            var value = isText || node.nodeType === Node.ELEMENT_NODE ? text(node) : "";
            if (!value.trim()) {
                continue;
            }
            return UNIT_AT_START.test(value) && (isText || value.trim().length <= 12);
        }
        return false;
    }

    function blankText(node) {
        return !node || node.nodeType !== Node.TEXT_NODE || !node.textContent.trim();
    }

    function usable(value) {
        var trimmed = value.trim();
        return trimmed && !isBare(trimmed) ? value : "";
    }

    // The words of the control that sets a readout.
    function controlLabel(control) {
        if (control.id) {
            var labels = document.getElementsByTagName("label");
            for (var i = 0; i < labels.length; i++) {
                if (labels[i].htmlFor === control.id) {
                    return text(labels[i]);
                }
            }
        }
        if (control.parentElement && tag(control.parentElement) === "label") {
            return text(control.parentElement);
        }
        var sibling = control.previousElementSibling;
        for (var j = 0; j < 3 && sibling; j++, sibling = sibling.previousElementSibling) {
            if (tag(sibling) !== "input" && usable(text(sibling))) {
                return text(sibling);
            }
        }
        return blankText(control.previousSibling) ? "" : control.previousSibling.textContent;
    }

    // The element whose words name the readout's row, card or cell.
    function enclosing(el) {
        for (var node = el; node && node.nodeType === Node.ELEMENT_NODE; node = node.parentElement) {
            if (node === el) {
                continue;
            }
            var name = tag(node);
            if (name === "tr" || name === "div" || hasClass(node, ENCLOSING)) {
                return node;
            }
        }
        return null;
    }

    function isLabelLike(node) {
        var name = tag(node);
        return name === "label" || name === "th" || name === "dt" || name === "small" ||
            (name === "span" && !node.id) || hasClass(node, LABEL_CLASSES);
    }

    // The words a readout is read by, or "".
    function labelOf(el) {
        var sibling = el.previousElementSibling;
        for (var i = 0; i < 5 && sibling; i++, sibling = sibling.previousElementSibling) {
            var name = tag(sibling);
            if (name === "label") {
                if (text(sibling).trim()) {
                    return text(sibling);
                }
                break;
            }
            if (name === "input" || name === "select") {
                var words = controlLabel(sibling);
                if (words.trim()) {
                    return words;
                }
                break;
            }
        }
        if (!blankText(el.previousSibling)) {
            return el.previousSibling.textContent;
        }
        var holder = enclosing(el);
        if (holder) {
            var all = holder.getElementsByTagName("*");
            for (var k = 0; k < all.length; k++) {
                if (!isLabelLike(all[k])) {
                    continue;
                }
                var first = all[k];
                if (first !== el && !first.contains(el) && usable(text(first))) {
                    return text(first);
                }
                break;
            }
        }
        return "";
    }

    function insideSvg(el) {
        return !!(el.parentElement && el.parentElement.closest("svg"));
    }

    function decimals(number) {
        var point = number.indexOf(".");
        return point < 0 ? 0 : number.length - point - 1;
    }

    function cut(value, length) {
        return Array.from(value).slice(0, length).join("");
    }

    function write(el, raw, shown) {
        var was = window.__unitsBusy;
        window.__unitsBusy = true;
        try {
            el.setAttribute("data-raw", raw);
            el.setAttribute("data-shown", shown);
            el.textContent = shown;
        } finally {
            window.__unitsBusy = was;
        }
    }

    function decoratePanel(panel) {
        var found = panel.querySelectorAll(READOUTS);
        var readouts = [];
        var most = {};
        for (var i = 0; i < found.length; i++) {
            var el = found[i];
            if (el.children.length || insideSvg(el)) {
                continue;
            }
            var raw = el.hasAttribute("data-raw") ? el.getAttribute("data-raw") : text(el);
            if (!isBare(raw)) {
                continue;
            }
            if (!el.hasAttribute("data-unit")) {
                if (carriesUnit(el)) {
                    el.setAttribute("data-unit", "");
                    el.setAttribute("data-unit-source", "carried");
                } else {
                    var label = labelOf(el).trim();
                    el.setAttribute("data-unit", label ? unitOf(label) : "");
                    el.setAttribute("data-unit-source", cut(label, 40));
                }
            }
            var unit = el.getAttribute("data-unit");
            if (!unit) {
                continue;
            }
            var number = raw.trim();
            readouts.push([el, number, unit]);
            most[unit] = Math.max(most[unit] || 0, decimals(number));
        }
        for (var j = 0; j < readouts.length; j++) {
            var target = readouts[j][0];
            var shownNumber = readouts[j][1];
            var ownUnit = readouts[j][2];
            var places = most[ownUnit];
            var own = decimals(shownNumber);
            if (places <= 3 && places > own && /[0-9]/.test(shownNumber)) {
                shownNumber += (own === 0 ? "." : "") + new Array(places - own + 1).join("0");
            }
            var shown = shownNumber + " " + ownUnit;
            if (target.textContent === shown && target.getAttribute("data-shown") === shown) {
                continue;
            }
            write(target, readouts[j][1], shown);
        }
    }

    function decorate() {
        var panels = document.querySelectorAll(PANELS);
        for (var i = 0; i < panels.length; i++) {
            decoratePanel(panels[i]);
        }
    }

    function restore() {
        var marked = document.querySelectorAll("[data-unit]");
        window.__unitsBusy = true;
        try {
            for (var i = 0; i < marked.length; i++) {
                var el = marked[i];
                if (el.hasAttribute("data-raw")) {
                    el.textContent = el.getAttribute("data-raw");
                }
                el.removeAttribute("data-raw");
                el.removeAttribute("data-shown");
                el.removeAttribute("data-unit");
                el.removeAttribute("data-unit-source");
            }
        } finally {
            window.__unitsBusy = false;
        }
    }

    // A readout the chapter has written a new number into is read afresh;
    // its unit stays.
    function forget(records) {
        for (var i = 0; i < records.length; i++) {
            var node = records[i].target;
            var el = node.nodeType === Node.TEXT_NODE ? node.parentElement : node;
            if (el && el.hasAttribute && el.hasAttribute("data-shown") &&
                el.textContent !== el.getAttribute("data-shown")) {
                el.removeAttribute("data-raw");
                el.removeAttribute("data-shown");
            }
        }
    }

    // The panels the changes fell in; null when one fell outside every
    // panel (a panel added or taken away), when the whole page is done.
    function panelsOf(records) {
        var panels = [];
        for (var i = 0; i < records.length; i++) {
            var node = records[i].target;
            var el = node.nodeType === Node.TEXT_NODE ? node.parentElement : node;
            var panel = el && el.closest ? el.closest(PANELS) : null;
            if (!panel) {
                return null;
            }
            if (panels.indexOf(panel) < 0) {
                panels.push(panel);
            }
        }
        return panels;
    }

    // The observer runs once the chapter's script has finished its update
    // and before the page is drawn, so the changed readouts show their unit
    // on every frame. Its own writes are dropped unseen.
    var observer = new MutationObserver(function (records) {
        if (!window.__unitsOn || window.__unitsBusy) {
            return;
        }
        forget(records);
        var panels = panelsOf(records);
        window.__unitsBusy = true;
        try {
            if (panels === null) {
                decorate();
            } else {
                for (var i = 0; i < panels.length; i++) {
                    decoratePanel(panels[i]);
                }
            }
        } finally {
            window.__unitsBusy = false;
        }
        observer.takeRecords();
    });

    window.__applyUnits = function () {
        // Changes the chapter made since the observer last ran are taken in
        // first; the script's own writes are then dropped unseen.
        forget(observer.takeRecords());
        if (window.__unitsOn) {
            decorate();
        } else {
            restore();
        }
        observer.takeRecords();
    };

    observer.observe(document.body || document.documentElement,
                     {childList: true, characterData: true, subtree: true});
    window.__applyUnits();
    return true;
})();
