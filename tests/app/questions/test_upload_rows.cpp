// The review rows: how a figure is written back out as the paper printed it,
// how a correction is read, and rows built on a parsed question, typed into
// and written back.
#include "app/fixtures/application.h"

#include "app/questions/parser.h"
#include "app/questions/upload_rows.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <cmath>
#include <limits>

namespace {

using namespace app;

// A figure takes its decimals from the evidence when the evidence prints it, even over the places
// argument: 50.0 against "Load 50.0 t" with two places stays "50.0". When the evidence lacks the
// figure, places decides, so 45.5 against "Load 200 t" becomes "45.50".
TEST(NumberText, KeepsThePapersDecimals)
{
    // With neither evidence nor places to go by, the results stop at three decimals and drop
    // trailing zeros: 2/3 gives "0.667" and 1.0 gives "1". 0.125 lies exactly between two
    // roundings at two places, and "0.12" pins the even one. Values that are not finite must come
    // out empty, so that "nan" or "inf" never reaches a box.
    const struct {
        double value;
        const char* evidence;
        std::optional<int> places;
        const char* shown;
    } cases[] = {
        {6.0, "draught F 6.00 m", {}, "6.00"},
        {6.5, "draught F 6.5 m", {}, "6.5"},
        {12500.0, "displacement of 12,500 t", {}, "12500"},
        {12500.0, "displacement of 12 500 t", {}, "12500"},
        // A decimal comma's decimals are the paper's, written with a point.
        {7.2, "KG is 7,20 m", {}, "7.20"},
        {1200.0, "Load 1 200 t", {}, "1200"},
        {1.025, "salt water", {}, "1.025"},
        {1.0, "fresh water", {}, "1"},
        {-100.0, "Discharge 100 t", {}, "-100"},
        {45.5, "Load 200 t", 2, "45.50"},
        {50.0, "Load 50.0 t", 2, "50.0"},
        {2.0 / 3.0, "", {}, "0.667"},
        {0.125, "", 2, "0.12"},
        {std::nan(""), "", {}, ""},
        {std::numeric_limits<double>::infinity(), "inf", 2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_number_text(c.value, c.evidence, c.places), c.shown) << c.evidence << " " << c.value;
    }
    // A value that holds text comes back unchanged, whatever the evidence says.
    EXPECT_EQ(_number_text(parser::Field::Value(QString("salt")), "salt water", {}), "salt");
}

TEST(ToNumber, ReadsOnlyFiniteDecimalNumbers)
{
    // A single comma is read by the digits after it. Exactly three make it a thousands separator,
    // so "12,500" is 12500, while two or four make it a decimal comma, so "7,20" is 7.2 and
    // "1,2345" is 1.2345. Grouping by spaces needs one space and full groups of three, which rules
    // out "12 50". "1e999" is well formed but overflows a double, so it is refused too.
    const struct {
        const char* typed;
        std::optional<double> read;
    } cases[] = {
        {"6.5", 6.5},       {" 6.5 ", 6.5},   {"6,5", 6.5},    {"12,500", 12500.0}, {"-100", -100.0},
        {"7,20", 7.2},      {"-7,20", -7.2},  {"12 500", 12500.0}, {"1,234,567", 1234567.0}, {"1,2345", 1.2345},
        {"12 500", 12500.0}, {"12  500", std::nullopt}, {"1,2,3", std::nullopt}, {"12 50", std::nullopt},
        {"+3", 3.0},        {".5", 0.5},      {"5.", 5.0},     {"1e3", 1000.0},     {"2.5E-1", 0.25},
        {"", std::nullopt}, {"abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"1e999", std::nullopt}, {"1_000", std::nullopt}, {"0x10", std::nullopt}, {"6.5 m", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& c : cases) {
        // The comparison is exact, and an empty optional differs from 0.0, so a refused text
        // cannot pass as a zero.
        EXPECT_EQ(_to_number(c.typed), c.read) << c.typed;
    }
}

class RowsTest : public ::testing::Test {
protected:
    // Qt widgets cannot be constructed before the application object exists, so every test on this
    // fixture asks for it first.
    void SetUp() override { test_app::application(); }
};

TEST_F(RowsTest, AFieldRowWritesBackANumberOrTurnsGold)
{
    ParsedQuestion question =
        parser::parse("Ship A floats in salt water at draughts F 6.00 m A 6.5 m with a displacement of 12,500 t.");
    ASSERT_GE(question.fields.size(), 4u);
    // The row is bound to this very field, which must outlive it. Reading forward.value after
    // write_back() therefore shows what the row stored.
    parser::Field& forward = question.fields[0];
    ASSERT_EQ(forward.key, "draught_fwd_m");
    FieldRow row(forward);
    EXPECT_EQ(row.objectName(), "FieldRow");
    EXPECT_EQ(row.box->text(), "6.00");
    EXPECT_FALSE(row.attention());
    EXPECT_TRUE(row.findChild<QLabel*>() != nullptr);

    // The cases share one row and build on each other. "six" and "" are refused and must leave the
    // 6.25 stored by the case before them, so their order matters.
    const struct {
        const char* typed;
        bool ok;
        double value;
    } cases[] = {{"7,20", true, 7.2}, {"6.25", true, 6.25}, {"six", false, 6.25}, {"", false, 6.25}};
    for (const auto& c : cases) {
        // keyClicks() inserts into the text already there, so the box is emptied first.
        row.box->clear();
        QTest::keyClicks(row.box, c.typed);
        EXPECT_EQ(row.write_back(), c.ok) << c.typed;
        EXPECT_EQ(std::get<double>(forward.value), c.value) << c.typed;
    }
    // The last case typed was a refused one, so the row must now be gold, though it started
    // without attention.
    EXPECT_TRUE(row.attention());
    EXPECT_TRUE(row.styleSheet().contains(GOLD_TINT));

    // The water takes whatever is typed, nothing included.
    for (parser::Field& field : question.fields) {
        if (field.key == "water") {
            FieldRow water(field);
            water.box->clear();
            EXPECT_TRUE(water.write_back());
            EXPECT_EQ(std::get<QString>(field.value), "");
        }
    }
}

TEST_F(RowsTest, ARowForAFigureNotReadMayStayEmpty)
{
    // NaN in the value stands for a figure that was not read, and it shows as an empty box.
    parser::Field kg{"kg_m", "KG", std::nan(""), "m", "", false};
    // The second argument lets the box stay empty. Without it, as in the test above, an empty
    // number box fails to write back.
    FieldRow row(kg, true);
    EXPECT_EQ(row.box->text(), "");
    EXPECT_TRUE(row.attention());
    EXPECT_TRUE(row.write_back());
    // NaN never equals itself, so an equality check could not show that the value was left alone.
    EXPECT_TRUE(std::isnan(std::get<double>(kg.value)));
    QTest::keyClicks(row.box, "7.2");
    EXPECT_TRUE(row.write_back());
    EXPECT_EQ(std::get<double>(kg.value), 7.2);
    // Only emptiness is excused: text that is not a number still fails on such a row.
    row.box->setText("seven");
    EXPECT_FALSE(row.write_back());
}

TEST_F(RowsTest, WeightRowsShowTheirTitleSignAndPosition)
{
    // A shift becomes two weights, -30 t where the cargo leaves and +30 t where it arrives, so
    // four operations give five rows. The last load names no position, which leaves its box empty
    // and turns the row gold.
    ParsedQuestion question = parser::parse(
        "KG 7.0 m. Discharge 100 t of ballast from 45.5 m foap. Load 50 t at 50 m foap. Shift 30 t from 20.0 m "
        "foap to 90.0 m foap. Load 80 t.");
    const struct {
        const char* title;
        const char* tonnes;
        const char* position;
        bool attention;
    } expected[] = {
        {"Discharged", "-100", "45.50", false}, {"Loaded", "50", "50", false}, {"Shifted", "-30", "20.00", false},
        {"Shifted", "30", "90.00", false},      {"Loaded", "80", "", true},
    };
    // The loop indexes expected by the number of weights, so a mismatch has to stop the test here.
    ASSERT_EQ(question.weights.size(), std::size(expected));
    for (std::size_t i = 0; i < question.weights.size(); ++i) {
        WeightRow row(question.weights[i]);
        EXPECT_EQ(row.objectName(), "WeightRow");
        EXPECT_EQ(row.title, expected[i].title) << i;
        EXPECT_EQ(row.tonnes_box->text(), expected[i].tonnes) << i;
        EXPECT_EQ(row.position_box->text(), expected[i].position) << i;
        EXPECT_EQ(row.position_box->placeholderText(), "not found");
        EXPECT_EQ(row.styleSheet().contains(GOLD_TINT), expected[i].attention) << i;
    }
}

TEST_F(RowsTest, AWeightRowWritesBackEachBoxOrMarksTheOneAtFault)
{
    ParsedQuestion question = parser::parse("KG 7.0 m. Load 200 t of cargo at 50.0 m foap.");
    ASSERT_EQ(question.weights.size(), 1u);
    parser::Weight& weight = question.weights[0];
    WeightRow row(weight);
    // Each box is judged by itself while the result covers both. With "310" and "forward" the
    // tonnes are stored although write_back() returns false. Values carry over between cases:
    // empty tonnes keep the 250 from the first one. An empty position is accepted and clears the
    // stored one, whereas empty tonnes are an error.
    const struct {
        const char* tonnes;
        const char* position;
        bool ok;
        double w_t;
        std::optional<double> lcg;
        bool tonnes_gold;
        bool position_gold;
    } cases[] = {
        {"250", "55.5", true, 250.0, 55.5, false, false},
        {"", "55.5", false, 250.0, 55.5, true, false},
        {"300", "", true, 300.0, std::nullopt, false, false},
        {"310", "forward", false, 310.0, std::nullopt, false, true},
        {"1,200", " 60 ", true, 1200.0, 60.0, false, false},
    };
    for (const auto& c : cases) {
        row.tonnes_box->clear();
        QTest::keyClicks(row.tonnes_box, c.tonnes);
        row.position_box->clear();
        QTest::keyClicks(row.position_box, c.position);
        EXPECT_EQ(row.write_back(), c.ok) << c.tonnes << " " << c.position;
        EXPECT_EQ(weight.w_t, c.w_t) << c.tonnes;
        EXPECT_EQ(weight.lcg_foap_m, c.lcg) << c.position;
        // Gold has to go away again as well: the tonnes box is marked in the second case and plain
        // in the third.
        EXPECT_EQ(row.tonnes_box->styleSheet() == field_style(true), c.tonnes_gold) << c.tonnes;
        EXPECT_EQ(row.position_box->styleSheet() == field_style(true), c.position_gold) << c.position;
        // The row's own look stays as it was.
        EXPECT_FALSE(row.styleSheet().contains(GOLD_TINT));
    }
    // A weight left without a position stays out of the given.
    row.position_box->clear();
    // Clearing the box alone does not touch the weight, which still holds 60.0 from the last case.
    // The write-back removes that position before as_given() is asked.
    ASSERT_TRUE(row.write_back());
    EXPECT_TRUE(question.as_given().at("weights").empty());
}

TEST_F(RowsTest, ABookRowShowsItsSelectionAndReportsClicks)
{
    _BookRow row(QString("A"), "MCA-QS Book A - Ship A", "Chief Mate examination book");
    // This row carries no book id, only an empty optional, for leaving the choice open.
    _BookRow decide(std::nullopt, "Let the solver decide", "");
    EXPECT_EQ(row.objectName(), "BookRow");
    EXPECT_EQ(decide.findChildren<QLabel*>().size(), 2);  // the glyph and the name: no empty detail
    EXPECT_FALSE(row.selected());
    row.set_selected(true);
    EXPECT_TRUE(row.styleSheet().contains(TEAL_TINT));
    // The spy counts only signals sent after it is connected, so it has to exist before the click.
    QSignalSpy clicks(&row, &ClickableFrame::clicked);
    row.resize(300, 60);
    row.show();
    // The click below goes through windowHandle(), which is null until the row has a native
    // window, so the row is shown and waited for first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    QLabel* name = row.findChildren<QLabel*>().back();
    // The click is sent to the window at a point over a label, in the row's coordinates, so Qt
    // picks the widget beneath it as for a real mouse. The row must report a click that lands on
    // its child, and exactly once.
    QTest::mouseClick(row.windowHandle(), Qt::LeftButton, Qt::NoModifier, name->mapTo(&row, name->rect().center()));
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
