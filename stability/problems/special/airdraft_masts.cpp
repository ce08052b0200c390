/*
 * Gathers the masts an air draught question states into one list ordered by position, each with a
 * height above the keel whatever level its height was stated from. mast_records reads three forms
 * in turn: a list, masts named one by one as mappings, and masts given as a separate position and
 * height. The first two pass through mast_from, which checks a mapping against MAST_NEEDS and then
 * forms the height, using the Heights the caller passes in when a head stands on the deck or the
 * load line. The Need and Route tables supply the wording of the refusals.
 */
#include "stability/problems/special/airdraft_masts.h"

#include "stability/problems/special/special_common.h"

#include "stability/figures/grain.h"
#include "stability/given/needs.h"
#include "stability/numfmt.h"

namespace stability::problems::special {

// A mast's clearance: where she carries it and how high its head stands.
constexpr given::Need MAST_NEEDS[] = {
    {{&figures::grain_air_mast_position}},
    {{&figures::grain_air_mast_height, &figures::grain_air_mast_height_above_deck,
      &figures::grain_air_mast_height_above_load_line}}};
constexpr given::Route MAST = {"the mast's clearance", MAST_NEEDS};
// A head stated above the deck or the load line, and the height that
// stands on.
constexpr given::Need DECK_HEIGHT_NEEDS[] = {{{&figures::grain_air_deck_height}}};
constexpr given::Need SUMMER_DRAUGHT_NEEDS[] = {{{&figures::grain_air_summer_draught}}};
constexpr given::Route MAST_ON_DECK = {"the mast's height above the keel", DECK_HEIGHT_NEEDS};
constexpr given::Route MAST_ON_LOAD_LINE = {"the mast's height above the keel", SUMMER_DRAUGHT_NEEDS};

namespace {

/// A mast as the question states it at `where` ("aft_mast", "masts[2]"): a
/// mapping that states nothing of one is passed over; one that lacks its
/// position or its height is refused naming it.
std::optional<Mast> mast_from(const Json& m, const std::string& fallback_name, const Heights& heights,
                              const std::string& where)
{
    // An empty mapping has to be passed over before the needs are checked, or it would be refused
    // for lacking a position.
    if (!m.is_object() || m.empty()) {
        return std::nullopt;
    }
    // The height is one need with three alternatives, so one of them is enough. The position is
    // dereferenced below without a test, which rests on refuse_missing not returning.
    for (const given::Need& need : MAST_NEEDS) {
        if (!given::meets(m, need)) {
            given::refuse_missing(need, MAST, where);
        }
    }
    auto position = num(m, figures::grain_air_mast_position);
    Mast mast;
    const Json& name = given::value_of(m, figures::grain_item_name);
    mast.name = name.is_null() ? fallback_name : given::text_of(name);
    mast.foap_m = *position;
    // The first height found wins, in the order keel, deck, load line. Only the last two are sums
    // and set `formed`: a head 30.00 m above a deck that is 12.50 m above the keel gives 42.50 m.
    // The level it stands on is needed only in its own branch, so a mast stated from the keel is
    // read even when Heights is empty.
    if (auto h = num(m, figures::grain_air_mast_height)) {
        mast.height_above_keel_m = *h;
        mast.how = "height above the keel as printed";
    } else if (auto above_deck = num(m, figures::grain_air_mast_height_above_deck); above_deck) {
        if (!heights.deck_above_keel_m) {
            given::refuse_missing(DECK_HEIGHT_NEEDS[0], MAST_ON_DECK, {}, std::nullopt,
                                  "the freeboard to form it from (freeboard_m, summer_freeboard_m)");
        }
        mast.height_above_keel_m = *above_deck + *heights.deck_above_keel_m;
        mast.how = "height above the deck plus the deck above the keel, " + fixed(*heights.deck_above_keel_m, 2) + " m";
        mast.formed = true;
    } else if (auto above_sll = num(m, figures::grain_air_mast_height_above_load_line); above_sll) {
        if (!heights.summer_draught_m) {
            given::refuse_missing(SUMMER_DRAUGHT_NEEDS[0], MAST_ON_LOAD_LINE);
        }
        mast.height_above_keel_m = *above_sll + *heights.summer_draught_m;
        mast.how = "height above the summer load line plus the summer draught, " + fixed(*heights.summer_draught_m, 2) +
                   " m";
        mast.formed = true;
    } else {
        return std::nullopt;
    }
    return mast;
}

}  // namespace

std::vector<Mast> mast_records(const Json& given, const Heights& heights)
{
    std::vector<Mast> masts;
    const std::vector<Json> listed = items_of(given::value_of(given, figures::grain_air_masts));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Places are counted from 1 in messages, so listed[1] is "masts[2]", under the key the
        // question itself uses.
        const std::string where = given::key_of(given, figures::grain_air_masts).value_or("masts") + "[" +
                                  std::to_string(i + 1) + "]";
        if (auto mast = mast_from(listed[i], "mast", heights, where)) {
            masts.push_back(*mast);
        }
    }
    struct Named {
        const given::FigureDef& figure;
        const char* name;
    };
    for (const Named& one :
         {Named{figures::grain_air_fore_mast, "fore mast"}, Named{figures::grain_air_aft_mast, "aft mast"},
          Named{figures::grain_air_after_mast, "after mast"}, Named{figures::grain_air_main_mast, "main mast"}}) {
        const Json& m = given::value_of(given, one.figure);
        if (m.is_object()) {
            if (auto mast = mast_from(m, one.name, heights, *given::key_of(given, one.figure))) {
                masts.push_back(*mast);
            }
        }
    }
    // The masts stated apart, by a position and a height of their own.
    struct Apart {
        const given::FigureDef& position;
        const given::FigureDef& height;
        const char* name;
    };
    for (const Apart& one :
         {Apart{figures::grain_air_fore_mast_position, figures::grain_air_fore_mast_height, "fore mast"},
          Apart{figures::grain_air_after_mast_position, figures::grain_air_after_mast_height, "after mast"},
          Apart{figures::grain_air_aft_mast_position, figures::grain_air_aft_mast_height, "aft mast"}}) {
        const char* name = one.name;
        auto position = num(given, one.position);
        auto height = num(given, one.height);
        // It takes both numbers to make a mast here, and the height is taken as above the keel.
        if (position && height) {
            Mast mast;
            mast.name = name;
            mast.foap_m = *position;
            mast.height_above_keel_m = *height;
            mast.how = "height above the keel as printed";
            masts.push_back(mast);
        }
    }
    // Masts at the same position keep the order they were read in: the list, then the named
    // mappings, then those stated apart.
    std::stable_sort(masts.begin(), masts.end(), [](const Mast& a, const Mast& b) { return a.foap_m < b.foap_m; });
    return masts;
}

}  // namespace stability::problems::special
