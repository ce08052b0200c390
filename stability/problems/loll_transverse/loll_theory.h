#pragma once
// The loll unit's constants, closed formulas, book choice and hull model.
//
// A hull yields KM, KB and BM for any displacement in one of four ways: a
// box worked from formulae, the question's own figures, the data book
// re-entered at every displacement, or the book entered for draught and
// volume while the question's KM is held. Examples:
//
//   loll_deg_from(-0.12, 5.0)         12.36  (tan^2 = -2 GM / BM)
//   gz_wall_sided(0.30, 4.0, 20.0)    0.2838 (sin 20 x (0.30 + 0.5 x 4.0 x tan^2 20))
//   angle_key(12.5)                   "12_5"
//   infer_book({{"lbp_m", 185.4}})    {"B", "LBP 185 m is Ship B's"}

#include "stability/figures/figures.h"
#include "stability/problems/list_fsm/transverse.h"
#include "stability/json.h"
#include "stability/ship/ship.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stability::problems::loll {

inline constexpr const char* LOLL_ID = "P-LOLL";
inline constexpr const char* WALLSIDED_ID = "P-WALLSIDED";
inline constexpr const char* FSE_ID = "P-FSE";
inline constexpr const char* LIST_MAXGM_ID = "P-LIST-MAXGM";
inline constexpr const char* LIST_LIMIT_ID = "P-LIST-LIMIT";
inline constexpr const char* LIST_DERRICK_ID = "P-LIST-DERRICK";
inline constexpr const char* MAXLIST_ID = "P-MAXLIST";
inline constexpr const char* LIST_UPRIGHT_ID = "P-LIST-UPRIGHT";
inline constexpr const char* LIST_DISTRIB_ID = "P-LIST-DISTRIB";
inline constexpr const char* LIST_TRANSFER_ID = "P-LIST-TRANSFER";
inline constexpr const char* LIST_MOMENT_ID = "P-LIST-MOMENT";

/// The unit's problem ids, in registration order.
inline constexpr std::array<std::string_view, 11> PROBLEM_IDS = {
    LOLL_ID,        WALLSIDED_ID,    FSE_ID,          LIST_MAXGM_ID,    LIST_LIMIT_ID,  LIST_DERRICK_ID,
    MAXLIST_ID,     LIST_UPRIGHT_ID, LIST_DISTRIB_ID, LIST_TRANSFER_ID, LIST_MOMENT_ID,
};

/// GZ up to and including this heel is GM sin(heel), and a list by
/// tan(list) = GG1 / GM is quoted past it only with its sentence.
using list_fsm::SMALL_ANGLE_DEG;
/// The IS Code's minimum GM, against which the parcels' final GM is judged.
inline constexpr double IMO_MIN_GM_M = 0.15;
inline constexpr double SHIP_A_LBP = 137.5;
inline constexpr double SHIP_B_LBP = 185.0;
/// Largest difference (inclusive) between a stated KM and the book's at which
/// the book is taken to describe the ship.
inline constexpr double KM_AGREEMENT_M = 0.05;
/// Slack for comparing decimal figures held in binary (8.05 - 8.00 is 0.0500000000000007).
inline constexpr double DECIMAL_SLACK = 1e-9;
/// How far past the deck-edge angle an angle may lie and still be worked:
/// within it the angle is the deck-edge angle as printed to two decimals.
inline constexpr double DECK_EDGE_SLACK_DEG = 0.005;

/// The notes of the closing theory stage, in order.
extern const std::array<const char*, 3> LOLL_THEORY;

// ---------------------------------------------------------------------------
// Angles and formulas (degrees, metres)

double sin_deg(double deg);
double cos_deg(double deg);

/// The angle whose tangent is sqrt(-2 GM / BM); nothing unless GM < 0 < BM.
std::optional<double> loll_deg_from(std::optional<double> gm, std::optional<double> bm);
/// The GM at the angle of loll, -2 GM / cos(loll).
double gm_at_loll_from(double gm, double loll_deg);
/// The upright GM an observed loll implies, -BM tan^2(loll) / 2.
double gm_from_loll(double loll_deg, double bm);
/// sin(heel) x (GM + 0.5 BM tan^2(heel)).
double gz_wall_sided(double gm, double bm, double heel_deg);
/// GM sin(heel).
double gz_small_angle(double gm, double heel_deg);

// ---------------------------------------------------------------------------
// Small readers of `given`

/// The first name of the figure whose value is present (not null), of any kind.
const Json* first_present(const Json& mapping, const given::FigureDef& figure);
/// The first name of the figure holding a mapping (else an empty mapping); the same for a list.
Json dict_of(const Json& mapping, const given::FigureDef& figure);
Json list_of(const Json& mapping, const given::FigureDef& figure);
/// True when any name of the figure holds true, or a text that is "yes", "true" or "y".
bool flag_of(const Json& mapping, const given::FigureDef& figure);
/// A number is the density itself; a water word gives its density; else `def`.
double rd_of(const Json& value, double def);

/// KB from one reading, read by the rule KM is read by: the printed figure
/// with the exact interpolation in the text. Nothing and "" without a KB.
std::pair<std::optional<double>, std::string> kb_read(const Hydrostatics& h);

/// An angle as it appears in a result name: 15 gives "15", 12.5 gives "12_5".
std::string angle_key(double angle_deg);
/// Every key and text of a nested value, depth first.
std::vector<std::string> flatten_strings(const Json& value);
/// True when `fragment` stands in `text` with no letter or digit directly
/// before or after it ("shipb" in "shipb_kn_values", not in "shipboard").
bool has_word(std::string_view text, std::string_view fragment);

/// One of the ship's book tables by role ("kn_values", "tank_capacities"):
/// loaded by its full name, which lists the data folder once; the book
/// answers (and words the refusal) when that finds nothing.
std::shared_ptr<const Table> book_table(const Ship& ship, std::string_view role);

/// The book ("A" or "B") the question is worked in, and why.
std::pair<std::string, std::string> infer_book(const Json& given);
/// The reason infer_book() gives when nothing in the question tells the book.
inline constexpr const char* DEFAULT_BOOK_REASON = "no ship named; the MCA Ship A book is the default";

// ---------------------------------------------------------------------------
// Hull

/// The metacentric figures of one condition; every field optional.
struct Metacentre {
    std::optional<double> km_m, kb_m, bm_m;
    std::optional<double> km_exact_m, kb_exact_m, bm_exact_m;
    std::optional<double> draught_m;
    std::optional<double> volume_m3;
    std::optional<double> displacement_t;
    std::optional<Hydrostatics> hydrostatics;
    /// How KM was found, shown as the expression of the KM lines.
    std::string how;
};

struct Box {
    double length_m = 0.0;
    double breadth_m = 0.0;
    std::optional<double> depth_m;
};

/// The hull the question describes and where its KM comes from.
class Hull {
public:
    /// kind: "box", "given", "book" or "book_held". The stated triple is
    /// completed in the order BM, KB, KM.
    Hull(std::string kind, Water water, std::optional<Box> box, std::optional<Ship> ship, std::optional<double> km,
         std::optional<double> kb, std::optional<double> bm, int carried_decimals = 3, bool round_first = false);

    std::string kind;
    std::optional<Box> box;
    std::optional<Ship> ship;
    Water water;
    std::optional<double> km_given_m, kb_given_m, bm_given_m;
    /// Decimals the hull's figures are carried to: the KM table's for the
    /// book, 2 for a given hull, 2 or 3 for a box. gm_for_loll rounds GM to
    /// them when round_first; solve_limit always rounds the maximum KG to them.
    int carried_decimals = 3;
    bool round_first = false;

    /// The draught at a displacement: a box's W / (L B rho), the book's
    /// reading (nothing when the book refuses the entry), a "given" hull none.
    std::optional<double> draught_at(double displacement_t) const;
    /// KM, KB and BM of the condition (see the unit's notes for each kind).
    Metacentre metacentre(std::optional<double> displacement_t, std::optional<double> draught_m = std::nullopt) const;
    /// Her angle of deck edge immersion: a box's at draught d; a book's as
    /// the book prints it at the displacement, else from her moulded depth
    /// and breadth at the draught; nothing for a hull stated by her KM alone.
    std::optional<double> deck_edge_deg(std::optional<double> draught_m,
                                        std::optional<double> displacement_t = std::nullopt) const;
    /// The GM the loll formula takes, and how it was taken.
    std::pair<double, std::string> gm_for_loll(double gm) const;
    /// Refuses a condition worked in her book (`what`: "the final
    /// displacement") lighter than the lightship it prints; nothing for a
    /// hull no book describes.
    void refuse_below_lightship(double displacement_t, std::string_view what) const;

private:
    /// The book's reading at a displacement; a condition read once is not
    /// entered again (the initial and final conditions often coincide).
    const Hydrostatics& reading_at(double displacement_t) const;
    Metacentre stated(std::optional<double> displacement_t, std::optional<double> draught_m, std::string how) const;
    Metacentre box_metacentre(std::optional<double> displacement_t, std::optional<double> draught_m) const;
    Metacentre book_metacentre(std::optional<double> displacement_t, std::optional<double> draught_m) const;

    mutable std::vector<std::pair<double, Hydrostatics>> m_readings;
};

// ---------------------------------------------------------------------------
// Figures for working lines

/// {x:.Nf}, a negative zero (or a figure that prints as one) written unsigned.
std::string fx(double x, int decimals);
/// {x:+.Nf}, a figure that prints as zero written "+0.00".
std::string sfx(double x, int decimals);
/// {x:g}, six significant figures, trailing zeros dropped.
std::string gx(double x);
/// The engine's fmt with the same treatment of a negative zero.
std::string fmx(std::optional<double> x, int decimals = 3);

}  // namespace stability::problems::loll
