// The placing of labels shared by the drawings: the face's widths, the
// boxes, the placer's order of choices (where asked, the other side, then
// the nearest free place with a leader line), and the settling of the texts
// of a drawing written as fixed SVG.

#include "app/drawings/label_layout.h"
#include "app/drawings/label_settle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace app::drawing::layout;

TEST(LabelLayout, WidthsAreTheFacesAdvancesWithTheAllowance)
{
    // "waterline  4.050 m": its letters' advances add up to 7.614 em; the face
    // sets it kerned in 7.576 em at weight 400 (8.077 at 700), so the sum is
    // never short of what is drawn.
    EXPECT_NEAR(text_width("waterline  4.050 m", 10, 400), 76.14 * 1.05, 0.01);
    EXPECT_GE(text_width("waterline  4.050 m", 10, 400), 75.76 * 1.05);
    EXPECT_GE(text_width("waterline  4.050 m", 10, 700), 80.77 * 1.05);
    EXPECT_NEAR(text_width("", 10, 400), 0, 1e-12);
    // The degree sign is one character, not the two bytes it is written in.
    EXPECT_NEAR(text_width("6.8\u00B0", 10, 400), (0.497 + 0.249 + 0.497 + 0.331) * 10 * 1.05, 1e-9);

    const Box start = text_box(100, 50, "GM", 10, 400, Anchor::Start);
    const Box middle = text_box(100, 50, "GM", 10, 400, Anchor::Middle);
    const Box end = text_box(100, 50, "GM", 10, 400, Anchor::End);
    EXPECT_DOUBLE_EQ(start.left, 100);
    EXPECT_DOUBLE_EQ(end.right, 100);
    EXPECT_DOUBLE_EQ(middle.left + middle.right, 200);
    EXPECT_DOUBLE_EQ(start.top, 42.5);
    EXPECT_DOUBLE_EQ(start.bottom, 52.5);
}

TEST(LabelLayout, BoxesAndSegments)
{
    const Box b{10, 10, 20, 20};
    EXPECT_TRUE(b.overlaps({15, 15, 30, 30}));
    EXPECT_FALSE(b.overlaps({20, 10, 30, 20}));  // touching edges only
    EXPECT_TRUE(b.meets({0, 15}, {30, 15}));      // straight through
    EXPECT_TRUE(b.meets({12, 12}, {13, 13}));     // wholly inside
    EXPECT_TRUE(b.meets({0, 10}, {30, 10}));      // along an edge
    EXPECT_FALSE(b.meets({0, 0}, {30, 5}));
}

TEST(LabelLayout, APlacerKeepsWhatFitsAndMovesWhatDoesNot)
{
    Placer placer(200, 100);
    placer.keep_clear(std::vector<XY>{{0, 50}, {200, 50}});  // a waterline across

    // Clear of it: kept exactly where it was asked for.
    const Placed free = placer.place("clear", 10, 400, {20, 30});
    EXPECT_FALSE(free.moved);
    EXPECT_DOUBLE_EQ(free.spot.y, 30);

    // On the line: its other side is taken.
    const Placed other = placer.place("on it", 10, 400, {120, 52}, Spot{120, 64, Anchor::Start});
    EXPECT_TRUE(other.moved);
    EXPECT_DOUBLE_EQ(other.spot.y, 64);
    EXPECT_FALSE(other.leader);

    // A text in the way of an earlier one slides the least way it can.
    const Placed slid = placer.place("clear", 10, 400, {20, 31});
    EXPECT_TRUE(slid.moved);
    EXPECT_TRUE(placer.fits("x", 10, 400, {150, 20}));
    EXPECT_FALSE(placer.fits("x", 10, 400, {195, 20}));  // off the picture's edge

    // Sent far off, a label is joined back to what it names.
    Placer crowded(200, 100);
    crowded.keep_clear(Box{0, 0, 200, 60});
    const Placed far = crowded.place("far", 10, 400, {100, 30}, std::nullopt, XY{100, 30});
    EXPECT_TRUE(far.moved);
    EXPECT_GT(far.spot.y, 60);
    ASSERT_TRUE(far.leader);
    EXPECT_DOUBLE_EQ(far.leader->first.y, 30);

    // The same texts in the same picture are placed the same way.
    Placer again(200, 100);
    again.keep_clear(Box{0, 0, 200, 60});
    const Placed same = again.place("far", 10, 400, {100, 30}, std::nullopt, XY{100, 30});
    EXPECT_EQ(same.spot.x, far.spot.x);
    EXPECT_EQ(same.spot.y, far.spot.y);

    // With nowhere to go it stays where it was asked for.
    Placer full(50, 20);
    full.keep_clear(Box{0, 0, 50, 20});
    const Placed stuck = full.place("stuck", 10, 400, {5, 12});
    EXPECT_FALSE(stuck.moved);
    EXPECT_DOUBLE_EQ(stuck.spot.x, 5);
}

TEST(LabelLayout, PathDataIsReadIntoPolylines)
{
    const auto lines = path_polylines("M 10 10 L 20 10 L 20 20 Z M 0 0 l 5 5 h 5 v 5");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 4u);  // closed back to its start
    EXPECT_DOUBLE_EQ(lines[0].back().x, 10);
    EXPECT_DOUBLE_EQ(lines[1].back().x, 10);
    EXPECT_DOUBLE_EQ(lines[1].back().y, 10);
    const auto curve = path_polylines("M 0 0 Q 10 20 20 0");
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_GT(curve[0].size(), 4u);
    EXPECT_DOUBLE_EQ(curve[0].back().x, 20);
}

TEST(LabelLayout, SettlingMovesOnlyTheTextsInTheWay)
{
    const std::string hull = R"(<path class="hull" d="M 0 50 L 300 50" stroke="#000"/>)";
    const std::string clear = R"(<text x="10.0" y="30.0" font-size="10" font-weight="400">kept</text>)";
    const std::string struck = R"(<text x="10.0" y="53.0" font-size="10" font-weight="400">struck</text>)";
    const std::string plain = R"(<path d="M 0 80 L 300 80" stroke="#000"/>)";
    const std::string over_plain = R"(<text x="10.0" y="83.0" font-size="10" font-weight="400">on a plain line</text>)";
    const std::string fragment = hull + clear + struck + plain + over_plain;
    const std::string settled = settle_texts(fragment, 300, 150);
    EXPECT_NE(settled.find(clear), std::string::npos);
    EXPECT_NE(settled.find(over_plain), std::string::npos);  // only marked strokes are kept clear of
    EXPECT_EQ(settled.find(struck), std::string::npos);
    EXPECT_NE(settled.find(">struck</text>"), std::string::npos);
    EXPECT_EQ(settle_texts(settled, 300, 150), settled);  // once settled, it stays so
    // A text in a turned group is left as it is.
    const std::string turned = R"x(<g transform="rotate(10 0 0)">)x" + struck + "</g>" + hull;
    EXPECT_EQ(settle_texts(turned, 300, 150), turned);
}

}  // namespace
