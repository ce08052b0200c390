#pragma once
// What the interface knows about each problem type: its plain title, the
// family it is taught under, the teaching content around its arithmetic
// (written for the type, or derived from the engine's own stages), and the
// worked example the window opens on. The edition probes and the edition's
// wording, which stand below the kit and the content alike, are in
// app/edition/edition.h, included here for the callers of both.
//
//   title_for("P-TRIM-LCB")     "Final draughts, LCB and LCG"
//   family_of("P-TRIM-LCB")     "Trim and draught"
//   family_of("P-NEW")          "Other"
//   example_for("P-TRIM-LCB")   the examples.json entry, else DEFAULT_GIVEN

#include "app/edition/edition.h"

#include "stability/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace app {

/// One family of the problem chooser and its problem ids, in order.
struct Family {
    const char* name;
    std::vector<const char*> problem_ids;
};

/// The families in chooser order, read off the problem types' rows; each
/// problem id stands in exactly one of them.
const std::vector<Family>& FAMILIES();
/// Problem id to plain title, for every problem type, in FAMILIES order.
const std::vector<std::pair<const char*, const char*>>& TITLES();

/// The id's title; the id itself for an id no table holds.
QString title_for(const QString& problem_id);
/// The first family holding the id; "Other" when none does.
QString family_of(const QString& problem_id);

/// What the printed script shows under the title.
struct ProblemText {
    QString id;
    QString title;
    QString blurb;
};

/// The teaching text of one engine stage, matched to it by `stage`.
struct StageText {
    int stage = 0;
    QString key;
    QString title;
    QString purpose;
    QString lead;
    std::optional<QString> formula;
    std::optional<QString> terms;
    std::optional<QString> sketch;
    std::optional<QString> why;
    std::optional<QString> skipped;
};

/// The teaching content of one problem type: written or derived.
struct TeachingContent {
    ProblemText PROBLEM;
    std::vector<StageText> STAGES;
};

/// Content derived from the stage records of one solve: one stage text per
/// record, in the engine's order, with the engine's own titles and formulas.
class DerivedContent : public TeachingContent {
public:
    DerivedContent(const QString& problem_id, const stability::Json& working_stages);
};

/// The blurb of derived content.
inline constexpr char DERIVED_BLURB[] =
    "Worked by the solver against the verified case suite. The method below is the engine's own, stage by stage.";
/// The skipped text of a derived stage that noted nothing.
inline constexpr char NOT_NEEDED[] = "Not needed for this question.";

/// Whether written content exists for the id.
bool is_written(const QString& problem_id);
/// The written content when there is one (the stages are then not looked
/// at), else content derived from `working_stages` (the results' _working).
TeachingContent content_for(const QString& problem_id, const stability::Json& working_stages);

/// The built-in worked example of "P-TRIM-LCB", used when examples.json has
/// no entry for it: problem id to `given`.
const std::vector<std::pair<const char*, stability::Json>>& DEFAULT_GIVEN();

/// The `given` of the type's worked example, or null when it has none. The
/// mapping is the cached one; callers do not change it.
const stability::Json* example_for(const QString& problem_id);
/// The example's (case id, source); source empty when the entry has none.
std::optional<std::pair<QString, QString>> example_source(const QString& problem_id);

namespace detail {
/// Forgets the cached examples and reads them from `folder` next time
/// (the engine's data folder when empty). For tests.
void reset_examples(const QString& folder = QString());
}  // namespace detail

}  // namespace app
