#include "app/content/common_errors.h"

#include "app/content/registry.h"

namespace app::common_errors {

const std::vector<ErrorList>& BY_PROBLEM()
{
    static const std::vector<ErrorList> lists = {
        {"P-TRIM-LCB",
         {"Take moments about the after perpendicular throughout, with ONE sign convention: mixing levers \"foap\" "
          "with levers \"from midships\" loses the LCG.",
          "The third lookup: once the final displacement is known, go back into the book for MCTC, LCB, LCF and KM "
          "AT THAT DISPLACEMENT.",
          "A discharge is a NEGATIVE weight with a negative moment; subtract it a second time and you have added it "
          "back.",
          "The question's own LBP governs the split of the trim by LCF / LBP, even when the tables were drawn for "
          "ANOTHER length."}},
        {"P-LIST-FSM",
         {"Free surface moment is i x RD of the liquid IN THE TANK, not of the sea outside.",
          "Divide the free surface moment by the FINAL displacement, every weight added first.",
          "A tank divided into n equal compartments has its free surface moment divided by n SQUARED, not by n.",
          "In a derrick problem the greatest list is not always at the outboard swing: work EVERY stage of the lift "
          "to find the critical instant."}},
        {"P-DOCK",
         {"The lever of P is the LCF measured FROM THE AFTER PERPENDICULAR, not LBP minus LCF.",
          "KM is REFINED for the GM at the critical instant (P subtracted and the book re-entered at the reduced "
          "displacement), and held CONSTANT when the question asks for a required trim.",
          "P = MCTC x change of trim in CENTIMETRES / LCF: a trim in metres or a wrong lever spoils everything after "
          "it.",
          "The virtual rise of G is P x KM / W at the instant considered. Using the initial displacement where the "
          "refined rule applies overstates the remaining GM."}},
        {"P-SURVEY",
         {"Correct the draughts for where the marks are BEFORE entering the book: an uncorrected midship draught "
          "carries the hog or sag into the displacement.",
          "Apply the first and second trim corrections IN ORDER, and the density correction to the DISPLACEMENT, "
          "never to the draught.",
          "The light condition is what is LEFT once everything aboard, ballast, fuel, fresh water and stores, has "
          "been deducted."}},
        {"P-INCLINE",
         {"The GM the pendulum gives is at the displacement AS INCLINED, not at the lightship displacement.",
          "Correct for free surface AS THE TANKS WERE during the experiment, then take the SOLID KG.",
          "State the conditions of the experiment: upright and free of the quay, moorings slack, no free surfaces "
          "beyond those recorded, still water and no wind, weights and distances verified, and only essential people "
          "aboard, at known places."}},
        {"P-AIRDRAFT",
         {"Air draught runs from the WATERLINE to the highest point, so it GROWS as she rises: ballasting her down "
          "reduces it.",
          "Trimmed, work the draught AT THE MAST, not the mean draught.",
          "Allow for the height of the TIDE at the time of passage."}},
        {"P-MAXKG",
         {"The maximum KG curve is entered at the displacement and gives a FLUID KG, to be compared with her fluid "
          "KG, not the solid one.",
          "Where the limit is a minimum GM, KG max = KM minus the GM required, BOTH at the same displacement."}},
    };
    return lists;
}

const std::vector<ErrorList>& BY_FAMILY()
{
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
    if (!own.isEmpty()) {
        return own;
    }
    return entries_of(BY_FAMILY(), family_of(problem_id));
}

}  // namespace app::common_errors
