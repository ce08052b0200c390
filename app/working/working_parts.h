#pragma once
// Inside the working: what its word tables, its text rules and its view
// share (the figure pattern, the figure helpers, the label rules by stage key
// and the formula terms read from a table).

#include "app/working/working.h"

#include <QRegularExpression>
#include <QString>

#include <utility>
#include <vector>

namespace app::working_parts {

const QRegularExpression::PatternOptions UNICODE = QRegularExpression::UseUnicodePropertiesOption;

// A figure: an optional sign, a digit, digits and commas, then optionally a
// point and at least one digit.
const QString FIGURE = QStringLiteral(R"([+-]?\d[\d,]*(?:\.\d+)?)");

int decimals_of(const QString& figure);
// "deg", "degree" or "degrees": the units an angle is written in.
bool in_degrees(const QString& unit);
QString without_signs(QString figure);

// Label fragments by stage key: the headline lines and the step rail's line.
struct LabelRule {
    const char* key;
    std::vector<const char*> fragments;
};

const std::vector<LabelRule>& HEADLINE_LABELS();

// The step rail's line. A stage whose title names an angle, a list or a loll
// shows the angle it found, or nothing: never another figure in its place.
// The same goes for the stage that reads the question, which states figures
// but establishes none. A fragment written "=Label" is the whole label.
struct RailRule {
    const char* key;
    std::vector<const char*> fragments;
    bool or_headline = true;  // failing the fragments, the headlines, then the last line
    // The line that says she has no angle to find (she floats upright): the
    // stage's result when it finds none. The rail then shows nothing.
    const char* upright = nullptr;
    // What such a stage works out instead (the levers at set angles, the
    // angle the deck edge goes under): every line that answers one of these
    // is a headline, for the result card and the tally.
    std::vector<const char*> upright_figures = {};
    // Whether the rail names every line its fragments answer (the two
    // draughts of an apportioned trim), not the first alone.
    bool every = false;
};

const std::vector<RailRule>& RAIL_LABELS();

template <typename Rule>
const Rule* rule_for(const std::vector<Rule>& rules, const QString& key)
{
    for (const Rule& rule : rules) {
        if (key == QLatin1String(rule.key)) {
            return &rule;
        }
    }
    return nullptr;
}

// For each fragment, the first line that answers it; a line is taken once.
std::vector<LineRec> match_fragments(const std::vector<LineRec>& lines, const std::vector<const char*>& fragments);

// Every line that answers one of the fragments, in the stage's order.
std::vector<LineRec> match_every(const std::vector<LineRec>& lines, const std::vector<const char*>& fragments);

// The KM stage's two reads: at the initial displacement, and again at the
// final one when a later stage reads it there; and the list a stage states
// when the line it worked last is a bare figure.
constexpr char KM_INITIAL[] = "=KM at the initial displacement";
constexpr char KM_FINAL[] = "=KM at the final displacement";
constexpr char STATED_LIST[] = "=List";

// The lines of stage 1 the header and the question's sketch read, each found
// by the start of its label: "Water", not "Weight of water"; "Ship", not
// "Lightship".
constexpr char GIVEN_SHIP[] = "Ship";
constexpr char GIVEN_WATER[] = "Water";
constexpr char GIVEN_LBP[] = "LBP";

// The totals under the table of moments, each the whole label of its line.
constexpr char TOTAL_WEIGHT[] = "Sum of weights";
constexpr char TOTAL_MOMENT[] = "Sum of longitudinal moments";

// The lines a stage's sketch labels, by stage key: each fragment's line is
// drawn under its sketch label, its result after the prefix. Every fragment
// of a rule must answer a line of the stage for any of them to be drawn.
struct SketchEntry {
    const char* fragment;
    const char* label;
    const char* prefix;
};

struct SketchRule {
    const char* key;
    std::vector<SketchEntry> entries;

    std::vector<const char*> fragments() const;
};

const std::vector<SketchRule>& SKETCH_LABELS();

// Formula terms read from a table, by the key of the read mapping.
const std::vector<std::pair<const char*, const char*>>& TERM_TO_READ();

}  // namespace app::working_parts
