#pragma once
// The chapter data of the Animations screen, all under the data folder's
// "animations" folder and never written by the program: the animation index
// ("index.json"), the optional learning outcomes ("outcomes.json") and the
// forty chapter pages "ch01.html" to "ch40.html". A missing or unreadable
// file reads as empty, never as an error.
//
//   chapter_url(7)        file:///.../data/animations/ch07.html
//   load_outcomes()       {(12, "lab1"): {"outcome": ..., "look_for": [...]}, ...}
//   _as_list(" ")         {}
//   _as_list(["a", ""])   {"a"}

#include "stability/json.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <map>
#include <utility>

namespace app {

/// The folder "animations" under the data folder.
QString animations_dir();

/// The animation index as read (an object with `chapters`, `animations`,
/// `per_volume` and `total`), or the empty index when the file is missing,
/// unreadable, not JSON or not an object. Not validated further.
stability::Json load_index();

/// The file URL of the page "ch%02d.html" of `chapter` in the animations
/// folder.
QUrl chapter_url(int chapter);

/// An outcome's place: the chapter number and the panel's element id.
using OutcomeKey = std::pair<int, QString>;
using Outcomes = std::map<OutcomeKey, stability::Json>;

/// The learning outcomes by (chapter, anchor), each entry as read. The file
/// may be a list of entries, an object holding such a list under "outcomes"
/// (else "entries"), or an object whose keys name the animation ("ch12:lab1",
/// "12/lab1", "12-lab1"); an entry that names no chapter or anchor is
/// skipped, and a later entry for the same pair replaces an earlier one. Any
/// failure gives no outcomes.
Outcomes load_outcomes();

/// A list field of an outcome entry as its non-blank texts: a text gives
/// itself, a list its elements and an object its keys, each in text form;
/// null, a number or true/false give none.
QStringList _as_list(const stability::Json& value);

}  // namespace app
