"""The description of the forty chapters: volumes, chapter texts and the
laboratories and animations of each, with their learning outcomes.

A panel names a drawing model (models_vol*.py) and says which of its vars the
reader gets as controls, which readouts it shows, and, for an animation, which
var the Play button sweeps: play = (var, from, to, ticks). The loop advances
one tick every 30 ms, a fixed step each tick, so 240 ticks run 7.2 s.

The chapters are those of the three volumes' modules, named here in their
order; each module builds its own list and registers nothing elsewhere."""

import chapters_vol1
import chapters_vol2
import chapters_vol3
import page

VOLUMES = {
    "vol1": {"part": "Volume I", "name": "The Ship Afloat"},
    "vol2": {"part": "Volume II", "name": "Transverse Stability"},
    "vol3": {"part": "Volume III", "name": "Damage, Strength and the Ship at Sea"},
}

# The chapters of the three volumes, in the volumes' order.
CHAPTERS = sorted(chapters_vol1.CHAPTERS + chapters_vol2.CHAPTERS + chapters_vol3.CHAPTERS,
                  key=lambda c: c.number)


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
