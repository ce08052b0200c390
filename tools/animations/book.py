"""The description of the forty chapters: volumes, chapter texts and the
laboratories and animations of each, with their learning outcomes.

A panel names a drawing model (models_vol*.py) and says which of its vars the
reader gets as controls, which readouts it shows, and, for an animation, which
var the Play button sweeps: play = (var, from, to, ticks). The loop advances
one tick every 30 ms, a fixed step each tick, so 240 ticks run 7.2 s."""

import page

VOLUMES = {
    "vol1": {"part": "Volume I", "name": "The Ship Afloat"},
    "vol2": {"part": "Volume II", "name": "Transverse Stability"},
    "vol3": {"part": "Volume III", "name": "Damage, Strength and the Ship at Sea"},
}


class Panel:
    def __init__(self, anchor, kind, title, model, text, outcome, look, section, level="OOW",
                 controls=(), readouts=None, params=None, fixed=None, play=None, back=False,
                 play_words=None, note="", verdict=False):
        self.anchor, self.kind, self.title, self.model = anchor, kind, title, model
        self.text = [text] if isinstance(text, str) else list(text)
        self.outcome, self.look, self.section, self.level = outcome, list(look), section, level
        self.controls, self.readouts = list(controls), readouts
        self.params, self.fixed = dict(params or {}), dict(fixed or {})
        self.play, self.back, self.play_words = play, back, play_words
        self.note, self.verdict = note, verdict

    def readouts_of(self, m):
        return [r.key for r in m.readouts] if self.readouts is None else list(self.readouts)


def Lab(anchor, title, model, **kw):
    return Panel(anchor, "lab", title, model, **kw)


def Anim(anchor, title, model, play, **kw):
    return Panel(anchor, "animation", title, model, play=play, **kw)


class Chapter:
    def __init__(self, number, volume, book_chapter, title, intro, points, panels):
        self.number, self.volume, self.book_chapter, self.title = number, volume, book_chapter, title
        self.intro, self.points, self.panels = list(intro), list(points), list(panels)


CHAPTERS = []


def chapter(number, volume, book_chapter, title, intro, points, panels):
    CHAPTERS.append(Chapter(number, volume, book_chapter, title, intro, points, panels))


def validate():
    """The description's own rules, checked before anything is written."""
    numbers = [c.number for c in CHAPTERS]
    if numbers != list(range(1, 41)):
        raise ValueError(f"chapters must be 1 to 40 in order, not {numbers}")
    for c in CHAPTERS:
        if c.volume not in VOLUMES:
            raise ValueError(f"chapter {c.number}: unknown volume {c.volume}")
        if not c.panels:
            raise ValueError(f"chapter {c.number} has no panel")
        anchors = [p.anchor for p in c.panels]
        if len(set(anchors)) != len(anchors):
            raise ValueError(f"chapter {c.number}: anchors repeat: {anchors}")
        for p in c.panels:
            m = page.MODELS.get(p.model)
            if m is None:
                raise ValueError(f"chapter {c.number} {p.anchor}: no model {p.model}")
            for k in p.controls:
                m.var(k)
            for k in p.readouts_of(m):
                m.readout(k)
            for k in p.fixed:
                m.var(k)
            if p.kind == "animation":
                k, lo, hi, ticks = p.play
                m.var(k)
                if k in p.controls:
                    raise ValueError(f"chapter {c.number} {p.anchor}: {k} is both played and a control")
                if ticks * 30 < 2500:
                    raise ValueError(f"chapter {c.number} {p.anchor}: the animation must run longer than 2.5 s")
            elif not p.controls:
                raise ValueError(f"chapter {c.number} {p.anchor}: a laboratory needs a control")
            if not (p.outcome and p.look and p.section):
                raise ValueError(f"chapter {c.number} {p.anchor}: the outcome is incomplete")
    if len([p for c in CHAPTERS for p in c.panels]) < 60:
        raise ValueError("fewer than 60 laboratories and animations")


import chapters_vol1  # noqa: E402,F401
import chapters_vol2  # noqa: E402,F401
import chapters_vol3  # noqa: E402,F401

CHAPTERS.sort(key=lambda c: c.number)
