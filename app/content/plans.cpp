#include "app/content/plans.h"

#include "app/content/problem_types.h"
#include "app/content/trim_texts.h"
#include "app/edition/text.h"

#include "stability/numfmt.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace app::plans {

// Each reason holds for every stage carrying the key, whatever the problem
// type, and names the point where marks are lost.
namespace {
const std::pair<const char*, const char*> WHY_TABLE[] = {
    {"read",
     "Get every figure the question states onto the page and name it, before any arithmetic. Most lost marks start "
     "here: a value read off the wrong row, or a sense taken the wrong way round."},
    {"initial",
     "Establish the condition she STARTS in, displacement, centres and KM together, from the question or the book. "
     "Every change is worked from this condition, so an error here runs through to the answer."},
    {"final",
     "Bring her to the condition the question asks about and enter the book again AT THAT DISPLACEMENT. Using the "
     "initial values here is the commonest way a right method gives a wrong answer."},
    {"weights",
     "List every weight with where it acts, loads positive and discharges NEGATIVE, before taking any total. A weight "
     "left out or given the wrong sign here cannot be put right later."},
    {"hull",
     "Decide where KM comes from, the book's hydrostatic table or the hull's own geometry, and keep to ONE source. A "
     "KM from one and a KB from the other describe two different ships."},
    {"theory",
     "Theory marks come only for the REASONING written out in words: say what G, B and the lever are doing, not just "
     "the rule that follows from it."},
    {"km",
     "Read KM at the displacement she is ACTUALLY at, not the initial one. KM changes with draught, and this lookup is "
     "where good answers lose marks."},
    {"moments",
     "Take every moment about ONE datum, the keel for heights or the after perpendicular for lengths, and set weights, "
     "levers and moments out as a table with each column totalled."},
    {"permeability",
     "Permeability is the fraction of the space the water can actually enter: mu = (SF - 1 / RD of the cargo) / SF. "
     "It reduces BOTH the volume of buoyancy lost and the waterplane area lost."},
    {"sinkage",
     "Sinkage is the volume of lost buoyancy divided by the area of the INTACT waterplane. The damaged space no longer "
     "gives her any waterplane, so the whole area understates the sinkage."},
    {"critical",
     "FIND the instant the answer turns on rather than assuming where it is. In a derrick problem it is commonly not "
     "at the outboard swing."},
    {"intact",
     "Work the metacentric height BEFORE the damage first, KB = d/2 and BM = B^2 / 12d for a box: it is the yardstick "
     "the damaged figure is judged against."},
    {"bilged",
     "After bilging, BM is the second moment of the INTACT waterplane over the ORIGINAL volume. Displacement and KG do "
     "not change: the lost buoyancy is made good by sinkage."},
    {"tmd",
     "Correct the mean of the two draughts to the TRUE mean at the centre of flotation. Entering the book on the "
     "arithmetic mean is wrong wherever she is trimmed."},
    {"hydrostatics",
     "Enter the hydrostatic table at the condition being ASSESSED, not the one she started in, and take the draught "
     "and KM from that one entry. GM is KM less the FLUID KG."},
    {"answer",
     "Answer EXACTLY what was asked, with its unit and, for an angle, the side she lies to. A correct figure without "
     "its side or sense earns less."},
    {"gz",
     "GZ = KN - KG sin(heel) at each angle, with the FLUID KG. The solid KG overstates every lever on the curve."},
    {"gm",
     "Work out the GM she ACTUALLY has in the condition considered. With any tank slack, that is the FLUID GM, KM less "
     "the fluid KG."},
    {"fsm",
     "Free surface moment is i x RD of the liquid IN THE TANK, never the water outside. Divide by the FINAL "
     "displacement."},
    {"kg",
     "Keep the SOLID and the FLUID KG apart and say which one you mean. The free surface correction turns one into the "
     "other, and the two must never meet in one sum."},
    {"list",
     "A list is the angle she settles at when G and B are separated ACROSS the ship and her GM is positive. State the "
     "angle AND the side she lies to."},
    {"heel",
     "A heel is where a HEELING MOMENT (a turn, the wind, a shift of grain) is balanced by her righting moment. It is "
     "not a list caused by an off-centre weight."},
    {"trim",
     "Trim is the difference between the draughts, POSITIVE by the stern. Inside any MCTC formula work it in "
     "CENTIMETRES, and quote it in metres."},
    {"lever",
     "Measure the lever between the two points that ACT: the weight or the lost buoyancy, and the centre of flotation "
     "she turns about, taken from the NEW waterplane when the waterplane has changed."},
    {"mctc",
     "Use the MCTC of the condition she is ACTUALLY in. After damage it comes from the longitudinal GM of the intact "
     "waterplane, with the ship's own length."},
    {"inertia",
     "The second moment of an area is l b^3 / 12 about its own centreline, moved to another axis by adding the area "
     "times the distance squared. Divide a tank into n equal compartments and its free surface falls by n SQUARED, "
     "not by n."},
    {"p",
     "P, the upthrust of the blocks, is MCTC x the trim to be removed in CENTIMETRES over its lever: the LCF measured "
     "from the AFTER perpendicular when she lands by the stern."},
    {"loss",
     "The virtual loss of GM is P x KM / W: the upthrust at the keel cuts the righting moment as though G had risen "
     "by that much. State which KM and which displacement you used, since that choice is where the marks are."},
    {"gm_ci",
     "This is the GM left at the CRITICAL INSTANT, just before she takes the blocks overall: the figure the whole "
     "question exists to find. It must still be positive."},
    {"p_max",
     "Work BACKWARDS from the GM she must keep: the loss she can afford gives the LARGEST upthrust she can stand, P = "
     "allowable loss x W / KM."},
    {"max_trim",
     "Turn the largest P back into trim: trim (cm) = P x lever / MCTC. Any trim above it must be taken out BEFORE she "
     "takes the blocks."},
    {"areas",
     "Areas under a GZ curve are in METRE-RADIANS. Convert the spacing with h = degrees / 57.3 before applying the "
     "rule."},
    {"area",
     "An area under a curve is in METRE-RADIANS: put the spacing in radians, h = degrees / 57.3, and integrate between "
     "the limits the criterion names."},
    {"criteria",
     "Set each criterion out with its VALUE, its LIMIT and the MARGIN between them, and say whether it is met. A bare "
     "\"complies\" earns little."},
    {"verdict",
     "A verdict states the MARGIN as well as the answer: the figure, the limit it is held against, and by how much it "
     "passes or fails."},
    {"limit",
     "Establish the LIMIT first, for her actual condition (a table read twice is entered on displacement first). "
     "Everything she does is judged against this figure."},
    {"allowable",
     "The loss she can AFFORD is the GM as she floats less the GM she must keep at the critical instant. Both must be "
     "worked with the same KM."},
    {"required",
     "The required KG is KM less the required GM, and it is a FLUID KG: the free surface is already inside it, not "
     "added afterwards."},
    {"solve",
     "Show the REARRANGEMENT that isolates the unknown: it earns method marks of its own. Put the answer back into the "
     "equation to catch a slip."},
    {"split",
     "Two unknowns need TWO equations: one from the total weight, one from the moments about the centreline, set so "
     "that the net listing moment is nil."},
    {"transfer",
     "A transfer changes NO displacement: the same weight leaves one place and arrives at another. Only the moment "
     "changes, by the weight times the distance it moves."},
    {"loading",
     "Tabulate each space's weight, Kg and volumetric heeling moment, the weight from volume / STOWAGE FACTOR, and "
     "total them. The KG and the heeling moment both come from this table."},
    {"load",
     "The load at each point is buoyancy per metre less weight per metre. Keep its SIGN: the shear force is built from "
     "it."},
    {"sf",
     "Shear force is the AREA under the load curve, the running total of the load. It is ZERO where the bending moment "
     "is greatest."},
    {"bm",
     "Bending moment is the AREA under the shear force curve, the running total of the shear. It PEAKS where the shear "
     "force crosses zero."},
    {"kn",
     "Enter the KN table the way it is PRINTED: on displacement in one book, on draught in the other, as the first "
     "column says. KN is the lever for a KG of nil, so it is never the answer on its own."},
    {"ahm",
     "The actual heeling moment the grain produces. The tabulated volumetric moment ALREADY contains the 12 per cent "
     "settling allowance; do not apply it twice."},
    {"arms",
     "The grain heeling arm is the volumetric heeling moment over (stowage factor x DISPLACEMENT), and at 40 degrees "
     "it is taken as 0.8 of its upright value."},
    {"curve",
     "Read the landmarks off the drawn curve: maximum GZ and its angle, the range, deck edge immersion and flooding. "
     "The initial tangent, GM erected at 57.3 degrees, CHECKS how the curve starts."},
    {"tangent",
     "The initial slope of the GZ curve is the GM: erect GM at 57.3 DEGREES and draw the tangent through its top. It "
     "checks the curve and earns a mark of its own."},
    {"shape",
     "Describe the SHAPE in words tied to her condition: a stiff ship's curve rises steeply, a tender one's slowly, and "
     "with a negative GM it starts below the axis."},
    {"condition",
     "Build the condition being ASSESSED, every weight added and the free surface correction taken, before reading "
     "any lever. Every criterion is judged on this condition."},
    {"floating",
     "Establish her condition AS SHE FLOATS before docking: displacement, KM, fluid KG and trim. The whole docking "
     "calculation starts from it."},
    {"waterline",
     "The two requirements fix ONE straight waterline: draw it through both required draughts and carry it to the "
     "perpendiculars for the draughts she must reach."},
    {"lost_weight",
     "Treat the upthrust P as a weight REMOVED at the keel: the other lawful route to the GM at the critical instant, "
     "and it must give the same answer."},
    {"righting",
     "The righting moment is W x GZ with W the ORIGINAL displacement, which lost buoyancy leaves unchanged. At small "
     "angles GZ = GM sin(heel); beyond them use the wall-sided formula."},
    {"shift",
     "With a side compartment bilged, F and B move AWAY from the damage, across the ship. That shift is the lever that "
     "lists her."},
    {"masts",
     "Each mast needs its own draught: its height above the KEEL less the permitted air draught. With her trimmed, the "
     "mast that governs is the one whose need is greatest where it stands."},
    {"present",
     "Work the draught she has NOW under each mast's own position along the length, not the mean draught: trimmed, "
     "each mast stands at a different draught."},
    {"table",
     "Take every figure from the table in ONE pass, row by row, as the table prints it. Each later line is worked from "
     "or compared with these, so a row misread here spoils all of them."},
    {"lightship",
     "Take off what is NOT lightship and put on what is not yet aboard, by moments about the keel, with the free "
     "surface of the experiment already out."},
    {"lift",
     "A suspended weight acts at the DERRICK HEAD from the instant it leaves the deck: its Kg is the head of the "
     "derrick, whatever the height of the hook."},
    {"initial_list",
     "A list she already has is a listing moment ALREADY aboard: turn it into W x GM x tan(list), on its side, before "
     "adding the moments of the weights."},
    {"compliance",
     "Read the maximum KG at the FINAL displacement and compare it with the FLUID KG. A solid KG held against the limit "
     "flatters her."},
    {"moment",
     "A listing moment is W x GGh, or W x GM x tan(list). Keep transverse moments about the CENTRELINE, starboard "
     "positive, and name the side."},
    {"condition_final",
     "Build the FINAL condition and compare its FLUID KG with the maximum KG read at that same displacement."},
    {"water",
     "Water lying on an intact deck is ADDED WEIGHT with a free surface, not lost buoyancy: its weight is l x b x depth "
     "x density, its Kg the deck plus half the depth."},
    {"rules",
     "Choose the rule the ordinates admit: the first rule needs an ODD number of ordinates, the second 3k + 1."},
    {"marks",
     "The draught marks are not at the perpendiculars. Find the distance between the MARKS, and the trim they show, "
     "before correcting anything."},
    {"perpendiculars",
     "Correct each end draught from its marks to its PERPENDICULAR, in proportion to the observed trim: marks abaft "
     "their perpendicular read deeper when she trims by the stern."},
    {"amidships",
     "Take the mean of port and starboard at the midship marks, then correct it to the midship LINE. Set against the "
     "mean of the ends, it shows the hog or sag."},
    {"mean_of_means",
     "The mean of means, (F + A + 6 x mid) / 8, weights the midship draught to take out the hull's DEFLECTION, hog or "
     "sag, before the book is entered."},
    {"first",
     "The first trim correction is the layer of buoyancy at the CENTRE OF FLOTATION: trim in cm x TPC x (LBP/2 - LCF) "
     "/ LBP, added when the LCF lies toward the deeper end."},
    {"second",
     "The second trim correction allows for the shift of the centre of flotation between the draughts: 50 x trim^2 x "
     "dMCTC / LBP, the trim in metres, ALWAYS added."},
    {"displacement",
     "Apply both trim corrections to the salt water displacement FIRST, then the density: W = W_sw x rho / 1.025, "
     "never the other way round."},
    {"setup",
     "Get GM, the lever BG and the speed in METRES PER SECOND before the formula. Left in knots, the squared speed is "
     "nearly four times too large."},
    {"draught",
     "Heeled, her deepest point is the bilge on the LOW side: d cos(heel) + (B/2) sin(heel), which is more than the "
     "upright draught."},
    {"wind",
     "The wind heeling moment is pressure x area x lever, the lever from the centre of the windage area down to HALF "
     "the draught, where the water's resistance is taken to act."},
    {"residual",
     "The residual lever is GZ less the WIND heeling lever at each angle. What is left of the curve above the heeling "
     "lever is the stability she has in hand."},
    {"levers",
     "lw1 is the steady-wind lever, P A Z / (1000 g W); the gust lever lw2 is one and a half TIMES it."},
    {"roll",
     "The roll angle phi1 = 109 k X1 X2 sqrt(r s) comes from her form and her rolling period T = 2 C B / sqrt(GM). "
     "Take each factor from the criterion's own TABLES, never by guess."},
    {"phi0",
     "phi0 is the steady-wind heel, where lw1 CROSSES the GZ curve. Read it off the curve, not from the initial GM."},
    // loll_transverse
    {"press_up",
     "Pressing up cures a loll only once the tank is FULL: the free surface arrives as soon as the valve opens, so "
     "work the worse GM on commencing first, and fill one tank at a time, the low side first."},
    {"assign",
     "Each parcel's moment is its weight times its distance from the CENTRELINE, signed by side. Set the moments "
     "against the listing moment to cancel, then check the GM she is left with."},
    {"dbtransfer",
     "A tank's capacity is a VOLUME: multiply by the RD of what is in it to get tonnes. Both tanks finish slack, so "
     "both free surfaces count, and the weight moves the distance between the two centroids."},
    // bilging
    {"transverse",
     "An end compartment changes the transverse stability as well as the trim: BM_T is the second moment of the "
     "INTACT waterplane across the ship over the ORIGINAL volume, added to the BILGED KB and set against the KM before "
     "bilging."},
    // List with free surface (list_fsm)
    {"loaded",
     "Settle every weight loaded and discharged BEFORE the derrick starts work: the lift is worked from this "
     "condition, not from the initial one."},
    {"picked_up_1",
     "The instant the weight leaves the quay it hangs at the DERRICK HEAD, plumbed over the quay: its Kg is the head "
     "and its lever the full outreach, so G rises and moves out together."},
    {"slewed_1",
     "Still hanging at the derrick head, now plumbed over its stow: the lever changes, the Kg does not. Check this "
     "instant too, since with an initial list it may be the worst one."},
    {"stowed_1",
     "Landed in its stow the weight drops to its own Kg and lever: G comes down and the GM recovers. This is the "
     "settled condition after the lift."},
    {"swung_out_1",
     "Discharging, the worst instant is just before landing: the weight is off its stow but still the ship's weight, "
     "hanging at the derrick head over the side."},
    {"landed_1",
     "Once landed ashore or in the barge the weight leaves the ship: take it off at its STOW Kg and lever, not at the "
     "derrick head."},
    {"ballasted",
     "Ballast cancels the listing moment only on the OPPOSITE side: w = moment / tcg of the tank, and the tank left "
     "slack adds its own free surface."},
    {"maximum",
     "Set out the list at EVERY instant of the lift side by side; the largest is the critical one, and it is rarely "
     "the last."},
    {"inverse",
     "Work backwards from the permitted list: the GM needed is moment / (W x tan list) AT THE CRITICAL INSTANT, and "
     "the initial KG follows by taking the lift off again."},
    {"grabs",
     "The list allows a listing moment of W x GM x tan(list); each grab over the pile spends w x d of it. Round the "
     "number of grabs DOWN."},
    {"heavy_unit",
     "The unit must give a moment equal and opposite to the one she has: its distance off the centreline is moment / "
     "w, on the side AWAY from the list."},
    {"heeled_draught",
     "A listed ship draws more at the low side: d cos(theta) + (B/2) sin(theta). The question asks for the INCREASE "
     "over the upright draught."},
    {"compare",
     "A tank's free surface appears in full the moment its valve opens, before any weight is in it: open first the "
     "tank whose FSM costs the least GM."},
    // The special unit: inclining, turning, water on deck, air draught, strength.
    {"book",
     "Take from the book only what the question leaves out, entered at the condition she is IN, and say which figure "
     "came from where. A stated figure always beats the table."},
    {"radius",
     "Turn the formula round for r and keep the speed in METRES PER SECOND, squared. The radius, not the diameter, is "
     "what the formula wants, and doubling it at the end gives the turning circle."},
    {"bodily",
     "Rising bodily keeps the TRIM: every draught falls by the same amount, the rise the tallest mast can afford. "
     "Remember she rises as cargo comes OUT, which makes the clearance worse, not better."},
    {"fwa",
     "The fresh water allowance is W / (4 x TPC) in MILLIMETRES, with the salt water W and TPC at her draught. Going "
     "into fresh water she SINKS by it, so her air draught falls by the same amount."},
};
}  // namespace

const std::span<const std::pair<const char*, const char*>> WHY_BY_KEY(WHY_TABLE);

const std::vector<std::pair<const char*, const char*>>& APPROACH()
{
    static const std::vector<std::pair<const char*, const char*>> approaches = [] {
        std::vector<std::pair<const char*, const char*>> out;
        for (const ProblemType* type : placed(&ProblemType::approach_at)) {
            out.emplace_back(type->id, type->approach);
        }
        return out;
    }();
    return approaches;
}

namespace {
const std::pair<const char*, const char*> APPROACH_BY_FAMILY_TABLE[] = {
    {"Trim and draught",
     "You are asked where she floats. Establish the condition she is in, apply the change by moments, and re-enter the "
     "book at the new displacement."},
    {"List and the transverse problems",
     "You are asked a transverse angle, or the weight that causes one. Take moments about the centreline, use a fluid "
     "GM, and name the side."},
    {"Stability and the GZ curve",
     "You are asked about her righting ability. Establish the KG and the GM, free surface included, before any lever "
     "or area is worked."},
    {"Bilging and damage",
     "You are asked what damage does to her. For a hull open to the sea, work by lost buoyancy: displacement and KG "
     "are unchanged, and the waterplane is changed."},
    {"Grain, wind and turning",
     "You are asked whether an outside heeling effect is within what she can stand. Work out the heeling moment and "
     "the limit, and compare them at the right displacement."},
    {"Strength and calculation",
     "You are asked a figure along her length. Work outwards from the load curve, shear force from the load and "
     "bending moment from the shear, and keep the units the answer wants."},
};
}  // namespace

const std::span<const std::pair<const char*, const char*>> APPROACH_BY_FAMILY(APPROACH_BY_FAMILY_TABLE);

namespace {

// Openings of a piece that instruct rather than relate quantities.
constexpr std::array<const char*, 16> INSTRUCTION_OPENINGS = {
    "enter", "read", "quote", "compare", "state", "take", "check", "plot",
    "deduct", "apply", "work ", "find ", "name ", "use ", "draw ", "set "};

// Openings of a remark in words.
constexpr std::array<const char*, 13> REMARK_OPENINGS = {
    "a ", "an ", "the ", "where", "note", "this ", "that ", "here ", "both ", "either ", "it ", "they ", "she "};

// Where the water is found, in the question's figures and then the results'.
constexpr std::array<const char*, 9> WATER_NAMES = {
    "water_rd", "dock_water_rd", "rd", "density", "water_density",
    "water_rd_initial", "water_rd_final", "rd_initial", "rd_final"};
constexpr std::array<const char*, 3> WATER_WORDS = {"water", "water_description", "dock_water"};

constexpr double WATER_TOLERANCE = 0.0005;

template <std::size_t N>
bool opens_with(const QString& lower, const std::array<const char*, N>& openings)
{
    for (const char* opening : openings) {
        if (lower.startsWith(QLatin1String(opening))) {
            return true;
        }
    }
    return false;
}

QString lookup(std::span<const std::pair<const char*, const char*>> table, const QString& key)
{
    for (const auto& [name, text] : table) {
        if (key == QLatin1String(name)) {
            return QString::fromUtf8(text);
        }
    }
    return {};
}

std::optional<double> number_in(const stability::Json& mapping)
{
    if (!mapping.is_object()) {
        return std::nullopt;
    }
    for (const char* name : WATER_NAMES) {
        const auto it = mapping.find(name);
        if (it != mapping.end() && it->is_number()) {
            const double value = it->get<double>();
            if (std::isfinite(value)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

QString words_in(const stability::Json& given)
{
    QStringList texts;
    for (const char* name : WATER_WORDS) {
        QString text;
        if (given.is_object()) {
            const auto it = given.find(name);
            if (it != given.end() && it->is_string()) {
                text = QString::fromStdString(it->get<std::string>());
            }
        }
        texts << text;
    }
    return texts.join(u' ').toLower();
}

}  // namespace

namespace detail {

bool is_formula(const QString& piece)
{
    const QString text = piece.trimmed();
    const QString lower = text.toLower();
    if (opens_with(lower, INSTRUCTION_OPENINGS)) {
        return false;
    }
    const qsizetype equals = text.indexOf(u'=');
    if (opens_with(lower, REMARK_OPENINGS) && equals >= 0) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QString subject = text.left(equals);
        if (subject.contains(u',') || subject.split(blanks, Qt::SkipEmptyParts).size() > 4) {
            return false;
        }
    }
    return equals >= 0 || text.contains(QStringLiteral(" x ")) || text.contains(u'/') || text.contains(u'^');
}

QStringList split_formula(const QString& text)
{
    QStringList pieces;
    for (const QString& raw : text.split(u';')) {
        const QString piece = trim_ends(raw, QStringLiteral(";,"));
        if (piece.size() > 3 && is_formula(piece)) {
            pieces << piece;
        }
    }
    return pieces;
}

QString formula_key(const QString& piece)
{
    QString outside;
    int depth = 0;
    for (const QChar c : piece) {
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            depth = std::max(0, depth - 1);
        } else if (depth == 0) {
            outside += c;
        }
    }
    const qsizetype comma = outside.indexOf(u',');
    if (comma >= 0) {
        outside.truncate(comma);
    }
    QString key;
    for (const QChar c : outside.toLower()) {
        if (!c.isSpace()) {
            key += c;
        }
    }
    return key;
}

std::optional<double> water_of(const stability::Json& given, const stability::Json& result)
{
    if (const auto figure = number_in(given)) {
        return figure;
    }
    if (const auto figure = number_in(result)) {
        return figure;
    }
    const QString words = words_in(given);
    const QString trimmed = words.trimmed();
    if (words.contains(QStringLiteral("fresh")) || trimmed == QStringLiteral("fw") ||
        trimmed == QStringLiteral("f.w.")) {
        return 1.0;
    }
    if (words.contains(QStringLiteral("salt")) || trimmed == QStringLiteral("sw") ||
        trimmed == QStringLiteral("s.w.")) {
        return SALT_WATER_RD;
    }
    return std::nullopt;
}

std::vector<Caution> cautions_for(const stability::Json& given, const stability::Json& result)
{
    std::vector<Caution> cautions;
    if (const auto rd = water_of(given, result)) {
        if (std::abs(*rd - SALT_WATER_RD) > WATER_TOLERANCE) {
            const QString water = std::abs(*rd - 1.0) < WATER_TOLERANCE
                                      ? QStringLiteral("fresh water (RD 1.000)")
                                      : QStringLiteral("water of RD ") + QString::fromStdString(stability::fixed(*rd, 3));
            cautions.push_back(
                {QStringLiteral("She is not in salt water"),
                 QStringLiteral("She is floating in %1, and the hydrostatic tables are drawn for SALT water at RD "
                                "1.025. You cannot read her displacement straight off the draught. Go through the "
                                "underwater volume: read the salt water displacement at that draught, divide by 1.025 "
                                "to get the VOLUME, then multiply by the density she is actually in. V = W / rho, and "
                                "never W x rho - it is the most repeated error in the markers' reports. Book A prints "
                                "a fresh water column, which does the same arithmetic for you; for any other density "
                                "you must do it yourself.")
                     .arg(water)});
        } else {
            cautions.push_back(
                {QStringLiteral("The water she is in"),
                 QStringLiteral("Salt water at RD 1.025, which is what the hydrostatic tables are drawn for, so the "
                                "displacement is read straight off the draught with no density correction. Check this "
                                "on every question: in fresh or dock water the same draught is a different "
                                "displacement, and the route is through the underwater volume, V = W / rho.")});
        }
    }
    bool slack = false;
    if (given.is_object()) {
        for (auto it = given.begin(); it != given.end(); ++it) {
            const QString key = QString::fromStdString(it.key()).toLower();
            if (key.contains(QStringLiteral("fsm")) || key.contains(QStringLiteral("free_surface"))) {
                slack = true;
                break;
            }
        }
    }
    if (slack) {
        cautions.push_back(
            {QStringLiteral("There is a slack tank"),
             QStringLiteral("Free surface moment is i x RD of the liquid IN THE TANK - 0.80 for heavy fuel oil, 1.000 "
                            "for fresh ballast - never the density of the sea outside. Divide it by the FINAL "
                            "displacement, and quote the FLUID GM.")});
    }
    return cautions;
}

}  // namespace detail

QString why_for(const QString& stage_key, const StageText* teaching)
{
    if (teaching != nullptr && !teaching->purpose.trimmed().isEmpty()) {
        return teaching->purpose.trimmed();
    }
    return lookup(WHY_BY_KEY, stage_key);
}

QString approach_for(const QString& problem_id)
{
    const QString own = lookup(APPROACH(), problem_id);
    if (!own.isEmpty()) {
        return own;
    }
    return lookup(APPROACH_BY_FAMILY, family_of(problem_id));
}

}  // namespace app::plans
