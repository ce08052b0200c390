/*
 * Turns a picture's name and a colour into an SVG document, a pixmap or a button icon. The
 * drawings sit in constant tables as SVG fragments without colour. A request finds its fragment
 * through find_art, or takes a stock drawing when the name is unknown; icon_svg wraps it in a root
 * element that sets colour and stroke, and svg::render_pixmap rasterises the result when pixels
 * are wanted. Marks and glyphs share this path and differ in their table, their fallback and how
 * the stroke is chosen. The tables are never written after start-up, so no call depends on an
 * earlier one.
 */
#include "app/kit/marks.h"

#include "app/kit/svg.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>

namespace app {

// The drawings, in the 22 x 22 box, y downward. They inherit the root's stroke
// and its "none" fill; a few fine lines are 1.1 wide, and a dot is a stroke
// 0.1 long that the round caps draw as a dot (2.4 wide where it must read at
// 16 px).

namespace {

// Each body is one string: the compiler joins the adjacent raw literals, so a drawing may open a
// group in one piece and close it in a later one, as P-LOLL and P-WIND do, and such pieces must
// stay together and in order. The svg delimiter on the literals is needed because a transform such
// as rotate(-16 11 11) is followed by a double quote, and that pair would end a raw string with an
// empty delimiter. A drawing names no colour, since a stroke set on an element would override the
// one inherited from the root.
const Art MARK_TABLE[] = {
    // A hull in profile trimmed by the stern across a waterline.
    {"P-TRIM-LCB",
     R"svg(<path d="M2.5 7.5 H19.5 L18 12.6 L5.2 16 Q3 16.2 2.7 14.2 Z"/>)svg"
     R"svg(<path d="M4.5 7.5 V4.5 H8.5 V7.5"/>)svg"
     R"svg(<path d="M1 11 H21" stroke-width="1.1"/>)svg"},
    // A listed section with a free surface level inside it.
    {"P-LIST-FSM",
     R"svg(<g transform="rotate(-16 11 11)"><path d="M4 5.5 V13.5 Q4 17.5 8 17.5 H14 Q18 17.5 18 13.5 V5.5 Z"/></g>)svg"
     R"svg(<path d="M6.2 12.6 H16" stroke-width="1.1"/>)svg"
     R"svg(<path d="M7.2 14.8 H15.4" stroke-width="1.1" stroke-dasharray="1.4 1.6"/>)svg"},
    // A hull on the blocks in a dock.
    {"P-DOCK",
     R"svg(<path d="M2 4.5 V18.5 H20 V4.5"/>)svg"
     R"svg(<path d="M4.5 7.5 H17.5 L16 12.5 H6 Z"/>)svg"
     R"svg(<path d="M8 12.5 V15.5 M11 12.5 V15.5 M14 12.5 V15.5" stroke-width="2.2" stroke-linecap="butt"/>)svg"
     R"svg(<path d="M4 15.5 H18" stroke-width="1.1"/>)svg"},
    // A section lying at an angle of loll, the upright dashed.
    {"P-LOLL",
     R"svg(<g transform="rotate(22 11 12)"><path d="M5 7 H17 V12.5 Q17 17 12.5 17 H9.5 Q5 17 5 12.5 Z"/>)svg"
     R"svg(<path d="M11 7 V2.5"/></g>)svg"
     R"svg(<path d="M11 2.5 V7" stroke-width="1.1" stroke-dasharray="1.4 1.4"/>)svg"
     R"svg(<path d="M1.5 13 H20.5" stroke-width="1.1"/>)svg"},
    // A GZ curve on axes with its ordinates.
    {"P-GZ-CRIT",
     R"svg(<path d="M3.5 3 V18.5 H20"/>)svg"
     R"svg(<path d="M3.5 18.5 C7 7 10 5.5 12.5 6.5 C15.5 7.8 17.5 12 19.5 18"/>)svg"
     R"svg(<path d="M7.5 18.5 V10.6 M11.5 18.5 V6.5 M15.5 18.5 V9.6" stroke-width="1.1"/>)svg"},
    // A box vessel with its middle compartment flooded.
    {"P-BILGE-MID",
     R"svg(<path d="M2.5 6 H19.5 V16.5 H2.5 Z"/>)svg"
     R"svg(<path d="M8.2 6 V16.5 M13.8 6 V16.5"/>)svg"
     R"svg(<path d="M8.2 11 H13.8 M8.2 13.8 L10.9 11 M10.9 16.5 L13.8 13.5 M8.2 16.5 L13.8 11" stroke-width="1.1"/>)svg"
     R"svg(<path d="M0.8 11 H2.5 M19.5 11 H21.2" stroke-width="1.1"/>)svg"},
    // The same box with its left end compartment flooded.
    {"P-BILGE-END",
     R"svg(<path d="M2.5 6 H19.5 V16.5 H2.5 Z"/>)svg"
     R"svg(<path d="M8.2 6 V16.5 M13.8 6 V16.5"/>)svg"
     R"svg(<path d="M2.5 11 H8.2 M2.5 13.8 L5.2 11 M5.2 16.5 L8.2 13.5 M2.5 16.5 L8.2 11" stroke-width="1.1"/>)svg"
     R"svg(<path d="M0.8 11 H2.5 M19.5 11 H21.2" stroke-width="1.1"/>)svg"},
    // Draught marks on the stem, read at the waterline.
    {"P-SURVEY",
     R"svg(<path d="M4.5 2.5 Q6.5 11 5.5 19.5"/>)svg"
     R"svg(<path d="M9 4 H15.5 M9 7.5 H12.5 M9 11 H15.5 M9 14.5 H12.5" stroke-width="1.4"/>)svg"
     R"svg(<path d="M1.5 16.5 Q3.5 15 5.5 16.5 T9.5 16.5 T13.5 16.5 T17.5 16.5 T21 16.5" stroke-width="1.3"/>)svg"},
    // A plumb line hung from a point, deflected across a batten.
    {"P-INCLINE",
     R"svg(<path d="M7 3.5 V16.5" stroke-width="1.1" stroke-dasharray="1.5 1.5"/>)svg"
     R"svg(<path d="M5 3 H9 M7 3 L13.2 14.2"/>)svg"
     R"svg(<circle cx="13.9" cy="15.6" r="1.6"/>)svg"
     R"svg(<path d="M2.5 18.5 H19.5 M6 18.5 V20 M10 18.5 V20 M14 18.5 V20 M18 18.5 V20" stroke-width="1.1"/>)svg"},
    // A mast under a fixed span, the clearance marked between.
    {"P-AIRDRAFT",
     R"svg(<path d="M1 4 H21"/>)svg"
     R"svg(<path d="M3 4 V1.5 M19 4 V1.5" stroke-width="1.1"/>)svg"
     R"svg(<path d="M9 10 V16.5 M9 11.5 L5.5 13.2"/>)svg"
     R"svg(<path d="M3 16.5 H18.5 L16.8 19.5 H4.7 Z"/>)svg"
     R"svg(<path d="M9 5.8 V8.4" stroke-width="1.1" stroke-dasharray="0.9 1.4"/>)svg"
     R"svg(<path d="M7 5.8 H11 M7 10 H11" stroke-width="1.1"/>)svg"},
    // A hold whose grain surface has shifted; the level it stood at dashed.
    {"P-GRAIN-GHM",
     R"svg(<path d="M3.5 4 V18.5 H18.5 V4"/>)svg"
     R"svg(<path d="M3.5 8.5 L18.5 13.5"/>)svg"
     R"svg(<path d="M3.5 11 H18.5" stroke-width="1.1" stroke-dasharray="1.5 1.5"/>)svg"
     R"svg(<path d="M6 12.5 V12.6 M10 14 V14.1 M14 15.2 V15.3 M8 16.5 V16.6 M12 17 V17.1 M16 17 V17.1" stroke-width="1.8"/>)svg"},
    // Wind blowing on a heeled section.
    {"P-WIND",
     R"svg(<g transform="rotate(14 14 12)"><path d="M9 8 H19.5 V13 Q19.5 17 15.5 17 H13 Q9 17 9 13 Z"/>)svg"
     R"svg(<path d="M14.2 8 V3.5" stroke-width="1.1"/></g>)svg"
     R"svg(<path d="M1 6 H6.5 Q8 6 8 4.7 Q8 3.5 6.8 3.5" stroke-width="1.3"/>)svg"
     R"svg(<path d="M1 10 H7.5" stroke-width="1.3"/>)svg"
     R"svg(<path d="M1 14 H5.5 Q7 14 7 15.3 Q7 16.5 5.8 16.5" stroke-width="1.3"/>)svg"
     R"svg(<path d="M7 19 H21" stroke-width="1.1"/>)svg"},
    // A hull on a turning circle.
    {"P-TURN",
     R"svg(<path d="M17.5 13.5 A6.5 6.5 0 1 1 14.2 6.9" stroke-width="1.1" stroke-dasharray="1.6 1.6"/>)svg"
     R"svg(<path d="M17.5 3 Q19.6 6 19.6 9.5 V15.5 H15.4 V9.5 Q15.4 6 17.5 3 Z"/>)svg"
     R"svg(<circle cx="10.8" cy="12.2" r="0.6" stroke-width="1.1"/>)svg"},
    // A hull girder sagging between its supports.
    {"P-STRENGTH",
     R"svg(<path d="M2.5 7 Q11 12.5 19.5 7 V10.5 Q11 16 2.5 10.5 Z"/>)svg"
     R"svg(<path d="M4.5 12 L2.5 16 H6.5 Z M17.5 12 L15.5 16 H19.5 Z"/>)svg"
     R"svg(<path d="M1 18 H21" stroke-width="1.1"/>)svg"},
    // Ordinates standing under a curve.
    {"P-SIMPSON",
     R"svg(<path d="M2.5 18.5 H19.5"/>)svg"
     R"svg(<path d="M2.5 11 C6 5 9.5 4.5 12 6.5 C14.5 8.5 17 8.5 19.5 7"/>)svg"
     R"svg(<path d="M2.5 18.5 V11 M6.8 18.5 V7.1 M11 18.5 V5.8 M15.2 18.5 V8.3 M19.5 18.5 V7" stroke-width="1.1"/>)svg"},
    // A slack tank, its surface free to move.
    {"P-FSE",
     R"svg(<path d="M3 5 H19 V17.5 H3 Z"/>)svg"
     R"svg(<path d="M3 11.5 Q5 10 7 11.5 T11 11.5 T15 11.5 T19 11.5"/>)svg"
     R"svg(<path d="M6 14.5 H9 M13 14.5 H16" stroke-width="1.1"/>)svg"},
    // A balance.
    {"P-KG-MOMENTS",
     R"svg(<path d="M11 5 V18.5 M7.5 18.5 H14.5 M3.5 6.5 H18.5"/>)svg"
     R"svg(<circle cx="11" cy="4.2" r="1" stroke-width="1.1"/>)svg"
     R"svg(<path d="M3.5 6.5 L1.5 12 M3.5 6.5 L5.5 12 M18.5 6.5 L16.5 12 M18.5 6.5 L20.5 12" stroke-width="1.1"/>)svg"
     R"svg(<path d="M1.2 12 Q3.5 15.5 5.8 12 Z M16.2 12 Q18.5 15.5 20.8 12 Z"/>)svg"},
    // A flooded space with cargo standing in the water.
    {"P-PERMEABILITY",
     R"svg(<path d="M2.5 4 H19.5 V18.5 H2.5 Z"/>)svg"
     R"svg(<path d="M2.5 9 Q4.6 7.8 6.7 9 T10.9 9 T15.1 9 T19.5 9" stroke-width="1.1"/>)svg"
     R"svg(<path d="M5 18.5 V11.5 H10 V18.5 M12 18.5 V13.5 H17 V18.5"/>)svg"},
    // Timber stowed on deck, the log ends showing.
    {"P-TIMBER",
     R"svg(<path d="M1.5 12.5 H20.5 L18.5 18 H4 Z"/>)svg"
     R"svg(<circle cx="5.5" cy="10.3" r="1.7"/><circle cx="9.2" cy="10.3" r="1.7"/>)svg"
     R"svg(<circle cx="12.9" cy="10.3" r="1.7"/><circle cx="16.6" cy="10.3" r="1.7"/>)svg"
     R"svg(<circle cx="7.4" cy="6.8" r="1.7"/><circle cx="11.1" cy="6.8" r="1.7"/><circle cx="14.8" cy="6.8" r="1.7"/>)svg"},
    // Water lying on a vehicle deck, a car beside it.
    {"P-ROLL-RO",
     R"svg(<path d="M2.5 4 V13.5 Q2.5 18.5 7.5 18.5 H14.5 Q19.5 18.5 19.5 13.5 V4"/>)svg"
     R"svg(<path d="M2.5 11.5 H19.5"/>)svg"
     R"svg(<path d="M3.5 9.8 Q4.8 8.8 6.1 9.8 T8.7 9.8" stroke-width="1.1"/>)svg"
     R"svg(<path d="M11 11.5 V9 L12.5 7 H16 L17.5 9 V11.5" stroke-width="1.3"/>)svg"},
};

}  // namespace

// The table itself is private to this file, and the span is how other code reaches it. It takes
// its length from the array, so a drawing added to the table is found by every lookup without a
// count to change here. The views it hands out point at literals and stay valid for the whole run.
const std::span<const Art> MARKS(MARK_TABLE);

// Drawn in the same 22 x 22 box and under the same root attributes as the table's entries, so it
// goes through icon_svg just as they do and takes the caller's colour.
const std::string_view FALLBACK_MARK =
    R"svg(<circle cx="11" cy="11" r="7.6"/><path d="M11 7.4 L11 11 L13.6 12.8"/>)svg";

// The size is fixed by the declaration in the header, so adding a glyph means changing the 24 in
// both places. Too many entries fail to compile, but too few would leave blank ones at the end,
// with an empty name that a lookup for an empty string would match. The entry called "more" must
// stay, because glyph_body relies on finding it.
const std::array<Art, 24> GLYPHS = {{
    {"menu", R"svg(<path d="M4 6.5 H18 M4 11 H18 M4 15.5 H18"/>)svg"},
    {"play", R"svg(<circle cx="11" cy="11" r="8"/><path d="M9.2 7.6 L14.6 11 L9.2 14.4 Z"/>)svg"},
    {"more", R"svg(<path d="M5 11 V11.1 M11 11 V11.1 M17 11 V11.1" stroke-width="2.6"/>)svg"},
    {"tick", R"svg(<path d="M4.8 11.6 L9 15.6 L17.2 6.6"/>)svg"},
    {"print",
     R"svg(<path d="M7 8 V3.5 H15 V8"/>)svg"
     R"svg(<path d="M7 15.5 H5 Q3.5 15.5 3.5 14 V9.5 Q3.5 8 5 8 H17 Q18.5 8 18.5 9.5 V14 Q18.5 15.5 17 15.5 H15"/>)svg"
     R"svg(<path d="M7 12.5 H15 V18.5 H7 Z"/>)svg"
     R"svg(<path d="M15.8 10.6 V10.7" stroke-width="2"/>)svg"},
    {"pdf",
     R"svg(<path d="M6 2.5 H13 L17 6.5 V19.5 H6 Z"/><path d="M13 2.5 V6.5 H17" stroke-width="1.1"/>)svg"
     R"svg(<path d="M11.5 9 V16 M8.8 13.3 L11.5 16 L14.2 13.3"/>)svg"},
    {"book",
     R"svg(<path d="M5.5 17.5 V4.5 Q5.5 3 7 3 H17 V19 H7 Q5.5 19 5.5 17.5 Q5.5 16 7 16 H17"/>)svg"
     R"svg(<path d="M9 3 V9 L10.5 7.8 L12 9 V3" stroke-width="1.1"/>)svg"},
    {"copy",
     R"svg(<path d="M7.5 4 H16 Q17.5 4 17.5 5.5 V17.5 Q17.5 19 16 19 H7.5 Q6 19 6 17.5 V5.5 Q6 4 7.5 4 Z"/>)svg"
     R"svg(<path d="M3.5 15.5 V2.8 Q3.5 1.5 4.8 1.5 H13.5" stroke-width="1.1"/>)svg"},
    {"help",
     R"svg(<circle cx="11" cy="11" r="8"/>)svg"
     R"svg(<path d="M8.6 8.8 Q8.6 6.3 11 6.3 Q13.4 6.3 13.4 8.5 Q13.4 10.1 11.8 10.8 Q11 11.2 11 12.6"/>)svg"
     R"svg(<path d="M11 15.3 V15.4" stroke-width="2.2"/>)svg"},
    {"script",
     R"svg(<path d="M8 4.5 H6.5 Q5 4.5 5 6 V18 Q5 19.5 6.5 19.5 H15.5 Q17 19.5 17 18 V6 Q17 4.5 15.5 4.5 H14"/>)svg"
     R"svg(<path d="M8 3 H14 V6.5 H8 Z"/>)svg"
     R"svg(<path d="M8 10 H14 M8 13 H14 M8 16 H12" stroke-width="1.1"/>)svg"},
    {"lamp",
     R"svg(<path d="M8.2 14.5 Q5 12.3 5 8.8 A6 6 0 0 1 17 8.8 Q17 12.3 13.8 14.5 V16 H8.2 Z"/>)svg"
     R"svg(<path d="M8.8 18.5 H13.2 M9.8 20.5 H12.2"/>)svg"
     R"svg(<path d="M11 16 V12.5 M9.5 11 L11 12.5 L12.5 11" stroke-width="1.1"/>)svg"},
    {"back", R"svg(<path d="M13.5 5.5 L8 11 L13.5 16.5"/>)svg"},
    {"next", R"svg(<path d="M8.5 5.5 L14 11 L8.5 16.5"/>)svg"},
    {"warn",
     R"svg(<path d="M11 3.5 L19.5 18.5 H2.5 Z"/>)svg"
     R"svg(<path d="M11 9 V13"/><path d="M11 15.7 V15.8" stroke-width="2.2"/>)svg"},
    {"table",
     R"svg(<path d="M5 4.5 H17 Q18.5 4.5 18.5 6 V16 Q18.5 17.5 17 17.5 H5 Q3.5 17.5 3.5 16 V6 Q3.5 4.5 5 4.5 Z"/>)svg"
     R"svg(<path d="M3.5 8.8 H18.5 M3.5 13.1 H18.5 M9 8.8 V17.5" stroke-width="1.3"/>)svg"},
    {"close", R"svg(<path d="M6 6 L16 16 M16 6 L6 16"/>)svg"},
    {"open",
     R"svg(<path d="M10 4.5 H6 Q4.5 4.5 4.5 6 V16 Q4.5 17.5 6 17.5 H16 Q17.5 17.5 17.5 16 V12"/>)svg"
     R"svg(<path d="M12.5 4.5 H17.5 V9.5 M17.5 4.5 L10 12"/>)svg"},
    {"insert", R"svg(<path d="M11 3.5 V13.5 M7 9.5 L11 13.5 L15 9.5"/><path d="M4.5 17.5 H17.5"/>)svg"},
    {"verified", R"svg(<circle cx="11" cy="11" r="8"/><path d="M7.4 11.3 L10 13.8 L14.8 8.6"/>)svg"},
    {"define",
     R"svg(<path d="M11 6.5 Q7.5 4.5 3 5 V16.8 Q7.5 16.3 11 18.3 Q14.5 16.3 19 16.8 V5 Q14.5 4.5 11 6.5 Z"/>)svg"
     R"svg(<path d="M11 6.5 V18.3"/>)svg"},
    {"upload",
     R"svg(<path d="M4 13.5 V17 Q4 18.5 5.5 18.5 H16.5 Q18 18.5 18 17 V13.5"/>)svg"
     R"svg(<path d="M11 14 V3.5 M7 7.5 L11 3.5 L15 7.5"/>)svg"},
    {"doc",
     R"svg(<path d="M6 2.5 H13 L17 6.5 V19.5 H6 Z"/><path d="M13 2.5 V6.5 H17" stroke-width="1.1"/>)svg"
     R"svg(<path d="M8.5 10.5 H14.5 M8.5 13.5 H14.5 M8.5 16.5 H12.5" stroke-width="1.1"/>)svg"},
    {"search", R"svg(<circle cx="9.5" cy="9.5" r="5.5"/><path d="M13.5 13.5 L18.5 18.5"/>)svg"},
    {"edit",
     R"svg(<path d="M14.5 4 L18 7.5 L8.2 17.3 L4 18 L4.7 13.8 Z"/>)svg"
     R"svg(<path d="M12.5 6 L16 9.5" stroke-width="1.1"/>)svg"},
}};

// Each of these ten ids has an entry in MARK_TABLE, so none of them falls back to the clock. An id
// added here needs a drawing there and a short name in PROBLEM_NAMES, and nothing checks that the
// three agree.
const std::array<std::string_view, 10> PROBLEM_ORDER = {
    "P-TRIM-LCB", "P-LIST-FSM",  "P-DOCK",   "P-LOLL",    "P-GZ-CRIT",
    "P-BILGE-MID", "P-BILGE-END", "P-SURVEY", "P-INCLINE", "P-AIRDRAFT",
};

// Listed in the same sequence as PROBLEM_ORDER for ease of comparison; problem_name matches on the
// id and does not depend on the position.
const std::array<ProblemName, 10> PROBLEM_NAMES = {{
    {"P-TRIM-LCB", "Final draughts, LCB and LCG"},
    {"P-LIST-FSM", "List with free surface"},
    {"P-DOCK", "Drydocking and the virtual rise of G"},
    {"P-LOLL", "Angle of loll and its correction"},
    {"P-GZ-CRIT", "GZ curve against the IMO criteria"},
    {"P-BILGE-MID", "Bilging an amidships compartment"},
    {"P-BILGE-END", "Bilging an end compartment"},
    {"P-SURVEY", "Deadweight survey and the light condition"},
    {"P-INCLINE", "The inclining experiment"},
    {"P-AIRDRAFT", "Air draught under a fixed span"},
}};

namespace {

// Serves both the span of marks and the array of glyphs, as each has Art for its value_type. The
// search is linear and exact, case included, and the first match wins, so a duplicate name further
// down would never be drawn. The pointer leads into the table itself, which lives as long as the
// program, so callers may keep the views they read through it.
template <typename Table>
const typename Table::value_type* find_art(const Table& table, std::string_view name)
{
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& art) { return art.name == name; });
    // Null is how a miss is reported; the callers here turn it into false or into a fallback
    // drawing.
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

std::string_view problem_name(std::string_view problem_id)
{
    // Written out rather than passed to find_art because that compares the member called name,
    // which in a ProblemName is the short name. Such a call would compile and then miss: looking
    // for "P-DOCK" would compare it with "Drydocking and the virtual rise of G".
    for (const auto& entry : PROBLEM_NAMES) {
        if (entry.id == problem_id) {
            return entry.name;
        }
    }
    // Reached by ids that have a drawing but no place on the rail as well, such as "P-WIND". The
    // view returned has a null data pointer, so test it with empty() and do not hand data() to
    // code that expects a C string.
    return {};
}

bool has_own_mark(std::string_view problem_id)
{
    // Asks the table directly, because mark_body gives a drawing for every id and its result does
    // not tell a real mark from the clock.
    return find_art(MARKS, problem_id) != nullptr;
}

std::string_view mark_body(std::string_view mark)
{
    // The empty string and a misspelt id take the same way out as an id without a drawing, so a
    // typing error shows up as a clock on screen and not as a failure.
    if (const Art* own = find_art(MARKS, mark)) {
        return own->body;
    }
    return FALLBACK_MARK;
}

std::string_view glyph_body(std::string_view name)
{
    if (const Art* own = find_art(GLYPHS, name)) {
        return own->body;
    }
    // Dereferenced without a test: this holds only while GLYPHS has an entry named by
    // FALLBACK_GLYPH. Renaming or removing "more" in the table without changing that constant
    // would make this a null dereference on the first unknown name.
    return find_art(GLYPHS, FALLBACK_GLYPH)->body;
}

std::string icon_svg(std::string_view body, std::string_view colour, int size, double stroke)
{
    // These attributes go on the root so that every element inherits them, and an element with its
    // own stroke-width overrides just that one. The colour is escaped because it lands inside a
    // quoted attribute, where a stray quote would end the value early.
    std::string root = "fill=\"none\" stroke=\"" + svg::escape_attribute(colour) + "\" stroke-width=\"" +
                       svg::general(stroke) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    std::string out = svg::open_document(size, size, 22, 22, root);
    // The body goes in as it stands, without escaping, since it is markup; it must be well formed
    // with its groups closed, or the whole document fails to parse.
    out += body;
    out += "</svg>";
    return out;
}

std::string mark_svg(std::string_view problem_id, std::string_view colour, int size)
{
    // The same 1.6 that glyph_svg has as its default, so marks and glyphs of one size match in
    // weight.
    return icon_svg(mark_body(problem_id), colour, size, 1.6);
}

std::string glyph_svg(std::string_view name, std::string_view colour, int size, double stroke)
{
    return icon_svg(glyph_body(name), colour, size, stroke);
}

QPixmap mark_pixmap(std::string_view problem_id, std::string_view colour, int size, double ratio)
{
    // The document is written at the logical size and the ratio is passed on separately: size 22
    // at ratio 2.0 gives 44 x 44 device pixels that still lay out as 22 x 22.
    return svg::render_pixmap(mark_svg(problem_id, colour, size), size, size, ratio);
}

QPixmap glyph_pixmap(std::string_view name, std::string_view colour, int size, double ratio, double stroke)
{
    return svg::render_pixmap(glyph_svg(name, colour, size, stroke), size, size, ratio);
}

QIcon glyph_icon(std::string_view name, std::string_view colour, int size)
{
    // Ratio and stroke are spelled out because glyph_pixmap takes them last, and the ratio is
    // fixed at 2.0 whatever screen the button is on. A 16 px icon therefore holds one 32 x 32
    // pixmap.
    return QIcon(glyph_pixmap(name, colour, size, 2.0, 1.6));
}

}  // namespace app
