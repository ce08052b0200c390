#!/usr/bin/env python3
"""Writes the chapter pages of the Animations tab from the description in
book.py and the drawing models in models_vol*.py:

    data/animations/ch01.html ... ch40.html
    data/animations/index.json
    data/animations/outcomes.json

    python3 tools/animations/generate.py            # write the files
    python3 tools/animations/generate.py --check    # compare, write nothing; exit 1 on a difference
    python3 tools/animations/generate.py --out DIR  # write elsewhere

Python 3 standard library only; the output is the same byte for byte on
every run.
"""

import argparse
import html
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import page  # noqa: E402
import models_vol1  # noqa: E402,F401  (registers models)
import models_vol2  # noqa: E402,F401
import models_vol3  # noqa: E402,F401
import book  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))

# A figure written with its thousands apart ("10 000", "125 250"): kept on
# one line wherever it is shown, by a no-break space between its groups.
THOUSANDS = re.compile(r"(?<![\d.,])\d{1,3}(?: \d{3})+(?!\d)")


def prose(s):
    """A text as the page shows it: every figure's thousands held together."""
    return THOUSANDS.sub(lambda m: m.group().replace(" ", "\u00a0"), s)


def panel_html(ch, p):
    m = page.MODELS[p.model]
    pid = p.anchor
    cls = "panel" if p.kind == "animation" else "lab"
    tag = "Animation" if p.kind == "animation" else "Laboratory"
    body_svg = (m.svg(dict(m.params, **p.params)).replace('id="@', f'id="{pid}-')
                .replace('url(#@', f'url(#{pid}-'))
    controls = "".join(page.control_html(pid, m.var(k)) for k in p.controls)
    readouts = "".join(page.readout_html(pid, m.readout(k)) for k in p.readouts_of(m))
    verdict = f'<div class="verdict" id="{pid}-verdict"></div>' if p.verdict else ""
    play = (f'<button type="button" class="play" id="{pid}-play">Play</button>'
            if p.kind == "animation" else "")
    text = "".join(f"<p>{prose(t)}</p>" for t in p.text)
    note = f'<div class="pb"><p>{prose(p.note)}</p></div>' if p.note else ""
    return (f'<section class="{cls}" id="{pid}">\n'
            f'<h2><span class="tag">{tag}</span>{html.escape(prose(p.title))}</h2>\n'
            f'<div class="labb">{text}</div>\n'
            f'<div class="body"><div class="fig">{body_svg}</div>\n'
            f'<div class="side">{controls}<div class="figs">{readouts}</div>{verdict}{play}</div></div>\n'
            f'{note}\n</section>\n')


def boot_js(p):
    m = page.MODELS[p.model]
    params = dict(m.params, **p.params)
    defaults = {v.key: v.value for v in m.vars}
    defaults.update(p.fixed)
    play = None
    if p.kind == "animation":
        k, lo, hi, ticks = p.play
        play = {"k": k, "from": lo, "to": hi, "ticks": ticks, "back": p.back}
    return (f'boot({page.js_value(p.anchor)}, {page.js_value(p.model)}, {page.js_value(params)}, '
            f'{page.js_value(defaults)}, {page.js_value(play)});\n')


def chapter_html(ch):
    vol = book.VOLUMES[ch.volume]
    used = []
    for p in ch.panels:
        if p.model not in used:
            used.append(p.model)
    scripts = page.RUNTIME.strip() + "\n"
    for name in used:
        scripts += f"M[{page.js_value(name)}] = {page.MODELS[name].js.strip()};\n"
    for p in ch.panels:
        scripts += boot_js(p)
    intro = "".join(f"<p>{prose(t)}</p>\n" for t in ch.intro)
    close = "".join(f"<li>{prose(t)}</li>\n" for t in ch.points)
    panels = "".join(panel_html(ch, p) for p in ch.panels)
    title = prose(f"Chapter {ch.book_chapter}. {ch.title}")
    return ("<!DOCTYPE html>\n"
            '<html lang="en-GB">\n<head>\n<meta charset="utf-8">\n'
            '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
            f"<title>{html.escape(title)}</title>\n"
            f"<style>{page.CSS}</style>\n</head>\n<body>\n"
            f'<header class="chap"><div class="kicker">{html.escape(vol["part"])} \u00b7 '
            f'{html.escape(vol["name"])} \u00b7 Chapter {ch.book_chapter}</div>\n'
            f"<h1>{html.escape(prose(ch.title))}</h1></header>\n<main>\n"
            f'<section class="intro">\n{intro}</section>\n'
            f"{panels}"
            f'<section class="close">\n<h2>Points to take away</h2>\n<ul>\n{close}</ul>\n</section>\n'
            "</main>\n<script>\n" + scripts + "</script>\n</body>\n</html>\n")


def index_json():
    chapters, anims, per = [], [], {}
    for ch in book.CHAPTERS:
        vol = book.VOLUMES[ch.volume]
        chapters.append({"volume": ch.volume, "part": vol["part"], "volume_name": vol["name"],
                         "chapter": ch.number, "book_chapter": ch.book_chapter, "title": prose(ch.title),
                         "count": len(ch.panels)})
        for p in ch.panels:
            anims.append({"chapter": ch.number, "anchor": p.anchor, "title": prose(p.title),
                          "kind": p.kind, "volume": ch.volume})
            per[ch.volume] = per.get(ch.volume, 0) + 1
    return {"chapters": chapters, "animations": anims, "per_volume": per, "total": len(anims)}


def _range_words(v):
    if v.options:
        return ", ".join(t for _, t in v.options)
    if v.sides:
        return " to ".join(" ".join(w for w in v.words(x) if w) for x in (v.lo, v.hi))
    return f"{v.lo:g} to {v.hi:g}"


def outcomes_json():
    out = []
    for ch in book.CHAPTERS:
        for p in ch.panels:
            m = page.MODELS[p.model]
            controls = []
            if p.kind == "animation":
                k, lo, hi, _ = p.play
                v = m.var(k)
                controls.append(f"Play and Pause: {p.play_words or v.meaning}")
            for k in p.controls:
                v = m.var(k)
                controls.append(f"{v.either_text()}, {_range_words(v)}: {v.meaning}")
            numbers = [f"{m.readout(k).either_text()}: {m.readout(k).meaning}" for k in p.readouts_of(m)]
            out.append({"chapter": ch.number, "anchor": p.anchor, "outcome": prose(p.outcome),
                        "look_for": [prose(t) for t in p.look], "controls": [prose(t) for t in controls],
                        "numbers": [prose(t) for t in numbers],
                        "book_section": p.section, "level": p.level})
    return {"outcomes": out}


def dump(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def files():
    book.validate()
    out = {}
    for ch in book.CHAPTERS:
        out[f"ch{ch.number:02d}.html"] = chapter_html(ch)
    out["index.json"] = dump(index_json())
    out["outcomes.json"] = dump(outcomes_json())
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    ap.add_argument("--out", default=os.path.join(REPO, "data", "animations"), help="folder to write")
    args = ap.parse_args()
    made = files()
    if args.check:
        stale = []
        for name, body in made.items():
            p = os.path.join(args.out, name)
            try:
                with open(p, "rb") as f:
                    if f.read() != body.encode("utf-8"):
                        stale.append(name)
            except OSError:
                stale.append(name)
        extra = sorted(f for f in os.listdir(args.out)
                       if f not in made and (f.endswith(".html") or f.endswith(".json")))
        for name in stale:
            print(f"out of date: {name}")
        for name in extra:
            print(f"not made by the generator: {name}")
        return 1 if stale or extra else 0
    os.makedirs(args.out, exist_ok=True)
    for name, body in made.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(body.encode("utf-8"))
    print(f"wrote {len(made)} files to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
