// The table preview grid: column words, cell texts and the printed range as
// pure functions; the model on small tables made here; the painting by
// sampling a few pixels of the grid rendered offscreen; and every shipped
// table through the grid with each of its known misprints marked.
#include "app/fixtures/application.h"

#include "app/books/table_grid.h"
#include "app/kit/theme.h"

#include "stability/errors.h"
#include "stability/tables/store.h"
#include "stability/tables/table.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <set>

namespace {

using namespace app;
using stability::Cell;
using stability::Erratum;
using stability::OrderedMap;
using stability::Table;

using Rows = std::vector<std::vector<Cell>>;

// Builds a table from plain lists. A column left out of decimals has no recorded places, and one
// left out of numeric counts as text; both cases are used on purpose below. The arguments come by
// value so they can be moved into the table, and the result is shared and const, the form
// show_table and TableModel take.
std::shared_ptr<const Table> make_table(const std::string& name, std::vector<std::string> columns, Rows rows,
                                        std::vector<std::pair<std::string, int>> decimals,
                                        std::vector<std::string> numeric, std::vector<Erratum> errata = {})
{
    OrderedMap<int> places;
    for (auto& [column, count] : decimals) {
        places.set(column, count);
    }
    return std::make_shared<const Table>(name, std::move(columns), std::move(rows), std::move(places),
                                         std::move(numeric), std::nullopt, std::move(errata));
}

// An erratum that finds its row by draught_m alone. The printed 1.0 and the fitting 2.0 are fixed
// and need not agree with the cell, so a flag in these tests shows that the key and the column
// matched, not the figure. They are also the two figures quoted in the flag message.
Erratum erratum(const std::string& table, double draught, const std::string& column)
{
    return {table, {{"draught_m", draught}}, column, 1.0, 2.0, "a note"};
}

/// A small hydrostatic table, stored with its draught descending, three
/// flagged cells on two rows and one erratum naming a column it lacks.
std::shared_ptr<const Table> flagged_table()
{
    // The five errata come to three flagged cells. The two for 10.0 on the moment column fall on
    // one cell, the one on draught_m adds a second in the same row, the one for 8.0 marks a blank
    // cell, and lcf_foap_m has no column to land in. As (row, column) that is (0, 0), (0, 2) and
    // (1, 2). The remarks column is not numeric and serves as the text column.
    return make_table("test_hydro", {"draught_m", "displacement_sw_t", "mctc_sw_tm_per_cm", "remarks"},
                      {{10.0, 21000.0, 250.5, std::string("top")},
                       {8.0, 16000.0, Cell{}, std::string("x")},
                       {5.5, 11000.0, 180.25, Cell{}},
                       {1.6, 3000.0, 120.0, std::string("light")}},
                      {{"draught_m", 3}, {"displacement_sw_t", 0}, {"mctc_sw_tm_per_cm", 2}},
                      {"draught_m", "displacement_sw_t", "mctc_sw_tm_per_cm"},
                      {erratum("test_hydro", 10.0, "mctc_sw_tm_per_cm"), erratum("test_hydro", 10.0, "draught_m"),
                       erratum("test_hydro", 10.0, "mctc_sw_tm_per_cm"), erratum("test_hydro", 8.0, "mctc_sw_tm_per_cm"),
                       erratum("test_hydro", 8.0, "lcf_foap_m")});
}

// ---------------------------------------------------------------------------
// Words

TEST(ColumnWords, TableRowsPatternsAndTheSuffixRule)
{
    // Each case is a key, the heading and the unit. In the plain suffix cases the unit comes off
    // the end, underscores turn into spaces and the first letter is raised: heel_tm_per_cm gives
    // "Heel" and "tm/cm", the longer suffix and not just the cm. In _odd__key_ the outer
    // underscores vanish while the inner pair stays as two spaces.
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"draught_m", "Draught", "m"},
        {"fill_percent", "Fill", "per cent"},
        {"tween_deck", "Tween deck", ""},
        {"lcb_from_ap_m", "LCB foap", "m"},
        {"tpc_sw_t_per_cm", "TPC SW", "t/cm"},
        {"grmv_m4", "Grain heeling moment", "m\u2074"},
        {"space_type", "Space", ""},
        {"kn_30deg_m", "KN at 30\u00b0", "m"},
        {"kn_5deg_m", "KN at 5\u00b0", "m"},
        {"allowable_heeling_moment_tm_at_vcg_7.0m", "Virtual VCG 7.0 m", "tm"},
        {"max_heeling_moment_tm_at_virtual_vcg_6.3m", "Virtual VCG 6.3 m", "tm"},
        {"remarks", "Remarks", ""},
        {"underwater_volume_m3", "Underwater volume", "m\u00b3"},
        {"wetted_area_m2", "Wetted area", "m\u00b2"},
        {"heel_tm_per_cm", "Heel", "tm/cm"},
        {"heeling_moment_tm", "Heeling moment", "tm"},
        {"_odd__key_", "Odd  key", ""},
        // Not the pattern's shape: the suffix rule reads them.
        {"kn_30deg_mm", "Kn 30deg", "mm"},
        {"min_heeling_moment_tm_at_vcg_7.0m", "Min heeling moment tm at vcg 7.0m", ""},
    };
    for (const auto& [key, heading, unit] : cases) {
        const auto [got_heading, got_unit] = column_words(key);
        EXPECT_EQ(got_heading, heading) << key.toStdString();
        EXPECT_EQ(got_unit, unit) << key.toStdString();
    }
}

TEST(ColumnWords, TheTableHolds79KeysOfWhichTheFirst39ReadAsTheRuleReadsThem)
{
    const auto& rows = COLUMN_WORDS();
    ASSERT_EQ(rows.size(), 79u);
    std::set<std::string> keys;
    for (const ColumnWords& row : rows) {
        // insert reports false in second when the key was already there, so a doubled key is named
        // in the message.
        EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
    }
    // The rule as it would read a key that is not in the table: the key
    // with a mark the table cannot hold.
    for (std::size_t i = 0; i < 39; ++i) {
        // The prefix makes the lookup miss while the suffix stays whole, so the rule has to find
        // the unit by itself. A row with the heading "Wetted area" and the unit m² has to come
        // back as "Zz wetted area" with the same unit.
        const auto [heading, unit] = column_words(QStringLiteral("zz_") + QString::fromLatin1(rows[i].key));
        QString expected = QString::fromUtf8(rows[i].heading);
        // The rule raises only the first letter of the whole heading, which is now the Z, so the
        // row's own first letter is expected small. This needs each heading to have at least one
        // character.
        expected[0] = expected.at(0).toLower();
        EXPECT_EQ(heading, QStringLiteral("Zz ") + expected) << rows[i].key;
        EXPECT_EQ(unit, QString::fromUtf8(rows[i].unit)) << rows[i].key;
    }
}

TEST(FormatCell, BlanksTextsAndThePrintedDecimals)
{
    // Three columns of figures, of which bare has no recorded decimals, and one of text. Places
    // come from the column and not from the figure: 5.5 in a column of three prints as 5.500.
    const auto table = make_table("t", {"draught_m", "volume_m3", "note", "bare"},
                                  {{5.5, 758.0, std::string("  as printed "), 2.0},
                                   {Cell{}, 7.58, Cell{}, 2.5}},
                                  {{"draught_m", 3}, {"volume_m3", 2}}, {"draught_m", "volume_m3", "bare"});
    EXPECT_EQ(format_cell(*table, "draught_m", 5.5), "5.500");
    EXPECT_EQ(format_cell(*table, "draught_m", Cell{}), "");
    EXPECT_EQ(format_cell(*table, "volume_m3", 758.0), "758.00");
    EXPECT_EQ(format_cell(*table, "volume_m3", 7.58), "7.58");
    // Text passes through with its spaces, untrimmed.
    EXPECT_EQ(format_cell(*table, "note", std::string("  as printed ")), "  as printed ");
    // Nothing recorded for the column: whole numbers bare, others to three.
    EXPECT_EQ(format_cell(*table, "bare", 2.0), "2");
    EXPECT_EQ(format_cell(*table, "bare", 2.5), "2.500");
    // This value is not in the table. format_cell gets the cell separately and needs the table
    // only for what is recorded about the column.
    EXPECT_EQ(format_cell(*table, "bare", 21789.0), "21789");
    EXPECT_EQ(format_cell(*table, "volume_m3", 12345.5), "12345.50");
}

TEST(PrintedRange, RunsTheWayTheBookPrintsAndIsEmptyForText)
{
    // The first and the last figure in stored order, not the smallest and the largest, so a table
    // stored descending reads from 10.000 down to 1.600.
    EXPECT_EQ(printed_range_text(*flagged_table()), "Draught 10.000 to 1.600 m");
    // The first cell of the first column is blank, so the range starts at the next figure, 3000.
    // The blank at the end of kg_m has no effect, as only the first column is read.
    const auto rising = make_table("t", {"displacement_t", "kg_m"}, {{Cell{}, 1.0}, {3000.0, 2.0}, {19000.0, Cell{}}},
                                   {{"displacement_t", 0}, {"kg_m", 2}}, {"displacement_t", "kg_m"});
    EXPECT_EQ(printed_range_text(*rising), "Displacement 3000 to 19000 t");
    const auto unitless = make_table("t", {"cb"}, {{0.7}, {0.75}}, {{"cb", 3}}, {"cb"});
    // Without a unit the text ends at the last figure, with no trailing space.
    EXPECT_EQ(printed_range_text(*unitless), "Cb 0.700 to 0.750");
    const auto text_first = make_table("t", {"item", "value"}, {{std::string("lbp"), 137.5}}, {{"value", 3}}, {"value"});
    EXPECT_EQ(printed_range_text(*text_first), "");
    // Here the first column is neither numeric nor filled. The range stays empty and does not fall
    // back to kg_m, which does hold a figure.
    const auto blank_first = make_table("t", {"draught_m", "kg_m"}, {{Cell{}, 1.0}}, {{"kg_m", 2}}, {"kg_m"});
    EXPECT_EQ(printed_range_text(*blank_first), "");
    const auto no_columns = make_table("t", {}, {}, {}, {});
    EXPECT_EQ(printed_range_text(*no_columns), "");
}

// ---------------------------------------------------------------------------
// The model

TEST(TableModel, AnswersWithThePreparedTextsAndFlags)
{
    const TableModel model(flagged_table());
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 4);
    // A cell has no children. A flat model has to answer zero for a valid parent, or a view could
    // take the cells for branches of a tree.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);

    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "10.000");
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "180.25");
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "");
    EXPECT_EQ(model.data(model.index(0, 3), Qt::EditRole).toString(), "top");
    // There is no row 9, so index returns an invalid index and data has to answer it with an
    // invalid variant, as it does for the default index below.
    EXPECT_FALSE(model.data(model.index(9, 0)).isValid());
    EXPECT_FALSE(model.data(QModelIndex()).isValid());

    // Alignment follows the list of numeric columns: figures to the right, text to the left. The
    // same value has to come out through the standard alignment role.
    EXPECT_EQ(model.alignment(1), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.alignment(3), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);

    // Two errata on one cell count once; the one on a missing column none.
    EXPECT_EQ(model.flagged_rows(), (std::vector<int>{0, 1}));
    // In order of row and then column, each cell once. flag_count counts these cells, so it is 3
    // although the table was given five errata.
    EXPECT_EQ(model.flagged_cells(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 2}}));
    EXPECT_EQ(model.flag_count(), 3);
    const QString message = model.data(model.index(0, 2), TableModel::FLAG_ROLE).toString();
    // The row is named by its key, and the two figures have the column's two decimals, so 1.0 and
    // 2.0 read as 1.00 and 2.00. Only the start is compared, which leaves the rest of the message
    // free to change.
    EXPECT_TRUE(message.startsWith("printed value kept: test_hydro mctc_sw_tm_per_cm at draught_m=10.0 reads 1.00 "
                                   "where 2.00 fits"))
        << message.toStdString();
    EXPECT_EQ(model.data(model.index(0, 2), Qt::ToolTipRole).toString(), message);
    // The two roles differ on purpose. Cell (0, 1) has no message of its own but lies in a flagged
    // row, which is what a tint across the row needs to know.
    EXPECT_TRUE(model.data(model.index(0, 1), TableModel::FLAG_ROLE).isNull());
    EXPECT_TRUE(model.data(model.index(0, 1), TableModel::ROW_FLAG_ROLE).toBool());
    EXPECT_FALSE(model.data(model.index(2, 1), TableModel::ROW_FLAG_ROLE).toBool());
    EXPECT_TRUE(model.column_flagged(2));
    EXPECT_FALSE(model.column_flagged(1));
    // The flag is not handed out as an item icon, so the dot has to come from the painting.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).isValid());

    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "MCTC SW");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, TableModel::UNIT_ROLE).toString(), "tm/cm");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Remarks");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, TableModel::UNIT_ROLE).toString(), "");
    // The header aligns like the figures beneath it, through a role of its own.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, TableModel::ALIGN_ROLE).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(model.headerData(7, Qt::Horizontal).isValid());
}

TEST(TableModel, ATableWithoutErrataHasNoFlags)
{
    // The erratum names the right table and column, but its draught of 2.0 matches no row, the
    // only one being 1.0. It must leave no flag and raise no error.
    const auto table = make_table("t", {"draught_m"}, {{1.0}}, {{"draught_m", 3}}, {"draught_m"},
                                  {erratum("t", 2.0, "draught_m")});
    const TableModel model(table);
    EXPECT_TRUE(model.flagged_rows().empty());
    EXPECT_EQ(model.flag_count(), 0);
}

// ---------------------------------------------------------------------------
// Header and cells

TEST(UnitsHeader, SectionWidthsFollowTheHeadingAndUnit)
{
    // Font metrics need a running application object, so this comes before the first font.
    test_app::application();
    const QFontMetricsF names(sans(11, QFont::DemiBold));
    QFont unit_font = sans(11);
    unit_font.setItalic(true);
    auto width = [](const QFontMetricsF& metrics, const QString& text) {
        // Rounded up to whole pixels, since rounding down could cut the last letter.
        return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
    };
    // One line.
    EXPECT_EQ(UnitsHeader::section_width("KB", "m"), 52);
    const QString middling = "LCB foap";
    // Guards for the case below. The heading has to be wider than the floor of 40 and still fit
    // one line; with another font that could change, and the check would then test a different
    // branch.
    ASSERT_GT(width(names, middling), 40);
    ASSERT_LE(width(names, middling), UnitsHeader::ONE_LINE);
    EXPECT_EQ(UnitsHeader::section_width(middling, "m"), width(names, middling) + 12);
    // Two lines, never narrower than the longest word.
    const QString long_heading = "Moment about the centre of the underwater part";
    const int full = width(names, long_heading);
    ASSERT_GT(full, UnitsHeader::ONE_LINE);
    // Half the full width, rounded up, plus the padding: a heading 271 pixels wide gives 136 + 12
    // = 148.
    EXPECT_EQ(UnitsHeader::section_width(long_heading, "m\u00b3"), (full + 1) / 2 + 12);
    const QString one_word = "Deckedgeimmersionangleoftheship";
    // A single word cannot be split over two lines, so it keeps its full width although that is
    // over the one-line limit.
    EXPECT_EQ(UnitsHeader::section_width(one_word, ""), width(names, one_word) + 12);
    // A wide unit widens the column.
    EXPECT_EQ(UnitsHeader::section_width("KB", "a very wide unit text"),
              width(QFontMetricsF(unit_font), "a very wide unit text") + 12);
}

class GridPaint : public ::testing::Test {
protected:
    void SetUp() override { test_app::application(); }
};

TEST_F(GridPaint, FlaggedRowsAreTintedAndOnlyTheFlaggedCellCarriesTheDot)
{
    TableView view;
    view.resize(700, 300);
    TableModel* model = view.show_table(flagged_table());
    ASSERT_EQ(view.table_model(), model);
    view.show();
    // The view is drawn into an image, so no screen is needed. RGB32 drops the alpha, which lets
    // the sampled colours be compared exactly.
    QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    const double ratio = view.devicePixelRatioF();
    // Turns a position in the view into one in the image: at a device pixel ratio of 2, the point
    // (10, 5) is read at (20, 10).
    auto pixel = [&](const QPoint& p) { return QColor(image.pixel(int(p.x() * ratio), int(p.y() * ratio))); };
    auto cell = [&](int row, int column) {
        // visualRect counts from the viewport, while the image shows the whole view with its
        // header. Without the shift the samples would land too high.
        return view.visualRect(model->index(row, column)).translated(view.viewport()->pos());
    };

    // Tint across the flagged row, white on the others.
    const QRect unflagged_in_flagged_row = cell(0, 1);
    // Two pixels in from the corner, away from the right-aligned figure, so only the background is
    // read.
    EXPECT_EQ(pixel(unflagged_in_flagged_row.topLeft() + QPoint(2, 2)), qcolor(GOLD_TINT));
    EXPECT_EQ(pixel(cell(2, 1).topLeft() + QPoint(2, 2)), qcolor(WHITE));
    // The rule under every cell.
    EXPECT_EQ(pixel(QPoint(cell(2, 1).left() + 2, cell(2, 1).bottom())), qcolor(BORDER_SOFT));

    // The gold disc left of a flagged right-aligned figure.
    const QRect flagged = cell(0, 2);
    const QFontMetrics bold(sans(13, QFont::DemiBold));
    // Repeats the painter's sums: the text ends 6 pixels from the right edge, and the 1 is there
    // because QRect::right() lies inside the cell. The disc begins 11 left of the text but at
    // least 9 into the cell, and its centre is 3 further on. With left 100, right 199 and a text
    // 50 wide, the start is 144, the disc begins at 133 and the centre is 136. A change in the
    // painter's spacing has to be repeated here.
    const int start = flagged.right() - 6 + 1 - bold.horizontalAdvance("250.50");
    const QPoint disc_centre(std::max(start - 11, flagged.left() + 9) + 3, flagged.center().y());
    EXPECT_EQ(pixel(disc_centre), qcolor(GOLD));
    // No disc beside the unflagged figure in the same row.
    const QRect plain = cell(0, 1);
    // Measured in the regular weight, where the flagged figure above is semi-bold; the wrong
    // weight would move the sampled point.
    const int plain_start = plain.right() - 6 + 1 - QFontMetrics(sans(13)).horizontalAdvance("21000");
    EXPECT_EQ(pixel(QPoint(std::max(plain_start - 11, plain.left() + 9) + 3, plain.center().y())), qcolor(GOLD_TINT));
    // A flagged cell without text is tinted and carries no dot.
    const QRect empty_flagged = cell(1, 2);
    // With no text there is no start to reckon the disc from, so the whole width is searched along
    // the middle of the row.
    for (int x = empty_flagged.left() + 1; x < empty_flagged.right(); x += 2) {
        EXPECT_NE(pixel(QPoint(x, empty_flagged.center().y())), qcolor(GOLD)) << x;
    }
}

TEST_F(GridPaint, TheHeaderPaintsTheRuleAndTheUnitBand)
{
    TableView view;
    view.resize(600, 200);
    view.show_table(flagged_table());
    view.show();
    QHeaderView* header = view.horizontalHeader();
    EXPECT_EQ(header->height(), UnitsHeader::HEIGHT);
    // Only the header is drawn, so the heights below count from its own top edge.
    QImage image = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    const double ratio = header->devicePixelRatioF();
    const int x = int((header->sectionPosition(1) + 3) * ratio);
    // Four heights on one line of pixels, 3 into the second section: the heading area at 2 is
    // white, the rule at 55 is ink, the unit band at 60 has the page's background, and the line at
    // 75 is the border.
    EXPECT_EQ(QColor(image.pixel(x, int(55 * ratio))), qcolor(INK));
    EXPECT_EQ(QColor(image.pixel(x, int(60 * ratio))), qcolor(BG));
    EXPECT_EQ(QColor(image.pixel(x, int(75 * ratio))), qcolor(BORDER));
    EXPECT_EQ(QColor(image.pixel(x, int(2 * ratio))), qcolor(WHITE));
}

TEST_F(GridPaint, ColumnsAreSizedWithinTheirLimits)
{
    // One short flagged figure and a text of 200 letters, to reach the lower and the upper limit
    // of the column width in a single table.
    const auto wide = make_table("t", {"cb", "note"}, {{0.5, std::string(200, 'w')}}, {{"cb", 3}}, {"cb"},
                                 {{"t", {{"cb", 0.5}}, "cb", 0.5, 0.6, ""}});
    TableView view;
    TableModel* model = view.show_table(wide);
    const int figure = QFontMetrics(sans(13)).horizontalAdvance("0.500") + 18;
    // The figure plus 18, at least 52, and 14 more because the column holds a flag. A text of 30
    // pixels gives 48, which is raised to 52 and ends at 66.
    EXPECT_EQ(view.columnWidth(0), std::max(52, figure) + 14);  // flagged column
    // The long note is capped at 220. No cell in it is flagged, so the extra 14 is not added.
    EXPECT_EQ(view.columnWidth(1), 220);
    EXPECT_EQ(model->flag_count(), 1);
    // A second table replaces the model whole.
    TableModel* next = view.show_table(flagged_table());
    // From here on the old pointer is only compared, never read through, since the view has moved
    // on to another model. Its flag count is therefore checked before the second table is shown.
    EXPECT_NE(next, model);
    EXPECT_EQ(view.table_model(), next);
    EXPECT_EQ(view.verticalHeader()->defaultSectionSize(), 26);
    // The grid takes neither focus nor selection: it is there to be read, not worked in.
    EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::NoSelection);
}

// ---------------------------------------------------------------------------
// The shipped books

TEST(ShippedTables, EveryTableShowsAndEveryMisprintIsMarked)
{
    test_app::application();
    int shown = 0;
    // A set, so a table listed by more than one book is counted and shown once.
    std::set<std::string> listed;
    for (const char* key : {"A", "B", "oow"}) {
        for (const QString& name : tables_in(QString::fromLatin1(key))) {
            listed.insert(name.toStdString());
        }
    }
    ASSERT_EQ(listed.size(), 35u);
    for (const std::string& name : listed) {
        TableView view;
        const auto table = stability::load(name);
        TableModel* model = view.show_table(table);
        ASSERT_EQ(model->rowCount(), static_cast<int>(table->size())) << name;
        ASSERT_EQ(model->columnCount(), static_cast<int>(table->columns().size())) << name;
        for (int c = 0; c < model->columnCount(); ++c) {
            // An underscore left in a heading means that a raw key, or part of one, got through
            // column_words.
            EXPECT_FALSE(model->headings().at(c).contains('_')) << name << " " << model->headings().at(c).toStdString();
            EXPECT_GE(view.columnWidth(c), 52) << name;
            // The cap of 220 and the 14 for a flagged column make 234; 52 is the floor.
            EXPECT_LE(view.columnWidth(c), 234) << name;
        }
        // Worked out without the model, by trying each erratum on every row of the table, so that
        // the model's own matching is checked against a second reckoning.
        std::set<std::pair<int, int>> expected;
        for (const Erratum& known : stability::errata_for_table(name)) {
            for (std::size_t r = 0; r < table->size(); ++r) {
                if (known.matches_row(table->row(r))) {
                    expected.insert({static_cast<int>(r), static_cast<int>(table->column_index(known.column))});
                }
            }
        }
        // The two iterators come from separate calls, so flagged_cells has to go on returning a
        // reference to one stored list; returned by value, they would belong to different copies.
        const std::set<std::pair<int, int>> flagged(model->flagged_cells().begin(), model->flagged_cells().end());
        EXPECT_EQ(flagged, expected) << name;
        // A set holds a cell once, so an erratum that matches no row, or two that share a cell,
        // leave it smaller than the list of errata.
        EXPECT_EQ(expected.size(), stability::errata_for_table(name).size()) << name << ": an erratum found no cell";
        for (const auto& [r, c] : expected) {
            EXPECT_TRUE(model->data(model->index(r, c), TableModel::FLAG_ROLE).toString().startsWith("printed value kept:"));
        }
        ++shown;
    }
    EXPECT_EQ(shown, 35);
}

TEST(ShippedTables, TheBooksListTheirTablesInThePrintedOrder)
{
    const QStringList a = tables_in("A");
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.front(), "shipA_hydrostatics");
    // The order is part of the contract: the hydrostatics come first and the KN values second, not
    // sorted by any other rule.
    EXPECT_EQ(a.at(1), "shipA_kn_values");
    EXPECT_EQ(tables_in("oow"), (QStringList{"dududeraz_hydrostatics", "virovodazi_hydrostatics"}));
    // A book can also be asked for as "ship b", in small letters and with the word in front.
    EXPECT_EQ(tables_in("ship b").front(), "shipB_hydrostatics");
    // An unknown book has to raise an error; an empty list would look like a book without tables.
    EXPECT_THROW(tables_in("no such book"), stability::TableError);
    const auto hydro = stability::load("shipA_hydrostatics");
    EXPECT_TRUE(printed_range_text(*hydro).startsWith("Draught ")) << printed_range_text(*hydro).toStdString();
}

}  // namespace
