// The two questions that ask for the shape of the curve rather than figures:
// "P-GZ-STAGES" (the stage of equilibrium and the curve for a size and sign
// of GM) and "P-GZ-SKETCH" (which way each landmark moves for a change, or
// the four sketches of a vessel at an angle of loll). Both are driven by the
// content tables below, which are the course's own words.

#include "stability/problems/gz_curves/gz_family.h"

#include "stability/errors.h"
#include "stability/figures/gz.h"
#include "stability/given/given.h"
#include "stability/numfmt.h"
#include "stability/problems/gz_curves/gz_curve.h"
#include "stability/solver_base.h"
#include "stability/working.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stability::problems::gz {
namespace {

// ---------------------------------------------------------------------------
// Stages of equilibrium

struct EquilibriumStage {
    // Has to be spelled exactly as stage_key returns it. A mismatch raises no error, because
    // stage_of then falls back to the first row.
    std::string_view key;
    std::string_view equilibrium_stage;
    std::string_view initial_tangent;
    std::string_view shape;
    /// Readings of the course's hand-drawn sheets, in order; they describe no ship.
    std::vector<std::pair<std::string_view, double>> illustrative;
};

// The rows are built once and live for the whole program, so stage_of can hand out references to
// them. The first row doubles as the fallback of stage_of, so moving another row to the top
// changes what an unmatched key yields. The names paired with the illustrative figures do double
// duty: run() writes them as result keys, and illustrative_line looks up their wording.
const std::array<EquilibriumStage, 4>& stages_table()
{
    static const std::array<EquilibriumStage, 4> table = {{
        {"large positive", "stable", "rises from the origin",
         "a stiff ship: the curve climbs steeply, peaks high and early, and has a long range; she returns to the "
         "upright quickly with a short, violent roll",
         {{"gm_at_57p3_m", 0.4}, {"max_gz_m", 0.55}, {"angle_max_gz_deg", 42}, {"angle_vanishing_stability_deg", 78}}},
        {"small positive", "stable", "rises from the origin",
         "a tender ship: the curve leaves the origin gently and stays low; the range can be as long as a stiff ship's "
         "while the lever anywhere in it is a fraction, so range alone says nothing about safety",
         {{"gm_at_57p3_m", 0.12}, {"max_gz_m", 0.14}, {"angle_max_gz_deg", 52}, {"angle_vanishing_stability_deg", 80}}},
        {"zero", "neutral", "leaves the origin along the heel axis",
         "G, M and Z coincide at small angles: the curve leaves the origin flat and GZ is effectively zero over the "
         "first ten degrees or so, then rises as the form stability takes over; a neutral ship still develops a "
         "righting moment once heeled past that flat opening",
         {{"gm_at_57p3_m", 0.0}, {"max_gz_m", 0.43}, {"angle_max_gz_deg", 46}, {"angle_vanishing_stability_deg", 84}}},
        {"negative", "unstable", "falls from the origin",
         "the curve leaves the origin DOWNWARDS, reaches a negative minimum, and crosses zero going UP; that upward "
         "crossing is the angle of loll, not an angle of vanishing stability, and she lies there with a positive GM "
         "at the lolled angle",
         {{"angle_of_loll_deg", 21},
          {"min_gz_m", -0.03},
          {"angle_min_gz_deg", 11},
          {"max_gz_m", 0.42},
          {"angle_max_gz_deg", 51},
          {"angle_vanishing_stability_deg", 89}}},
    }};
    return table;
}

// An illustrative reading's line: its name in words and its figure with its
// unit ("Maximum GZ (illustrative)", "0.55 m").
std::pair<std::string, std::string> illustrative_line(std::string_view name, double figure)
{
    // Keyed by the names used in the illustrative pairs of stages_table. A name added there
    // without an entry here is still printed, but as its raw key.
    static const std::array<std::pair<std::string_view, std::string_view>, 7> words = {{
        {"gm_at_57p3_m", "Initial tangent's ordinate at 57.3 deg"},
        {"max_gz_m", "Maximum GZ"},
        {"min_gz_m", "Least GZ"},
        {"angle_max_gz_deg", "Angle of maximum GZ"},
        {"angle_min_gz_deg", "Angle of the least GZ"},
        {"angle_vanishing_stability_deg", "Angle of vanishing stability"},
        {"angle_of_loll_deg", "Angle of loll"},
    }};
    std::string label(name);
    for (const auto& [key, said] : words) {
        if (key == name) {
            label = said;
        }
    }
    // The unit comes from the end of the name: "angle_max_gz_deg" gives degrees, "max_gz_m" gives
    // metres, and a name with neither ending gets no unit. A new illustrative name therefore needs
    // the right ending.
    const std::string unit = name.ends_with("_deg") ? " deg" : name.ends_with("_m") ? " m" : "";
    // GZStagesSolver::run searches for the exact text " (illustrative)" to cut it off when a
    // stated GM replaces the sheet's figure, so the two spellings have to change together.
    return {"  " + label + " (illustrative)", general(figure) + unit};
}

const EquilibriumStage& stage_of(std::string_view key)
{
    for (const EquilibriumStage& s : stages_table()) {
        if (s.key == key) {
            return s;
        }
    }
    // A key that matches no row is treated as a large positive GM, the same default that stage_key
    // uses.
    return stages_table().front();
}

/// The condition key: by the GM when one is stated, else by words found
/// anywhere in the lower-cased text ("low" also inside "below").
std::string_view stage_key(const std::string& text, std::optional<double> gm)
{
    // A stated GM outranks the words: a text saying "unstable" with a GM of 0.2 m still comes out
    // as "small positive".
    if (gm) {
        if (*gm < -1e-9) return "negative";
        // Anything within 1e-9 m of zero counts as zero, so a rounding remainder such as -5e-10
        // does not turn a neutral ship into an unstable one. Above that band 0.3 m is the dividing
        // line and belongs to the large side: 0.3 is large, 0.29 is small.
        if (*gm < 1e-9) return "zero";
        if (*gm >= 0.3) return "large positive";
        return "small positive";
    }
    auto any = [&text](std::initializer_list<std::string_view> words) {
        for (std::string_view word : words) {
            if (given::contains(text, word)) {
                return true;
            }
        }
        return false;
    };
    // The order of these tests decides mixed wordings. "A small negative GM" has to come out as
    // negative, which it does only because the negative words are tried before "small"; in the
    // same way the zero words come before the small ones.
    if (any({"negative", "loll", "unstable"})) return "negative";
    if (any({"zero", "neutral", "nil"})) return "zero";
    if (any({"small", "tender", "low"})) return "small positive";
    // Reached by an empty text as well as by one with none of the words. For an empty text with no
    // GM, run() adds a note that this was assumed.
    return "large positive";
}

// ---------------------------------------------------------------------------
// Sketches of a change

constexpr std::array<std::string_view, 7> SKETCH_ROWS = {
    "gm", "angle_vanishing_stability", "range_positive_stability", "max_gz", "angle_max_gz",
    "angle_deck_edge_immersion", "dynamical_stability"};

/// Each row of SKETCH_ROWS as the table's line names it.
constexpr std::array<std::string_view, 7> SKETCH_ROW_WORDS = {
    "GM", "Angle of vanishing stability", "Range of positive stability", "Maximum GZ", "Angle of maximum GZ",
    "Angle of deck edge immersion", "Dynamical stability"};

// One row of the course's table with the phrases that select it. The effects are matched to
// SKETCH_ROWS by position only: the compiler rejects an eighth entry, but a swapped pair, or a
// missing one left as an empty text, would pass unnoticed.
struct SketchRule {
    // Looked for as lower-case text anywhere in the scenario. In the last pass of sketch_for only
    // the first word of a phrase is tried against the factors, so the opening word of a new phrase
    // matters too.
    std::vector<std::string_view> phrases;
    // Also the handle by which rule_named finds a row. Renaming "KG raised" or "KG lowered" here
    // without changing by_fate makes that lookup throw.
    std::string_view scenario;
    /// One effect per row of SKETCH_ROWS.
    std::array<std::string_view, 7> effects;
    // Left empty where the row makes no statement on compliance; GZSketchSolver::run then writes
    // no "complies" result at all.
    std::string_view complies;
    std::string_view reasoning;
};

// Named so that names() and sketch_for can recognise this one phrase by comparison and give it its
// own treatment; the table entry has to use the same constant.
constexpr std::string_view DECK_CARGO = "deck cargo";

// The order of the rows is part of the rule, since sketch_for takes the first that matches. A
// factor "freeboard", for instance, also contains "free", the first word of "free surface"; it
// reaches the freeboard row only because that row stands earlier.
const std::vector<SketchRule>& sketches()
{
    static const std::vector<SketchRule> rules = {
        {{"beam"},
         "increase in beam",
         {"increased", "increased", "slight increase", "increased", "increased", "decreased", "increased"},
         "",
         "a larger beam increases BM, hence KM, hence GM; but it also immerses the deck edge earlier, so the curve "
         "recurves sooner and the range gains only slightly"},
        {{"freeboard increase", "increase in freeboard", "increased freeboard", "more freeboard"},
         "increase in freeboard",
         {"no change", "increased", "increased", "increased", "increased", "increased", "increased"},
         "",
         "freeboard does nothing to the initial GM but delays deck edge immersion, so the curve keeps climbing "
         "further and the whole area under it grows"},
        {{"same gm", "load draught", "ballast draught changed", "loaded draught", "deeper"},
         "same GM, ballast draught changed to load draught",
         {"no change", "decreased", "decreased", "decreased", "decreased", "decreased", "decreased"},
         "no",
         "the same GM that complies at ballast draught fails at load draught: with the freeboard gone the deck edge "
         "immerses early, the areas, the maximum GZ and its angle all collapse. GM ALONE DOES NOT DETERMINE "
         "COMPLIANCE"},
        {{"kg raised", "raise kg", "higher kg", "raising g", "weight loaded high", DECK_CARGO},
         "KG raised",
         {"decreased", "decreased", "decreased", "decreased", "decreased", "no change", "decreased"},
         "",
         "every ordinate loses KG sin(heel), most at the large angles, so the curve is pulled down and shortened "
         "while the deck edge immerses at the same angle"},
        {{"kg lowered", "lower kg", "lower the kg", "ballast low", "weight loaded low"},
         "KG lowered",
         {"increased", "increased", "increased", "increased", "increased", "no change", "increased"},
         "",
         "the mirror of raising KG: every ordinate gains, most at the large angles"},
        {{"timber"},
         "timber deck cargo loaded",
         {"decreased", "increased", "increased", "increased", "increased", "increased", "increased"},
         "",
         "the cargo raises KG and cuts the GM, but it buys back reserve buoyancy and pushes deck edge immersion out, "
         "which is why the timber rules relax the GM"},
        {{"free surface", "slack tank"},
         "free surface introduced",
         {"decreased", "decreased", "decreased", "decreased", "decreased", "no change", "decreased"},
         "",
         "a virtual rise of G: the same effect as raising KG by the free surface correction"},
    };
    return rules;
}

/// The loll sketches' results, in order.
const std::vector<std::pair<std::string_view, Json>>& loll_sketch()
{
    // These results are fixed and do not depend on the question's figures. The count of four has
    // to agree with the four "Sketch" lines that GZSketchSolver::run prints.
    static const std::vector<std::pair<std::string_view, Json>> entries = {
        {"gm_negative_resultant_heel_relative_to_loll", "beyond the loll angle"},
        {"gm_negative_condition_name", "loll"},
        {"gm_positive_initial_tangent", "rises from the origin"},
        {"gm_positive_condition_name", "list"},
        {"heeling_arm_shape", "positive at zero heel, falling slowly with heel"},
        {"resultant_heel_found_at", "intersection of the heeling arm with the GZ curve"},
        {"sketch_count", 4},
    };
    return entries;
}

// Gives an empty string when the phrase holds no words; sketch_for tests for that before it
// searches, so that an empty word selects no row.
std::string first_word(std::string_view phrase)
{
    const std::vector<std::string> words = given::words(phrase);
    return words.empty() ? std::string() : words.front();
}

/// A deck cargo raises KG like any weight loaded high; only timber buys
/// back reserve buoyancy, so the phrase counts only where timber is not named.
bool names(const std::string& text, std::string_view phrase)
{
    // Takes "timber deck cargo loaded" past the KG raised row, which stands earlier in the table
    // and lists "deck cargo", so that the search goes on to the timber row.
    if (phrase == DECK_CARGO) {
        return given::contains(text, phrase) && !given::contains(text, "timber");
    }
    return given::contains(text, phrase);
}

// Returns a reference into the static table, so by_fate can pass its address on. The match is on
// the whole scenario name, not on part of it.
const SketchRule& rule_named(std::string_view scenario)
{
    for (const SketchRule& rule : sketches()) {
        if (rule.scenario == scenario) {
            return rule;
        }
    }
    // A logic_error rather than a ValueError: the names asked for are written in the code, so a
    // miss means the code and the table disagree, not that the question is at fault.
    throw std::logic_error("no sketch rule " + std::string(scenario));
}

/// What the text says happens to a weight on deck.
enum class Fate {
    /// Nothing said beyond its being there (loaded, carried, stowed).
    carried,
    /// It takes up water: waterlogged, soaking up rain or spray, icing.
    takes_up_water,
    /// It leaves the ship: lost, washed or jettisoned overboard, discharged.
    leaves,
    /// It moves about the ship: the table has no row for it.
    moves,
};

// Compares stems with the start of each word, not with the whole text: rfind from position 0 can
// only match at the beginning. So "ice" is found in "iced" but not in "device", and "discharg"
// covers both "discharged" and "discharging".
bool word_begins(const std::vector<std::string>& words, std::initializer_list<std::string_view> stems)
{
    for (const std::string& w : words) {
        for (std::string_view stem : stems) {
            if (w.rfind(stem, 0) == 0) {
                return true;
            }
        }
    }
    return false;
}

// The tests run in order of precedence: water taken up, then leaving the ship, then moving about.
// A text that mentions several fates gets the first of these, not the one it mentions first.
Fate fate_of(const std::string& text)
{
    const std::vector<std::string> words = given::words(text);
    // The expressions of two words are searched in the whole text because word_begins looks at one
    // word at a time. The hyphenated spelling is searched the same way, so it does not depend on
    // how the words are split.
    if (given::contains(text, "soaks up") || given::contains(text, "soaked up") ||
        given::contains(text, "takes up water") || given::contains(text, "water-logged") ||
        word_begins(words, {"waterlog", "soak", "absorb", "absorption", "ices", "iced", "icing", "ice"})) {
        return Fate::takes_up_water;
    }
    // Tried before the moving stems, so "the deck cargo shifted and was lost overboard" counts as
    // a weight that leaves the ship.
    if (word_begins(words, {"lost", "lose", "jettison", "discharg", "overboard", "remov", "unload", "offload", "losing",
                            "washed"})) {
        return Fate::leaves;
    }
    if (word_begins(words, {"shift", "moved", "moves", "slid"})) {
        return Fate::moves;
    }
    // The default for any text without a telling word, including one that only says the cargo was
    // loaded; by_fate then leaves the choice to the table's phrases.
    return Fate::carried;
}

/// Whether the text speaks of a weight carried on deck: a deck cargo, timber,
/// or weight said to be on deck.
bool on_deck(const std::string& text)
{
    // Acts as the gate to by_fate. The last two phrases catch weights described by where they came
    // from, as in "a weight discharged from the deck".
    return given::contains(text, "deck cargo") || given::contains(text, "timber") || given::contains(text, "on deck") ||
           given::contains(text, "from the deck") || given::contains(text, "off the deck");
}

/// The row for a weight on deck by what happens to it; the cargo's name then
/// chooses between the rows of that fate. Nothing when the fate leaves the
/// choice to the table's phrases (a cargo simply carried).
const SketchRule* by_fate(const std::string& text, const std::string& shown)
{
    // Fate only settles a row when the height of the weight is known. "Discharged" alone does not
    // say whether the weight came from above or below G, so a text without a deck goes to the
    // phrase search instead.
    if (!on_deck(text)) {
        return nullptr;
    }
    switch (fate_of(text)) {
    case Fate::takes_up_water:
        // Water taken up is weight added high with no buoyancy of its own,
        // timber or not: G rises and nothing is bought back.
        return &rule_named("KG raised");
    case Fate::leaves:
        if (given::contains(text, "timber")) {
            // Throwing, rather than returning nothing, ends the search here. With a null result
            // sketch_for would go on to the table, find "timber", and answer with the row for
            // timber being loaded.
            throw ValueError("no sketch rule for the scenario '" + shown +
                             "': the table has no row for a timber deck cargo that leaves the ship. G falls as "
                             "the weight goes, but the reserve buoyancy the timber gave goes with it, so the curve "
                             "does not move one way throughout");
        }
        // Weight taken off the deck lowers G: the GM and every ordinate gain.
        return &rule_named("KG lowered");
    case Fate::moves:
        // Thrown for the same reason: with a null result the words "deck cargo" would go on to
        // select the KG raised row for a cargo that only shifted.
        throw ValueError("no sketch rule for the scenario '" + shown +
                         "': the table has no row for a deck cargo that shifts; a weight moved across the ship "
                         "lists her, which is worked by moments, not sketched from this table");
    // A cargo simply carried needs its name to choose the row: "deck cargo" leads to KG raised,
    // while "timber" leads to the timber row.
    case Fate::carried:
        break;
    }
    return nullptr;
}

// Searches in four passes, from the surest evidence to the loosest: the fate of a deck weight in
// the scenario, the table's phrases in the scenario, the fate of a deck weight in each factor, and
// finally the first words of the phrases in the factors. The scenario therefore outranks the
// factors. Returns null when all four find nothing; otherwise the pointer leads into the static
// table and needs no freeing.
const SketchRule* sketch_for(const std::string& text, const std::vector<std::string>& factors)
{
    if (const SketchRule* rule = by_fate(text, text)) {
        return rule;
    }
    // The order of the table decides, not the order of the words: a scenario naming freeboard
    // first and beam second still gets the beam row.
    for (const SketchRule& rule : sketches()) {
        for (std::string_view phrase : rule.phrases) {
            if (names(text, phrase)) {
                return &rule;
            }
        }
    }
    for (const std::string& factor : factors) {
        // The factor is what gets judged, but the scenario is passed as the text to quote, so a
        // refusal shows the question's own wording.
        if (const SketchRule* rule = by_fate(factor, text)) {
            return rule;
        }
    }
    // Factors are often single words, so a whole phrase would seldom match; a bare "freeboard" is
    // found through the first word of "freeboard increase".
    for (const SketchRule& rule : sketches()) {
        for (std::string_view phrase : rule.phrases) {
            const std::string word = first_word(phrase);
            for (const std::string& factor : factors) {
                // "Deck cargo" is kept whole here, because its first word alone would also match a
                // factor such as "deck edge immersion". The conditional binds last: the empty-word
                // test belongs only to the branch for the other phrases.
                if (phrase == DECK_CARGO ? names(factor, phrase) : !word.empty() && given::contains(factor, word)) {
                    return &rule;
                }
            }
        }
    }
    return nullptr;
}

/// The factors listed under factors_involved, else factors, each as
/// lower-case text; anything but a list gives none.
std::vector<std::string> factors_of(const Json& given)
{
    const Json* list = &given::value_of(given, figures::gz_factors);
    std::vector<std::string> factors;
    if (!list->is_array()) {
        return factors;
    }
    for (const Json& item : *list) {
        // Lowered because the phrases and stems they are compared with are all written in lower
        // case.
        factors.push_back(given::lower(given::text_of(item)));
    }
    return factors;
}

}  // namespace

// ---------------------------------------------------------------------------
// "P-GZ-STAGES"

namespace {

/// The curve is the question's own: a ship it names that is no book is said
/// so, and no book is read.
void note_unknown_ship(Stage& read, const Json& given)
{
    if (auto note = unknown_ship_note(given)) {
        read.note(*note);
    }
}

/// Works the stage of equilibrium and the shape of the curve from the stated GM.
class GZStagesSolver : SolverBase {
public:
    explicit GZStagesSolver(const Json& given_) : SolverBase(GZ_STAGES_ID), given(given_) {}

    Json run();

private:
    // Held by reference, not copied, so the question has to outlive the solver.
    const Json& given;
};

// Picks one row of the table first, then builds three stages from it: the condition, the tangent
// at the origin and the shape. The stated GM and BM refine what the row says. Results are set as
// the stages go, and the later steps of the shape stage depend on what the earlier ones have
// already set.
Json GZStagesSolver::run()
{
    const std::string text = given::joined_text(given, figures::gz_stages_condition);
    const std::optional<double> gm = num(given, figures::gz_gm);
    const std::optional<double> bm = num(given, figures::gz_bm);
    const std::string_view key = stage_key(text, gm);
    const EquilibriumStage& eq = stage_of(key);

    Stage& read = working.stage(1, "read", "The condition",
                                "Stage of equilibrium from the sign and size of the initial GM");
    note_unknown_ship(read, given);
    std::string condition = text;
    if (condition.empty()) {
        // The line shows the question's own words where there are any, then the GM, and only then
        // the assumed default, which is the one case that needs the note below.
        condition = gm ? "GM " + general(*gm) + " m" : "not stated; a large positive GM taken";
        if (!gm) {
            read.note("Neither the condition nor a GM (gm_m) is stated; a large positive GM is assumed.");
        }
    } else if (!gm) {
        read.note("No GM is stated (gm_m); the sheet's illustrative figures for a " + std::string(key) +
                  " GM are assumed.");
    }
    read.line("Condition", "", condition);
    read.line("Initial GM", "", std::string(key) + " GM" + (gm ? " (" + fixed(*gm, 3) + " m)" : ""));
    read.line("Stage of equilibrium", "", std::string(eq.equilibrium_stage));
    set(read, "condition_key", std::string(key));
    set(read, "equilibrium_stage", std::string(eq.equilibrium_stage));

    Stage& tangent = working.stage(
        2, "tangent", "The initial tangent",
        "Erect a vertical at 57.3 deg equal to the GM; the tangent at the origin passes through its "
        "top");
    tangent.line("Initial tangent", "", std::string(eq.initial_tangent));
    // Printed only for a GM the question states; the sheet's own ordinate appears in the third
    // stage, marked as illustrative.
    if (gm) {
        tangent.line("Ordinate at 57.3 deg", "", fixed(*gm, 3) + " m (the GM itself)");
    }
    tangent.note("The slope of the curve at the origin IS the initial GM: for small angles GZ = GM sin(heel) and "
                 "sin(heel) in radians is the heel, so at one radian, 57.3 degrees, the tangent has risen by the GM.");
    set(tangent, "initial_tangent", std::string(eq.initial_tangent));

    Stage& shape = working.stage(3, "shape", "The shape of the curve");
    shape.line("Shape", "", std::string(eq.shape));
    shape.note("The figures below are readings of the course's own hand-drawn sheets (topic 12 unit d), included to "
               "draw the same curve the tutor draws; they describe no particular ship and are labelled illustrative.");
    for (const auto& [name, figure] : eq.illustrative) {
        // A stated GM is the ordinate at 57.3 degrees: the sheet's figure gives way to it.
        if (name == "gm_at_57p3_m" && gm) {
            const auto [label, shown] = illustrative_line(name, *gm);
            // Keeps the label up to the mark, so the stated GM is not called illustrative. If the
            // mark were not found, substr would keep the whole label.
            shape.line(label.substr(0, label.find(" (illustrative)")), "the stated GM", shown);
            continue;
        }
        const auto [label, shown] = illustrative_line(name, figure);
        shape.line(label, "", shown);
    }
    set(shape, "shape", std::string(eq.shape));
    // The loll is worked only with both figures to hand, and a BM of zero is kept out because it
    // is the divisor. With GM -0.12 m and BM 4 m the ratio is 0.24 / 4 = 0.06, its root 0.245, and
    // the arctangent 13.8 degrees.
    if (key == "negative" && gm && bm && *bm != 0.0) {
        const double ratio = -2.0 * *gm / *bm;
        // With GM below zero the ratio is positive only for a positive BM: GM -0.1 and BM -4 give
        // -0.05, whose root does not exist. The second test catches a BM so small that the
        // division overflows.
        if (ratio > 0.0 && std::isfinite(ratio)) {
            const double loll = std::atan(std::sqrt(ratio)) * 180.0 / std::numbers::pi;
            shape.line("Angle of loll: tan(loll) = sqrt(-2 GM / BM)",
                       "arctan(sqrt(-2 x " + fixed(*gm, 3) + " / " + fixed(*bm, 3) + "))", fixed(loll, 1) + " deg");
            shape.note("The loll calculation itself belongs to the loll topic; here it confirms the upward zero "
                       "crossing of the curve.");
            set(shape, "angle_of_loll_deg", loll);
        } else {
            shape.note("A BM of " + fixed(*bm, 3) + " m gives no angle of loll; BM is a distance above B and must be "
                       "above zero.");
        }
    }
    if (key == "negative" && !(gm && bm)) {
        shape.note("The angle of loll needs both the GM (gm_m) and the BM (bm_m); the sheet's illustrative angle is "
                   "assumed.");
    }
    set(shape, "illustrative", true);
    // Has to follow the loll calculation. Names already among the results are skipped, so a worked
    // angle of loll stays and the sheet's 21 degrees is used only when none was worked.
    for (const auto& [name, figure] : eq.illustrative) {
        if (!out.contains(std::string(name))) {
            set(shape, std::string(name), figure);
        }
    }
    // Set after the loop so that the stated GM has the last word over the sheet's ordinate. The
    // negative row has no such ordinate, so there this line is what supplies it.
    if (gm) {
        set(shape, "gm_at_57p3_m", *gm);
    }
    return finish();
}

}  // namespace

// The solver is a temporary that lasts until run() has returned, well within the life of the
// question it refers to.
Json solve_gz_stages(const Json& given) { return GZStagesSolver(given).run(); }

// ---------------------------------------------------------------------------
// "P-GZ-SKETCH"

namespace {

/// Works the direction each landmark moves for the stated change, or the
/// sketches of a vessel at an angle of loll.
class GZSketchSolver : SolverBase {
public:
    explicit GZSketchSolver(const Json& given_) : SolverBase(GZ_SKETCH_ID), given(given_) {}

    Json run();

private:
    const Json& given;
};

// Takes one of two paths after the same opening stage: a scenario that mentions loll gets the
// fixed four sketches and returns early, and anything else has to find a row of the table or is
// refused.
Json GZSketchSolver::run()
{
    const std::string text = given::joined_text(given, figures::gz_sketch_scenario);
    const std::vector<std::string> factors = factors_of(given);

    Stage& read = working.stage(1, "read", "The change to sketch");
    note_unknown_ship(read, given);
    read.line("Scenario", "", text);
    if (!factors.empty()) {
        std::string joined;
        for (const std::string& f : factors) {
            joined += (joined.empty() ? "" : ", ") + f;
        }
        read.line("Factors involved", "", joined);
    }

    // Tested before the table, so "a slack tank at an angle of loll" gets the sketches and not the
    // free surface row. Only the scenario is searched; the word among the factors does not lead
    // here.
    if (given::contains(text, "loll")) {
        Stage& s = working.stage(2, "loll", "A vessel at an angle of loll, corrected by an off-centre weight",
                                 "The resultant heel is where the heeling arm w x d / W cos(heel) meets the GZ curve");
        s.line("Sketch 1", "", "the lolled curve: leaves the origin downwards, crosses zero going up at the loll angle");
        s.line("Sketch 2", "",
               "starting a centre tank deepens the negative hollow and increases the loll angle before it improves "
               "anything: the free surface arrives before the weight is low enough");
        s.line("Sketch 3", "",
               "the LOW side tank filled while the fluid GM is still negative: the heeling arm meets the curve BEYOND "
               "the original angle of loll, and the condition is still loll");
        s.line("Sketch 4", "",
               "the same off-centre weight once the GM has gone positive: the curve rises from the origin, the heeling "
               "arm meets it at a resultant heel, and the condition is now a LIST, needing a different remedy");
        // The arm follows the cosine: a weight of 20 t moved 6 m in a ship of 6000 t gives 20 x 6
        // / 6000 = 0.020 m upright, and still 0.019 m at 20 degrees.
        s.line("Heeling arm", "", "positive at zero heel, falling slowly with heel");
        for (const auto& [name, value] : loll_sketch()) {
            set(s, std::string(name), value);
        }
        return finish();
    }

    const SketchRule* rule = sketch_for(text, factors);
    if (rule == nullptr) {
        // The hint about the factors is added only when none were given, since stating them could
        // still lead to a row; with factors present they have already been tried.
        throw ValueError("no sketch rule for the scenario '" + text + "'" +
                         (factors.empty() ? std::string("; the factors involved (factors_involved) are not stated")
                                          : std::string()));
    }
    Stage& s = working.stage(
        2, "table", "The course's seven-row table for: " + std::string(rule->scenario),
        "GM, angle of vanishing stability, range, max GZ, its angle, deck edge immersion, dynamical "
        "stability");
    // One index runs through the row words and the effects, and the second loop pairs the same
    // effects with the result keys, so the three arrays have to keep the same order.
    for (std::size_t i = 0; i < SKETCH_ROWS.size(); ++i) {
        s.line("  " + std::string(SKETCH_ROW_WORDS[i]), "", std::string(rule->effects[i]));
    }
    s.note("Reasoning: " + std::string(rule->reasoning) + ".");
    for (std::size_t i = 0; i < SKETCH_ROWS.size(); ++i) {
        set(s, std::string(SKETCH_ROWS[i]), std::string(rule->effects[i]));
    }
    set(s, "scenario", std::string(rule->scenario));
    set(s, "table_rows", Json(static_cast<int>(SKETCH_ROWS.size())));
    set(s, "reasoning", std::string(rule->reasoning));
    // Only the row for the same GM at a deeper draught carries a verdict.
    if (!rule->complies.empty()) {
        set(s, "complies", std::string(rule->complies));
    }
    // The first effect is the GM row. "No change" is the one wording that amounts to a figure,
    // zero; the others give a direction without a size, so no number is set for them. The
    // comparison needs the table's exact spelling.
    if (rule->effects[0] == "no change") {
        set(s, "gm_change_m", 0.0);
    }
    return finish();
}

}  // namespace

Json solve_gz_sketch(const Json& given) { return GZSketchSolver(given).run(); }

}  // namespace stability::problems::gz
