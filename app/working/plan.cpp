/*
 * Builds the plan of a solved question in one walk over its stages, numbered from 1, gathering
 * steps and formulas side by side and then adding the approach for the problem type. Cautions are
 * worked out separately, from the given figures and the result.
 */
#include "app/working/plan.h"

#include "app/content/trim_texts.h"
#include "app/working/working.h"

#include <QSet>

namespace app::plans {

Plan plan_for(const Working& working)
{
    Plan plan;
    QSet<QString> seen;
    for (int position = 1; position <= working.count(); ++position) {
        const StageRec* record = working.stage(position);
        const QString title = working.title(position).trimmed();
        if (title.isEmpty()) {
            continue;
        }
        const QString key = record != nullptr ? record->key : QString();
        const bool skipped = working.is_skipped(position);
        plan.steps.push_back({position, title, why_for(key, &working.teaching(position)), skipped});

        const QString formula = record != nullptr ? record->formula.trimmed() : QString();
        // A skipped stage is still listed as a step but adds no formulas.
        if (formula.isEmpty() || skipped) {
            continue;
        }
        for (QString piece : detail::split_formula(formula)) {
            piece = trim_texts::sheet_form(piece);
            const QString formula_key = detail::formula_key(piece);
            // Repeats are judged by formula key, so a formula used at stages 2 and 5 is listed
            // once, under 2.
            if (seen.contains(formula_key)) {
                continue;
            }
            seen.insert(formula_key);
            plan.formulas.push_back({position, piece});
        }
    }
    plan.approach = approach_for(working.problem_id());
    return plan;
}

std::vector<Caution> cautions_for(const Working& working)
{
    return detail::cautions_for(working.given(), working.result());
}

}  // namespace app::plans
