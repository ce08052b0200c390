/*
 * Finds the warnings for a problem id, first among the lists that the problem types carry
 * themselves, then in the list of the id's family, which is written out here. for_problem() ties
 * the two together and searches both with the same helper. Each table is built on its first use
 * and then kept, and an id that neither table covers gives an empty list.
 */
#include "app/content/common_errors.h"

#include "app/content/problem_types.h"
#include "app/content/registry.h"

namespace app::common_errors {

const std::vector<ErrorList>& BY_PROBLEM()
{
    // Built once from the rows that placed() returns, in its order. ErrorList keeps names and
    // entries as bare pointers, so the text of the rows must outlive this list.
    static const std::vector<ErrorList> lists = [] {
        std::vector<ErrorList> out;
        for (const ProblemType* type : placed(&ProblemType::errors_at)) {
            out.push_back({type->id, type->errors});
        }
        return out;
    }();
    return lists;
}

const std::vector<ErrorList>& BY_FAMILY()
{
    // The names are keys: family_of() must return them letter for letter, capitals included. A
    // family renamed on one side only would leave its types without warnings, unless they have a
    // list of their own.
    static const std::vector<ErrorList> lists = {
        {"Trim and draught",
         {"Trim is A minus F, POSITIVE by the stern.",
          "MCTC formulae work in CENTIMETRES: a trim in metres is out by a factor of a hundred.",
          "Read MCTC, LCB, LCF and KM AGAIN at the final displacement.",
          "The LCF is measured from the AFTER perpendicular; using L minus LCF swaps the shares of the two "
          "draughts."}},
        {"List and the transverse problems",
         {"Free surface moment takes the RD of the liquid IN THE TANK: 0.80 for heavy fuel oil, 1.000 for fresh "
          "ballast.",
          "The free surface correction divides by the FINAL displacement, with every weight added first.",
          "A list (G off the centreline, the ship stable) is NOT a loll (G on the centreline, GM negative).",
          "tan(list) = GGh / GM uses the FLUID GM."}},
        {"Stability and the GZ curve",
         {"Areas under a GZ curve are in METRE-RADIANS. Convert the ordinate spacing with h = degrees / 57.3 before "
          "applying Simpson's rule; leaving it in degrees inflates every area by that factor.",
          "A loll is NOT a list: tan squared(loll) = -2 GM / BM, with G on the centreline.",
          "The cure for a loll is to LOWER G: press up slack tanks, the low side first, and never shift weight "
          "across to the high side.",
          "The maximum GZ must come at 30 degrees or more under the 1998 Rules and at 25 degrees or more under the "
          "2008 IS Code: report the angle against BOTH."}},
        {"Bilging and damage",
         {"Decide by the compartment, never by the word \"flooded\": LOST BUOYANCY for a hull breached to the sea, "
          "ADDED WEIGHT with free surface for water put into an intact compartment.",
          "Permeability reduces BOTH the volume lost and the waterplane area lost.",
          "V = W / rho, never W x rho.",
          "After bilging an END compartment the centre of flotation moves: re-work the trim about the NEW LCF."}},
        {"Grain, wind and turning",
         {"The tabulated VHM ALREADY contains the 12 per cent settling allowance: do not add it again.",
          "Actual heeling moment = VHM / stowage factor, compared with the maximum permissible at the FINAL "
          "displacement and the virtual VCG: the displacement first.",
          "The assumed shift is 15 degrees in a filled compartment and 25 degrees in a partly filled one; 12 degrees "
          "is the LIMITING ANGLE OF HEEL, not a shift.",
          "Heel when turning has two lawful levers: BG = KG - KB on the SQA papers, KG - d/2 on the MCA formula "
          "sheet of September 2020. Say which you used."}},
        {"Strength and calculation",
         {"Shear force is the AREA under the load curve, and bending moment the AREA under the shear force curve.",
          "Simpson's first rule needs an ODD number of equally spaced ordinates before the multipliers 1, 4, 2, 4, 1 "
          "apply.",
          "Keep the common interval, and state it, in the UNITS the answer wants."}},
    };
    return lists;
}

namespace {

// Returns the entries of the first list with this name and reads no further. An unknown name and a
// list without entries give the same empty result, which for_problem() relies on.
QStringList entries_of(const std::vector<ErrorList>& lists, const QString& name)
{
    QStringList out;
    for (const ErrorList& list : lists) {
        if (name == QString::fromUtf8(list.name)) {
            for (const char* entry : list.entries) {
                out << QString::fromUtf8(entry);
            }
            break;
        }
    }
    return out;
}

}  // namespace

QStringList for_problem(const QString& problem_id)
{
    QStringList own = entries_of(BY_PROBLEM(), problem_id);
    // The test is on the entries, not on whether a row was found, so a type placed with an empty
    // list still falls through to its family.
    if (!own.isEmpty()) {
        return own;
    }
    // A family name that is not in the table gives an empty list, not an error.
    return entries_of(BY_FAMILY(), family_of(problem_id));
}

}  // namespace app::common_errors
