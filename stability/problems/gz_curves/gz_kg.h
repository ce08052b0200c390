#pragma once
// The engine of the KG family ("P-KG-MOMENTS", "P-KG-GM", "P-KG-SOLVE-X",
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
#include "stability/ship.h"
#include "stability/working.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stability {
class TableStore;
}

namespace stability::problems::gz {

/// One weight line: tonnes positive loaded, negative discharged or consumed.
struct KgItem {
    std::string name;
    double w = 0.0;
    std::optional<double> kg;
    /// Free surface moment, t m.
    double fsm = 0.0;
    std::string note;
    /// Burnt or used on passage (not aboard at departure); a discharge in
    /// port is not.
    bool on_passage = false;

    std::optional<double> moment() const { return kg ? std::optional<double>(w * *kg) : std::nullopt; }
};

class KgEngine {
public:
    KgEngine(const Json& given, std::string problem, const TableStore* store);

    /// Works the route and returns the results mapping.
    Json run();

private:
    // Reading (gz_kg_question.cpp).
    void read_items();
    void read_entry(const Json& entry, const std::string& list_key, int sign);
    /// (free surface moment, its words) of one entry.
    std::pair<double, std::string> fsm_of(const Json& entry, const std::string& list_key);
    /// The book, inferred on first need (again while it stays absent).
    const Ship* book();

    // Stages (gz_kg_stages.cpp).
    Stage& stage(const std::string& key, const std::string& title, const std::string& formula);
    void set(Stage& s, const std::string& name, const Json& value);
    void set(Stage& s, const std::string& name, double value) { set(s, name, Json(value)); }
    void stage_read();
    void stage_km();
    void stage_moments();
    void stage_final();
    void stage_required();
    void stage_solve();
    /// KM at a final displacement: the third lookup, or the KM stage's.
    double km_final(double W, Stage& s);
    bool rereads_km() const;
    bool solves_unknown() const { return cargo_kg && required_gm; }
    /// x for a required KG, or nothing when the denominator vanishes.
    std::optional<double> unknown_for(double kg_required) const;

    Json g;
    std::string problem;
    const TableStore* store = nullptr;
    Working w;
    Json out = Json::object();
    int n = 0;
    std::vector<std::string> notes;

    Water water{SALT_WATER_RD};
    std::optional<Ship> ship;
    std::optional<Hydrostatics> hydro0;
    std::optional<double> W0;
    std::optional<double> draught0;
    std::optional<double> kg0;
    double fsm0 = 0.0;
    std::vector<KgItem> items;
    std::optional<double> km_given;
    std::string km_key;
    bool km_constant = false;
    std::optional<double> required_gm;
    std::string required_gm_key;
    std::optional<double> cargo_kg;
    std::optional<double> absorption;
    std::optional<double> fsm_arrival_stated;

    // During the run.
    double km = 0.0;
    std::string km_source;
    double kg_required = 0.0;
    double W_known = 0.0;
    double M_known = 0.0;
    double FSM = 0.0;
};

}  // namespace stability::problems::gz
