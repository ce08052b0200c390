// Checks run inside a chapter page by test_chapter_pages. Installed after the
// page has loaded; every entry point answers JSON text.
//
//   __pc.statics(entries)         the page's own rules: panels, SVG, ids, readouts and labels, running text
//   __pc.virtual(entries)         drives every panel on the virtual clock (clock.js): Play, controls, selects
//   __pc.slow(entries, snaps)     the same Play presses with the timers slowed as Slower motion slows them
//   __pc.real(entries)            the drive of the QA run with real timers, in the background; __pc.realDone
//   __pc.figures(anchor, values, keys, play)   sets controls, plays to the end, reads readouts (and sides) back
//   __pc.sweep(entries)           every control across its range, alone and at its ends together
(function () {
  "use strict";
  var pc = window.__pc = {};
  var BARE = /^\s*[+\-\u2212]?\d[\d,]*(\.\d+)?\s*$/;

  // ---------------------------------------------------------------------
  // The unit rules of the Numbers with units reading aid and of the QA sweep.
  var UNITS = "m\u00b3/t|m3/t|t ?m/cm|tm/cm|m ?\\.? ?rad|m-rad|m\u00b7rad|t ?m|tm|kN ?m|kN|MN|t/cm|" +
    "m\u00b3|m3|m\u00b2|m2|cm|mm|m|t|tonnes?|metres?|kg/m\u00b3|kg/m3|degrees|deg|\u00b0|%|s|seconds|sec|" +
    "knots|kts|kt|kn";
  var END_UNIT = new RegExp("(?:^|(?<=[ ,(/=]))(" + UNITS + ") *\\)? *[:=]? *$", "i");
  var START_UNIT = new RegExp("^\\s*(" + UNITS + ")(?![A-Za-z])", "i");
  var STANDARD = {
    "tonnes": "t", "tonne": "t", "metres": "m", "metre": "m", "degrees": "\u00b0", "deg": "\u00b0",
    "seconds": "s", "sec": "s", "knots": "kn", "kts": "kn", "kt": "kn", "tm": "t m", "t m": "t m",
    "m3": "m\u00b3", "m2": "m\u00b2", "m3/t": "m\u00b3/t", "kg/m3": "kg/m\u00b3", "tm/cm": "t m/cm",
    "m-rad": "m.rad", "m\u00b7rad": "m.rad", "m rad": "m.rad", "mrad": "m.rad", "m .rad": "m.rad", "m. rad": "m.rad"
  };
  var COUNT_WORDS = ["running", "how many", "number", "zone", "zones", "compartment", "compartments", "rolls",
    "per cent", "percent", "coefficient", "streak", "day", "factor", "ratio", "rd", "density", "permeability",
    "count", "index", "cb", "cw", "score", "mark", "marks"];
  var QUANTITIES = [
    [["tpc", "tonne per centimetre", "tonnes per centimetre", "tonne per cm", "tonnes per cm"], "t/cm"],
    [["mctc", "mct", "moment to change trim"], "t m/cm"],
    [["fsm", "free surface moment", "moment", "righting moment", "heeling moment"], "t m"],
    [["displacement", "deadweight", "lightship", "light ship", "weight", "mass", "cargo", "ballast", "fuel",
      "fresh water", "stores", "load", "loaded", "discharged", "upthrust", "buoyancy"], "t"],
    [["volume", "capacity"], "m\u00b3"],
    [["area", "waterplane"], "m\u00b2"],
    [["angle", "list", "heel", "loll", "inclination", "slope"], "\u00b0"],
    [["period", "time"], "s"],
    [["speed"], "kn"],
    [["draught", "draft", "kg", "km", "kmt", "kb", "bm", "gm", "gz", "kn", "lcg", "lcb", "lcf", "vcg", "tcg",
      "freeboard", "beam", "breadth", "depth", "length", "lbp", "height", "air draught", "distance", "lever",
      "rise", "fall", "sinkage", "bodily"], "m"]
  ];
  var SWEEP = [["tpc", ["t/cm"]], ["mctc", ["t m/cm"]], ["fsm", ["t m"]], ["free surface moment", ["t m"]],
    ["displacement", ["t"]], ["area", ["m\u00b2", "m.rad"]], ["volume", ["m\u00b3"]], ["draught", ["m"]],
    ["angle", ["\u00b0"]], ["period", ["s"]], ["gm", ["m"]], ["kg", ["m"]], ["km", ["m"]]];

  function esc(w) { return w.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"); }
  function hasWord(text, w) { return new RegExp("(^|[^A-Za-z0-9_])" + esc(w) + "($|[^A-Za-z0-9_])", "i").test(text); }
  function standard(u) {
    var key = u.trim().toLowerCase().replace(/\s+/g, " ");
    return STANDARD.hasOwnProperty(key) ? STANDARD[key] : u.trim();
  }
  function unitOfLabel(label) {
    var t = label.replace(/\s+/g, " ").trim(), rate = "";
    var h = /\s*(?:an|per) hour$/i.exec(t);
    if (h) { rate = "/h"; t = t.slice(0, h.index).trim(); }
    var m = END_UNIT.exec(t);
    if (m) { return standard(m[1]) + rate; }
    for (var i = 0; i < COUNT_WORDS.length; i++) { if (hasWord(t, COUNT_WORDS[i])) { return ""; } }
    for (i = 0; i < QUANTITIES.length; i++) {
      for (var j = 0; j < QUANTITIES[i][0].length; j++) {
        if (hasWord(t, QUANTITIES[i][0][j])) { return QUANTITIES[i][1]; }
      }
    }
    return "";
  }
  function hasCountWord(t) {
    for (var i = 0; i < COUNT_WORDS.length; i++) { if (hasWord(t, COUNT_WORDS[i])) { return true; } }
    return false;
  }
  function carriesUnit(el) {
    var node = el.nextSibling;
    for (var i = 0; node && i < 3; i++, node = node.nextSibling) {
      var txt = node.textContent || "";
      if (!txt.trim()) { continue; }
      if (node.nodeType === 3) { return START_UNIT.test(txt); }
      return START_UNIT.test(txt) && txt.trim().length <= 12;
    }
    return false;
  }
  function controlLabel(c) {
    if (c.id) {
      var l = document.querySelector('label[for="' + c.id + '"]');
      if (l) { return l.textContent; }
    }
    if (c.parentElement && c.parentElement.tagName === "LABEL") { return c.parentElement.textContent; }
    var sib = c.previousElementSibling;
    for (var i = 0; sib && i < 3; i++, sib = sib.previousElementSibling) {
      var t = sib.textContent.trim();
      if (sib.tagName !== "INPUT" && t && !BARE.test(t)) { return sib.textContent; }
    }
    var p = c.previousSibling;
    if (p && p.nodeType === 3 && p.textContent.trim()) { return p.textContent; }
    return null;
  }
  var ROWISH = ["row", "sl", "ctrl", "kpi", "card", "stat", "k", "cell"];
  var KEYISH = ["k", "key", "name", "cap", "caption"];
  function labelOf(el) {
    var sib = el.previousElementSibling;
    for (var i = 0; sib && i < 5; i++, sib = sib.previousElementSibling) {
      if (sib.tagName === "LABEL") { return sib.textContent; }
      if (sib.tagName === "INPUT" || sib.tagName === "SELECT") { return controlLabel(sib); }
    }
    var p = el.previousSibling;
    if (p && p.nodeType === 3 && p.textContent.trim()) { return p.textContent; }
    for (var c = el.parentElement; c && c !== document.body; c = c.parentElement) {
      var rowish = c.tagName === "TR" || c.tagName === "DIV" || ROWISH.some(function (k) { return c.classList.contains(k); });
      if (!rowish) { continue; }
      var all = c.querySelectorAll("*");
      for (var j = 0; j < all.length; j++) {
        var e = all[j], tag = e.tagName;
        var keyish = tag === "LABEL" || tag === "TH" || tag === "DT" || tag === "SMALL" || (tag === "SPAN" && !e.id) ||
          KEYISH.some(function (k) { return e.classList.contains(k); });
        if (!keyish) { continue; }
        var t = e.textContent.trim();
        if (e !== el && !e.contains(el) && t && !BARE.test(t)) { return e.textContent; }
        return null;
      }
      return null;
    }
    return null;
  }
  function inSvg(el) { return !!el.closest("svg"); }
  function candidates(panel) {
    var list = panel.querySelectorAll("span, output, b, strong, td, dd, .val, .value, .readout");
    return Array.prototype.filter.call(list, function (el) { return !el.children.length && !inSvg(el); });
  }
  function readouts(panel) {
    return candidates(panel).filter(function (el) { return BARE.test(el.textContent); });
  }

  // ---------------------------------------------------------------------
  function byId(id) { return document.getElementById(id); }
  function svgHTML(el) {
    return Array.prototype.map.call(el.querySelectorAll("svg"), function (s) { return s.outerHTML; }).join("");
  }
  function texts(el) {
    var out = {};
    readouts(el).forEach(function (r) { out[r.id || r.textContent] = r.textContent; });
    return out;
  }
  function playButton(el) {
    var bs = el.querySelectorAll("button");
    for (var i = 0; i < bs.length; i++) {
      var t = bs[i].textContent.trim().toLowerCase();
      if (t === "play" || /^play\b/.test(t) || /play$/.test(bs[i].id)) { return bs[i]; }
    }
    return null;
  }
  function fire(el) {
    el.dispatchEvent(new Event("input", { bubbles: true }));
    el.dispatchEvent(new Event("change", { bubbles: true }));
  }
  function fiveSteps(inp) {
    var old = parseFloat(inp.value);
    if (!isFinite(old)) { old = 0; }
    var step = parseFloat(inp.step);
    if (!isFinite(step)) { step = 1; }
    var max = parseFloat(inp.max), min = parseFloat(inp.min), v = old + 5 * step;
    if (inp.max !== "" && isFinite(max) && v > max) { v = old - 5 * step; }
    if (inp.min !== "" && isFinite(min) && v < min) { v = min; }
    if (v === old) { v = inp.max !== "" && isFinite(max) ? max : old + 1; }
    inp.value = String(v);
    fire(inp);
    return "moved " + old + " -> " + inp.value;
  }

  // ---------------------------------------------------------------------
  pc.statics = function (entries) {
    var faults = [], info = { readouts: [] };
    var ids = {}, all = document.querySelectorAll("[id]");
    for (var i = 0; i < all.length; i++) {
      if (ids[all[i].id]) { faults.push("id " + all[i].id + " is used twice"); }
      ids[all[i].id] = true;
    }
    if (!document.querySelector('meta[charset="utf-8"]')) { faults.push("no <meta charset=\"utf-8\">"); }
    var running = document.querySelector("p, .labb, .pb, li");
    if (!running || !running.textContent.trim()) { faults.push("no running text in p, li, .labb or .pb"); }
    // Text of four words or more stands in running-text blocks, headings or labels.
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
      var words = n.textContent.trim().split(/\s+/).filter(Boolean).length;
      if (words < 4 || !n.parentElement || n.parentElement.closest("script, style, svg")) { continue; }
      if (!n.parentElement.closest("p, li, .labb, .pb, h1, h2, h3, h4, label, button, option, .row, .kicker, .verdict")) {
        faults.push("running text outside p, li, .labb, .pb: " + n.textContent.trim().slice(0, 50));
      }
    }
    entries.forEach(function (e) {
      var el = byId(e.anchor), where = e.anchor + ": ";
      if (!el) { faults.push(where + "no element with this id"); return; }
      var want = e.kind === "animation" ? "panel" : "lab";
      if (!el.classList.contains(want)) { faults.push(where + "not of class " + want); }
      var svgs = el.querySelectorAll("svg"), drawn = el.querySelectorAll("svg *").length;
      if (!svgs.length || drawn < 5) { faults.push(where + "holds no SVG drawing (" + drawn + " elements)"); }
      var controls = el.querySelectorAll('input[type="range"], input[type="number"], select').length;
      if (e.kind === "animation") {
        if (!playButton(el)) { faults.push(where + "an animation without a Play button"); }
      } else if (!controls) {
        faults.push(where + "a laboratory without a control");
      }
      if (/NaN|Infinity|undefined/.test(el.innerHTML)) { faults.push(where + "shows NaN, Infinity or undefined"); }
      figuresOrVerdict(el, where, faults);
      textsInFrame(el, where, faults);
      pc.contrast(el, where, faults);
      readouts(el).forEach(function (r) {
        var rid = where + "readout " + (r.id || r.textContent) + " ";
        if (carriesUnit(r)) { faults.push(rid + "carries its unit beside it; it belongs in the label"); return; }
        var label = labelOf(r);
        if (label === null || !label.trim()) { faults.push(rid + "has no label"); return; }
        var unit = unitOfLabel(label), source = label.trim().slice(0, 40).toLowerCase();
        if (!unit && !hasCountWord(label)) { faults.push(rid + "label gives no unit: " + label.trim()); }
        for (var k = 0; k < SWEEP.length; k++) {
          if (hasWord(source, SWEEP[k][0])) {
            if (SWEEP[k][1].indexOf(unit) < 0) {
              faults.push(rid + "label " + label.trim() + " reads as " + (unit || "no unit") + ", the sweep wants " +
                SWEEP[k][1].join(" or "));
            }
            break;
          }
        }
        info.readouts.push({ panel: e.anchor, id: r.id, label: label.trim(), unit: unit, tpc: hasWord(source, "tpc") });
      });
    });
    return JSON.stringify({ faults: faults, info: info });
  };

  // Every drive below runs on the virtual clock: __vclock.advance(ms) runs the page's timers.
  function advanceUntil(limit, changed) {
    for (var t = 10; t <= limit; t += 10) {
      window.__vclock.advance(10);
      if (changed()) { return t; }
    }
    return -1;
  }

  function Tracker(entries) {
    var self = this;
    this.first = {};
    this.seen = {};
    entries.forEach(function (e) {
      var el = byId(e.anchor);
      if (el) { self.first[e.anchor] = texts(el); self.seen[e.anchor] = {}; }
    });
    this.look = function (anchor) {
      var el = byId(anchor), now = texts(el), f = self.first[anchor];
      for (var k in now) { if (f[k] !== now[k]) { self.seen[anchor][k] = true; } }
    };
    this.unchanged = function (anchor) {
      var out = [];
      for (var k in self.first[anchor]) { if (!self.seen[anchor][k]) { out.push(k); } }
      return out;
    };
  }

  function health(el, where, faults) {
    if (/NaN|Infinity|undefined/.test(el.innerHTML)) { faults.push(where + "shows NaN, Infinity or undefined"); }
    figuresOrVerdict(el, where, faults);
    textsInFrame(el, where, faults);
    pc.clipped(el, where, faults);
  }
  // The same checks of one panel as it stands, for a test that has set it.
  pc.health = function (anchor) {
    var faults = [];
    health(byId(anchor), anchor + ": ", faults);
    pc.contrast(byId(anchor), anchor + ": ", faults);
    return JSON.stringify(faults);
  };

  // Every lettering of a drawing stands inside its frame, clear of the edge:
  // a caption or a label that runs to the edge is cut off in the view. Two
  // letterings (two text elements, not the tspans of one) never lie on top
  // of each other: their boxes overlap by at most 1 unit one way or the other.
  function textsInFrame(el, where, faults) {
    el.querySelectorAll("svg").forEach(function (svg) {
      var vb = svg.viewBox.baseVal, r = svg.getBoundingClientRect();
      if (!vb || !vb.width || !r.width) { return; }
      var k = vb.width / r.width, boxes = [];
      svg.querySelectorAll("text").forEach(function (t) {
        var words = t.textContent.trim(), cs = getComputedStyle(t);
        if (!words || cs.visibility === "hidden" || cs.display === "none") { return; }
        var b = t.getBoundingClientRect();
        var x0 = (b.left - r.left) * k, x1 = (b.right - r.left) * k, y0 = (b.top - r.top) * k, y1 = (b.bottom - r.top) * k;
        if (x0 < 3 || x1 > vb.width - 3 || y0 < 1 || y1 > vb.height - 1) {
          faults.push(where + "lettering '" + words.slice(0, 40) + "' runs to the drawing's edge (x " + x0.toFixed(0) +
            " to " + x1.toFixed(0) + ", y " + y0.toFixed(0) + " to " + y1.toFixed(0) + " of " + vb.width + " x " +
            vb.height + ")");
        }
        boxes.push({ words: words, x0: x0, x1: x1, y0: y0, y1: y1 });
      });
      for (var i = 0; i < boxes.length; i++) {
        for (var j = i + 1; j < boxes.length; j++) {
          var a = boxes[i], c = boxes[j];
          var ox = Math.min(a.x1, c.x1) - Math.max(a.x0, c.x0), oy = Math.min(a.y1, c.y1) - Math.max(a.y0, c.y0);
          if (ox > 1 && oy > 1) {
            faults.push(where + "lettering '" + a.words.slice(0, 30) + "' lies on '" + c.words.slice(0, 30) + "' (" +
              ox.toFixed(1) + " x " + oy.toFixed(1) + " units)");
          }
        }
      }
    });
  }

  // Everything a plot draws inside its clip path (curves, shaded areas, the
  // marks of the present value and their names) lies inside the clip's
  // frame, measured in the engine's own geometry: a curve cut flat by its
  // frame reads smaller than its figure. An empty part (a path of one
  // point) draws nothing and is passed.
  pc.clipped = function (el, where, faults) {
    el.querySelectorAll("g[clip-path]").forEach(function (g) {
      var id = /url\(#([^)]+)\)/.exec(g.getAttribute("clip-path")), clip = id && byId(id[1]);
      var frame = clip && clip.querySelector("rect");
      if (!frame) { faults.push(where + "a clip path with no frame"); return; }
      var x0 = frame.x.baseVal.value, y0 = frame.y.baseVal.value;
      var x1 = x0 + frame.width.baseVal.value, y1 = y0 + frame.height.baseVal.value;
      g.querySelectorAll("path, line, circle, rect, polyline, text").forEach(function (part) {
        var cs = getComputedStyle(part);
        if (cs.visibility === "hidden" || cs.display === "none") { return; }
        if (part.tagName === "text" && !part.textContent.trim()) { return; }
        var b = part.getBBox();
        if (b.width === 0 && b.height === 0) { return; }
        // A dot marks a value at its centre: one at the axis's end stands on the frame.
        if (part.tagName === "circle") { b = { x: b.x + b.width / 2, y: b.y + b.height / 2, width: 0, height: 0 }; }
        var off = Math.max(x0 - b.x, b.x + b.width - x1, y0 - b.y, b.y + b.height - y1);
        if (off > 1) {
          faults.push(where + (part.id || part.tagName) + " runs " + off.toFixed(1) + " units past its plot's frame");
        }
      });
    });
  };

  // Every lettering of a drawing stands out from the colour actually under
  // it: the drawing's ground with every filled shape that covers the point
  // laid over it in paint order, each at its own opacity. Three points along
  // the middle of the lettering's box, the worst of them counted. 4.5:1, or
  // 3:1 for large lettering (24 units, or 18.66 bold) and for a dimmed one.
  function rgb(s) {
    var m = /rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?\)/.exec(s || "");
    return m ? { c: [+m[1], +m[2], +m[3]], a: m[4] === undefined ? 1 : +m[4] } : null;
  }
  function luminance(c) {
    var l = c.map(function (v) { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  }
  function over(under, top, a) { return under.map(function (v, i) { return v * (1 - a) + top[i] * a; }); }
  function opacityOf(node, svg) {
    var a = 1;
    for (var e = node; e && e !== svg.parentElement; e = e.parentElement) { a *= parseFloat(getComputedStyle(e).opacity); }
    return a;
  }
  function shown(node, svg) {
    if (node.closest("clipPath, defs, marker, mask, pattern")) { return false; }
    if (getComputedStyle(node).visibility !== "visible") { return false; }
    for (var e = node; e && e !== svg; e = e.parentElement) { if (getComputedStyle(e).display === "none") { return false; } }
    return true;
  }
  function ground(svg) {
    for (var e = svg; e; e = e.parentElement) {
      var g = rgb(getComputedStyle(e).backgroundColor);
      if (g && g.a > 0) { return g.c; }
    }
    return [255, 255, 255];
  }
  pc.contrast = function (el, where, faults) {
    el.querySelectorAll("svg").forEach(function (svg) {
      var base = ground(svg), shapes = [];
      svg.querySelectorAll("rect, circle, ellipse, path, polygon").forEach(function (s) {
        var cs = getComputedStyle(s), f = rgb(cs.fill);
        if (!f || !shown(s, svg)) { return; }
        var a = f.a * parseFloat(cs.fillOpacity) * opacityOf(s, svg), m = s.getScreenCTM();
        if (a > 0.01 && m) { shapes.push({ el: s, c: f.c, a: a, inv: m.inverse() }); }
      });
      svg.querySelectorAll("text").forEach(function (t) {
        var words = t.textContent.trim(), cs = getComputedStyle(t), f = rgb(cs.fill);
        if (!words || !f || !shown(t, svg)) { return; }
        var b = t.getBoundingClientRect(), a = f.a * parseFloat(cs.fillOpacity) * opacityOf(t, svg);
        var size = parseFloat(cs.fontSize), bold = parseInt(cs.fontWeight, 10) >= 700;
        var need = a < 0.99 || size >= 24 || (bold && size >= 18.66) ? 3 : 4.5, worst = 99;
        // A halo (a stroke of 2 units or more painted under the fill) is
        // the colour under the lettering.
        var halo = rgb(cs.stroke), haloed = halo && parseFloat(cs.strokeWidth) >= 2 && cs.paintOrder.indexOf("stroke") === 0;
        [0.2, 0.5, 0.8].forEach(function (fx) {
          var pt = svg.createSVGPoint(), under = base;
          pt.x = b.left + b.width * fx; pt.y = b.top + b.height * 0.55;
          shapes.forEach(function (s) {
            if (s.el.isPointInFill(pt.matrixTransform(s.inv))) { under = over(under, s.c, s.a); }
          });
          if (haloed) { under = over(under, halo.c, halo.a * parseFloat(cs.strokeOpacity) * opacityOf(t, svg)); }
          var ink = over(under, f.c, a), l1 = luminance(ink), l2 = luminance(under);
          worst = Math.min(worst, (Math.max(l1, l2) + 0.05) / (Math.min(l1, l2) + 0.05));
        });
        if (worst < need) {
          faults.push(where + "lettering '" + words.slice(0, 30) + "' stands out " + worst.toFixed(2) + ":1 from what is under it (" +
            need + ":1 wanted)");
        }
      });
    });
  };

  // Every readout a bare number, or empty where the panel has no figure to
  // give; then the panel's verdict says why.
  function figuresOrVerdict(el, where, faults) {
    var verdict = el.querySelector(".verdict");
    el.querySelectorAll(".val").forEach(function (v) {
      if (v.textContent === "") {
        if (!verdict || !verdict.textContent.trim()) {
          faults.push(where + "readout " + v.id + " is empty and no verdict says why");
        }
      } else if (!BARE.test(v.textContent)) {
        faults.push(where + "readout " + v.id + " is not a bare number: " + v.textContent);
      }
    });
  }

  pc.virtual = function (entries) {
    var faults = [], snaps = {}, track = new Tracker(entries);
    function guard(where, f) {
      try { f(); } catch (err) { faults.push(where + "script error: " + err); }
    }
    entries.forEach(function (e) {
      var el = byId(e.anchor), where = e.anchor + ": ";
      if (!el || e.kind !== "animation") { return; }
      guard(where, function () {
        var btn = playButton(el);
        if (!btn) { return; }
        var before = svgHTML(el), ticks = 0;
        btn.click();
        var first = -1;
        for (var t = 10; t <= 2000; t += 10) {
          window.__vclock.advance(10);
          if (first < 0 && svgHTML(el) !== before) { first = t; }
          if (t === 1000) { snaps[e.anchor] = svgHTML(el); track.look(e.anchor); }
        }
        if (first < 0) { faults.push(where + "Play changed no SVG attribute within 2 s"); }
        track.look(e.anchor);
        var at2 = svgHTML(el);
        window.__vclock.advance(300);
        if (svgHTML(el) === at2) { faults.push(where + "the animation had stopped by 2.3 s"); }
        health(el, where, faults);
        btn.click();
        if (btn.textContent.trim().toLowerCase().indexOf("play") !== 0) {
          faults.push(where + "a second press does not pause it back to Play");
        }
        var paused = svgHTML(el);
        window.__vclock.advance(300);
        if (svgHTML(el) !== paused) { faults.push(where + "the drawing still moves after Pause"); }
        // Resume and run to the end, watching every readout.
        btn.click();
        for (ticks = 0; ticks < 240 && btn.textContent.trim().toLowerCase().indexOf("play") !== 0; ticks++) {
          window.__vclock.advance(250);
          track.look(e.anchor);
          health(el, where, faults);
        }
        if (btn.textContent.trim().toLowerCase().indexOf("play") !== 0) {
          faults.push(where + "the animation has not finished after a minute");
        }
      });
    });
    entries.forEach(function (e) {
      var el = byId(e.anchor), where = e.anchor + ": ";
      if (!el) { return; }
      var hasReadouts = readouts(el).length > 0;
      el.querySelectorAll('input[type="range"], input[type="number"]').forEach(function (inp) {
        var name = where + (inp.id || "input") + " ";
        guard(name, function () {
          var orig = inp.value;
          [null, "max", "min"].forEach(function (from) {
            if (from) { inp.value = inp[from]; fire(inp); window.__vclock.advance(50); }
            var html = el.innerHTML, svgBefore = svgHTML(el), read = JSON.stringify(texts(el));
            var moved = fiveSteps(inp);
            var t = advanceUntil(2000, function () { return el.innerHTML !== html; });
            if (t < 0) { faults.push(name + moved + (from ? " from " + from : "") + ": the panel did not change within 2 s"); }
            else if (svgHTML(el) === svgBefore) { faults.push(name + moved + (from ? " from " + from : "") + ": the drawing did not move"); }
            else if (hasReadouts && JSON.stringify(texts(el)) === read) {
              faults.push(name + moved + (from ? " from " + from : "") + ": no readout changed");
            }
            track.look(e.anchor);
            health(el, name, faults);
          });
          inp.value = orig; fire(inp); window.__vclock.advance(50);
        });
      });
      el.querySelectorAll("select").forEach(function (sel) {
        var name = where + (sel.id || "select") + " ";
        guard(name, function () {
          var orig = sel.selectedIndex;
          for (var i = 1; i <= sel.options.length; i++) {
            var svgBefore = svgHTML(el);
            sel.selectedIndex = (orig + i) % sel.options.length;
            fire(sel);
            window.__vclock.advance(50);
            if (svgHTML(el) === svgBefore) { faults.push(name + "option " + sel.selectedIndex + " did not change the drawing"); }
            track.look(e.anchor);
            health(el, name, faults);
          }
        });
      });
      var left = track.unchanged(e.anchor);
      if (left.length) { faults.push(where + "readouts never rewritten by any drive: " + left.join(", ")); }
    });
    return JSON.stringify({ faults: faults, snaps: snaps });
  };

  pc.slow = function (entries, snaps) {
    var faults = [];
    entries.forEach(function (e) {
      var el = byId(e.anchor), where = e.anchor + ": ";
      if (!el || e.kind !== "animation") { return; }
      try {
        if (window.__animSpeed !== 0.5) { faults.push(where + "slowed timers not in force: speed " + window.__animSpeed); }
        var btn = playButton(el);
        if (!btn) { return; }
        var before = svgHTML(el);
        btn.click();
        var t = advanceUntil(2000, function () { return svgHTML(el) !== before; });
        if (t < 0) { faults.push(where + "under Slower motion Play changed nothing within 2 s"); return; }
        window.__vclock.advance(2000 - t);
        if (snaps[e.anchor] !== undefined && svgHTML(el) !== snaps[e.anchor]) {
          faults.push(where + "under Slower motion the drawing at 2 s differs from the normal drawing at 1 s");
        }
        btn.click();
      } catch (err) {
        faults.push(where + "script error under Slower motion: " + err);
      }
    });
    return JSON.stringify({ faults: faults });
  };

  // The QA drive's own sequence with real timers: scroll, probe, then the first drive that changes the panel.
  pc.realDone = false;
  pc.real = function (entries) {
    var faults = [];
    pc.realDone = false;
    pc.realFaults = faults;
    function wait(ms) { return new Promise(function (res) { setTimeout(res, ms); }); }
    async function one(e) {
      var el = byId(e.anchor), where = e.anchor + ": ";
      if (!el) { faults.push(where + "not found"); return; }
      el.scrollIntoView({ block: "start" });
      await wait(60);
      var r = el.getBoundingClientRect();
      if (!(r.top < window.innerHeight && r.bottom > 0)) { faults.push(where + "not in view after scrolling to it"); }
      if (r.height > window.innerHeight) {
        faults.push(where + "taller (" + Math.round(r.height) + " px) than the view (" + window.innerHeight + " px)");
      }
      var attempts = [];
      var inp = el.querySelector('input[type="range"]') || el.querySelector('input[type="number"]');
      if (inp) { attempts.push(function () { return fiveSteps(inp); }); }
      var play = playButton(el);
      if (play && (e.kind === "animation" || /^play/.test(play.textContent.trim().toLowerCase()))) {
        attempts.push(function () { play.click(); return "pressed " + play.textContent.trim(); });
      }
      var any = el.querySelector("button");
      if (any) { attempts.push(function () { any.click(); return "pressed"; }); }
      var sel = el.querySelector("select");
      if (sel && sel.options.length >= 2) {
        attempts.push(function () {
          sel.selectedIndex = (sel.selectedIndex + 1) % sel.options.length; fire(sel); return "chose";
        });
      }
      if (!attempts.length) { faults.push(where + "nothing to drive"); return; }
      for (var i = 0; i < attempts.length; i++) {
        var before = el.innerHTML;
        attempts[i]();
        for (var t = 0; t < 10000; t += 120) {
          if (el.innerHTML !== before) { return; }
          await wait(120);
        }
      }
      faults.push(where + "no drive changed the panel with real timers");
    }
    (async function () {
      for (var i = 0; i < entries.length; i++) {
        try { await one(entries[i]); } catch (err) { faults.push(entries[i].anchor + ": " + err); }
      }
      var h = document.documentElement.scrollHeight;
      if (h <= window.innerHeight) { faults.push("the page is too short to scroll (" + h + " px)"); }
      pc.realDone = true;
    })();
    return "started";
  };

  // Every control of every panel at five values one at a time, then all at
  // their least and all at their greatest together (every combination of
  // ends for up to three controls), then 40 settings of them all drawn from
  // a generator seeded by the panel's anchor, each on its control's step.
  // After each setting every readout is a figure, or empty with the verdict
  // saying why; nothing shows NaN; every lettering of the drawing stays
  // inside its frame and off every other. The controls are put back as they
  // were.
  // A small generator of numbers in [0, 1), the same run for the same seed.
  function seeded(seed) {
    var t = seed >>> 0;
    return function () {
      t = (t + 0x6D2B79F5) >>> 0;
      var r = Math.imul(t ^ (t >>> 15), 1 | t);
      r = (r + Math.imul(r ^ (r >>> 7), 61 | r)) ^ r;
      return ((r ^ (r >>> 14)) >>> 0) / 4294967296;
    };
  }

  pc.sweep = function (entries) {
    var faults = [], settings = 0;
    function range(c) {
      if (c.tagName === "SELECT") {
        return Array.from(c.options).map(function (o) { return o.value; });
      }
      var lo = parseFloat(c.min), hi = parseFloat(c.max), step = parseFloat(c.step) || 1;
      var n = Math.round((hi - lo) / step), out = [];
      [0, 0.25, 0.5, 0.75, 1].forEach(function (f) {
        var v = String(+(lo + step * Math.round(n * f)).toFixed(10));
        if (out.indexOf(v) < 0) { out.push(v); }
      });
      return out;
    }
    entries.forEach(function (e) {
      var el = byId(e.anchor);
      if (!el) { return; }
      var controls = Array.from(el.querySelectorAll("input, select"));
      if (!controls.length) { return; }
      var start = controls.map(function (c) { return c.value; });
      var ends = controls.map(function (c) { var r = range(c); return [r[0], r[r.length - 1]]; });
      var cases = [];
      controls.forEach(function (c, i) {
        range(c).forEach(function (v) { var set = start.slice(); set[i] = v; cases.push(set); });
      });
      if (controls.length <= 3) {
        var combos = [[]];
        ends.forEach(function (pair) {
          var next = [];
          combos.forEach(function (c) { next.push(c.concat([pair[0]])); next.push(c.concat([pair[1]])); });
          combos = next;
        });
        cases = cases.concat(combos);
      } else {
        cases.push(ends.map(function (p) { return p[0]; }));
        cases.push(ends.map(function (p) { return p[1]; }));
      }
      var name = location.pathname.replace(/^.*\//, "") + "#" + e.anchor, seed = 0;
      for (var q = 0; q < name.length; q++) { seed = (seed * 31 + name.charCodeAt(q)) >>> 0; }
      var next = seeded(seed);
      for (var n = 0; n < 40; n++) {
        cases.push(controls.map(function (c) {
          if (c.tagName === "SELECT") { return c.options[Math.floor(next() * c.options.length)].value; }
          var lo = parseFloat(c.min), hi = parseFloat(c.max), step = parseFloat(c.step) || 1;
          return String(+(lo + step * Math.floor(next() * (Math.round((hi - lo) / step) + 1))).toFixed(10));
        }));
      }
      cases.concat([start]).forEach(function (set) {
        var where = e.anchor + " at " + set.join(", ") + ": ";
        try {
          controls.forEach(function (c, i) { c.value = set[i]; fire(c); });
        } catch (err) {
          faults.push(where + "script error: " + err);
          return;
        }
        settings++;
        figuresOrVerdict(el, where, faults);
        textsInFrame(el, where, faults);
        pc.clipped(el, where, faults);
        pc.contrast(el, where, faults);
        if (/NaN|Infinity|undefined/.test(el.innerHTML)) { faults.push(where + "shows NaN, Infinity or undefined"); }
      });
    });
    return JSON.stringify({ faults: faults, settings: settings });
  };

  // Sets the panel's controls, runs its animation to the end on the virtual
  // clock when `play` is set, and reads the readouts back; the key "verdict"
  // reads the panel's verdict line.
  pc.figures = function (anchor, values, keys, play) {
    var el = byId(anchor), out = { faults: [], read: {} };
    if (!el) { out.faults.push(anchor + ": not found"); return JSON.stringify(out); }
    el.querySelectorAll("input, select").forEach(function (c) {
      var k = c.getAttribute("data-k");
      if (!(k in values)) { out.faults.push(anchor + ": the case leaves " + k + " unset"); }
    });
    for (var k in values) {
      var c = el.querySelector('[data-k="' + k + '"]');
      if (!c) { out.faults.push(anchor + ": no control " + k); continue; }
      c.value = String(values[k]);
      if (parseFloat(c.value) !== values[k]) { out.faults.push(anchor + ": " + k + " cannot be set to " + values[k]); }
      fire(c);
    }
    if (play) {
      var btn = playButton(el);
      if (!btn || !window.__vclock) { out.faults.push(anchor + ": no Play button or no virtual clock"); }
      else {
        btn.click();
        for (var t = 0; t < 120000 && btn.textContent.trim().toLowerCase().indexOf("play") !== 0; t += 250) {
          window.__vclock.advance(250);
        }
        if (btn.textContent.trim().toLowerCase().indexOf("play") !== 0) { out.faults.push(anchor + ": Play never ended"); }
      }
    }
    keys.forEach(function (k) {
      // "side:k" reads the word a signed readout's label gives its side.
      var r = byId(anchor + (k === "verdict" ? "-verdict" : /^side:/.test(k) ? "-s-" + k.slice(5) : "-r-" + k));
      out.read[k] = r ? r.textContent : null;
    });
    return JSON.stringify(out);
  };
})();
