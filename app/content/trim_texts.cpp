#include "app/content/trim_texts.h"

namespace app::trim_texts {

const std::array<StageData, 10> STAGE_DATA = {{
    {1, "read", "Read the question", "What you have been given",
     "Before any arithmetic, set down what the question states and what it asks for.", nullptr, nullptr, "question",
     "Where the question or its worksheet gives a figure that differs from the book, the question's figure governs. "
     "Ship A's lightship LCG is 61.665 m in Book A but 69.68 m on two examination worksheets, and the official answer "
     "needs 69.68 m: eight metres of lever, some 165 cm of trim. Questions also state the LBP anywhere from 136.00 m "
     "to 146 m. Use the figure the question gives, and say on the page that you have done so.",
     nullptr},
    {2, "tmd", "Enter the hydrostatics", "The draught she actually floats at",
     "A trimmed ship does not float at the average of her two draughts; she floats at the draught at the centre of "
     "flotation.",
     "TMD = AMD + trim x (LBP/2 - LCF) / LBP",
     "AMD is the apparent mean draught, (F + A) / 2. LCF is measured forward of the after perpendicular. Trim is "
     "positive by the stern.",
     "tmd",
     "Watch the sign of the correction. Trimmed by the stern with the LCF abaft midships, the centre of flotation "
     "lies towards the deeper end, so the true mean draught is greater than the apparent mean. Trimmed by the head, "
     "or with the LCF forward of midships, the correction changes sign. Take it the wrong way round and every later "
     "figure is out by several centimetres at each end, with nothing on the page to show it.",
     "Not needed here: the question gives the displacement directly, so there is no draught to correct."},
    {3, "initial", "Find the initial displacement", "Enter the table and read her out",
     "Enter the hydrostatic table at the true mean draught and read the displacement, MCTC, LCB and LCF together.",
     "V = W / \u03C1",
     "In dock water, work in volume. Volume is displacement divided by density, and mass is volume times density.",
     "table",
     "Divide, never multiply. Using W \u00D7 \u03C1 instead of W / \u03C1 is the single most repeated error across "
     "thirteen markers' reports. Holding the underwater volume as the quantity you carry makes every density "
     "conversion one operation, so the mistake has nowhere to hide.",
     nullptr},
    {4, "new_draught", "Look up the new draught", "Interpolating between printed rows",
     "Where the displacement falls between two printed rows, interpolate the draught and take every other column at "
     "the same fraction.",
     "value = lower + fraction x (upper - lower)",
     "Carry the draught to three decimals. The fraction is the same for every column read at that entry.",
     "interpolate",
     "Read every column you need at the one entry, in one pass, with the same fraction for each. Entering the table "
     "again later at a slightly different figure leaves the MCTC and the LCB belonging to two different conditions, "
     "and that inconsistency costs far more than the rounding that caused it. Work the fraction out once, write it "
     "down, and apply it to every column.",
     "Not needed here: the displacement lands on a printed row, so the draught is read direct with no "
     "interpolation."},
    {5, "moments", "Take moments about the AP", "Every weight, with its lever",
     "Multiply each weight by its distance forward of the after perpendicular and total the column.",
     "moment = W x LCG,  taken about the AP",
     "Loaded weights are positive, discharged weights negative. A discharge is a negative weight at its own lever.",
     "moments",
     "Set the moments out as a table: each item with its weight, its lever and its moment, and the weights and the "
     "moments totalled. The markers give method marks for a clear table even where a slip in the arithmetic later "
     "costs some. Measure every lever from the same end, the after perpendicular, and enter a discharge as a "
     "negative weight. The table also lets you check each line against the question before you go on.",
     nullptr},
    {6, "lcg", "Find the new LCG", "Where G has moved to",
     "The new centre of gravity is the total moment divided by the total weight.",
     "LCG = total moment / total weight", "Both measured about the after perpendicular, in metres.", "lcg",
     "Carry the LCG to three decimals, not two. In the constant draught-aft problem a difference of 0.01 m in the "
     "LCG moves the answer by about 17 cm of trim, and a voyage problem compounds the error from one condition to "
     "the next. Round only in the answer you quote.",
     nullptr},
    {7, "bg", "Trimming lever BG", "Where G sits relative to B",
     "A ship floats with B directly beneath G. Right now they are not in line, and the horizontal distance between "
     "them is the lever that will trim her.",
     "BG = LCB - LCG",
     "Both distances measured forward of the after perpendicular, in metres. A positive answer means G is abaft B.",
     "bg",
     "Take the LCB at her final draught, from the table read at the final displacement, not the initial one. Keep "
     "the subtraction in this order, LCB less LCG, so that the sign gives the direction: positive means G is abaft "
     "B and she settles by the stern. Write the words \"by the stern\" or \"by the head\" beside the figure, since "
     "a bare number earns less.",
     nullptr},
    {8, "trim", "Trimming moment and change of trim", "How far she moves",
     "The trimming moment is the displacement times the lever, and the MCTC turns it into centimetres.",
     "trim (cm) = W x BG / MCTC",
     "Trim is in centimetres inside this formula and in metres when you quote it. MCTC is read at the final "
     "displacement.",
     "trim",
     "This is the third lookup, and it is named as an error in three separate SQA sittings. After the moments have "
     "given you a new displacement, go back into the table and read MCTC, LCB, LCF and KM again at that "
     "displacement. Using the initial figures here is the commonest way a good candidate loses the last few marks.",
     nullptr},
    {9, "apportion", "Apportion by the LCF", "Sharing the trim between the ends",
     "She trims about the centre of flotation, so the two ends do not move by the same amount.",
     "Ta = trim x LCF / LBP,   Tf = trim x (LBP - LCF) / LBP",
     "LCF forward of the after perpendicular. The LBP is the one the question states, even when the tables were "
     "computed on 137.5 m.",
     "apportion",
     "The two ends share the trim equally only when the LCF is exactly amidships. Halving the trim between the ends "
     "is the error this stage prevents: with the LCF well abaft midships it puts each draught out by 10 cm or more. "
     "Use the LBP the question states and the LCF measured from the after perpendicular.",
     nullptr},
    {10, "final", "Final draughts", "The answer, written properly",
     "Apply each share to the true mean draught and quote both draughts with the trim and its direction.",
     "A = TMD + Ta,   F = TMD - Tf", "Quote to three decimals, and name the direction of the trim in words.", "final",
     "State both draughts, aft and forward, with the trim and its direction in words. Then check the answer before "
     "you leave it: the difference between the two draughts must be the trim you have just found, and their mean "
     "must lie close to the true mean draught. A check that fails points straight at a sign or an apportioning "
     "error.",
     nullptr},
}};

const std::array<SheetForm, 3> SHEET_FORM = {{
    {"tan^2(loll) = -2 GM / BM", "tan(loll) = sqrt(-2 GM / BM)"},
    {"tan^2(loll) = -2 GM / BM with G ON THE CENTRELINE", "tan(loll) = sqrt(-2 GM / BM)"},
    {"tan(loll) = sqrt(-2 GM / BM)", "tan(loll) = sqrt(-2 GM / BM)"},
}};

namespace {

std::optional<QString> maybe(const char* text)
{
    if (text == nullptr) {
        return std::nullopt;
    }
    return QString::fromUtf8(text);
}

}  // namespace

const ProblemText& PROBLEM()
{
    static const ProblemText problem{QString::fromUtf8(PROBLEM_ID), QString::fromUtf8(PROBLEM_TITLE),
                                     QString::fromUtf8(PROBLEM_BLURB)};
    return problem;
}

const std::vector<StageText>& STAGES()
{
    static const std::vector<StageText> stages = [] {
        std::vector<StageText> texts;
        for (const StageData& data : STAGE_DATA) {
            StageText text;
            text.stage = data.stage;
            text.key = QString::fromUtf8(data.key);
            text.title = QString::fromUtf8(data.title);
            text.purpose = QString::fromUtf8(data.purpose);
            text.lead = QString::fromUtf8(data.lead);
            text.formula = maybe(data.formula);
            text.terms = maybe(data.terms);
            text.sketch = maybe(data.sketch);
            text.why = maybe(data.why);
            text.skipped = maybe(data.skipped);
            texts.push_back(std::move(text));
        }
        return texts;
    }();
    return stages;
}

const TeachingContent& content()
{
    static const TeachingContent written{PROBLEM(), STAGES()};
    return written;
}

QString sheet_form(const QString& text)
{
    const QString key = text.trimmed();
    for (const SheetForm& row : SHEET_FORM) {
        if (key == QString::fromUtf8(row.engine)) {
            return QString::fromUtf8(row.sheet);
        }
    }
    return text;
}

}  // namespace app::trim_texts
