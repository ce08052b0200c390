/*
 * Holds the table of stability symbols with their meanings and units, and picks from it the rows
 * that explain a given list of symbols. key_for scans the table for each symbol asked for and
 * converts the matching row to Qt strings. The table is constant, so lookups share no changing
 * state.
 */
#include "app/content/symbols.h"

namespace app::symbol_key {

// Symbols are told apart by case: W and w, V and v, G and g are separate rows. The size is part of
// the type, so adding a row means raising 43; a number too high would compile and leave blank rows
// at the end. The Greek letters must be stored as UTF-8, because key_for decodes them that way.
const std::array<Meaning, 43> MEANINGS = {{
    {"\u0394", "displacement: the weight of water she pushes aside. Written W on some sheets", "t"},
    {"W", "displacement", "t"},
    {"w", "a weight loaded, discharged or moved", "t"},
    {"d", "the distance a weight moves", "m"},
    {"v", "volume", "m3"},
    {"V", "underwater volume", "m3"},
    {"\u03C1", "density of the water she floats in. V = W / \u03C1, never W x \u03C1", "t/m3"},
    {"RD", "relative density: 1.025 salt, 1.000 fresh", ""},
    {"K", "the keel: every height is measured up from it", ""},
    {"B", "the centre of buoyancy", ""},
    {"G", "the centre of gravity", ""},
    {"M", "the transverse metacentre", ""},
    {"KB", "height of the centre of buoyancy above the keel", "m"},
    {"KG", "height of the centre of gravity above the keel", "m"},
    {"KM", "height of the metacentre above the keel", "m"},
    {"BM", "metacentric radius, KM less KB", "m"},
    {"GM", "metacentric height, KM less KG. The FLUID GM where a tank is slack", "m"},
    {"GZ", "the righting lever at an angle of heel", "m"},
    {"KN", "the righting lever tabulated for KG nil", "m"},
    {"GGh", "the horizontal shift of G", "m"},
    {"GGv", "the vertical shift of G", "m"},
    {"BG", "the trimming lever, LCB less LCG", "m"},
    {"LCB", "longitudinal centre of buoyancy, from the after perpendicular", "m"},
    {"LCG", "longitudinal centre of gravity, from the after perpendicular", "m"},
    {"LCF", "longitudinal centre of flotation, from the after perpendicular. She trims about it", "m"},
    {"LBP", "length between perpendiculars", "m"},
    {"TMD", "true mean draught, at the centre of flotation", "m"},
    {"AMD", "apparent mean draught, the average of the two", "m"},
    {"MCTC", "moment to change trim one centimetre", "tm/cm"},
    {"TPC", "tonnes per centimetre immersion", "t/cm"},
    {"FSM", "free surface moment, i x RD of the liquid IN THE TANK", "tm"},
    {"FSC", "free surface correction, FSM / W", "m"},
    {"i", "second moment of the free surface area", "m4"},
    {"P", "the upthrust the blocks put into her in dry dock", "t"},
    {"\u03B8", "an angle of heel, list or loll", "degrees"},
    {"\u03BC", "permeability: how much of a space the water can enter", ""},
    {"VHM", "volumetric heeling moment of grain", "m4"},
    {"SF", "stowage factor", "m3/t"},
    {"h", "the common interval in Simpson's rule, degrees / 57.3", "rad"},
    {"A", "draught aft", "m"},
    {"F", "draught forward", "m"},
    {"g", "acceleration due to gravity, 9.81", "m/s2"},
    {"r", "radius of the turn", "m"},
}};

// The key keeps the order of the request, not of the table: GM, W gives GM first although W stands
// earlier. A symbol without a row is left out silently, so the result can be shorter than the
// request, and a symbol asked for twice appears twice.
std::vector<KeyEntry> key_for(const QStringList& symbols)
{
    std::vector<KeyEntry> key;
    for (const QString& symbol : symbols) {
        for (const Meaning& row : MEANINGS) {
            if (symbol == QString::fromUtf8(row.symbol)) {
                key.push_back({symbol, QString::fromUtf8(row.meaning), QString::fromUtf8(row.unit)});
                // Stops at the first match, so a request yields at most one entry even if the
                // table held the symbol twice.
                break;
            }
        }
    }
    return key;
}

}  // namespace app::symbol_key
