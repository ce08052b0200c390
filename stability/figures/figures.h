#pragma once
// The table of figures: every figure a question may state, once, with every
// name a solver accepts for it, its kind, its unit, its range with the reason
// for each bound, and which sign or word means port when it lies across the
// ship. Its rows are in the figures/<section>.inc files, one section for the
// ship and the water and one for the figures each unit reads first; each
// section's header (figures/<section>.h) declares its rows as
// `figures::<id>`, and a solver reads a figure by handing its row to one of
// the readers in given.h:
//
//   given::num(question, figures::lbp)   // the first of lbp_m, lbp present
//
// A name may belong to several rows (the same words can mean a ship's figure
// or an item's): a figure standing in the question is judged by every row of
// its place (the question itself or an item in it) that carries its name.
//
// A figure several units read is one row, and each of those units reads it
// through a handle of its own: a lead of the row, which puts the names the
// unit reads first ahead of the rest, so that where a question states two
// names of the figure each unit takes the one it always took. A lead is the
// row in all but the order of its names (the same id, range, unit and side);
// it is no row of the table itself.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace stability::given {

/// What a figure's value is.
enum class Kind {
    number,   // one number
    numbers,  // a list of numbers, or a mapping of them keyed by angle or hold
    text,     // a text (a word, a phrase, a name)
    flag,     // true or false
    rows,     // a list or a mapping of items, each a mapping of figures
};

/// Where a figure stands in a question.
enum class Where {
    top,   // the question's own figure: the ship's KG
    item,  // a figure of an item in a list or mapping: a weight's Kg
    both,
};

/// How a figure that lies across the ship tells its side.
enum class Side {
    none,    // not a transverse figure
    sign,    // a signed figure: positive to starboard, negative to port
    word,    // a side word: "port", "starboard", "P", "S"
    offset,  // a distance from the centreline with no sign by its meaning
             // (its side is stated apart); never negative
};

/// Which way a position of something aboard is measured: the rule that keeps
/// a question's items inside the ship (rules.cpp) judges every item
/// figure of a row that says so.
enum class Axis {
    none,    // not a position of something aboard
    along,   // along her length, from the after perpendicular
    across,  // across her, from the centreline (its side by sign or in words)
    up,      // above her keel
    // The size of a space inside her hull (a tank, a hold, a compartment, a
    // deck) or a distance between two places aboard:
    length,   // along her, no longer than she is
    breadth,  // across her, no broader than she is
    height,   // a deck's or a space's height above her keel, within her depth
};

/// A figure's physical range: from `low` to `high`, a bound itself outside
/// the range when it is open; zero taken in as well when `zero_too` (a
/// figure stated as zero for none, and otherwise at least its floor).
struct Range {
    double low;
    bool low_open;
    double high;
    bool high_open;
    bool zero_too = false;
    bool contains(double value) const;
};

/// One end of a range: the bound, whether it is itself outside the range,
/// and why the range ends there.
struct Bound {
    double value = 0.0;
    bool open = false;
    const char* reason = nullptr;
    bool past_lbp = false;  // the bound is counted from the LBP (from 400 m when it is not known)
    bool or_zero = false;   // a lower bound under which zero itself, stating none, is still taken
};

constexpr std::size_t MAX_NAMES = 40;

/// A row of the table.
struct FigureDef {
    std::string_view id;
    std::string_view section;  // the part of the table it is written in: "shared", "trim", ...
    Kind kind = Kind::number;
    Where where = Where::top;
    std::array<std::string_view, MAX_NAMES> names{};  // the main name first; unused places empty
    const char* unit = "";
    const char* what = "";  // "a draught": "... cannot be a draught: ..."
    Bound low{};
    Bound high{};
    Side side = Side::none;
    Axis axis = Axis::none;
    /// For a lead: the row it reads, its own names being those it reads
    /// first (written in the section as `.names = {first names...}, .of = &row`).
    const FigureDef* of = nullptr;

    /// The names in their order, the main name first.
    std::span<const std::string_view> all_names() const;
    std::string_view main_name() const { return names[0]; }
    bool has_name(std::string_view name) const;
    bool stands_at(bool top) const { return where == Where::both || (where == Where::top) == top; }
    bool numeric() const { return kind == Kind::number || kind == Kind::numbers; }
    /// The range of a numeric figure, a bound past the LBP counted from
    /// `lbp_m` (from 400 m when it is not known).
    Range range(std::optional<double> lbp_m) const;
};

/// The handle a section writes as `.names = {...}, .of = &row`: the row
/// itself with those names first, in that order, and its other names after
/// them in the row's order. A name the row does not carry, a lead of a lead,
/// or a lead that writes anything of its own but its names does not compile
/// where the handle is defined.
constexpr FigureDef lead_of(const FigureDef& written)
{
    if (written.of == nullptr) {
        return written;
    }
    const FigureDef& row = *written.of;
    if (row.of != nullptr) {
        throw "a lead reads a row, not another lead";
    }
    if (written.kind != Kind::number || written.where != Where::top || *written.unit || *written.what ||
        written.low.reason || written.high.reason || written.side != Side::none || written.axis != Axis::none) {
        throw "a lead writes only the names it reads first";
    }
    auto carries = [](const auto& names, std::string_view name) {
        for (std::string_view own : names) {
            if (!own.empty() && own == name) {
                return true;
            }
        }
        return false;
    };
    std::array<std::string_view, MAX_NAMES> names{};
    std::size_t n = 0;
    for (std::string_view name : written.names) {
        if (name.empty()) {
            break;
        }
        if (!carries(row.names, name)) {
            throw "a lead's name is not a name of its row";
        }
        names[n++] = name;
    }
    for (std::size_t i = 0; i < MAX_NAMES; ++i) {
        if (!row.names[i].empty() && !carries(written.names, row.names[i])) {
            names[n++] = row.names[i];
        }
    }
    FigureDef out{};
    out.id = row.id;
    out.section = written.section;  // the unit's part of the table: the rules between figures read by it
    out.kind = row.kind;
    out.where = row.where;
    out.names = names;
    out.unit = row.unit;
    out.what = row.what;
    out.low = row.low;
    out.high = row.high;
    out.side = row.side;
    out.axis = row.axis;
    out.of = &row;
    return out;
}

/// Whether `section` is a part of the table only one type reads (the
/// inclining experiment's): its rows judge that type's figures alone, never a
/// figure of a type that does not read the part, nor one of a question whose
/// type is not known.
bool read_by_one_type(std::string_view section);

/// Every row of the table, in the order of figures.inc (no lead among them).
std::span<const FigureDef* const> all_figures();

/// The rows that carry `name` (lower-cased) at the question's level (`top`)
/// or in an item, in table order.
std::span<const FigureDef* const> figures_named(std::string_view name, bool top);

/// Whether any row carries `name`, at either level.
bool known_name(std::string_view name);

}  // namespace stability::given
