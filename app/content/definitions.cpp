/*
 * Holds the glossary of ship stability terms and answers look-ups in it by exact term, by group
 * and by free text. One table, built on the first call of DEFINITIONS(), owns the entries;
 * BY_TERM(), BY_GROUP() and search() hand out pointers into it and copy no entry. A search
 * lower-cases its needle and looks for it in the haystacks, a second list that runs parallel to
 * the table, index for index. The haystacks and both indexes are built from DEFINITIONS(), so the
 * table is complete before them, whichever function is called first.
 */
#include "app/content/definitions.h"

#include <iterator>

// Figures quoted from the data books agree with the shipped tables: Ship A
// (data/shipA_*.csv) has LBP 137.500 m, summer draught 8.867 m, 19006 t,
// TPC 24.28 salt and 23.68 fresh there, Cb 0.7437, summer freeboard 2.953 m
// to the deck line at 11.820 m, F 196 mm above S and T and W 185 mm either
// side of it, lightship 4430 t with KG 8.500 m and LCG 61.665 m, summer
// deadweight 14576 t; her KN table is entered on displacement, Ship B's on
// draught.

namespace app::definitions {
namespace {

// Content table: one designated-initialiser entry per term, data only.
std::vector<DefinitionEntry> make_table()
{
    using std::nullopt;
    // Designated initialisers must keep the order in which DefinitionEntry declares its fields, so
    // a new entry follows the order used here. Each name in `see_also` is the term of another
    // entry, letter for letter: renaming a term means changing it in the lists that name it. An
    // entry's place decides where search() returns it, and the groups are not kept together: the
    // last three entries belong to "dimensions", "centres" and "transverse", whose other entries
    // stand far above, and BY_GROUP() gathers them. An absent alias, symbol or drawing is nullopt,
    // not an empty string.
    return {
        {
            .group = "dimensions",
            .term = "Length between perpendiculars",
            .also = "LBP",
            .symbol = "L",
            .one_line = "The length of the ship measured between the forward and after perpendiculars.",
            .body = "The after perpendicular (AP) is drawn through the rudder stock, and the forward perpendicular "
                    "(FP) where the summer load waterline crosses the fore side of the stem. LBP is the length the "
                    "hydrostatic particulars are worked on, and the length over which the trim is shared between "
                    "the two ends.",
            .diagram = "def_lbp",
            .exam = "Use the LBP the question states, not the table's: questions state anything from 136.00 m to "
                    "146 m while Ship A's tables are computed on 137.500 m, and the printed answers use the "
                    "question's figure.",
            .see_also = {"Draught", "Centre of flotation"},
        },
        {
            .group = "dimensions",
            .term = "Draught",
            .also = nullopt,
            .symbol = "d",
            .one_line = "The vertical distance from the keel to the waterline at a stated point along the ship.",
            .body = "Draughts are read at the marks forward, aft and amidships; corrected to the perpendiculars "
                    "they give the draught forward and the draught aft, and their average is the apparent mean "
                    "draught. The hydrostatic table is entered with a draught measured the same way as its own.",
            .diagram = "def_draught",
            .exam = "A draught read at the marks is not the draught at the perpendicular: when the marks stand off "
                    "the perpendiculars and she is trimmed, correct them before anything else. Write every draught "
                    "to three decimals of a metre and say which end it belongs to.",
            .see_also = {"True mean draught", "Freeboard"},
        },
        {
            .group = "dimensions",
            .term = "True mean draught",
            .also = "TMD, draught at the LCF",
            .symbol = nullopt,
            .one_line = "The draught at the centre of flotation, which is the draught corresponding to the ship's "
                        "displacement.",
            .body = "With the ship trimmed, the average of the forward and after draughts is the draught amidships, "
                    "not at the centre of flotation, and the hydrostatic table must be entered with the draught at "
                    "F. The correction is the trim times the distance of F from amidships over the LBP, added when "
                    "F is abaft amidships and she trims by the stern.",
            .diagram = "def_tmd",
            .exam = "TMD = AMD + trim x (LBP/2 - LCF) / LBP, with trim positive by the stern and the LCF measured "
                    "from the after perpendicular. Getting the sign the wrong way round is a silent error worth "
                    "several centimetres at each end.",
            .see_also = {"Centre of flotation", "Trim", "Draught"},
        },
        {
            .group = "dimensions",
            .term = "Freeboard",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The vertical distance from the waterline to the upper edge of the deck line at the side, "
                        "amidships.",
            .body = "The deck line marks the freeboard deck, and the load line marks below it show the least "
                    "freeboard allowed in each season and water. Freeboard plus draught is the depth at the same "
                    "point, so every centimetre of extra draught is a centimetre less freeboard and less reserve "
                    "buoyancy.",
            .diagram = "def_freeboard",
            .exam = "Take the freeboard to the deck line at the side amidships, not to a deck at either end. Ship "
                    "A's summer freeboard is 2.953 m at her summer draught of 8.867 m, and the two together make "
                    "the 11.820 m from keel to deck line.",
            .see_also = {"Reserve buoyancy", "Draught"},
        },
        {
            .group = "dimensions",
            .term = "Reserve buoyancy",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The volume of the enclosed, watertight hull above the waterline.",
            .body = "It is the buoyancy still in hand: when she is loaded or holed, the part above the water is "
                    "what can be immersed to keep her afloat. Freeboard is assigned so that a minimum of it always "
                    "remains, for her to rise to a sea and to survive flooding.",
            .diagram = "def_reserve_buoyancy",
            .exam = "It is a volume, not a height: quote it in cubic metres, or as a percentage of the displaced "
                    "volume, and count only spaces that are closed and watertight. A bilged compartment uses up "
                    "reserve buoyancy as she sinks to make good the lost volume.",
            .see_also = {"Freeboard", "Lost buoyancy method", "Permeability"},
        },
        {
            .group = "dimensions",
            .term = "Block coefficient",
            .also = "Cb",
            .symbol = "Cb",
            .one_line = "The ratio of the underwater volume to the volume of the box of the same length, breadth "
                        "and draught.",
            .body = "Cb = V / (L x B x d), where V is the volume of displacement. A fine, fast ship has a low block "
                    "coefficient and a full cargo ship a high one; it changes with the draught, so it is always "
                    "quoted at a stated draught.",
            .diagram = "def_block_coefficient",
            .exam = "Ship A's block coefficient is 0.7437 at the summer draught. Given Cb and no table, the "
                    "displacement is L x B x d x Cb x density, with the length, breadth and draught the "
                    "coefficient was quoted on and the density of the water she floats in.",
            .see_also = {"Displacement", "Waterplane area coefficient"},
        },
        {
            .group = "dimensions",
            .term = "Air draught",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The vertical distance from the waterline to the highest point of the ship.",
            .body = "It decides whether she can pass under a bridge or an overhead cable, and it grows as she "
                    "lightens. The clearance is the height of the span above the water at the time, less the air "
                    "draught.",
            .diagram = "def_air_draught",
            .exam = "Work it from the draught at the position of the highest point, not from the mean: trim by the "
                    "stern lifts a foremast and lowers a mainmast aft. The span's height must be taken above "
                    "the water at the tide of the moment, and the clearance left over quoted.",
            .see_also = {"Draught"},
        },
        {
            .group = "centres",
            .term = "Centre of buoyancy",
            .also = nullopt,
            .symbol = "B",
            .one_line = "The centroid of the underwater volume, through which the whole force of buoyancy acts "
                        "vertically upwards.",
            .body = "Its height above the keel is KB and its distance from the after perpendicular the LCB. B moves "
                    "whenever the shape of the underwater volume changes: when she sinks or rises, trims or heels.",
            .diagram = "def_centre_of_buoyancy",
            .exam = "B moves with the underwater volume, so the LCB is read again at the new displacement. Leaving "
                    "out that third lookup of the table has been named as an error in three separate SQA "
                    "sittings.",
            .see_also = {"Centre of gravity", "Metacentre", "Displacement"},
        },
        {
            .group = "centres",
            .term = "Centre of gravity",
            .also = nullopt,
            .symbol = "G",
            .one_line = "The point through which the whole weight of the ship and everything aboard her acts "
                        "vertically downwards.",
            .body = "Its height above the keel is KG, its distance from the after perpendicular the LCG and its "
                    "distance from the centreline the TCG. G moves directly towards a weight loaded, directly away "
                    "from a weight discharged, and parallel to the shift of a weight moved.",
            .diagram = "def_centre_of_gravity",
            .exam = "G moves only when a weight is loaded, discharged or shifted, never because she heels or trims. "
                    "A slack tank does not move G itself: its free surface raises G virtually, and that fluid KG is "
                    "the one her stability is judged on.",
            .see_also = {"Centre of buoyancy", "Free surface effect", "KG"},
        },
        {
            .group = "centres",
            .term = "Metacentre",
            .also = "Transverse metacentre",
            .symbol = "M",
            .one_line = "The point where the vertical through the centre of buoyancy of the slightly heeled ship "
                        "cuts the centreline.",
            .body = "For small angles of heel, up to about 10 to 15 degrees, M stays practically fixed, so the ship "
                    "behaves as if hung from it. Its height above the keel, KM = KB + BM, is printed in the "
                    "hydrostatic table.",
            .diagram = "def_metacentre",
            .exam = "Read KM from the table at the ship's own draught or displacement, and read it again after "
                    "loading. At large angles the metacentre no longer stays put, so there the GZ curve, not GM, "
                    "describes her stability.",
            .see_also = {"Metacentric height", "Centre of buoyancy"},
        },
        {
            .group = "centres",
            .term = "Metacentric height",
            .also = "GM",
            .symbol = "GM",
            .one_line = "The vertical distance between the centre of gravity and the metacentre.",
            .body = "GM = KM - KG. A positive GM means G lies below M and she returns upright from a small heel, "
                    "the righting lever being GM x sin(heel); a large GM makes her stiff with a quick, violent "
                    "roll, a small one tender with a slow roll.",
            .diagram = "def_gm",
            .exam = "The KG in GM = KM - KG is the fluid KG, after the free surface correction: a GM from the solid "
                    "KG overstates her stability, and it is the fluid GM that must meet the 0.15 m minimum of "
                    "the intact criteria. Give the GM with its sign; a negative GM is an answer, not a slip.",
            .see_also = {"Metacentre", "Free surface effect", "Angle of loll"},
        },
        {
            .group = "centres",
            .term = "Centre of flotation",
            .also = "LCF, the tipping centre",
            .symbol = "F",
            .one_line = "The centroid of the area of the waterplane, about which the ship trims.",
            .body = "Its position is given as the LCF, measured from the after perpendicular or from amidships "
                    "depending on the book. A small weight loaded directly over F makes her sink bodily without "
                    "changing trim; loaded anywhere else it also trims her about F.",
            .diagram = "def_lcf",
            .exam = "Share the trim about F: Ta = trim x LCF / LBP and Tf = trim x (LBP - LCF) / LBP, with the LCF "
                    "from the after perpendicular. Splitting the trim equally is worth 10 cm or more at each end "
                    "with the LCF well aft.",
            .see_also = {"Trim", "True mean draught", "MCTC"},
        },
        {
            .group = "centres",
            .term = "BM",
            .also = "Metacentric radius",
            .symbol = "BM",
            .one_line = "The height of the metacentre above the centre of buoyancy.",
            .body = "BM = I / V: the second moment of the waterplane area about the centreline divided by the "
                    "volume of displacement. For a box-shaped vessel it is B squared / 12d, so it falls as she "
                    "loads and rises as she lightens.",
            .diagram = "def_bm",
            .exam = "Divide by the volume V in cubic metres, not the displacement in tonnes: I / W is out by the "
                    "density. For a box, work KB = d / 2 and BM = B squared / 12d separately and add them for KM.",
            .see_also = {"Metacentre", "Second moment of area"},
        },
        {
            .group = "transverse",
            .term = "List",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The angle of heel a ship takes when her centre of gravity lies off the centreline, with a "
                        "positive GM.",
            .body = "She heels until the centre of buoyancy is vertically below G. For small angles tan(list) = "
                    "GG1 / GM, where GG1 is the sideways shift of G found by taking moments about the centreline.",
            .diagram = "def_list",
            .exam = "A list comes from G off the centreline; a loll from a negative GM with G on it, and the cures "
                    "are opposite. Use the fluid GM in tan(list) = GG1 / GM, and say which side she lists to.",
            .see_also = {"Angle of loll", "Metacentric height"},
        },
        {
            .group = "transverse",
            .term = "Angle of loll",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The angle at which a ship with a negative initial GM comes to rest, with her centre of "
                        "gravity on the centreline.",
            .body = "Upright, G is above M and she cannot stay there; as she heels, B moves out until it is "
                    "vertically below G and she lies there with GZ zero. For a wall-sided ship tan(loll) = the "
                    "square root of (2 x GM / BM), the GM taken without its sign.",
            .diagram = "def_angle_of_loll",
            .exam = "Never correct a loll by moving weight to the high side: she flops over to a greater angle the "
                    "other way. Lower G: fill a divided double-bottom tank on the low side first, and expect its "
                    "free surface to make her worse before the added weight makes her better.",
            .see_also = {"List", "Metacentric height", "Free surface effect"},
        },
        {
            .group = "transverse",
            .term = "Free surface effect",
            .also = "FSE",
            .symbol = nullopt,
            .one_line = "The virtual rise of the centre of gravity caused by liquid free to move in a slack tank.",
            .body = "When she heels, the liquid runs to the low side and its centre g moves with it, which harms "
                    "her stability as much as raising G would. The rise is the free surface moment divided by the "
                    "displacement and depends on the shape of the surface, not on how much liquid is in the tank.",
            .diagram = "def_free_surface",
            .exam = "FSM = i x RD, with RD that of the liquid in the tank (0.80 for heavy fuel oil); the books "
                    "tabulate i, not the moment. A tank pressed full or empty has no free surface.",
            .see_also = {"Free surface correction", "Metacentric height"},
        },
        {
            .group = "transverse",
            .term = "Free surface correction",
            .also = "FSC",
            .symbol = "FSC",
            .one_line = "The amount by which the solid GM is reduced, or the KG raised, to allow for the free "
                        "surfaces aboard.",
            .body = "FSC = FSM total / W: the free surface moments of all the slack tanks added up and divided by "
                    "the displacement. Added to the solid KG it gives the fluid KG.",
            .diagram = "def_fsc",
            .exam = "Divide a tank lengthways into n equal compartments and its free surface moment is divided by "
                    "n squared: two longitudinal bulkheads make three compartments and a ninth of the moment. "
                    "Every slack tank must be counted, however little it holds.",
            .see_also = {"Free surface effect", "Metacentric height"},
        },
        {
            .group = "transverse",
            .term = "Righting lever",
            .also = "GZ",
            .symbol = "GZ",
            .one_line = "The horizontal distance between the verticals through the centre of gravity and the "
                        "centre of buoyancy of the heeled ship.",
            .body = "GZ = KN - KG x sin(heel), the KN read from the cross curves at her displacement; at small "
                    "angles GZ = GM x sin(heel). It is the arm of the couple that returns her towards the upright.",
            .diagram = "def_gz",
            .exam = "The KG in GZ = KN - KG x sin(heel) is the fluid KG. Enter the KN table the way it is printed: "
                    "Ship A's KN table on displacement, Ship B's on draught.",
            .see_also = {"Righting moment", "GZ curve", "Metacentric height"},
        },
        {
            .group = "transverse",
            .term = "Righting moment",
            .also = "Moment of statical stability",
            .symbol = nullopt,
            .one_line = "The moment that returns a heeled ship towards the upright: her displacement times the "
                        "righting lever.",
            .body = "The weight acting down through G and the buoyancy acting up through B1 form a couple whose arm "
                    "is GZ, so the moment is W x GZ in tonne-metres. At small angles it is W x GM x sin(heel).",
            .diagram = "def_righting_moment",
            .exam = "The answer is a moment in tonne-metres, not the lever in metres. Use the displacement at the "
                    "time, with any weight just loaded included.",
            .see_also = {"Righting lever", "GZ curve"},
        },
        {
            .group = "longitudinal",
            .term = "Trim",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The difference between the draught aft and the draught forward.",
            .body = "Deeper aft is trim by the stern, deeper forward trim by the head, and equal draughts are even "
                    "keel. A change of trim is the trimming moment divided by the MCTC, in centimetres, and she "
                    "turns about the centre of flotation.",
            .diagram = "def_trim",
            .exam = "Trim = W x (LCB - LCG) / MCTC in centimetres, both measured from the after perpendicular: G "
                    "abaft B trims her by the stern. Keep trim by the stern positive through the whole answer.",
            .see_also = {"MCTC", "Centre of flotation", "True mean draught"},
        },
        {
            .group = "longitudinal",
            .term = "MCTC",
            .also = "Moment to change trim one centimetre",
            .symbol = "MCTC",
            .one_line = "The moment that changes the ship's trim by exactly one centimetre.",
            .body = "MCTC = W x GM longitudinal / (100 x L), in tonne-metres per centimetre, and the hydrostatic "
                    "table prints it against draught. The change of trim in centimetres is the trimming moment "
                    "divided by the MCTC.",
            .diagram = "def_mctc",
            .exam = "Read it again at the final displacement, not the initial one. For a bilged box-shaped vessel "
                    "form it on GM longitudinal, not BM longitudinal, else the answer is 60 mm out at each end.",
            .see_also = {"Trim", "TPC"},
        },
        {
            .group = "longitudinal",
            .term = "TPC",
            .also = "Tonnes per centimetre immersion",
            .symbol = "TPC",
            .one_line = "The weight to be loaded or discharged to change the ship's mean draught by one centimetre.",
            .body = "TPC = waterplane area x density / 100, so it is larger in salt water than in fresh and grows as "
                    "the waterplane widens. The sinkage in centimetres is the weight loaded divided by the TPC, for "
                    "weights small enough that the waterplane hardly changes.",
            .diagram = "def_tpc",
            .exam = "Read the TPC of the water she is in: Ship A's table prints a salt and a fresh column, 24.28 "
                    "and 23.68 at the summer draught. For a large change of draught use the displacement column "
                    "instead.",
            .see_also = {"MCTC", "Relative density"},
        },
        {
            .group = "longitudinal",
            .term = "Displacement",
            .also = nullopt,
            .symbol = "W",
            .one_line = "The weight of the ship and everything aboard her, equal to the weight of the water she "
                        "displaces.",
            .body = "W = V x density: the underwater volume times the density of the water she floats in. Lightship "
                    "plus deadweight is the displacement, and the hydrostatic table gives it against draught in "
                    "salt water and in fresh.",
            .diagram = "def_displacement",
            .exam = "From tonnes to cubic metres V = W / rho, never W x rho: the most repeated error across "
                    "thirteen markers' reports.",
            .see_also = {"Deadweight", "Relative density", "Block coefficient"},
        },
        {
            .group = "longitudinal",
            .term = "Deadweight",
            .also = "DWT",
            .symbol = nullopt,
            .one_line = "The weight of everything a ship carries (cargo, fuel, water, ballast, stores and crew): "
                        "her displacement less her lightship.",
            .body = "Deadweight = displacement - lightship at any draught, and the summer deadweight is the figure "
                    "at her summer draught. Ship A's is 14576 t: her 19006 t summer displacement less her 4430 t "
                    "lightship.",
            .diagram = nullopt,
            .exam = "Deadweight is not cargo: fuel, fresh water, ballast and stores come out of it first. The cargo "
                    "she can still load is the deadweight at the maximum permitted draught less everything "
                    "already aboard.",
            .see_also = {"Displacement", "Lightship"},
        },
        {
            .group = "longitudinal",
            .term = "Lightship",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The displacement of the ship complete and ready for sea, with nothing aboard that counts as "
                        "deadweight.",
            .body = "It includes the hull, machinery and equipment, with the water in the boilers and machinery at "
                    "working level, but no cargo, fuel, fresh water, ballast, stores or crew. Its weight and centre "
                    "of gravity are found by the inclining experiment and printed in the stability book.",
            .diagram = nullopt,
            .exam = "The question and its worksheet override the booklet: Ship A's lightship LCG is 61.665 m in "
                    "Book A and 69.68 m on two examination worksheets, and the official answer needs 69.68, eight "
                    "metres of lever and 165 cm of trim.",
            .see_also = {"Deadweight", "Inclining experiment"},
        },
        {
            .group = "longitudinal",
            .term = "Relative density",
            .also = "RD, specific gravity",
            .symbol = nullopt,
            .one_line = "The density of a liquid divided by the density of fresh water.",
            .body = "Fresh water is RD 1.000 and salt water RD 1.025, that is 1.025 t per cubic metre, with dock "
                    "water between them. The same ship displaces a larger volume, and floats deeper, in water of "
                    "lower density.",
            .diagram = "def_density",
            .exam = "Volume times RD gives tonnes only with the RD of that liquid: fuel oil, fresh water and dock "
                    "water each have their own. Find a draught in dock water through the dock water allowance, not "
                    "by scaling the displacement.",
            .see_also = {"Displacement", "TPC", "Fresh water allowance"},
        },
        {
            .group = "longitudinal",
            .term = "Fresh water allowance",
            .also = "FWA",
            .symbol = "FWA",
            .one_line = "The amount by which the mean draught increases when the ship passes from salt water into "
                        "fresh water at the same displacement.",
            .body = "FWA = summer displacement / (4 x salt water TPC at the summer draught), in millimetres, and the "
                    "F mark of the load line stands that far above S. In dock water the dock water allowance is "
                    "DWA = FWA x (1025 - dock water density in kg/m3) / 25.",
            .diagram = "def_fwa",
            .exam = "Loading in dock water she may submerge her load line by the dock water allowance, no more. On "
                    "Ship A, 19006 / (4 x 24.28) = 196 mm, the distance her freeboard sheet puts F above S, and the "
                    "summer to tropical and winter steps are 8867 / 48 = 185 mm.",
            .see_also = {"Relative density", "Freeboard"},
        },
        {
            .group = "curves",
            .term = "GZ curve",
            .also = "Curve of statical stability",
            .symbol = nullopt,
            .one_line = "The righting lever GZ plotted against the angle of heel, for one displacement and one KG.",
            .body = "It is built from the KN values at each angle, GZ = KN - KG x sin(heel), and read for the "
                    "maximum GZ and its angle, the range of stability and the areas under it. Its slope at the "
                    "origin is the GM: the tangent there meets a vertical at 57.3 degrees at a height equal to GM.",
            .diagram = "def_gz_curve",
            .exam = "Work GZ at every angle the KN table gives, with the fluid KG, and draw a smooth curve through "
                    "the points; every criterion is read off it, so one point wrong carries into every answer. "
                    "Draw the GM at 57.3 degrees to check the start of the curve.",
            .see_also = {"Righting lever", "Range of stability", "Angle of vanishing stability"},
        },
        {
            .group = "curves",
            .term = "Range of stability",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The range of angles of heel over which the righting lever is positive.",
            .body = "It runs from the upright, or from the angle of loll, to the angle of vanishing stability. "
                    "Inside it a heeled ship tends to return; beyond it the lever turns her further over.",
            .diagram = "def_range",
            .exam = "Quote the range as from one angle to another, 0 (or the angle of loll) to the angle of "
                    "vanishing stability, not as the end angle alone. A higher KG brings the angle of vanishing "
                    "stability nearer and shortens the range.",
            .see_also = {"GZ curve", "Angle of vanishing stability"},
        },
        {
            .group = "curves",
            .term = "Angle of vanishing stability",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The angle of heel at which the righting lever returns to zero, beyond which she capsizes.",
            .body = "Past it GZ is negative and the couple heels her further instead of righting her. It is read "
                    "where the GZ curve cuts the axis again, interpolating between the two angles either side.",
            .diagram = "def_vanishing",
            .exam = "Read it off the curve drawn with the fluid KG; a curve on the solid KG puts it too far out. "
                    "Interpolate between the worked angles rather than quoting the nearest printed one.",
            .see_also = {"Range of stability", "GZ curve"},
        },
        {
            .group = "curves",
            .term = "Dynamical stability",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The work done in heeling the ship to a given angle: her displacement times the area under "
                        "the GZ curve up to that angle.",
            .body = "The area is found by Simpson's rules from GZ values at equal intervals of heel, in "
                    "metre-radians, and the work in tonne-metre-radians. The intact stability criteria set minimum "
                    "areas up to 30 and 40 degrees and between the two.",
            .diagram = "def_dynamical",
            .exam = "Areas under the GZ curve are always in metre-radians, with h = degrees / 57.3; left in degrees "
                    "the answer is 57.3 times too large.",
            .see_also = {"GZ curve", "Simpson's rule"},
        },
        {
            .group = "curves",
            .term = "Simpson's rule",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "A rule for the area under a curve from its ordinates at equal intervals.",
            .body = "The first rule takes an odd number of ordinates with the multipliers 1, 4, 2, 4, ..., 4, 1, "
                    "and the area is h/3 times the sum of the products, h being the interval. The second rule takes "
                    "a number one more than a multiple of three, with 1, 3, 3, 2, ..., 3, 3, 1 and 3h/8.",
            .diagram = "def_simpson",
            .exam = "Count the ordinates before choosing the rule: the first needs an odd number, the second one "
                    "more than a multiple of three. For an area under the GZ curve put h in radians.",
            .see_also = {"Dynamical stability", "GZ curve"},
        },
        {
            .group = "damage",
            .term = "Permeability",
            .also = nullopt,
            .symbol = "mu",
            .one_line = "The proportion of a space that water can occupy when it floods.",
            .body = "Permeability = the volume water can enter / the whole volume of the space, as a percentage or "
                    "a fraction. An empty compartment is close to 100 per cent, an engine room about 85 and a "
                    "space of general cargo about 60, so a loaded compartment takes in less water and she sinks less.",
            .diagram = "def_permeability",
            .exam = "Apply it to both the volume and the waterplane area lost: sinkage = permeability x v / (A - "
                    "permeability x a), with v and a the volume and the waterplane area of the flooded space and A "
                    "the intact waterplane.",
            .see_also = {"Lost buoyancy method", "Reserve buoyancy"},
        },
        {
            .group = "damage",
            .term = "Lost buoyancy method",
            .also = "Constant displacement method",
            .symbol = nullopt,
            .one_line = "The treatment of a bilged compartment as buoyancy lost, the displacement and G staying as "
                        "they were.",
            .body = "The flooded space no longer supports her, so she sinks until the intact hull makes up the lost "
                    "volume, and the lost waterplane area reduces the second moment and with it BM and KM. W and KG "
                    "do not change, so the GM comes from the new KM and the old KG.",
            .diagram = "def_lost_buoyancy",
            .exam = "Use it always for a hull breached to the sea, as every model answer from 1988 to 2014 does. "
                    "Added weight gives the same draught and a different GM.",
            .see_also = {"Added weight method", "Permeability", "Reserve buoyancy"},
        },
        {
            .group = "damage",
            .term = "Added weight method",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The treatment of water entering a compartment as a weight loaded, with its own free "
                        "surface.",
            .body = "The water is added to the displacement at its own centre of gravity, G moves towards it, and "
                    "the free surface of the water in the space is allowed for. She sinks to the new displacement "
                    "read from the hydrostatic table.",
            .diagram = "def_added_weight",
            .exam = "Keep it for water held inside the ship, such as a tank filled or water from fire fighting; a "
                    "compartment open to the sea is lost buoyancy. The two give the same draughts but different GMs, "
                    "because W differs.",
            .see_also = {"Lost buoyancy method", "Free surface effect"},
        },
        {
            .group = "special",
            .term = "Grain heeling moment",
            .also = "GHM",
            .symbol = nullopt,
            .one_line = "The heeling moment caused by the assumed shift of grain in a ship's holds.",
            .body = "It is the sum of the volumetric heeling moments of the compartments divided by the stowage "
                    "factor, in tonne-metres. The stability book's table of maximum permissible heeling moments, "
                    "entered with the displacement and the virtual VCG, decides whether she complies.",
            .diagram = "def_grain",
            .exam = "The assumed shift is 15 degrees in a filled compartment and 25 in a partly filled one, and 12 "
                    "degrees is the limiting angle of heel. Compare the actual moment with the permissible one at "
                    "the same displacement.",
            .see_also = {"Volumetric heeling moment", "Angle of repose"},
        },
        {
            .group = "special",
            .term = "Volumetric heeling moment",
            .also = "VHM",
            .symbol = "VHM",
            .one_line = "The heeling moment of the assumed grain shift in a compartment, given as a volume times a "
                        "distance.",
            .body = "The stability book tabulates it for each compartment, filled or partly filled, the partly "
                    "filled figures against the ullage. Divided by the stowage factor it gives the heeling moment "
                    "in tonne-metres.",
            .diagram = nullopt,
            .exam = "Divide by the stowage factor in cubic metres per tonne; multiplying by it gives an answer many "
                    "times too large. Read a partly filled compartment's figure at its actual ullage.",
            .see_also = {"Grain heeling moment"},
        },
        {
            .group = "special",
            .term = "Critical instant",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The instant, in dry-docking a ship trimmed by the stern, just before she takes the blocks "
                        "along her whole length, when the upthrust at the stern is greatest.",
            .body = "From the moment the stern touches, the blocks take a growing upthrust P as the water falls, "
                    "and the virtual loss of GM grows with it; it is greatest, and the GM least, at the critical "
                    "instant. P = MCTC x change of trim / the distance of the after perpendicular from F, and her "
                    "GM must still be positive at that moment.",
            .diagram = "def_critical_instant",
            .exam = "Virtual loss of GM = P x KM / W, and the W in that expression is the INITIAL displacement. Use "
                    "refined KM - re-enter the table at the reduced displacement - for GM at the critical instant, "
                    "but constant KM for a required trim. The rule is scoped by the problem type, and using the "
                    "wrong branch flips the sign of the answer.",
            .see_also = {"Metacentric height", "Centre of flotation"},
        },
        {
            .group = "special",
            .term = "Inclining experiment",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The experiment that finds a ship's GM, and from it her KG, by moving a known weight across "
                        "the deck and measuring the heel.",
            .body = "A weight w moved a distance d across the deck heels her, and the deflection of a pendulum of "
                    "known length gives the angle. GM = w x d x pendulum length / (W x deflection), and KG = KM - "
                    "GM, corrected to the lightship condition.",
            .diagram = "def_inclining",
            .exam = "The conditions are worth marks: calm weather, no wind, slack moorings, no free surface, all "
                    "weights accounted for, and the ship near the lightship condition.",
            .see_also = {"Metacentric height", "Lightship"},
        },
        {
            .group = "special",
            .term = "Angle of repose",
            .also = nullopt,
            .symbol = nullopt,
            .one_line = "The greatest angle to the horizontal at which the surface of a bulk cargo stands without "
                        "sliding.",
            .body = "A cargo with a small angle of repose flows freely and shifts when she rolls; grain, at 30 "
                    "degrees or less, is trimmed and treated by the grain rules. A coarse cargo with a large angle "
                    "stands steeper and shifts less.",
            .diagram = nullopt,
            .exam = "It belongs to the cargo, not to the ship: do not confuse it with the assumed shifts of 15 and "
                    "25 degrees or with the 12 degree limit of heel.",
            .see_also = {"Grain heeling moment"},
        },
        {
            .group = "dimensions",
            .term = "Waterplane area coefficient",
            .also = "Cw",
            .symbol = "Cw",
            .one_line = "The ratio of the area of the waterplane to the rectangle of the same length and breadth.",
            .body = "Cw = waterplane area / (L x B), at a stated draught. It is larger than the block coefficient "
                    "of the same ship at the same draught.",
            .diagram = "def_waterplane",
            .exam = "Given Cw and no table, the waterplane area is L x B x Cw, and the TPC follows as that area x "
                    "density / 100. Use the length and breadth at the waterline, not overall.",
            .see_also = {"Block coefficient", "TPC"},
        },
        {
            .group = "centres",
            .term = "KG",
            .also = "Vertical centre of gravity, VCG",
            .symbol = "KG",
            .one_line = "The height of the ship's centre of gravity above the keel.",
            .body = "KG = total moment about the keel / total weight, every weight aboard, the lightship included, "
                    "taken at its own centre of gravity. The KG so found is the solid KG; adding the free surface "
                    "correction gives the fluid KG.",
            .diagram = "def_kg",
            .exam = "Take moments about the keel, not the waterline or the deck, and include the lightship at its "
                    "own KG (Ship A's 8.500 m). Add the free surface correction once, after the moments are added "
                    "up.",
            .see_also = {"Centre of gravity", "Free surface correction", "Metacentric height"},
        },
        {
            .group = "transverse",
            .term = "Second moment of area",
            .also = "Moment of inertia of the waterplane",
            .symbol = "I",
            .one_line = "The sum of every element of an area times the square of its distance from an axis.",
            .body = "For a rectangle l long and b wide about its centreline, I = l b³ / 12. The waterplane's second "
                    "moment about the centreline gives BM = I / V, and a tank's surface gives its free surface "
                    "moment as i x RD.",
            .diagram = "def_second_moment",
            .exam = "The breadth is cubed, so the breadth across the axis is what counts: a centreline bulkhead "
                    "cuts each half of a tank to an eighth and the pair to a quarter.",
            .see_also = {"BM", "Free surface effect", "Free surface correction"},
        },
    };
}

// Gives the form in which a part of an entry enters its haystack. search() puts its needle through
// the same toLower(), so capitals make no difference on either side: "Dwt" typed becomes "dwt" and
// meets the alias "DWT", stored as "dwt". Changing the treatment on one side only would make
// matches fail. toLower() does not depend on the user's locale, so a search gives the same result
// whatever language the machine is set to.
QString lowered(std::string_view text)
{
    // The length is passed because a string_view need not end in a null byte, and the cast is
    // there because size() is unsigned while Qt's qsizetype is signed. The decoding matters where
    // the text is not plain ASCII: the cube sign in "l b³ / 12" is two bytes in UTF-8 but one
    // character in the QString. Read byte by byte as Latin-1 it would become two characters, and a
    // typed "b³" would no longer be found.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower();
}

// Each entry's searched text, lower-cased, in table order.
const std::vector<QString>& haystacks()
{
    // Made on the first search whose needle is not empty, then kept, so later searches compare
    // ready text and decode nothing again. The language runs the initialisation of a local static
    // once, even when two threads arrive together. Nothing refreshes the texts afterwards, which
    // is sound only because the table is const.
    static const std::vector<QString> texts = [] {
        std::vector<QString> out;
        // One text goes in for each entry, in the table's order and with none left out, because
        // search() uses one index for both lists. Sorting here would pair a text with the wrong
        // entry; skipping an entry would do the same and also let search() read past the end of
        // this list.
        for (const DefinitionEntry& entry : DEFINITIONS()) {
            // These are the fields a search looks in. The group, the name of the drawing and the
            // `see_also` list are not among them, so an entry is not found by a related term
            // unless its own wording contains it. An absent alias or symbol becomes an empty part,
            // which keeps the array at six parts for each entry. A new field that should be
            // searchable has to be added here.
            const std::string_view parts[] = {entry.term,     entry.also.value_or(""), entry.symbol.value_or(""),
                                              entry.one_line, entry.body,              entry.exam};
            // Declared inside the loop so that each entry starts from an empty text. For the term
            // "BM" the result begins "bm metacentric radius bm the height of the metacentre
            // above", that is the term, the alias, the symbol and then the prose.
            QString joined;
            for (std::size_t i = 0; i < std::size(parts); ++i) {
                // A blank goes between parts, none before the first. Without it the end of one
                // part would run into the start of the next, "bm" and "metacentric radius" giving
                // "bmmetacentric radius", and a needle could match letters that straddle the two.
                // With it a phrase typed across the join, such as "bm metacentric radius", still
                // finds its entry.
                if (i > 0) {
                    // An empty part gets its blank too. "Draught" has no alias, so its text begins
                    // "draught", two blanks, then "d the vertical distance". A needle with a
                    // single blank does not match across such a gap; within a part the blanks stay
                    // as the entry has them.
                    joined += QLatin1Char(' ');
                }
                joined += lowered(parts[i]);
            }
            // The copy into the list is cheap, since QString shares its data until one of the
            // copies is changed.
            out.push_back(joined);
        }
        return out;
    }();
    // The reference stays good until the program's static objects are destroyed, so asking again
    // for each index in search() costs no more than the check that the list has been made.
    return texts;
}

}  // namespace

// The single owner of the entries. The pointers in both indexes and in search results lead into
// this vector, so it has to be returned by reference: a table returned by value would leave them
// pointing at entries that no longer exist. Being made on first call, it can also be used while
// another file's static objects are being set up. make_table() must not call an index or search()
// in its turn, since that would enter this initialisation again before it has finished, which the
// language leaves undefined.
const std::vector<DefinitionEntry>& DEFINITIONS()
{
    // `const` is what keeps the pointers valid: nothing can be appended, so the vector never moves
    // its elements to new storage, and no term can change beneath a map key that views it.
    static const std::vector<DefinitionEntry> table = make_table();
    return table;
}

// Look-up by the exact term, capitals and blanks included: "Draught" is a key, "draught" is not,
// and neither are aliases such as "LBP"; search() is the way to find those. Walking the map gives
// the terms in byte order, where capitals come before small letters, so "BM" stands before "Block
// coefficient" and "GZ curve" before "Grain heeling moment". `std::less<>` lets find() compare
// other string types with the keys directly, without first making a key of the map's own type.
const std::map<std::string_view, const DefinitionEntry*, std::less<>>& BY_TERM()
{
    // The call to DEFINITIONS() inside the lambda finishes the table before this map, and static
    // objects are destroyed in the reverse order of their completion. The map therefore goes
    // first, and its keys and pointers do not outlive what they refer to.
    static const auto index = [] {
        std::map<std::string_view, const DefinitionEntry*, std::less<>> out;
        // The loop variable must be a reference, because its address is stored. Taken by value it
        // would be a copy local to one turn of the loop, and the stored pointer would dangle as
        // soon as that turn ended.
        for (const DefinitionEntry& entry : DEFINITIONS()) {
            // The key is a view of the entry's own text, not a copy of it. emplace() leaves a key
            // that is already there untouched, so of two entries with the same term only the first
            // would be reached here, while the second would still appear in BY_GROUP() and in
            // search(). The terms in the table are all different, so the map has as many keys as
            // the table has entries, 43. A new entry needs a term not yet used if it is to be
            // found by name.
            out.emplace(entry.term, &entry);
        }
        return out;
    }();
    // The map is const, so callers look terms up with find() or at(), not with operator[]. An
    // unknown term gives end() from the first and a std::out_of_range exception from the second.
    return index;
}

// The entries of each group, for a reader who browses by subject. Two orders apply. The groups
// come in byte order of their names, "centres", "curves", "damage", "dimensions", "longitudinal",
// "special", "transverse", which is not the order in which the table introduces them; a caller
// that wants another order has to bring its own. Within a group the entries keep the table's
// order.
const std::map<std::string_view, std::vector<const DefinitionEntry*>, std::less<>>& BY_GROUP()
{
    // `auto` takes the type of the map the lambda returns. That type has to stay the one in the
    // function's return type, so that the reference handed out is to this static object itself and
    // not to a converted temporary.
    static const auto index = [] {
        std::map<std::string_view, std::vector<const DefinitionEntry*>, std::less<>> out;
        // A reference again, for the same reason as in BY_TERM(): the address kept must be that of
        // the element in the table.
        for (const DefinitionEntry& entry : DEFINITIONS()) {
            // operator[] makes an empty list when a group name is first met, so a new group needs
            // no registration: writing its name in an entry is enough. The spelling is the group's
            // identity, and "Centres" beside "centres" would be two groups. Appending keeps the
            // table's order: "dimensions" takes the seven entries at the top of the table, from
            // "Length between perpendiculars" to "Air draught", and then, near the table's end,
            // "Waterplane area coefficient" as its eighth.
            out[entry.group].push_back(&entry);
        }
        return out;
    }();
    // A group in this map has at least one entry, because its list is made only when an entry is
    // about to go into it. A caller need not provide for an empty group, only for a name that is
    // not there.
    return index;
}

// Returns the entries whose text contains the needle, in table order and without ranking: a hit in
// the term counts no more than one in the exam note. An empty or blank needle returns the whole
// table, which suits a search box that has been cleared, and a needle found nowhere returns an
// empty vector. The pointers are never null, belong to the table and must not be deleted; they
// stay valid after the returned vector is gone.
std::vector<const DefinitionEntry*> search(const QString& text)
{
    // Only blanks at the ends are removed, so " GHM " is searched as "ghm". Blanks inside the
    // needle are left as typed, and "free  surface" with two of them does not match the single
    // blank in the entries. The words of a needle are not looked for separately either: "surface
    // free" is one phrase, not two words in either order.
    const QString needle = text.trimmed().toLower();
    // Held by reference so that the addresses taken below are those of the shared table. A copy
    // here would end with this call and leave the results pointing at nothing.
    const std::vector<DefinitionEntry>& table = DEFINITIONS();
    std::vector<const DefinitionEntry*> found;
    // Goes by index, not by element, because the same number picks the entry from the table and
    // its text from the haystacks. Both have the same length, so the table's size bounds both.
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The empty needle is tested first, so a listing of the whole table does not cause the
        // haystacks to be built. contains() looks for a run of characters, not for whole words:
        // "trim" also finds "Angle of repose", whose text says that grain "is trimmed", and "bm"
        // finds "MCTC" besides "BM", because its exam note mentions BM longitudinal. Short needles
        // can therefore return more entries than the one they name.
        if (needle.isEmpty() || haystacks()[i].contains(needle)) {
            // Each index is visited once, so an entry appears once in the result however many
            // times the needle occurs in its text.
            found.push_back(&table[i]);
        }
    }
    return found;
}

// The same search for callers that hold UTF-8 bytes, not a QString. It only converts and passes
// on, so trimming, lower-casing and the rule for an empty needle stay in one place and cannot
// drift apart between the two overloads.
std::vector<const DefinitionEntry*> search(std::string_view text)
{
    // An empty view becomes an empty QString and so returns the whole table. Bytes that are not
    // valid UTF-8 raise no error: Qt puts replacement characters in their place, and such a needle
    // then matches only text that contains them too.
    return search(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace app::definitions
