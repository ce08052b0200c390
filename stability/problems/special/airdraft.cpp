// "P-AIRDRAFT": the clearance of her masts under a span, and what she must do
// to pass.
//
//   Span 40.0 m above the water, 1.0 m clearance required: permitted air
//   draught 39.0 m. A mast 46.0 m above the keel needs a draught of 7.0 m.
//   Masts at 20 and 150 m foap needing 9.0 and 8.0 m, LBP 160 m: the waterline
//   through both has a slope of -1/130, so she must float at A 9.154, F 7.923.
//
// Clearance is always the span's height above the water less her air
// draught, so a ship that rises (discharging) loses clearance. The draught
// under a mast x m forward of the after perpendicular is d_aft - x trim / LBP.

#include "stability/problems/special/special_common.h"
#include "stability/problems/special/special_solvers.h"

#include "stability/errors.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::special {
namespace {

/// Positions closer than this are one position.
constexpr double SAME_POSITION_M = 1e-9;

struct Mast {
    std::string name;
    double foap_m = 0.0;
    double height_above_keel_m = 0.0;
    std::string how;
    bool formed = false;
    std::optional<double> required_m;
    std::optional<double> present_draught_m;
    std::optional<double> present_air_m;
    std::optional<double> present_clearance_m;

    /// The names its results are published under.
    std::vector<std::string> aliases() const
    {
        std::string key = given::lower(name);
        std::replace(key.begin(), key.end(), ' ', '_');
        std::string short_form = key;
        if (auto at = short_form.find("_mast"); at != std::string::npos) {
            short_form.erase(at, 5);
        }
        std::vector<std::string> names = {key};
        auto add = [&](const std::string& a) {
            if (std::find(names.begin(), names.end(), a) == names.end()) {
                names.push_back(a);
            }
        };
        add(short_form);
        if (short_form == "aft" || short_form == "after") {
            for (const char* a : {"aft", "after", "aftmast", "aft_mast", "mainmast", "after_mast"}) {
                add(a);
            }
        }
        if (short_form == "fore" || short_form == "main") {
            for (const char* a : {"fore", "foremast", "fore_mast"}) {
                add(a);
            }
        }
        return names;
    }
};

struct Heights {
    std::optional<double> deck;
    std::optional<double> summer_draught;
};

std::optional<Mast> mast_from(const Json& m, const std::string& fallback_name, const Heights& heights)
{
    auto position = num(m, {"foap_m", "lcg_foap_m", "position_foap_m", "lcg_m", "distance_foap_m", "x_foap_m"});
    if (!position) {
        return std::nullopt;
    }
    Mast mast;
    mast.name = given::value_of(m, "name").is_null() ? fallback_name : given::text_of(given::value_of(m, "name"));
    mast.foap_m = *position;
    if (auto h = num(m, {"height_above_keel_m", "above_keel_m"})) {
        mast.height_above_keel_m = *h;
        mast.how = "height above the keel as printed";
    } else if (auto above_deck = num(m, {"above_deck_m", "height_above_deck_m"}); above_deck && heights.deck) {
        mast.height_above_keel_m = *above_deck + *heights.deck;
        mast.how = "height above the deck plus the deck above the keel, " + fixed(*heights.deck, 2) + " m";
        mast.formed = true;
    } else if (auto above_sll = num(m, {"height_above_summer_loadline_m", "above_summer_loadline_m"});
               above_sll && heights.summer_draught) {
        mast.height_above_keel_m = *above_sll + *heights.summer_draught;
        mast.how = "height above the summer load line plus the summer draught, " + fixed(*heights.summer_draught, 2) +
                   " m";
        mast.formed = true;
    } else {
        return std::nullopt;
    }
    return mast;
}

/// The masts, aftmost first.
std::vector<Mast> mast_records(const Json& given, const Heights& heights)
{
    std::vector<Mast> masts;
    for (const Json& m : items_of(given::value_of(given, "masts"))) {
        if (auto mast = mast_from(m, "mast", heights)) {
            masts.push_back(*mast);
        }
    }
    for (const auto& [key, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"fore_mast", "fore mast"}, {"aft_mast", "aft mast"}, {"after_mast", "after mast"},
             {"main_mast", "main mast"}}) {
        const Json& m = given::value_of(given, key);
        if (m.is_object()) {
            if (auto mast = mast_from(m, name, heights)) {
                masts.push_back(*mast);
            }
        }
    }
    for (const auto& [prefix, name] : std::initializer_list<std::pair<std::string, const char*>>{
             {"fore_mast", "fore mast"}, {"after_mast", "after mast"}, {"aft_mast", "aft mast"}}) {
        auto position = num(given, {prefix + "_foap_m", prefix + "_position_foap_m"});
        auto height = num(given, {prefix + "_height_above_keel_m"});
        if (position && height) {
            Mast mast;
            mast.name = name;
            mast.foap_m = *position;
            mast.height_above_keel_m = *height;
            mast.how = "height above the keel as printed";
            masts.push_back(mast);
        }
    }
    std::stable_sort(masts.begin(), masts.end(), [](const Mast& a, const Mast& b) { return a.foap_m < b.foap_m; });
    return masts;
}

std::string trim_words(double trim)
{
    return fixed(std::fabs(trim), 3) + (trim >= 0.0 ? " m by the stern" : " m by the head");
}

enum class Way { None, Bodily, ConstantDisplacement };

struct Condition {
    double aft = 0.0;
    double fwd = 0.0;
    double trim = 0.0;
    double mean = 0.0;
    double tmd = 0.0;
    std::optional<double> lcf;
};

}  // namespace

Json solve_airdraft(const Json& given, const Settings& /*settings*/)
{
    Working working;
    std::vector<std::string> notes;
    Json out = Json::object();
    out["problem"] = AIRDRAFT_ID;

    auto span = num(given, {"bridge_underside_above_waterline_m", "bridge_underside_above_wl_m",
                            "bridge_above_waterline_m", "bridge_height_above_waterline_m", "bridge_above_water_m",
                            "bridge_height_above_water_m", "bridge_height_m", "span_above_water_m"});
    const double clearance =
        num(given, {"required_clearance_m", "minimum_clearance_m", "min_clearance_m", "clearance_required_m"})
            .value_or(0.0);
    auto fwd = num(given, {"draught_fwd_m", "initial_draught_fwd_m"});
    auto aft = num(given, {"draught_aft_m", "initial_draught_aft_m"});
    auto single = num(given, {"draught_m"});
    auto summer_draught = num(given, {"summer_draught_m"});
    auto summer_freeboard = num(given, {"summer_freeboard_m"});
    auto freeboard = num(given, {"freeboard_m"});
    auto tpc = num(given, {"tpc_t_per_cm"});
    auto req_aft = num(given, {"required_draught_aft_m", "draught_aft_required_m"});
    auto req_fwd = num(given, {"required_draught_fwd_m", "draught_fwd_required_m"});
    const Json& lcf_flag = given::value_of(given, "lcf_amidships");
    const bool lcf_amidships = lcf_flag.is_boolean() ? lcf_flag.get<bool>()
                               : lcf_flag.is_number() ? lcf_flag.get<double>() != 0.0
                               : lcf_flag.is_string() ? !lcf_flag.get<std::string>().empty()
                                                      : false;
    const Water water = water_of(given);

    // Step 1 and the book.
    std::optional<double> permitted;
    if (span) {
        permitted = *span - clearance;
    }
    auto ship = ship_for(given, std::nullopt, single ? single : aft, water, &notes);
    auto lbp = num(given, {"lbp_m", "length_bp_m"});
    if (ship && lbp) {
        ship = Ship(ship->key(), lbp);
        for (const std::string& note : ship->notes()) {
            notes.push_back(note);
        }
    }
    if (!lbp && ship) {
        lbp = ship->lbp_m();
    }

    std::optional<double> deck = num(given, {"deck_above_keel_m"});
    if (!deck && summer_draught && summer_freeboard) {
        deck = *summer_draught + *summer_freeboard;
    }
    if (!deck && freeboard) {
        if (single) {
            deck = *single + *freeboard;
        } else if (fwd && aft) {
            deck = (*fwd + *aft) / 2.0 + *freeboard;
        }
    }

    if (span) {
        Stage& s1 = working.stage(1, "limit", "The greatest air draught the span allows",
                                  "permitted air draught = height of the span - required clearance");
        s1.line("Permitted air draught", general(*span) + " - " + general(clearance), fmt(permitted, 3, "m"));
        s1.note("Clearance is the height of the span above the water MINUS the air draught. Discharging cargo lifts "
                "the ship and makes the clearance WORSE, which is the trap in every one of these questions.");
        put(out, {"permitted_height_above_water_m", "permitted_air_draught_m", "max_air_draught_m",
                  "max_permitted_air_draught_m"},
            permitted);
    }
    put(out, {"deck_above_keel_m"}, deck);

    std::vector<Mast> masts = mast_records(given, {deck, summer_draught});
    auto mast_above_deck = num(given, {"mast_above_deck_m"});

    // The fresh water form: one mast given by its height above the deck.
    if (masts.empty() && mast_above_deck) {
        if (!single || !deck) {
            throw ValueError(
                "P-AIRDRAFT (fresh water form) needs the draught and the height of the deck above the keel");
        }
        if (!ship) {
            throw ValueError("P-AIRDRAFT (fresh water form) needs a book");
        }
        const Hydrostatics h = ship->at_draught(*single, water);
        if (!h.tpc_t_per_cm || *h.tpc_t_per_cm <= 0.0) {
            throw ValueError("P-AIRDRAFT (fresh water form) needs a TPC column in the book");
        }
        const double W = h.displacement_t;
        const double fwa_mm = W / (4.0 * *h.tpc_t_per_cm);
        const double fwa_m = fwa_mm / 1000.0;
        const double draught_fresh = *single + fwa_m;
        const double head = *deck + *mast_above_deck;
        const double air = head - draught_fresh;
        Stage& s2 = working.stage(2, "fwa", "The rise from salt into fresh water", "FWA (mm) = W / (4 x TPC)");
        s2.read(h, "displacement and TPC at the present draught");
        s2.line("FWA", fixed(W, 0) + " / (4 x " + fixed(*h.tpc_t_per_cm, 2) + ")",
                fixed(fwa_mm, 1) + " mm = " + fixed(fwa_m, 3) + " m");
        s2.line("Draught in fresh water", general(*single) + " + " + fixed(fwa_m, 3), fmt(draught_fresh, 3, "m"));
        s2.line("Mast head above the keel", general(*deck) + " + " + general(*mast_above_deck), fmt(head, 3, "m"));
        s2.line("Air draught", fixed(head, 2) + " - " + fixed(draught_fresh, 3), fmt(air, 3, "m"));
        std::optional<double> clear;
        if (span) {
            clear = *span - air;
            s2.line("Clearance", general(*span) + " - " + fixed(air, 3), fmt(clear, 3, "m"));
        } else {
            s2.note("No span height is stated, so no permitted air draught or clearance can be formed.");
        }
        put(out, {"displacement_t"}, W);
        put(out, {"tpc_t_per_cm"}, h.tpc_t_per_cm);
        put(out, {"fwa_m"}, fwa_m);
        put(out, {"fwa_mm"}, fwa_mm);
        put(out, {"draught_fresh_m"}, draught_fresh);
        put(out, {"air_draught_m"}, air);
        put(out, {"clearance_m"}, clear);
        put(out, {"mast_head_above_keel_m"}, head);
        replay_notes(working, notes);
        out["_working"] = std::move(working).to_list();
        return out;
    }
    if (masts.empty() && !req_aft) {
        throw ValueError("P-AIRDRAFT needs at least one mast, or the pair of draughts the bridge demands");
    }
    const bool present_known = fwd && aft && lbp && *lbp != 0.0;
    if (!span && !present_known) {
        throw ValueError("P-AIRDRAFT needs the height of the span above the water, or the draughts she lies at");
    }

    const std::string method = all_text(Json{{"method", given::value_of(given, "method")},
                                             {"assumption", given::value_of(given, "assumption")},
                                             {"note", given::value_of(given, "note")}});
    Way way = Way::None;
    if (method.find("bodily") != std::string::npos || method.find("no change of trim") != std::string::npos ||
        method.find("rises bodily") != std::string::npos) {
        way = Way::Bodily;
    } else if (method.find("constant displacement") != std::string::npos) {
        way = Way::ConstantDisplacement;
    }
    const bool generic_present = way != Way::None;

    // Stage 2: the draught each mast needs.
    if (span && !masts.empty()) {
        Stage& s2 = working.stage(2, "masts", "The draught each mast needs",
                                  "draught needed = height of the mast above the keel - permitted air draught");
        for (Mast& mast : masts) {
            mast.required_m = mast.height_above_keel_m - *permitted;
            s2.line(mast.name + " at " + general(mast.foap_m) + " m foap",
                    fixed(mast.height_above_keel_m, 3) + " - " + fixed(*permitted, 3), fmt(mast.required_m, 3, "m"));
            if (mast.formed) {
                s2.note(mast.name + ": " + mast.how + ".");
            }
            for (const std::string& a : mast.aliases()) {
                put_new(out, "draught_required_at_" + a + "_m", *mast.required_m);
                put_new(out, "required_draught_at_" + a + "_m", *mast.required_m);
                if (!generic_present) {
                    put_new(out, "draught_at_" + a + "_m", *mast.required_m);
                    put_new(out, "draught_under_" + a + "_m", *mast.required_m);
                }
            }
        }
    }

    // Stage 3: the condition she lies in.
    std::optional<Condition> present;
    std::optional<double> displacement_present;
    const Mast* governing = nullptr;
    auto lcf_and_tmd = [&](Condition& c, const char* purpose, Stage* stage) {
        c.trim = c.aft - c.fwd;
        c.mean = (c.fwd + c.aft) / 2.0;
        c.tmd = c.mean;
        if (lcf_amidships) {
            c.lcf = *lbp / 2.0;
        } else if (ship) {
            const Hydrostatics h = ship->at_draught(c.mean, water);
            if (stage) {
                stage->read(h, purpose);
            }
            c.lcf = h.lcf_foap_m;
        }
        if (c.lcf) {
            c.tmd = c.aft - *c.lcf * c.trim / *lbp;
        }
    };
    if (present_known) {
        Condition c;
        c.aft = *aft;
        c.fwd = *fwd;
        Stage& s3 = working.stage(3, "present", "The condition she lies in",
                                  "draught under a mast at x foap = d_aft - x x trim / LBP");
        lcf_and_tmd(c, "LCF at the mean draught", &s3);
        s3.line("Trim", general(c.aft) + " - " + general(c.fwd), trim_words(c.trim));
        s3.line("Arithmetic mean draught", "", fmt(c.mean, 3, "m"));
        if (c.lcf) {
            s3.line("LCF at that mean draught", "", fmt(c.lcf, 2, "m foap"));
            s3.line("True mean draught",
                    general(c.aft) + " - " + fixed(*c.lcf, 2) + " x " + fixed(c.trim, 3) + " / " + general(*lbp),
                    fmt(c.tmd, 3, "m"));
        }
        for (Mast& mast : masts) {
            const double draught = c.aft - mast.foap_m * c.trim / *lbp;
            mast.present_draught_m = draught;
            mast.present_air_m = mast.height_above_keel_m - draught;
            s3.line("  draught under the " + mast.name, "", fmt(draught, 3, "m"));
            s3.line("  air draught at the " + mast.name, "", fmt(mast.present_air_m, 3, "m"));
            if (span) {
                mast.present_clearance_m = *span - *mast.present_air_m;
                s3.line("  clearance at the " + mast.name, "", fmt(mast.present_clearance_m, 3, "m"));
            }
            for (const std::string& a : mast.aliases()) {
                put_new(out, "draught_present_at_" + a + "_m", draught);
                if (generic_present) {
                    put_new(out, "draught_under_" + a + "_m", draught);
                    put_new(out, "draught_at_" + a + "_m", draught);
                }
                // Each of these names is the mast's own, not an alias of another
                // result: a later mast sharing one (a main mast is also read as
                // the fore mast) replaces it.
                for (const std::string& name :
                     {"air_draught_" + a + "_m", "air_draught_" + a + "_mast_m", "air_draught_" + a + "_present_m"}) {
                    put(out, name, mast.present_air_m);
                }
                put(out, {"clearance_" + a + "_present_m"}, mast.present_clearance_m);
            }
        }
        if (ship && !tpc) {
            const Hydrostatics h = ship->at_draught(c.tmd, water);
            s3.read(h, "displacement in the present condition");
            displacement_present = h.displacement_t;
            s3.line("Displacement", "", fmt(displacement_present, 1, "t"));
            put(out, {"displacement_initial_t", "displacement_t"}, displacement_present);
            put(out, {"volume_initial_m3"}, h.volume_m3);
        }
        if (span) {
            for (const Mast& mast : masts) {
                if (!governing || *mast.present_clearance_m < *governing->present_clearance_m) {
                    governing = &mast;
                }
            }
            if (governing) {
                s3.note("The " + governing->name + " governs: it has the least clearance, " +
                        fixed(*governing->present_clearance_m, 3) + " m against the " + general(clearance) +
                        " m required.");
                put(out, {"governing_mast"}, Json(governing->name));
            }
        } else {
            s3.note("No span height is stated, so no permitted air draught or clearance can be formed.");
        }
        put(out, {"trim_initial_m", "trim_m"}, c.trim);
        put(out, {"tmd_initial_m", "tmd_m"}, c.tmd);
        put(out, {"amd_initial_m"}, c.mean);
        put(out, {"lcf_m", "lcf_initial_foap_m"}, c.lcf);
        present = c;
    }
    if (!span) {
        replay_notes(working, notes);
        out["_working"] = std::move(working).to_list();
        return out;
    }

    // Stage 4: the condition she must reach, the first way that applies.
    std::optional<Condition> final_condition;
    bool required_trim_set = false;
    auto set_required_trim = [&](double trim) {
        put(out, {"required_trim_m", "trim_required_m"}, trim);
        put(out, {"required_trim_direction"}, Json(trim >= 0.0 ? "by the stern" : "by the head"));
    };
    if (req_aft && req_fwd) {
        Condition c;
        c.aft = *req_aft;
        c.fwd = *req_fwd;
        final_condition = c;
    } else if (way == Way::Bodily && present) {
        if (masts.empty()) {
            throw ValueError("P-AIRDRAFT: the bodily way needs a mast");
        }
        // The tallest mast as she lies leaves the least room to rise.
        const Mast* limiting = &masts.front();
        for (const Mast& mast : masts) {
            if (*mast.present_air_m > *limiting->present_air_m) {
                limiting = &mast;
            }
        }
        const double rise = *permitted - *limiting->present_air_m;
        Condition c;
        c.aft = present->aft - rise;
        c.fwd = present->fwd - rise;
        c.tmd = present->tmd - rise;
        c.lcf = present->lcf;
        final_condition = c;
        const bool sinks = rise < 0.0;
        Stage& s4 = working.stage(4, "bodily",
                                  sinks ? "Sinking bodily until the clearance is restored"
                                        : "Rising bodily until the clearance is used up",
                                  sinks ? "ballast goes in at the LCF, so the trim does not change"
                                        : "the cargo comes out at the LCF, so the trim does not change");
        if (sinks) {
            s4.line("Bodily sinkage needed", fixed(*limiting->present_air_m, 3) + " - " + fixed(*permitted, 3),
                    fmt(-rise, 3, "m"));
            s4.note("The " + limiting->name + " already stands " + fixed(-rise, 3) +
                    " m above the permitted air draught: she must sink bodily by that much, not rise.");
        } else {
            s4.line("Permitted bodily rise", fixed(*permitted, 3) + " - " + fixed(*limiting->present_air_m, 3),
                    fmt(rise, 3, "m"));
        }
        s4.note("With the trim unchanged the true mean draught falls by the rise itself; re-entering the LCF at the "
                "new mean draught would move it by a millimetre and is not what the printed answer does.");
        put(out, {"permitted_bodily_rise_m"}, rise);
    } else if (way == Way::ConstantDisplacement && present && lbp) {
        if (!governing) {
            throw ValueError("P-AIRDRAFT: the constant displacement way needs a mast");
        }
        const double lcf = present->lcf.value_or(*lbp / 2.0);
        if (std::fabs(lcf - governing->foap_m) <= SAME_POSITION_M) {
            throw ValueError("P-AIRDRAFT: the governing mast stands at the LCF, so trim cannot change its draught");
        }
        const double req = *governing->required_m;
        const double trim = (req - present->tmd) * *lbp / (lcf - governing->foap_m);
        Condition c;
        c.aft = present->tmd + lcf * trim / *lbp;
        c.fwd = c.aft - trim;
        final_condition = c;
        Stage& s4 = working.stage(4, "trim", "The trim she must take at constant displacement",
                                  "draught at x foap = TMD + (LCF - x) x trim / LBP");
        s4.line("Trim so the " + governing->name + " sinks to " + fixed(req, 3) + " m",
                "(" + fixed(req, 3) + " - " + fixed(present->tmd, 3) + ") x " + general(*lbp) + " / (" +
                    fixed(lcf, 2) + " - " + general(governing->foap_m) + ")",
                trim_words(trim));
        s4.note("The trim, not the displacement, is the free variable, so the answer is the least stern trim that "
                "sinks the governing mast far enough. The equal-clearance trim is a different and larger figure and "
                "is not what a minimum clearance asks for.");
        set_required_trim(trim);
        required_trim_set = true;
    } else if (masts.size() >= 2 && lbp) {
        const Mast& a = masts.front();
        const Mast& b = masts.back();
        if (std::fabs(b.foap_m - a.foap_m) <= SAME_POSITION_M) {
            throw ValueError("P-AIRDRAFT: two masts at one position fix no waterline");
        }
        const double slope = (*b.required_m - *a.required_m) / (b.foap_m - a.foap_m);
        Condition c;
        c.aft = *a.required_m - a.foap_m * slope;
        c.fwd = *a.required_m + (*lbp - a.foap_m) * slope;
        final_condition = c;
        Stage& s4 = working.stage(4, "waterline", "The waterline both masts demand",
                                  "a straight line through the two required draughts, extended to the perpendiculars");
        s4.line("Slope",
                "(" + fixed(*b.required_m, 3) + " - " + fixed(*a.required_m, 3) + ") / (" + general(b.foap_m) +
                    " - " + general(a.foap_m) + ")",
                fixed(slope, 6) + " m per m");
        s4.line("Draught at the after perpendicular", "", fmt(c.aft, 3, "m"));
        s4.line("Draught at the forward perpendicular", "", fmt(c.fwd, 3, "m"));
        s4.note("Both masts sit on their limit at once, which is what a MINIMUM clearance forces and what makes the "
                "pair of draughts unique; holding the present trim and sinking bodily is a different and wrong "
                "answer.");
    }

    // Stage 5: the condition she must reach, and the change of displacement.
    if (final_condition && lbp) {
        Condition& c = *final_condition;
        Stage& s5 = working.stage(5, "final", "The condition she must reach");
        if (way == Way::Bodily && !(req_aft && req_fwd)) {
            c.trim = c.aft - c.fwd;
            c.mean = (c.fwd + c.aft) / 2.0;
        } else {
            lcf_and_tmd(c, "LCF at the final mean draught", &s5);
        }
        s5.line("Draughts", "F " + fixed(c.fwd, 3) + "  A " + fixed(c.aft, 3), "");
        s5.line("True mean draught", "", fmt(c.tmd, 3, "m"));
        for (const Mast& mast : masts) {
            const double draught = c.aft - mast.foap_m * c.trim / *lbp;
            const double air = mast.height_above_keel_m - draught;
            const double clear = *span - air;
            s5.line("  clearance at the " + mast.name, "", fmt(clear, 3, "m"));
            for (const std::string& a : mast.aliases()) {
                put(out, {"clearance_" + a + "_final_m"}, clear);
                put(out, {"air_draught_" + a + "_final_m"}, air);
            }
        }
        put(out, {"draught_aft_m", "draught_aft_final_m", "draught_aft_required_m"}, c.aft);
        put(out, {"draught_fwd_m", "draught_fwd_final_m", "draught_fwd_required_m"}, c.fwd);
        put(out, {"amd_final_m"}, c.mean);
        put(out, {"tmd_final_m", "tmd_required_m"}, c.tmd);
        put(out, {"trim_final_m"}, c.trim);
        // trim_m is the trim she must reach once there is one, replacing the
        // present trim it was set to.
        put(out, "trim_m", c.trim);
        put(out, {"lcf_final_foap_m"}, c.lcf);
        if (!required_trim_set) {
            set_required_trim(c.trim);
        }

        // A change that shows as nothing at one decimal is none: she keeps her
        // displacement, and neither cargo nor ballast is named.
        auto change_words = [](double change_t) {
            if (fixed(std::fabs(change_t), 1) == "0.0") {
                return std::string("0.0 t (no change of displacement)");
            }
            return fmt(std::fabs(change_t), 1, "t") +
                   (change_t >= 0.0 ? " (ballast to load)" : " (cargo to discharge)");
        };
        std::optional<double> change;
        if (ship && !tpc) {
            const Hydrostatics h = ship->at_draught(c.tmd, water);
            s5.read(h, "displacement in the required condition");
            put(out, {"displacement_final_t", "displacement_required_t"}, h.displacement_t);
            put(out, {"volume_required_m3", "volume_final_m3"}, h.volume_m3);
            if (displacement_present) {
                change = h.displacement_t - *displacement_present;
                s5.line("Change of displacement", fixed(h.displacement_t, 1) + " - " + fixed(*displacement_present, 1),
                        change_words(*change));
            }
        } else if (tpc && present) {
            const double cm = (c.tmd - present->tmd) * 100.0;
            change = cm * *tpc;
            s5.line("Change of displacement", fixed(cm, 1) + " cm x " + general(*tpc), change_words(*change));
        }
        if (change && fixed(std::fabs(*change), 1) == "0.0") {
            change = 0.0;
        }
        if (change) {
            if (*change >= 0.0) {
                put(out, {"ballast_t", "ballast_to_load_t"}, *change);
            } else {
                put(out, {"cargo_to_discharge_t", "ballast_to_discharge_t"}, -*change);
            }
        }
    }

    replay_notes(working, notes);
    out["_working"] = std::move(working).to_list();
    return out;
}

}  // namespace stability::problems::special
