#pragma once
// The plan of attack shown at step one of every problem: how this type of
// question is answered, the steps of this question in the engine's order with
// a reason beside each, cautions raised by this question's own figures, and
// the engine's formulas for it, each listed once at the first stage that uses
// it. Nothing here computes a figure: steps and formulas come from the
// engine's stage records, reasons, approaches and cautions from fixed tables.
//
//   why_for("fsm")               "Free surface moment is i x RD of the liquid IN THE TANK, ..."
//   approach_for("P-FSE")        the paragraph of "List and the transverse problems"

#include "app/content/registry.h"

#include "stability/json.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace app::plans {

/// One step of the plan: its place in the working (also the number the step
/// rail shows), its title, its reason (possibly empty) and whether the engine
/// skipped it.
struct PlanStep {
    int position = 0;
    QString title;
    QString reason;
    bool skipped = false;

    bool operator==(const PlanStep&) const = default;
};

/// A formula of the plan, with the position of the first stage needing it.
struct PlanFormula {
    int position = 0;
    QString text;

    bool operator==(const PlanFormula&) const = default;
};

/// A caution raised by the question's own figures: a heading and its words.
struct Caution {
    QString heading;
    QString words;

    bool operator==(const Caution&) const = default;
};

/// The plan: the approach paragraph (empty when none), the steps and the
/// formulas, in the working's order.
struct Plan {
    QString approach;
    std::vector<PlanStep> steps;
    std::vector<PlanFormula> formulas;
};

/// The reason for a kind of step, by stage key.
extern const std::span<const std::pair<const char*, const char*>> WHY_BY_KEY;
/// The approach paragraphs of the problem types that have one of their own,
/// read off their rows.
const std::vector<std::pair<const char*, const char*>>& APPROACH();
/// The approach paragraph of each family, by family name.
extern const std::span<const std::pair<const char*, const char*>> APPROACH_BY_FAMILY;

/// Salt water's relative density, as the hydrostatic tables are drawn.
inline constexpr double SALT_WATER_RD = 1.025;

/// The approach for the id, else its family's, else empty. Never throws.
QString approach_for(const QString& problem_id);

/// The reason for one step: the teaching text's `purpose` when it is not
/// blank, else WHY_BY_KEY of the key, else empty.
QString why_for(const QString& stage_key, const StageText* teaching = nullptr);

namespace detail {

/// A stage's formula text cut at its semicolons, trimmed of blanks,
/// semicolons and commas, keeping the pieces over three characters that are
/// formulas.
QStringList split_formula(const QString& text);
/// Whether a piece relates quantities, rather than instructing or remarking.
bool is_formula(const QString& piece);
/// The key that decides when two pieces are the same formula: bracketed
/// parts removed, cut at the first comma, lower-cased, white space removed.
QString formula_key(const QString& piece);
/// The relative density of the water the question is worked in, from the
/// question's figures, then the results', then the question's words.
std::optional<double> water_of(const stability::Json& given, const stability::Json& result);
/// The cautions for a question's `given` and results.
std::vector<Caution> cautions_for(const stability::Json& given, const stability::Json& result);

}  // namespace detail

}  // namespace app::plans
