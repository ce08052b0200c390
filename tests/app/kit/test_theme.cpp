// The theme: family stacks, font registration and its report, the font
// makers and the shared style fragments.
#include "app/fixtures/application.h"

#include "app/kit/theme.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using namespace app;
namespace fs = std::filesystem;

// Checks the theme partly as strings and partly as painted pixels and computed contrast. Font
// registration is state shared between tests: load_fonts() writes the report and settles the two
// families, and the stacks and font makers read those families afterwards. ThemeTest therefore
// resets it on both sides of each test. The contrast test needs no fixture, since it only does
// arithmetic on colour values.
const fs::path DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ThemeTest : public ::testing::Test {
protected:
    // The application comes first because Qt's font database needs it; the reset then clears
    // whatever an earlier test registered.
    void SetUp() override
    {
        test_app::application();
        detail::reset_fonts();
    }
    void TearDown() override { detail::reset_fonts(); }
};

QString folder(const testsupport::TempDir& dir) { return QString::fromStdString(dir.path().string()); }

TEST_F(ThemeTest, BeforeRegistrationTheReportIsEmptyAndTheStacksStartWithTheInitialFamilies)
{
    EXPECT_TRUE(font_report().isEmpty());
    EXPECT_EQ(sans_stack(), "'Segoe UI','Helvetica Neue',Helvetica,Arial,'DejaVu Sans',sans-serif");
    EXPECT_EQ(serif_stack(), "Georgia,'Times New Roman','DejaVu Serif',serif");
}

TEST_F(ThemeTest, TheBundledFacesLoadUnderTheirExpectedFamilies)
{
    const QStringList report = load_fonts();
    // Stops here on a wrong size, since the lines below index the report. Its order is fixed,
    // three sans files and then two serif, and other tests rely on that when they read entry 0 or
    // 4.
    ASSERT_EQ(report.size(), 5) << report.join('\n').toStdString();
    EXPECT_EQ(report[0], "SourceSans3-Regular.ttf: loaded as \"Source Sans 3\"");
    EXPECT_EQ(report[1], "SourceSans3-SemiBold.ttf: loaded as \"Source Sans 3\"");
    EXPECT_EQ(report[2], "SourceSans3-Bold.ttf: loaded as \"Source Sans 3\"");
    EXPECT_EQ(report[3], "SourceSerif4-Regular.ttf: loaded as \"Source Serif 4\"");
    EXPECT_EQ(report[4], "SourceSerif4-SemiBold.ttf: loaded as \"Source Serif 4\"");
    EXPECT_EQ(font_report(), report);
    // A loaded family goes in front of the initial list, which stays whole behind it as the
    // fallback.
    EXPECT_EQ(sans_stack(), "'Source Sans 3','Segoe UI','Helvetica Neue',Helvetica,Arial,'DejaVu Sans',sans-serif");
    EXPECT_EQ(serif_stack(), "'Source Serif 4',Georgia,'Times New Roman','DejaVu Serif',serif");
    EXPECT_EQ(sans().family(), "Source Sans 3");
    EXPECT_EQ(serif().family(), "Source Serif 4");
}

TEST_F(ThemeTest, AnEmptyFolderReportsEveryFileMissingAndKeepsTheInitialFamilies)
{
    testsupport::TempDir dir;
    const QStringList report = load_fonts(folder(dir));
    ASSERT_EQ(report.size(), 5);
    for (const QString& line : report) {
        EXPECT_TRUE(line.endsWith(": missing, falling back")) << line.toStdString();
    }
    EXPECT_TRUE(report[0].startsWith("SourceSans3-Regular.ttf"));
    EXPECT_EQ(sans(14).family(), "Segoe UI");
    EXPECT_EQ(serif(18).family(), "Georgia");
    // A second registration replaces the report rather than adding to it.
    EXPECT_EQ(load_fonts(folder(dir)).size(), 5);
    EXPECT_EQ(font_report().size(), 5);
}

TEST_F(ThemeTest, AFileQtRefusesIsReportedAndChangesNothing)
{
    testsupport::TempDir dir;
    // The name is right and the bytes are not, which separates a refused file from a missing one
    // in the report; the sans family stays as it was.
    dir.write("SourceSans3-Regular.ttf", "not a font at all");
    const QStringList report = load_fonts(folder(dir));
    EXPECT_EQ(report[0], "SourceSans3-Regular.ttf: Qt refused it, falling back");
    EXPECT_EQ(sans_family(), "Segoe UI");
}

TEST_F(ThemeTest, AnotherFamilyIsAdoptedFromARegularFileButNeverFromAnExtraWeight)
{
    // Ends the test with a plain failure where the system lacks this font; copy_file would throw
    // instead.
    ASSERT_TRUE(fs::exists(DEJAVU));
    testsupport::TempDir dir;
    // The same font is copied under two names: as the regular sans it changes the sans family, as
    // the semibold serif it is loaded and reported but leaves the serif family at Georgia.
    fs::copy_file(DEJAVU, dir.path() / "SourceSans3-Regular.ttf");
    fs::copy_file(DEJAVU, dir.path() / "SourceSerif4-SemiBold.ttf");
    const QStringList report = load_fonts(folder(dir));
    EXPECT_EQ(report[0], "SourceSans3-Regular.ttf: loaded as \"DejaVu Sans\" (expected \"Source Sans 3\")");
    EXPECT_EQ(report[4], "SourceSerif4-SemiBold.ttf: loaded as \"DejaVu Sans\" (expected \"Source Serif 4\")");
    EXPECT_EQ(sans_family(), "DejaVu Sans");
    EXPECT_EQ(serif_family(), "Georgia");
    // The adopted family is in the fallback list too, and is named once.
    EXPECT_EQ(sans_stack(), "'DejaVu Sans','Segoe UI','Helvetica Neue',Helvetica,Arial,sans-serif");
}

TEST_F(ThemeTest, FontMakersSetPixelSizeWeightAndAbsoluteTracking)
{
    const QFont tracked = sans(12, QFont::Bold, 1.3);
    EXPECT_EQ(tracked.pixelSize(), 12);
    EXPECT_EQ(tracked.weight(), QFont::Bold);
    EXPECT_EQ(tracked.letterSpacingType(), QFont::AbsoluteSpacing);
    // 1.3 times 64 is 83.2, kept as 83, so Qt gives back 83 / 64 = 1.296875; that is about 0.003
    // off, well inside the tolerance of 1/64, about 0.016.
    EXPECT_NEAR(tracked.letterSpacing(), 1.3, 1.0 / 64);  // Qt keeps it in 1/64 px
    EXPECT_EQ(tracked.hintingPreference(), QFont::PreferNoHinting);
    EXPECT_FALSE(tracked.capitalization() == QFont::AllUppercase);

    const QFont untracked = sans(14, QFont::Normal, 0.0, true);
    EXPECT_DOUBLE_EQ(untracked.letterSpacing(), 0.0);
    EXPECT_EQ(untracked.capitalization(), QFont::MixedCase);

    const QFont heading = serif();
    EXPECT_EQ(heading.pixelSize(), 18);
    EXPECT_EQ(heading.weight(), QFont::DemiBold);

    const QFont fixed = mono();
    EXPECT_EQ(fixed.families(), QStringList({"Consolas", "Menlo", "DejaVu Sans Mono", "Courier New"}));
    EXPECT_TRUE(fixed.fixedPitch());
    EXPECT_EQ(fixed.styleHint(), QFont::Monospace);
    EXPECT_EQ(fixed.pixelSize(), 12);
}

TEST_F(ThemeTest, StyleFragments)
{
    EXPECT_EQ(card_style(), "background: #FFFFFF; border: 1px solid #DCE4EC; border-radius: 10px;");
    const QString edged = card_style(GOLD_TINT, GOLD_BORDER, 8, GOLD);
    // Counts declarations by their semicolons: background, border, radius and the left edge make
    // four, against three without an edge. The edge has to come last, because a border shorthand
    // after it would override it.
    EXPECT_EQ(edged.count(';'), 4);
    EXPECT_TRUE(edged.endsWith("border-left: 3px solid #C89B3C;"));
    EXPECT_EQ(card_style().count(';'), 3);

    EXPECT_EQ(chip_style(TEAL, TEAL_TINT),
              "background: #E6F4F1; color: #12776B; border-radius: 9px; padding: 1px 7px; font-size: 11px; "
              "font-weight: 600;");

    const QString gold = field_style(true);
    EXPECT_TRUE(gold.contains("QLineEdit { background: #FFFFFF; border: 1px solid #C89B3C;"));
    EXPECT_TRUE(gold.contains("QLineEdit:focus { border: 1px solid #A07A25; }"));
    const QString plain = field_style(false);
    EXPECT_TRUE(plain.contains("border: 1px solid #C9D5E0;"));
    EXPECT_TRUE(plain.contains("QLineEdit:focus { border: 1px solid #12776B; }"));

    EXPECT_TRUE(accent_button_style().contains("QPushButton:hover { background: #1A5F98; border-color: #1A5F98; }"));
    EXPECT_TRUE(accent_button_style().contains("QPushButton:pressed { background: #164F7E; }"));
    EXPECT_TRUE(nav_button_style(true).contains("QPushButton:hover { background: #1B4A75; }"));
    EXPECT_TRUE(nav_button_style(false).contains("border: 1px solid #C9D5E0;"));
    EXPECT_TRUE(link_button_style(BLUE).contains("color: #1F6FB2;"));
    EXPECT_TRUE(quiet_button_style().contains("QPushButton:pressed { background: #E6F4F1; }"));
}

TEST_F(ThemeTest, TheApplicationStyleSheetNamesNoFont)
{
    const QString sheet = app_stylesheet();
    // The bare word catches font-size, font-family and font-weight alike. A font set in a style
    // sheet takes precedence over setFont(), so one here could override the sizes and weights that
    // sans() and serif() give.
    EXPECT_FALSE(sheet.contains("font")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("QToolTip { background: #14395B; color: #FFFFFF;"));
    EXPECT_TRUE(sheet.contains("QScrollBar::handle:vertical:hover"));
    EXPECT_FALSE(sheet.contains("QScrollBar::handle:horizontal:hover"));
}

TEST_F(ThemeTest, ResourceFilesAreFoundBesideTheInterface)
{
    EXPECT_TRUE(QFileInfo(font_dir()).isDir());
    EXPECT_TRUE(QFileInfo::exists(logo_path()));
    EXPECT_TRUE(QFileInfo::exists(icon_path()));
    // A QIcon made from an unreadable file raises no error, so the list of sizes is what shows
    // that an image was read.
    EXPECT_FALSE(QIcon(icon_path()).availableSizes().isEmpty());
    EXPECT_FALSE(QPixmap(logo_path()).isNull());
    EXPECT_EQ(qcolor(NAVY), QColor(0x14, 0x39, 0x5B));
}

}  // namespace

namespace {

TEST_F(ThemeTest, TheCornerBetweenTwoScrollBarsShowsTheGroundBeneath)
{
    // A white ground under a scroll area whose content is too wide and too
    // tall: both bars show, and the square where they meet must be the
    // ground, not a dark mark of the platform's style.
    QWidget host;
    // The name ties the white ground to the host alone; a plain QWidget rule would also reach the
    // scroll area's own parts and colour the corner directly.
    host.setObjectName(QStringLiteral("Host"));
    host.setAttribute(Qt::WA_StyledBackground);
    // arg() binds to the short literal and not to the joined sheet, so any percent sign in
    // app_stylesheet() is left alone.
    host.setStyleSheet(app_stylesheet() + QStringLiteral("\nQWidget#Host { background: %1; }").arg(WHITE));
    host.resize(240, 180);
    auto* area = new QScrollArea(&host);
    area->setGeometry(0, 0, 240, 180);
    auto* content = new QWidget();
    content->setFixedSize(800, 800);
    area->setWidget(content);
    host.show();
    // Lets the show and layout events run, so that the bars have their visibility and geometry
    // before they are measured.
    QCoreApplication::processEvents();
    ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    const QImage shot = host.grab().toImage();
    const QScrollBar* across = area->horizontalScrollBar();
    const QScrollBar* down = area->verticalScrollBar();
    // The square starts where the vertical bar's left edge meets the horizontal bar's top, and is
    // as wide as the one and as high as the other. Both origins are mapped to the host, since
    // grab() takes its picture in the host's coordinates.
    const QRect corner(down->mapTo(&host, QPoint(0, 0)).x(), across->mapTo(&host, QPoint(0, 0)).y(), down->width(),
                       across->height());
    ASSERT_FALSE(corner.isEmpty());
    for (const QPoint& at : {corner.center(), corner.topLeft(), corner.bottomRight()}) {
        // name() gives lower-case hex digits, hence toUpper() before comparing with the token.
        EXPECT_EQ(shot.pixelColor(at).name(QColor::HexRgb).toUpper(), WHITE) << at.x() << "," << at.y();
    }
}

}  // namespace

namespace {

// The contrast of two colours as the accessibility guidelines measure it:
// the lighter's relative luminance plus 0.05 over the darker's plus 0.05.
double contrast(const QString& one, const QString& other)
{
    // The weights sum to 1, so white has luminance 1 and black 0, and contrast runs from 1 for two
    // equal colours to 1.05 / 0.05 = 21 for black on white. Each channel is first made linear: up
    // to 0.03928 by a plain division, above it by the power curve.
    const auto luminance = [](const QString& token) {
        const QColor colour(token);
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one);
    const double b = luminance(other);
    // Taking the larger and the smaller makes the order of the arguments irrelevant and keeps the
    // result at 1 or more.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(Contrast, EveryTextColourReadsOnTheGroundItIsDrawnOn)
{
    // Words of the window's panels, each with its ground, size in pixels and
    // weight; small text needs 4.5:1, large text (18 px, or 14 px bold) 3:1.
    // Disabled controls are left out.
    struct Use {
        const char* what;
        const char* text;
        const char* ground;
        int size;
        bool bold;
    };
    const std::vector<Use> uses = {
        {"body text", INK, WHITE, 14, false},
        {"body text on a grid cell", INK, BG, 14, false},
        {"headings and figures", NAVY, WHITE, 17, true},
        {"eyebrows", MID_TEXT, WHITE, 11, true},
        {"eyebrows of the skipped and lookup cards", MID_TEXT, BG, 11, true},
        {"secondary words: purpose, terms, units", MID_TEXT, WHITE, 12, false},
        {"skipped reason", MID_TEXT, BG, 15, false},
        {"neutral source chip", MID_TEXT, BG_PANEL, 11, true},
        {"quotation and its source", MID_TEXT, BG, 13, false},
        {"quiet buttons", MID_TEXT, WHITE, 13, false},
        {"plan's formula note", MID_TEXT, PLAN_TINT, 12, false},
        {"book pill's detail", MID_TEXT, BLUE_TINT, 12, false},
        {"steps ahead in the rail", MUTED_TEXT, WHITE, 14, false},
        {"skipped step's bullet", MUTED_TEXT, BG_PANEL, 13, true},
        {"skipped card's notes", MUTED_TEXT, BG, 12, false},
        {"quotation's source", MUTED_TEXT, BG, 11, false},
        {"the written-out equals signs", MUTED_TEXT, WHITE, 17, false},
        {"skipped plan step", MUTED_TEXT, PLAN_TINT, 13, false},
        {"Step n of m", GOLD_TEXT, BG_SOFT, 11, true},
        {"You are here", GOLD_TEXT, GOLD_TINT, 12, false},
        {"Why this matters", GOLD_TEXT, GOLD_TINT, 12, true},
        {"the edition chip", GOLD_TEXT, GOLD_TINT, 11, true},
        {"result caption and units", MUTED, NAVY, 11, true},
        {"result figure", GOLD, NAVY, 22, true},
        {"result meaning", TEAL_LIGHT, NAVY, 12, false},
        {"credit strip", WHITE, NAVY, 12, false},
        {"credit disclaimer", MUTED, NAVY, 12, false},
        {"teal links and chips", TEAL, WHITE, 13, true},
        {"teal chip", TEAL, TEAL_TINT, 11, true},
        {"blue chip", BLUE, BLUE_TINT, 11, true},
        {"warnings", RED, WHITE, 12, false},
        {"negative figures in a tile", RED, BG, 14, false},
        {"plan headings", PLAN_HEAD, PLAN_TINT, 12, false},
        {"note strips", NAVY, BLUE_TINT, 13, false},
    };
    for (const Use& use : uses) {
        // Bold headings at 17 px count as large and need 3.0, while the equals signs at 17 px and
        // not bold need 4.5, as does the 15 px skipped reason.
        const bool large = use.size >= 18 || (use.size >= 14 && use.bold);
        const double need = large ? 3.0 : 4.5;
        // EXPECT rather than ASSERT, so one run reports all failing pairs with their measured
        // ratio.
        EXPECT_GE(contrast(use.text, use.ground), need)
            << use.what << ": " << use.text << " on " << use.ground << " is " << contrast(use.text, use.ground);
    }
    // Muted words stay lighter than secondary ones, and those than body text.
    EXPECT_LT(contrast(MUTED_TEXT, WHITE), contrast(MID_TEXT, WHITE));
    // On white a higher contrast means a darker colour, so the two comparisons together rank INK
    // darkest, then MID_TEXT, then MUTED_TEXT.
    EXPECT_LT(contrast(MID_TEXT, WHITE), contrast(INK, WHITE));
}

}  // namespace
