#pragma once
// The solver of the KG family ("P-KG-MOMENTS", "P-KG-GM", "P-KG-SOLVE-X",
// "P-TIMBER"): moments about the keel from an initial condition and the
// question's weights, with the KM read from the book at the initial and the
// final displacement. Internal to the GZ unit; callers use solve_kg().
//
// Routes, decided by the question: with the unknown weight's Kg and a
// required GM it solves for the weight x (read, km, moments, required,
// solve); otherwise it forms the final KG and GM (read, km, moments, final).
// The book is entered only for the displacement at a stated draught, for
// the KM, and for a named tank's free surface inertia.

#include "stability/json.h"
#include "stability/problems/gz_curves/gz_search.h"
#include "stability/ship/ship.h"
#include "stability/solver_base.h"
#include "stability/working.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stability {
class TableStore;
}

namespace stability::problems::gz {

struct TimberGM {
    std::string_view instrument;
    double gm_m;
};

/// The minimum GM for a timber deck cargo under each instrument a paper may cite.
inline constexpr std::array<TimberGM, 3> TIMBER_GM = {{
    {"MS (Load Line) Regulations 1998 / MSN 1752(M)", 0.05},
    {"IMO Code of Safe Practice for Ships Carrying Timber Deck Cargoes 2011", 0.1},
    {"SQA December 2020 paper (the marker lists 0.05 as an error there)", 0.2},
}};

/// One weight line: tonnes positive loaded, negative discharged or consumed.
struct KgItem {
    std::string name;
    double w_t = 0.0;
    std::optional<double> kg_m;
    /// Free surface moment, t m.
    double fsm_tm = 0.0;
    std::string note;
    /// Burnt or used on passage (not aboard at departure); a discharge in
    /// port is not.
    bool on_passage = false;

    std::optional<double> moment() const { return kg_m ? std::optional<double>(w_t * *kg_m) : std::nullopt; }
};

/// One trial of the unknown weight on the KM read at its arrival
/// displacement (full precision).
struct ArrivalTrial {
    double x_t = 0.0;
    double displacement_t = 0.0;
    double km_m = 0.0;
    double kg_fluid_m = 0.0;
    double gm_m = 0.0;
};

/// The weight loaded that meets a GM on arrival with KM re-read there: the
/// trials from x = 0 out to the first bracket on the loading side that holds
/// a root, the bracket's ends, and x bisected to 0.01 t, taken on the side
/// whose GM meets the requirement.
struct ArrivalRoot {
    std::vector<ArrivalTrial> trials;
    double low_t = 0.0;
    double high_t = 0.0;
    double x_t = 0.0;
    /// The GM rises with x across the bracket: x is a least weight.
    bool rises = false;
};

/// The arrival displacements loading can give inside the book, the GM found
/// over them, and what they say when no root is taken: every weight leaves
/// her with the GM (none is needed), or none does.
struct ArrivalSpan {
    double displacement_low_t = 0.0;
    double displacement_high_t = 0.0;
    double gm_low_m = 0.0;
    double gm_high_m = 0.0;
    /// No weight loaded is needed: she has the GM with none, and loading
    /// only raises it or never takes it below.
    bool none_needed = false;
};

class KgSolver : SolverBase {
public:
    KgSolver(const Json& given, std::string problem, const TableStore* store);

    /// Works the route and returns the results mapping.
    Json run();

private:
    // Reading (gz_kg_question.cpp).
    void read_items();
    void read_entry(const Json& entry, const std::string& list_key, int sign, std::optional<std::size_t> index);
    /// (free surface moment, its words) of one entry of weight w_t: a tank of
    /// the book gives its free surface to the first row that moves liquid in
    /// or out of it, and none to a row of nothing or to its later rows.
    std::pair<double, std::string> fsm_of(const Json& entry, const std::string& list_key, double w_t);
    /// The book, inferred on first need (again while it stays absent).
    const Ship* book();

    // Stages (gz_kg_stages.cpp).
    Stage& stage(const std::string& key, const std::string& title, const std::string& formula);
    void stage_read();
    void stage_km();
    void stage_moments();
    void stage_final();
    void stage_required();
    void stage_solve();
    /// What the loaded weight x gives: its whole tonnes in the safe
    /// direction, the weights and displacements at departure and on arrival,
    /// the KGs and GM on arrival and what is used on passage.
    struct Loaded {
        double x_t = 0.0;
        double whole_t = 0.0;
        double arrival_t = 0.0;
        double departure_t = 0.0;
        double arrival_displacement_t = 0.0;
        double kg_solid_m = 0.0;
        double fsc_m = 0.0;
        double kg_fluid_m = 0.0;
        double gm_m = 0.0;
        double consumed_t = 0.0;
    };
    /// No x: she has the GM already, or no loading gives it.
    void no_weight_found(Stage& s, bool on_arrival_km, double f);
    /// The lines that check x on arrival, and the whole-tonne figure.
    Loaded loaded_lines(Stage& s, bool on_arrival_km, double f, double kg_x, double x);
    /// The timber deck cargo by each instrument's GM.
    void timber_by_instrument(Stage& s, bool on_arrival_km);
    /// The line (and result) of the GM with the whole-tonne figure loaded.
    void whole_tonnes_check(Stage& s, double whole, double f, double kg_x);
    /// The working of x, on the KM re-read at arrival or on the KM stage's;
    /// nothing (and a note) when no x keeps her inside the book.
    std::optional<double> solve_lines(Stage& s, bool on_arrival_km, double f, double kg_x);
    /// KM at a final displacement: the third lookup (at the table's printed
    /// decimals, or at full precision where x was solved on it), or the KM
    /// stage's.
    double km_final(double W, Stage& s, bool full_precision = false);
    bool rereads_km() const;
    bool solves_unknown() const { return cargo_kg_m && gm_required_m; }
    /// x for a required KG, or nothing when the denominator vanishes.
    std::optional<double> unknown_for(double kg_required) const;
    /// The GM on arrival with x loaded, KM read at the arrival displacement.
    ArrivalTrial arrival_trial(double x, std::optional<double> W = std::nullopt) const;
    /// The weight loaded (x >= 0) whose GM on arrival (KM re-read) is
    /// gm_required, the arrival displacement kept inside the book: the least
    /// that gives it when she is short of it, the greatest that keeps it when
    /// she has it and loading lowers it; nothing when no weight is needed or
    /// none loaded gives it (the span says which).
    std::optional<ArrivalRoot> arrival_root(double gm_required, ArrivalSpan* span = nullptr) const;

    Json question;
    std::string problem;
    const TableStore* store = nullptr;
    int stage_count = 0;

    Water water{SALT_WATER_RD};
    std::optional<Ship> ship;
    std::optional<Hydrostatics> hydro_initial;
    std::optional<double> displacement_initial_t;
    std::optional<double> draught_initial_m;
    std::optional<double> kg_initial_m;
    double fsm_initial_tm = 0.0;
    /// Her KG stated fluid, the free surface she lies with already in it.
    std::optional<double> kg_fluid_stated_m;
    std::vector<KgItem> items;
    /// Each list of weights the reader knows, in its order, and how many
    /// weights the question gives in it (none where it states no such list).
    std::vector<std::pair<std::string, std::size_t>> weight_lists;
    /// The book's tanks whose free surface a row has already taken.
    std::vector<std::string> tanks_with_surface;
    std::optional<double> km_stated_m;
    std::string km_key;
    bool km_constant = false;
    std::optional<double> gm_required_m;
    std::string required_gm_key;
    std::optional<double> cargo_kg_m;
    std::optional<double> absorption_fraction;
    std::optional<double> fsm_arrival_stated_tm;

    // During the run.
    double km_m = 0.0;
    /// False when the question asks only the KG by moments, states no KM and
    /// names no ship, and no book reaches her: no GM is formed.
    bool km_known = true;
    /// A stated KM within 0.05 m of her named book's at the initial
    /// displacement: the book describes her and is read again later.
    bool km_book_kept = false;
    std::string km_source;
    int km_shown = 3;  // the decimals its line prints the KM at
    double kg_required_m = 0.0;
    /// With KM re-read and neither held constant nor stated: the root and
    /// the book's printed KM at its arrival displacement.
    std::optional<ArrivalRoot> root;
    ArrivalSpan span;
    std::optional<double> km_arrival_m;
    /// KM at full precision by arrival displacement, where the searches
    /// read the book in full: on a printed row, or where the rows give none.
    mutable std::map<double, double> arrival_km;
    /// The book's KM between its printed rows, for the searches' trials, and
    /// the factor an arrival displacement is entered at; made on first need.
    struct BookKm {
        std::optional<RowSegments> rows;
        double disp_factor = 1.0;
    };
    mutable std::optional<BookKm> book_km;
    double displacement_known_t = 0.0;
    double moment_known_tm = 0.0;
    double fsm_arrival_tm = 0.0;
};

}  // namespace stability::problems::gz
