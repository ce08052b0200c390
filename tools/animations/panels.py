"""The building blocks of the chapters' description: a panel (a laboratory or
an animation over a drawing model) and a chapter. chapters_vol*.py build their
volume's chapters from these; book.py gathers the volumes."""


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


class Volume:
    """One volume's chapters, in the order its module writes them."""

    def __init__(self):
        self.chapters = []

    def chapter(self, number, volume, book_chapter, title, intro, points, panels):
        self.chapters.append(Chapter(number, volume, book_chapter, title, intro, points, panels))
