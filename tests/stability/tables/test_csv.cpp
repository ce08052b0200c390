// The table-file reader: quoting, blanks, numbers and printed decimals, and
// files that are not what they should be.

#include "stability/tables/csv.h"
#include "stability/errors.h"
#include "stability/tables/table.h"
#include "support/support.h"

#include <string>
#include <vector>

using namespace stability;
using stability::detail::parse_csv;
using Records = std::vector<std::vector<std::string>>;

TEST(CsvReader, SplitsRecordsAndQuotedCells)
{
    struct Case {
        std::string text;
        Records expected;
    };
    const Case cases[] = {
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\r1,2", {{"a", "b"}, {"1", "2"}}},
        {"\xEF\xBB\xBF" "a,b\n", {{"a", "b"}}},
        {"\"x, y\",\"say \"\"hi\"\"\"\n", {{"x, y", "say \"hi\""}}},
        {"\"two\nlines\",z\n", {{"two\nlines", "z"}}},
        {"a,,\n", {{"a", "", ""}}},
        {"a\n\nb\n", {{"a"}, {}, {"b"}}},
        // A quote inside an unquoted cell is an ordinary character; text
        // after a closing quote is kept; an open quote runs to the end.
        {"ab\"c,d\n", {{"ab\"c", "d"}}},
        {"\"ab\"c,d\n", {{"abc", "d"}}},
        {"\"open,cell\nstill", {{"open,cell\nstill"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_csv(c.text), c.expected) << c.text;
    }
}

TEST(CsvReader, ValidatesUtf8)
{
    EXPECT_TRUE(detail::is_valid_utf8("No. 3 Tween Deck \xC2\xB0 \xE2\x80\x93"));
    EXPECT_FALSE(detail::is_valid_utf8("\xFF\xFE"));
    EXPECT_FALSE(detail::is_valid_utf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(detail::is_valid_utf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(detail::is_valid_utf8("\xE2\x80"));          // cut short
}

TEST(TableFile, ReadsCellsAsBlanksNumbersOrTexts)
{
    auto table = Table::from_csv_text(" draught_m , disp_t ,note,kn_m\n"
                                      "1.50,\"1,234\",,2.5e1\n"
                                      " , , , \n"
                                      "2.0,1200\n"
                                      "+.25,-3.,n/a,1.125E-1, ,\n",
                                      "T");
    EXPECT_EQ(table->columns(), (std::vector<std::string>{"draught_m", "disp_t", "note", "kn_m"}));
    ASSERT_EQ(table->size(), 3u);  // the all-blank line is skipped
    const auto& rows = table->rows();
    EXPECT_EQ(rows[0][1], Cell{std::string("1,234")});
    EXPECT_TRUE(is_blank(rows[0][2]));
    EXPECT_EQ(rows[0][3], Cell{25.0});
    // A short row is completed with blanks; blank cells beyond the header are ignored.
    EXPECT_TRUE(is_blank(rows[1][2]));
    EXPECT_TRUE(is_blank(rows[1][3]));
    EXPECT_EQ(rows[2][0], Cell{0.25});
    EXPECT_EQ(rows[2][1], Cell{-3.0});
    EXPECT_EQ(rows[2][2], Cell{std::string("n/a")});
    EXPECT_EQ(rows[2][3], Cell{0.1125});

    EXPECT_EQ(table->numeric_columns(), (std::vector<std::string>{"draught_m", "kn_m"}));
    EXPECT_EQ(table->text_columns(), (std::vector<std::string>{"disp_t", "note"}));
    // Decimals count the mantissa's digits after the point; forced columns
    // print at least three; a text column with numbers keeps its count.
    EXPECT_EQ(table->decimals().at("draught_m"), 3);
    EXPECT_EQ(table->decimals().at("kn_m"), 3);
    EXPECT_EQ(table->decimals().at("disp_t"), 0);
    EXPECT_FALSE(table->decimals().contains("note"));
    EXPECT_EQ(table->decimals_of("note"), 3);
}

TEST(TableFile, CountsDecimalsAsPrinted)
{
    struct Case {
        const char* cell;
        int decimals;
    };
    const Case cases[] = {{"10", 0}, {"10.", 0}, {"10.50", 2}, {".5", 1}, {"1.250e3", 3}, {"-0.000", 3}};
    for (const auto& c : cases) {
        auto table = Table::from_csv_text(std::string("x_m\n") + c.cell + "\n", "T");
        ASSERT_EQ(table->numeric_columns().size(), 1u) << c.cell;
        EXPECT_EQ(table->decimals().at("x_m"), c.decimals) << c.cell;
    }
}

TEST(TableFile, HostileFilesGiveASentenceOrParse)
{
    testsupport::TempDir dir;
    EXPECT_THROW_MESSAGE(Table::from_csv(dir.write("empty.csv", "")), TableError, "empty: the CSV is empty");
    EXPECT_THROW_MESSAGE(Table::from_csv(dir.write("bom.csv", "\xEF\xBB\xBF")), TableError, "bom: the CSV is empty");
    EXPECT_THROW_MESSAGE(Table::from_csv(dir.write("garbage.csv", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xd8", 12))),
                         TableError, "garbage: the CSV is not UTF-8 text");

    // Ragged rows, stray quotes, NUL bytes and numbers too large to hold all parse.
    auto ragged = Table::from_csv(dir.write("ragged.csv", "draught_m,km_m\n1.0\n2.0,8.1,,,\n\"3.0\",\"8.3\n4.0,8.4\n"));
    EXPECT_EQ(ragged->size(), 3u);
    EXPECT_EQ(ragged->rows()[2][1], Cell{std::string("8.3\n4.0,8.4")});  // the quote runs to the end
    // A cell beyond the header that holds anything does not fit the header.
    EXPECT_THROW_MESSAGE(Table::from_csv(dir.write("wide.csv", "draught_m,km_m\n1.0,8.0\n2.0,21,789\n")), TableError,
                         "wide: row 3 has 3 cells; the header has 2");
    // A row short of cells is completed with blanks and warned of when read.
    auto shortish = Table::from_csv(dir.write("short.csv", "draught_m,disp_t,km_m\n1.0,100,8.0\n2.0,205\n"));
    EXPECT_EQ(shortish->padded_row_warning(1),
              "short: row 3 has 2 cells; the header has 3, so the cells after them are read as blank (a cell left "
              "out shifts the rest)");
    EXPECT_FALSE(shortish->padded_row_warning(0));
    const Lookup read = shortish->interpolate("draught_m", 1.5, {"disp_t"});
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(read.warnings[0], *shortish->padded_row_warning(1));
    EXPECT_TRUE(shortish->interpolate("draught_m", 1.0).warnings.empty()) << "the full row alone is read";
    EXPECT_EQ(shortish->where({{"disp_t", 205}})->padded_row_warning(0).value_or("").substr(17),
              shortish->padded_row_warning(1).value_or("").substr(5))
        << "a filtered table keeps the row's place in the file";
    // A header naming one column twice; blank names after the last are no columns.
    EXPECT_THROW_MESSAGE(Table::from_csv(dir.write("twice.csv", "draught_m,km_m,km_m\n1,2,3\n")), TableError,
                         "twice: the header names km_m twice (columns 2 and 3); each column needs a name of its own");
    EXPECT_EQ(Table::from_csv(dir.write("trailing.csv", "draught_m,km_m,,\n1,2,,\n"))->columns().size(), 2u);
    auto stray = Table::from_csv(dir.write("stray.csv", "a\"b,c\n1\"\",2\n"));
    EXPECT_EQ(stray->columns(), (std::vector<std::string>{"a\"b", "c"}));
    EXPECT_EQ(stray->text_columns(), (std::vector<std::string>{"a\"b"}));
    auto nul = Table::from_csv(dir.write("nul.csv", std::string("x_m\n1\0\n2\n", 9)));
    EXPECT_EQ(nul->size(), 2u);
    // A figure too small to hold is zero (one too large is refused below).
    auto tiny = Table::from_csv(dir.write("tiny.csv", "x_m,y_m\n1,1e-999\n2,3\n"));
    EXPECT_EQ(tiny->rows()[0][1], Cell{0.0});

    // A header alone is a table cut short: refused as it is read.
    EXPECT_THROW_MESSAGE(Table::from_csv(dir.write("header.csv", "draught_m,km_m\n")), TableError,
                         "header: the CSV has a header but no rows; the table is refused");
    // Under a blank first line every cell lies beyond the header.
    EXPECT_THROW_MESSAGE(Table::from_csv(dir.write("blank.csv", "\n\ndraught_m\n1.0\n")), TableError,
                         "blank: row 3 has 1 cell; the header has 0");

    // A folder or a missing file is a file error, not a table error.
    std::filesystem::create_directories(dir.path() / "folder.csv");
    EXPECT_THROW(Table::from_csv(dir.path() / "folder.csv"), FileError);
    EXPECT_THROW(Table::from_csv(dir.path() / "missing.csv"), FileError);
    try {
        Table::from_csv(dir.path() / "missing.csv");
    } catch (const TableError&) {
        ADD_FAILURE() << "an unreadable file is not a TableError";
    } catch (const FileError&) {
    }
}

TEST(TableFile, RefusesAFigureNoShipCanHaveNamingItsCell)
{
    struct Case {
        const char* column;
        const char* cell;
        /// The refusal after "T: row 3, ", or null when the figure may stand.
        const char* refusal;
    };
    const Case cases[] = {
        {"angle_of_flooding_deg", "95", "angle_of_flooding_deg reads 95 degrees; an angle lies within 0 to 90 degrees"},
        {"angle_deck_edge_immersion_deg", "-0.5", "angle_deck_edge_immersion_deg reads -0.5 degrees; an angle lies"},
        {"angle_of_flooding_deg", "90", nullptr},
        {"angle_deck_edge_immersion_deg", "0", nullptr},
        {"kn_40deg_m", "65.2", "kn_40deg_m reads 65.2 m; a KN is never above 60 m, so the table is refused"},
        {"kmt_m", "60.01", "kmt_m reads 60.01 m; a KM is never above 60 m"},
        {"km_m", "60", nullptr},
        {"max_kg_m", "61", "max_kg_m reads 61 m; a KG is never above 60 m"},
        {"kg_above_bl_m", "75.5", "kg_above_bl_m reads 75.5 m; a KG"},
        {"max_vcg_m", "80", "max_vcg_m reads 80 m; a KG"},
        {"draught_m", "72", "draught_m reads 72 m; a draught is never above 60 m"},
        {"tmd_m", "61", "tmd_m reads 61 m; a draught"},
        // A keel at or above the waterline floats nothing.
        {"draught_m", "-5.80", "draught_m reads -5.80 m; a draught is always above 0 m, so the table is refused"},
        {"draught_m", "0", "draught_m reads 0 m; a draught is always above 0 m"},
        {"draught_aft_m", "-0.01", "draught_aft_m reads -0.01 m; a draught is always above 0 m"},
        {"draught_m", "0.01", nullptr},
        // Other quantities keep their own sizes: a longitudinal KM, a
        // displacement, a moment named after the VCG it is tabulated for.
        {"kml_m", "250", nullptr},
        {"displacement_t", "65000", nullptr},
        {"max_heeling_moment_tm_at_virtual_vcg_8.0m", "7000", nullptr},
        {"lever_m", "-80", nullptr},
        // A figure that is not finite, in any column.
        {"x_m", "1e999", "x_m reads 1e999, which is not a finite figure; the table is refused"},
        {"kn_40deg_m", "inf", "kn_40deg_m reads inf, which is not a finite figure"},
        {"note", "NaN", "note reads NaN, which is not a finite figure"},
        {"km_m", "-Infinity", "km_m reads -Infinity, which is not a finite figure"},
        {"note", "n/a", nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(c.column) + "\n1\n" + c.cell + "\n";
        if (!c.refusal) {
            EXPECT_NO_THROW(Table::from_csv_text(text, "T")) << c.column << " " << c.cell;
            continue;
        }
        try {
            Table::from_csv_text(text, "T");
            ADD_FAILURE() << c.column << " " << c.cell << " was not refused";
        } catch (const TableError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(std::string("T: row 3, ") + c.refusal, 0), 0u) << error.what();
        }
    }
}

TEST(TableFile, RefusesAHeaderWithNoRows)
{
    for (const char* text : {"displacement\n", "displacement_t,max_kg_m\n", "displacement_t,max_kg_m\n,\n\n"}) {
        try {
            Table::from_csv_text(text, "T");
            ADD_FAILURE() << text << " was read";
        } catch (const TableError& error) {
            EXPECT_STREQ(error.what(), "T: the CSV has a header but no rows; the table is refused");
        }
    }
}

// A hydrostatic table is entered on draught by some solvers and on
// displacement by others: both must run strictly one way, the same way.
TEST(TableFile, RefusesAHydrostaticTableOutOfOrderNamingTheCell)
{
    const std::string header = "draught_m,displacement_sw_t,displacement_fw_t,kmt_m\n";
    struct Case {
        const char* rows;
        /// The refusal, or null when the table stands.
        const char* refusal;
    };
    const Case cases[] = {
        {"5.00,9000,8780,8.39\n5.10,9200,8976,8.37\n5.20,9400,9171,8.36\n", nullptr},
        // Printed deepest first, as Ship A's book is.
        {"5.20,9400,9171,8.36\n5.10,9200,8976,8.37\n5.00,9000,8780,8.39\n", nullptr},
        // KM may turn; only the keys must not.
        {"5.00,9000,8780,8.39\n5.10,9200,8976,8.40\n5.20,9400,9171,8.36\n", nullptr},
        {"5.00,9000,8780,8.39\n5.20,9400,9171,8.36\n5.10,9200,8976,8.37\n",
         "H_hydrostatics: row 4, draught_m reads 5.10 after 5.20 in row 3; a hydrostatic table's draught and "
         "displacement run strictly one way together, row by row, so the table is refused"},
        // In order on draught, one displacement misprinted: entered on
        // displacement it would be bracketed wrongly.
        {"5.00,9000,8780,8.39\n5.10,9900,8976,8.37\n5.20,9400,9171,8.36\n",
         "H_hydrostatics: row 4, displacement_sw_t reads 9400 after 9900 in row 3;"},
        // The draughts descending while the displacements rise.
        {"5.20,9000,8780,8.39\n5.10,9200,8976,8.37\n5.00,9400,9171,8.36\n",
         "H_hydrostatics: row 3, displacement_sw_t reads 9200 after 9000 in row 2;"},
        {"5.00,9000,8780,8.39\n5.00,9200,8976,8.37\n",
         "H_hydrostatics: row 3, draught_m reads 5.00 after 5.00 in row 2;"},
        // A blank cell is passed over, not read as zero.
        {"5.00,9000,8780,8.39\n5.10,,8976,8.37\n5.20,9400,9171,8.36\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::string text = header + c.rows;
        // Only a hydrostatic table is held to the rule.
        EXPECT_NO_THROW(Table::from_csv_text(text, "H_kn_values"));
        if (!c.refusal) {
            EXPECT_NO_THROW(Table::from_csv_text(text, "H_hydrostatics"));
            continue;
        }
        try {
            Table::from_csv_text(text, "H_hydrostatics");
            ADD_FAILURE() << "read";
        } catch (const TableError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.refusal, 0), 0u) << error.what();
        }
    }
}

// A text in a column of figures is a damaged cell: a lookup names it, never
// saying the column is not there.
TEST(TableFile, ATextInAColumnOfFiguresIsNamedAsADamagedCell)
{
    const auto table = Table::from_csv_text("displacement_t,max_kg_m,note\n10000,8.10,a\n11000,8.O5,b\n12000,8.00,c\n",
                                            "T");
    const std::string named = "T: row 3, max_kg_m reads 8.O5, which is not a figure in a column of figures, so the "
                              "table is refused";
    for (const std::vector<std::string>& columns : {std::vector<std::string>{}, std::vector<std::string>{"max_kg_m"}}) {
        try {
            const Lookup lookup = table->interpolate("displacement_t", 11500.0, columns);
            (void)lookup.get("max_kg_m");
            ADD_FAILURE() << "read";
        } catch (const ColumnNotFoundError& error) {
            ADD_FAILURE() << "named as a missing column: " << error.what();
        } catch (const TableError& error) {
            EXPECT_EQ(error.what(), named);
        }
    }
    // A column of texts is still no column of figures.
    EXPECT_THROW(table->interpolate("displacement_t", 11500.0, {"note"}), ColumnNotFoundError);
}

TEST(TableFile, NamesTheTableAfterTheFileAndKeepsItsPath)
{
    testsupport::TempDir dir;
    auto path = dir.write("shipB_kn_values.csv", "draught_m,kn_40deg_m\n12.9,6.556\n");
    auto table = Table::from_csv(path);
    EXPECT_EQ(table->name(), "shipB_kn_values");
    EXPECT_EQ(table->path(), path);
    EXPECT_EQ(table->errata().size(), 9u);
    EXPECT_EQ(Table::from_csv(path, "other")->errata().size(), 0u);
}
