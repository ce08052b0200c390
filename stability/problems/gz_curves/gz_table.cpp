// The GZ criteria solver's first five stages: read the question, bring the
// condition to the one assessed, enter the hydrostatics for KM and GM, read
// the KN column and form the GZ table in both chains.

#include "stability/problems/gz_curves/gz_solver.h"

#include "stability/errors.h"
#include "stability/given/rules.h"
#include "stability/numfmt.h"

#include <algorithm>
#include <cmath>

namespace stability::problems::gz {
namespace {

/// "{angle}: {value}" pairs joined by two blanks.
std::string pair_text(const std::vector<double>& angles, const std::vector<std::optional<double>>& values,
                      int decimals)
{
    // The values are indexed by the angle's position with no length check, so the caller must pass
    // at least one value for each angle. A missing value is handed to fmt as it stands, which
    // keeps the pairs in step with the angles.
    std::string text;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        if (!text.empty()) {
            text += "  ";
        }
        text += general(angles[i]) + ": " + fmt(values[i], decimals);
    }
    return text;
}

// Lifts plain figures into the optional form pair_text takes, so that a stated column and a book
// row with blank cells print through the same code.
std::vector<std::optional<double>> optionals(const std::vector<double>& values)
{
    return {values.begin(), values.end()};
}

// Used where a note has to quote two sets of angles against each other; an empty list gives an
// empty text.
std::string angle_list(const std::vector<double>& angles)
{
    std::string text;
    for (double a : angles) {
        text += (text.empty() ? "" : ", ") + general(a);
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Stage "read"

void GZSolver::stage_read()
{
    // This stage only writes the question back into the working and says what will be assumed
    // where a figure is absent. It works nothing out for the later stages, which read the question
    // again for themselves.
    Stage& s = stage("read", "Read the question",
                     "GZ = KN - KG sin(heel), KG the FLUID KG;  the book is entered at the condition being assessed");
    for (const std::string& note : question.notes) {
        s.note(note);
    }
    s.line("Water", "", question.water.label());
    // The key is dereferenced unchecked: whoever fills the question must set displacement_key
    // whenever displacement_t is set. The same holds below for kg_key beside kg_m and gz_10_key
    // beside gz_10_m.
    if (question.displacement_t) {
        s.line("Displacement", "", fixed(*question.displacement_t, 1) + " t (" + *question.displacement_key + ")");
    }
    if (question.draught_m) {
        s.line("Draught", "", fixed(*question.draught_m, 3) + " m");
    }
    if (question.kg_m) {
        s.line("KG", "",
               fixed(*question.kg_m, 3) + " m (" + *question.kg_key +
                   (question.kg_fluid ? ", stated as the fluid KG)" : ")"));
    }
    // The inertia, the liquid's RD and the moment made from them must be filled together, as only
    // the first is tested. Where an inertia is stated its product is shown in place of the plain
    // free surface moment.
    if (question.inertia_m4) {
        s.line("Free surface moment = i x RD of the liquid",
               general(*question.inertia_m4) + " x " + fixed(*question.liquid_rd, 3),
               fixed(*question.inertia_fsm_tm, 1) + " t m");
    } else if (question.fsm_tm != 0.0) {
        s.line("Free surface moment", "", fixed(question.fsm_tm, 1) + " t m");
    }
    // Weights carry their sign, so a discharge shows as a negative figure. The Kg may be absent,
    // which stage_condition has to deal with.
    for (const GZWeight& item : question.weights) {
        s.line("  " + item.name, "", signed_fixed(item.w_t, 1) + " t at Kg " + fmt(item.kg_m, 2) + " m");
    }
    if (question.km_m) {
        s.line("KM stated", "", fixed(*question.km_m, 3) + " m");
    }
    if (question.kn) {
        s.line("KN stated", question.kn->how, pair_text(question.kn->angles, optionals(question.kn->values), 3));
    }
    // The table holds angle and value together, while pair_text wants two parallel lists, so it is
    // split in its own order.
    if (question.gz_table) {
        std::vector<double> angles;
        std::vector<std::optional<double>> values;
        for (const auto& [a, v] : *question.gz_table) {
            angles.push_back(a);
            values.push_back(v);
        }
        s.line("GZ stated", "", pair_text(angles, values, 3));
    }
    if (question.gz_10_m) {
        s.line("GZ at 10 degrees", "",
               fixed(*question.gz_10_m, 3) + " m, a reading off the drawn curve (" + *question.gz_10_key + ")");
    }
    if (question.flooding_deg) {
        s.line("Angle of flooding stated", "", fixed(*question.flooding_deg, 1) + " deg");
    }
    if (question.deck_edge_deg) {
        s.line("Angle of deck edge immersion stated", "", fixed(*question.deck_edge_deg, 1) + " deg");
    }
    if (question.min_gm_m) {
        s.line("Minimum GM stated", "", fixed(*question.min_gm_m, 2) + " m");
    }
    if (!question.criteria_text.empty()) {
        s.line("Criteria named", "", question.criteria_text);
    } else {
        s.note("No criteria are named (criteria); the MS (Load Line) Regulations 1998 are assumed, the 2008 IS Code "
               "beside them.");
    }
    if (!question.min_gm_m) {
        s.note("No minimum GM is stated (min_gm_m); the instrument's own minimum is assumed.");
    }
    // True when a GZ curve is stated with exactly one of KM and KG. A displacement or a draught
    // rules the note out, because a book might then still supply the KM.
    if (question.gz_table && !question.displacement_t && !question.draught_m && (question.km_m || question.kg_m) &&
        !(question.km_m && question.kg_m)) {
        s.note(question.km_m ? "No KG is stated (kg_m, or kg_fluid_m), so no GM is formed beside the stated curve."
                             : "No KM is stated (km_m), so no GM is formed beside the stated curve.");
    }
    if (!question.flooding_deg) {
        s.note("No angle of flooding is stated (angle_of_flooding_deg); the book's is read where it prints one, and "
               "40 degrees governs where none is known.");
    }
}

// ---------------------------------------------------------------------------
// Stage "condition"

void GZSolver::stage_condition()
{
    // Carries displacement and solid KG through one fixed order: the stated figures, the draught's
    // displacement if needed, her own free surface taken out, the weights worked in, then the
    // whole free surface put on. Later stages take displacement_t and kg_fluid_m from here, so the
    // steps can't be swapped without changing the GM and every KG sin(heel).
    Stage& s = stage("condition", "The condition to assess",
                     "W = W_stated + sum(w);  KG_solid = sum(w x Kg) / W;  FSC = FSM / W;  KG_fluid = KG_solid + FSC");
    // Members take copies because the steps below overwrite them; the question keeps the figures
    // as stated, and the notes quote those.
    displacement_t = question.displacement_t;
    kg_solid_m = question.kg_m;
    // A draught is looked up only when no displacement is stated. With both given the displacement
    // governs, and a note further down says so.
    if (!displacement_t && question.draught_m) {
        std::vector<std::string> notes;
        ship = infer_ship(question.given, std::nullopt, question.draught_m, question.water, notes, store);
        for (const auto& note : notes) {
            s.note(note);
        }
        if (!ship) {
            // This call gets the first chance to refuse, with a message about the ship herself;
            // the general error after it covers the case where it returns.
            refuse_if_unknown_ship(question.given, "the displacement at her draught", store);
            throw ValueError("a draught is stated but no book can be entered on it");
        }
        hydro = ship->at_draught(*question.draught_m, question.water);
        s.read(*hydro, "displacement at the stated draught");
        displacement_t = hydro->displacement_t;
        s.line("Displacement at the stated draught", hydro->displacement_column, fixed(*displacement_t, 1) + " t");
    }
    if (question.displacement_t && question.draught_m) {
        s.note("The displacement stated, " + fixed(*question.displacement_t, 1) +
               " t, is the condition assessed; the draught stated beside it, " + fixed(*question.draught_m, 3) +
               " m, is not used.");
    }
    if (!displacement_t) {
        s.skip("No displacement (displacement_t) or draught (draught_m); the GZ chain is built from the stated "
               "ordinates only.");
        // Without a displacement there is nothing to divide a moment by, so no correction is
        // formed and the KG passes through as given. A stated KN column or KM can still be used
        // with it later.
        kg_fluid_m = kg_solid_m;
        return;
    }
    // Written as "not above zero" so that a NaN is refused too, which a test for "zero or less"
    // would let through. Every division by the displacement below relies on it.
    if (!(*displacement_t > 0.0)) {
        throw ValueError("P-GZ-CRIT: the displacement must be above zero, not " + general(*displacement_t) + " t");
    }
    if (question.kg_fluid && kg_solid_m && question.own_fsm_tm != 0.0) {
        // A fluid KG already holds her own free surface: her solid KG is it
        // less the FSC, so that the correction below is made once.
        const double fsc = question.own_fsm_tm / *displacement_t;
        s.line("KG_solid = KG_fluid - FSM / W",
               fixed(*kg_solid_m, 3) + " - " + fixed(question.own_fsm_tm, 1) + " / " + fixed(*displacement_t, 1),
               fixed(*kg_solid_m - fsc, 4) + " m");
        // The working line comes first because it quotes the fluid KG that this overwrites. With a
        // fluid KG of 8.500 m, 1000 t m of her own and 10000 t, the FSC is 0.100 m and the solid
        // KG 8.400 m.
        kg_solid_m = *kg_solid_m - fsc;
    }

    if (!question.weights.empty()) {
        // Holds a value only while the moment sum is complete: it starts empty if no KG is known
        // and is emptied by the first weight without a Kg.
        std::optional<double> moment;
        if (kg_solid_m) {
            moment = *displacement_t * *kg_solid_m;
        }
        s.line("Stated condition", fixed(*displacement_t, 1) + " t x KG " + fmt(kg_solid_m, 3),
               fmt(moment, 1) + " t m");
        double total = *displacement_t;
        for (const GZWeight& item : question.weights) {
            total += item.w_t;
            // Signed weights make loading and discharging one sum. From 10000 t at KG 8.400 (84000
            // t m), loading 500 t at 6.00 adds 3000 and discharging 300 t at 10.00 takes 3000 off.
            // That leaves 84000 t m over 10200 t, a KG of 8.235 m.
            if (moment && item.kg_m) {
                const double m = item.w_t * *item.kg_m;
                *moment += m;
                s.line("  " + item.name, signed_fixed(item.w_t, 1) + " x " + fixed(*item.kg_m, 2),
                       signed_fixed(m, 1) + " t m");
            } else {
                // A sum lacking one item would pass for the full moment, so it is dropped and
                // stays dropped for the rest of the list. The weight itself has already gone into
                // the total.
                moment.reset();
                s.line("  " + item.name, signed_fixed(item.w_t, 1) + " t", "no Kg stated; the KG cannot be carried");
            }
        }
        // Tested after the loop, on the final sum, so the order in which weights are listed does
        // not matter: a large discharge may come before the loading that makes up for it.
        if (!(total > 0.0)) {
            throw ValueError("P-GZ-CRIT: the weights discharged leave no displacement (" + fixed(total, 1) + " t)");
        }
        // From here on the displacement is the one after the weights. The free surface moment is
        // therefore divided by the new figure, and the same 1000 t m that gave 0.100 m at 10000 t
        // gives 0.098 m at 10200 t.
        displacement_t = total;
        s.line("Displacement now", "", fixed(*displacement_t, 1) + " t");
        if (moment && kg_solid_m) {
            kg_solid_m = *moment / *displacement_t;
            s.line("Moment total", "", fixed(*moment, 1) + " t m");
            s.line("KG = moment / W", fixed(*moment, 1) + " / " + fixed(*displacement_t, 1),
                   carried_figure_text(*kg_solid_m, 2, *kg_solid_m, "m"));
            set(s, "moment_tm", *moment);
            set(s, "vertical_moment_tm", *moment);
        }
        set(s, "displacement_arrival_t", *displacement_t);
        set(s, "kg_arrival_m", kg_solid_m);
        set(s, "kg_final_m", kg_solid_m);
    }

    // kg_fluid_m stays empty on this path, and that is what makes the hydrostatics stage stop
    // before GM and the GZ stage form no rows from KN.
    if (!kg_solid_m) {
        s.note("No KG stated; only what the question gives directly can be reported.");
        return;
    }
    if (question.fsm_tm != 0.0) {
        const double fsc = question.fsm_tm / *displacement_t;
        // Adds the correction on the final displacement: a solid KG of 8.400 m with 1000 t m at
        // 10000 t gives 8.500 m. The unrounded sum is kept; rounding for the printed chain waits
        // until stage_gz.
        kg_fluid_m = *kg_solid_m + fsc;
        s.line("FSC = FSM / W", fixed(question.fsm_tm, 1) + " / " + fixed(*displacement_t, 1), fixed(fsc, 4) + " m");
        s.line("KG_fluid = KG_solid + FSC", fixed(*kg_solid_m, 3) + " + " + fixed(fsc, 4),
               carried_figure_text(*kg_fluid_m, 2, *kg_fluid_m, "m"));
        set(s, "fsm_tm", question.fsm_tm);
        set(s, "fsc_m", fsc);
        set(s, "kg_solid_m", kg_solid_m);
    } else {
        kg_fluid_m = kg_solid_m;
        // The assumption is worth a note only when the KG was not stated as fluid and no weights
        // were worked in.
        if (!question.kg_fluid && question.weights.empty()) {
            s.note("No free surface is stated (fsm_tm), so the KG given is taken as the fluid KG.");
        }
    }
    set(s, "displacement_final_t", displacement_t);
    set(s, "kg_fluid_m", kg_fluid_m);
    set(s, "kg_effective_m", kg_fluid_m);
    set(s, "fluid_kg_m", kg_fluid_m);
}

// ---------------------------------------------------------------------------
// Stage "hydrostatics"

void GZSolver::stage_hydrostatics()
{
    // Finds the ship if the draught has not already done so, takes KM from her table and checks it
    // against any KM the question states, then forms GM with the fluid KG from stage_condition.
    // The ship and draught found here are what stage_kn enters the KN table with.
    Stage& s = stage("hydrostatics", "Enter the hydrostatics: draught, KM and GM",
                     "GM_fluid = KM - KG_fluid;  KM read to the decimals the table prints");
    // Finding no ship is not an error here, unlike on the draught path, because the question's own
    // KM and KN can carry the work without a book.
    if (!ship && displacement_t) {
        std::vector<std::string> notes;
        ship = infer_ship(question.given, displacement_t, std::nullopt, question.water, notes, store);
        for (const auto& note : notes) {
            s.note(note);
        }
    }
    // The weights were worked into the condition above; a tank among them
    // that cannot hold its weight leaves no condition to assess.
    refuse_tanks_over_capacity(question.tank_loads, ship ? &*ship : nullptr);
    if (ship && displacement_t) {
        // The lower limit is checked only where the book gives a light displacement.
        if (const auto light = ship->light_displacement_t()) {
            given::refuse_below_lightship(*displacement_t, *light, "a displacement", ship->title());
        }
        if (!hydro) {
            hydro = ship->at_displacement(*displacement_t, question.water);
            s.read(*hydro, "hydrostatics at the displacement assessed");
            for (const Json& record : hydro->conversion) {
                s.line(record.value("label", ""), record.value("expression", ""), record.value("result", ""));
            }
        }
        draught_m = hydro->tmd_m;
        s.line("Ship", "", ship->title() + ", table " + ship->hydrostatics().name());
        if (draught_m) {
            s.line("Draught at this displacement", "", fixed(*draught_m, 3) + " m");
        }
        if (hydro->km_m) {
            km_exact_m = hydro->km_m;
            const Table& table = ship->hydrostatics();
            // With a km_m column the KM is rounded half up to the decimals that column prints, so
            // 8.456 in a two-decimal table is carried as 8.46. Without the column it is left
            // unrounded, and the 4 serves only for display.
            const int km_decimals = table.has_column("km_m") ? table.decimals_of("km_m") : 4;
            km_m = table.has_column("km_m") ? round_half_up(*km_exact_m, km_decimals) : *km_exact_m;
            // On a printed row there was no interpolation, so there is no longer figure to show
            // beside the one read.
            if (hydro->lookup.on_printed_row) {
                s.line("KM", "a printed row", fixed(*km_m, 3) + " m");
            } else {
                s.line("KM", "interpolated " + exact_beside(*km_exact_m, 4, *km_m, km_decimals),
                       "read to the table's decimals as " + fixed(*km_m, km_decimals) + " m");
            }
        }
        set(s, "draught_m", draught_m);
        set(s, "tmd_m", draught_m);
        if (km_m && question.km_m) {
            // A difference of up to 0.02 m counts as agreement and the book's KM stands: 8.47
            // against 8.46 agrees, 8.50 does not.
            if (clean(std::fabs(*question.km_m - *km_m)) > 0.02) {
                s.note("The question states KM " + fixed(*question.km_m, 3) + " m against the book's " +
                       fixed(*km_m, 3) + " m; the question's figure is used and the difference recorded.");
                km_m = question.km_m;
                // The exact figure has to change along with the rounded one, or the exact GM at
                // the end of the stage would be formed from the book's KM and the other from the
                // question's.
                km_exact_m = question.km_m;
            } else {
                s.note("The question's KM " + fixed(*question.km_m, 2) + " m agrees with the book.");
            }
        }
        set(s, "km_exact_m", km_exact_m);
    }
    // Reached when no KM came from a book. Both forms take the same stated figure, so no separate
    // exact GM is reported.
    if (!km_m && question.km_m) {
        km_m = question.km_m;
        km_exact_m = question.km_m;
        s.line("KM", "stated in the question", fixed(*km_m, 3) + " m");
        if (displacement_t) {
            s.note("No book is read for this ship; the question's KM and KN are used.");
        }
    }
    // GM needs KM but the GZ table does not, so this skips the stage without stopping the solve.
    if (!km_m) {
        s.skip("No KM: neither the book nor the question supplies one, so no GM.");
        return;
    }
    if (!kg_fluid_m) {
        return;
    }
    // The KM is the rounded reading and the KG is unrounded. A negative GM is kept as it is, since
    // the curve stage reports an angle of loll for it.
    gm_m = *km_m - *kg_fluid_m;
    s.line("GM_fluid = KM - KG_fluid", fixed(*km_m, 4) + " - " + fixed(*kg_fluid_m, 4), fixed(*gm_m, 4) + " m");
    set(s, "km_m", km_m);
    set(s, "kmt_m", km_m);
    set(s, "gm_m", gm_m);
    set(s, "gm_fluid_m", gm_m);
    set(s, "gm_effective_m", gm_m);
    // Reported only when rounding actually moved the KM; the small tolerance keeps floating-point
    // noise from counting as a difference.
    if (km_exact_m && std::fabs(*km_exact_m - *km_m) > 1e-9) {
        set(s, "gm_exact_m", *km_exact_m - *kg_fluid_m);
    }
}

// ---------------------------------------------------------------------------
// Stage "kn"

void GZSolver::stage_kn()
{
    // Chooses one KN column for stage_gz. If the question's column and the book's are the same
    // length and agree, the book's is used; otherwise a stated column takes precedence, and the
    // book's serves when none is stated. Besides kn, the stage sets the decimals in which the GZ
    // table is worked.
    Stage& s = stage("kn", "Read KN",
                     "Ship A's KN table is entered on DISPLACEMENT, Ship B's on DRAUGHT: the table's first column says "
                     "which");
    if (question.gz_table) {
        s.skip("The question states the GZ ordinates directly; no KN is read.");
        // Set here because the usual assignment from the KN column is not reached, and stage_gz
        // prints the stated ordinates with it.
        decimals = 2;
        return;
    }
    std::optional<KNSet> book;
    if (ship && displacement_t) {
        try {
            // On the second working of a question the fitted column stands in for the reading, and
            // everything after this line treats it just as it would the book's own.
            book = fitted_kn ? *fitted_kn : kn_from_book(*ship, displacement_t, draught_m, question.water);
        } catch (const OutOfRangeError& e) {
            // Outside the table the question's own KN serves, if it states one;
            // any other fault of the table fails the solve in its words.
            s.note(std::string("The book's KN table cannot be entered: ") + e.what());
        } catch (const TableNotFoundError& e) {
            // A book without a KN table is no failure either: the stated column, if there is one,
            // is used, and otherwise the stage is skipped.
            s.note(std::string("The book has no KN table: ") + e.what());
        }
    }
    std::optional<KNSet> stated;
    if (question.kn) {
        KNSet set_;
        for (std::size_t i = 0; i < question.kn->angles.size(); ++i) {
            // A stated ordinate at 0 degrees is left out: points_of supplies the origin of the
            // curve itself, and an extra entry would upset the comparison with the book by length
            // and position.
            if (question.kn->angles[i] > 1e-9) {
                set_.angles.push_back(question.kn->angles[i]);
                set_.exact.push_back(question.kn->values[i]);
                // The stated figure feeds the exact chain as it stands and the printed chain
                // rounded to two decimals, so 3.456 is carried as 3.46 there.
                set_.printed.push_back(round_half_up(question.kn->values[i], 2));
            }
        }
        set_.decimals = 2;
        set_.source = question.kn->how;
        if (!set_.angles.empty()) {
            stated = std::move(set_);
        }
    }
    // The columns are compared by position and not by angle, which is how a right row under wrong
    // angle labels can be recognised. Columns of different lengths are not compared, and the
    // question's is then used.
    if (stated && book && stated->size() == book->size()) {
        double worst = 0.0;
        bool all_close = true;
        bool same_angles = true;
        for (std::size_t i = 0; i < stated->size(); ++i) {
            const auto printed = book->printed[i];
            // A blank cell in the book counts as infinitely far off, so the columns cannot be
            // called equal. The isfinite test below keeps that infinity out of the worst
            // difference quoted to the user.
            const double diff = printed ? std::fabs(*stated->exact[i] - *printed) : INFINITY;
            // The limit allows one unit in the second decimal plus a little for rounding: 3.46
            // against 3.45 passes, 3.47 against 3.45 fails. One failure anywhere in the column is
            // enough to reject the match.
            all_close = all_close && diff <= 0.011 + 1e-9;
            if (std::isfinite(diff)) {
                worst = std::max(worst, diff);
            }
            same_angles = same_angles && std::fabs(stated->angles[i] - book->angles[i]) <= 1e-9;
        }
        if (all_close) {
            // The book's set is moved from here on, so the note below has to take the table's
            // angles from kn; the stated set is still whole and supplies the question's labels.
            kn = std::move(book);
            if (same_angles) {
                s.note("The question's KN values agree with the book's row.");
            } else {
                s.note("The question's KN values are Ship " + ship->key() + "'s row value for value, but labelled " +
                       angle_list(stated->angles) + " degrees where the table's columns are " +
                       angle_list(kn->angles) +
                       ". The labels are shifted; the table's angles are used. A curve built on the stated labels "
                       "would be wrong.");
            }
        } else {
            // Added to the column's own notes and not written at once, so that it travels with the
            // set and kn_lines prints it after the figures.
            stated->notes.push_back("The question's KN column differs from the book's row at this displacement by up "
                                    "to " +
                                    fixed(worst, 3) +
                                    " m; the question's own figures are used, as a question's data always is, and the "
                                    "book's are shown beside them.");
            std::vector<std::optional<double>> book_values;
            for (const auto& v : book->printed) {
                book_values.push_back(round_half_up(v, 2));
            }
            s.line("Book's row for comparison", "", pair_text(book->angles, book_values, 2));
            kn = std::move(stated);
        }
    } else if (stated) {
        kn = std::move(stated);
    } else {
        if (book) {
            s.note("No KN is stated (kn_m); the book's KN table is read.");
        }
        kn = std::move(book);
    }
    if (!kn) {
        // With kn left empty, stage_gz finds no column and skips in its turn.
        s.skip("No KN: neither the book nor the question supplies a column.");
        return;
    }
    // Must come before kn_lines, which prints with it. stage_gz later rounds KG sin(heel) to the
    // same number of decimals.
    decimals = kn->decimals;
    kn_lines(s);
    if (ship && ship->key() == "A" && !kn->angles.empty() && kn->angles.front() > 10.0) {
        s.note("Ship A's KN table starts at 12 degrees. The 10 degree ordinate that the area to 30 degrees needs is a "
               "reading off the drawn curve, not a computation.");
    }
}

// Shows how the chosen column was obtained: the source, the row or interpolation it was read by,
// each angle's figure, then the notes and warnings the set brought along. A column stated in the
// question has no lookup, so for it the interpolation part is passed over.
void GZSolver::kn_lines(Stage& s)
{
    s.line("KN source", "", kn->source);
    if (kn->lookup) {
        const Lookup& lk = *kn->lookup;
        s.line("Entered on", lk.entry_column + " = " + general(lk.entry_value),
               lk.on_printed_row ? "a printed row, read direct" : "f = " + fixed(lk.fraction, 4) + " from the lower row");
        if (!lk.on_printed_row) {
            for (const std::string& column : lk.columns) {
                const Cell* lower = lk.lower.find(column);
                const Cell* upper_cell = lk.upper.find(column);
                const auto lo = lower ? cell_number(*lower) : std::nullopt;
                const auto hi = upper_cell ? cell_number(*upper_cell) : std::nullopt;
                const auto exact = lk.get(column, true);
                // A column with a blank in either row, or with no interpolated value, has no sum
                // to show and is left out.
                if (!lo || !hi || !exact) {
                    continue;
                }
                // "kn_90deg_m" in words, with its unit.
                std::string words = column;
                // The prefix and suffix take up 3 and 5 characters, so a length above 8 guarantees
                // something between them. "kn_90deg_m" has 10, and the 2 characters from position
                // 3 give "90". Other names are printed as they are.
                if (column.starts_with("kn_") && column.ends_with("deg_m") && column.size() > 8) {
                    words = "KN at " + column.substr(3, column.size() - 8) + " deg";
                }
                // Shows the interpolation and then its rounding. With 3.42 and 3.50 in the two
                // rows and f = 0.3, the result is 3.4440, carried as 3.44.
                s.line("  " + words,
                       fixed(*lo, decimals) + " + f x (" + fixed(*hi, decimals) + " - " + fixed(*lo, decimals) + ")",
                       fixed(*exact, 4) + " -> " + fixed(round_half_up(*exact, decimals), decimals) + " m");
            }
        }
    }
    for (std::size_t i = 0; i < kn->size(); ++i) {
        std::string result = fmt(kn->printed[i], decimals);
        // The exact figure is added only where rounding changed it, so a value read direct from a
        // printed row appears once.
        if (kn->printed[i] && kn->exact[i] && std::fabs(*kn->printed[i] - *kn->exact[i]) > 1e-9) {
            result += "  (exact " + fixed(*kn->exact[i], 4) + ")";
        }
        s.line("  KN at " + general(kn->angles[i]) + " deg", "", result);
    }
    for (const std::string& note : kn->notes) {
        s.note(note);
    }
    for (const std::string& warning : kn->warnings) {
        s.note("Table warning: " + warning);
    }
}

// ---------------------------------------------------------------------------
// Stage "gz"

void GZSolver::stage_gz()
{
    // Fills rows, which the curve, areas and criteria are built on, either from stated GZ
    // ordinates or from KN and the fluid KG. Rows are appended without clearing, so the stage is
    // meant to run once on a solver.
    Stage& s = stage("gz", "The GZ table",
                     "GZ = KN - KG sin(heel);  KG sin(heel) to the decimals the table prints, half up, before the "
                     "subtraction (the printed chain); the exact chain beside it");
    // Stated ordinates need no KG, so its absence stops the stage only when GZ would have to be
    // formed from KN.
    if (!kg_fluid_m && !question.gz_table) {
        s.skip("No KG, so no GZ can be formed.");
        return;
    }
    if (question.gz_table) {
        const double kg_carried = kg_fluid_m ? round_half_up(*kg_fluid_m, 2) : 0.0;
        for (const auto& [angle, value] : *question.gz_table) {
            // KN is left empty and the ordinate is passed in as the row's GZ, so the later stages
            // can read these rows in the same way as computed ones.
            rows.emplace_back(angle, std::nullopt, std::nullopt, kg_carried, kg_fluid_m.value_or(0.0), decimals, value);
            s.line("  " + general(angle) + " deg", "stated", "GZ " + fixed(value, decimals) + " m");
        }
        s.note("The GZ ordinates are the question's own; nothing is recomputed.");
        gz_results(s);
        return;
    }
    if (!kn || kn->angles.empty()) {
        s.skip("No KN column, and no GZ ordinates (gz_m) are stated, so no GZ can be formed.");
        return;
    }
    // The printed chain rounds KG before multiplying, the exact chain does not. For KG 8.2353 and
    // KN 5.00 at 30 degrees, the printed chain has 8.24 x 0.5 = 4.12 and GZ 0.88, the exact one
    // 4.1176 and GZ 0.8824.
    const double kg_printed = round_half_up(*kg_fluid_m, 2);
    s.line("KG_fluid carried", fixed(*kg_fluid_m, 4), fixed(kg_printed, 2) + " m in the printed chain");
    for (std::size_t i = 0; i < kn->size(); ++i) {
        // A row is dropped only when both figures are absent. One with a single figure is kept, so
        // either chain's GZ may still be missing from a row and has to be tested before use.
        if (!kn->exact[i] && !kn->printed[i]) {
            continue;  // a blank cell: the lookup's warning says so
        }
        // The reference points into the vector and holds only until the next row is added, which
        // may move the storage; it must not be kept beyond this pass of the loop.
        const GZRow& r = rows.emplace_back(kn->angles[i], kn->exact[i], kn->printed[i], kg_printed, *kg_fluid_m,
                                           decimals);
        // The sine as the product carries it, and a GZ the chain holds to
        // fewer decimals than its difference prints written "longer -> shorter".
        const Shown sine = shown_for([&](const Shown& p) { return kg_printed * p(r.sin, 4); }, r.kg_sin_printed_m,
                                     decimals);
        std::string gz_text = "-";
        if (r.gz_printed_m) {
            gz_text = signed_fixed(*r.gz_printed_m, decimals);
            if (r.kn_printed_m && decimals > GZ_DECIMALS) {
                const double difference = round_half_up(*r.kn_printed_m - r.kg_sin_printed_m, decimals);
                // Compared as printed text, so only a difference the reader would see counts. With
                // three-decimal KN and GZ_DECIMALS at 2, a difference of 0.876 held as 0.88 is
                // written as 0.876 -> 0.88.
                if (signed_fixed(difference, decimals) != gz_text) {
                    gz_text = signed_fixed(difference, decimals) + " -> " + signed_fixed(*r.gz_printed_m, GZ_DECIMALS);
                }
            }
        }
        s.line("  " + general(r.angle_deg) + " deg",
               "sin " + sine.text(r.sin, 4) + ";  KG sin = " + fixed(kg_printed, 2) + " x " + sine.text(r.sin, 4) +
                   " = " + fixed(r.kg_sin_printed_m, decimals) + ";  KN " + fmt(r.kn_printed_m, decimals) + " - " +
                   fixed(r.kg_sin_printed_m, decimals),
               "GZ " + gz_text + " m   (exact " + (r.gz_exact_m ? signed_fixed(*r.gz_exact_m, 4) : std::string("-")) +
                   ")");
    }
    gz_results(s);
}

// Publishes the rows in two forms, as separate results named by angle and as lists for the whole
// table. Both stated and computed ordinates end here, so later readers find the same names
// whichever way the GZ was obtained.
void GZSolver::gz_results(Stage& s)
{
    Json angles = Json::array();
    Json gz = Json::array();
    Json gz_exact = Json::array();
    Json gz_printed = Json::array();
    Json kg_sin = Json::array();
    Json kn_printed = Json::array();
    Json kn_exact = Json::array();
    for (const GZRow& r : rows) {
        const std::string k = angle_key(r.angle_deg);
        set(s, "gz_" + k + "_m", r.gz(GZ_CHAIN));
        set(s, "gz_" + k + "deg_m", r.gz(GZ_CHAIN));
        set(s, "gz_" + k + "_exact_m", r.gz_exact_m);
        set(s, "gz_" + k + "_printed_m", r.gz_printed_m);
        set(s, "kg_sin_" + k + "_m", r.kg_sin_printed_m);
        set(s, "kg_sin_" + k + "_exact_m", r.kg_sin_exact_m);
        // The lists of KN take entries only from rows that have them, so they can be shorter than
        // angles_deg and should not be matched to it by position without checking the lengths.
        if (r.kn_printed_m) {
            set(s, "kn_" + k + "_m", r.kn_printed_m);
            set(s, "kn_" + k + "deg_m", r.kn_printed_m);
            set(s, "kn_" + k + "_exact_m", r.kn_exact_m);
            kn_printed.push_back(*r.kn_printed_m);
            if (r.kn_exact_m) {
                kn_exact.push_back(*r.kn_exact_m);
            }
        }
        angles.push_back(r.angle_deg);
        // A missing GZ goes in as null and is not skipped, which keeps this list, like the
        // printed, exact and KG sin lists, in step with angles_deg.
        gz.push_back(r.gz(GZ_CHAIN) ? Json(*r.gz(GZ_CHAIN)) : Json(nullptr));
        gz_printed.push_back(r.gz_printed_m ? Json(*r.gz_printed_m) : Json(nullptr));
        // Rounded to three decimals in the list only; the result named by angle above is given the
        // unrounded figure.
        gz_exact.push_back(r.gz_exact_m ? Json(round_half_up(*r.gz_exact_m, 3)) : Json(nullptr));
        kg_sin.push_back(r.kg_sin_printed_m);
    }
    set(s, "angles_deg", angles);
    set(s, "gz_m", gz);
    set(s, "gz_exact_m", gz_exact);
    set(s, "gz_printed_m", gz_printed);
    set(s, "kg_sin_theta_m", kg_sin);
    // With stated GZ ordinates no row has a KN, and the two results are then left out altogether
    // instead of appearing as empty lists.
    if (!kn_printed.empty()) {
        set(s, "kn_m", kn_printed);
        set(s, "kn_exact_m", kn_exact);
    }
    set(s, "gz_chain", GZ_CHAIN);
}

}  // namespace stability::problems::gz
