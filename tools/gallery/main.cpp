// Writes PNGs of the interface's pictures and panels into a folder, so the art
// can be looked at:  gallery OUT_DIR
#include "app/window/header.h"
#include "app/kit/marks.h"
#include "app/window/rails.h"
#include "app/kit/theme.h"
#include "app/working/working.h"

#include "stability/json.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Draws contact sheets of the marks and glyphs, then a file for each single picture, then the
// window's panels in several states and sizes. main sets the fonts and style sheet before a widget
// is built, and passes the output folder on to save_panels. There the step panels are filled from
// one Working, solved by the engine or rebuilt from recorded results, and each panel goes through
// shot and then save. A failed save is printed and remembered without stopping the run, and makes
// the exit code 1.
struct Sheet {
    QString file;
    std::vector<std::string_view> names;
    bool marks;
};

// A grid of cells, four to a row: the name, the picture at 22 px white on
// teal, 16 px teal on white, 22 px dimmed on the lit tile, 16 px grey on white
// and a 44 px enlargement, all at ratio 2.
QPixmap contact_sheet(const std::vector<std::string_view>& names, bool marks)
{
    // The cell must hold the tiles laid out below: the last one ends at 160 + 70 = 230 across and
    // 18 + 70 = 88 down.
    const int cell_w = 250;
    const int cell_h = 92;
    const int columns = 4;
    // Rounds up, so a part-filled last row still gets its space: 9 names give (9 + 3) / 4 = 3
    // rows.
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    // Twice the layout size in device pixels. With the ratio set to 2 the painter still works in
    // layout units, 1000 across for a pixmap 2000 wide.
    QPixmap sheet(cell_w * columns * 2, rows * cell_h * 2);
    sheet.setDevicePixelRatio(2.0);
    sheet.fill(QColor("#F4F7FA"));
    QPainter p(&sheet);
    QFont font;
    font.setPixelSize(11);
    p.setFont(font);
    auto picture = [&](std::string_view name, std::string_view colour, int size) {
        return marks ? app::mark_pixmap(name, colour, size) : app::glyph_pixmap(name, colour, size);
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        // % and * bind equally and run left to right, so name 6 lands in column 2, row 1, at x 500
        // and y 92.
        const int x = static_cast<int>(i) % columns * cell_w;
        const int y = static_cast<int>(i) / columns * cell_h;
        p.setPen(QColor("#22303C"));
        p.drawText(x + 6, y + 14, QString::fromUtf8(names[i].data(), static_cast<int>(names[i].size())));
        // Each picture is centred by hand in its tile: 22 px in 34 leaves 6 a side, 16 px in 34
        // leaves 9, and 44 px in 70 leaves 13. A new size needs its offset worked again.
        p.fillRect(x + 6, y + 24, 34, 34, QColor("#12776B"));
        p.drawPixmap(x + 12, y + 30, picture(names[i], "#FFFFFF", 22));
        p.fillRect(x + 44, y + 24, 34, 34, QColor("#FFFFFF"));
        p.drawPixmap(x + 53, y + 33, picture(names[i], "#12776B", 16));
        p.fillRect(x + 82, y + 24, 34, 34, QColor("#12776B"));
        p.drawPixmap(x + 88, y + 30, picture(names[i], "#A5CBC7", 22));
        p.fillRect(x + 120, y + 24, 34, 34, QColor("#FFFFFF"));
        p.drawPixmap(x + 129, y + 33, picture(names[i], "#6E8398", 16));
        p.fillRect(x + 160, y + 18, 70, 70, QColor("#FFFFFF"));
        p.drawPixmap(x + 173, y + 31, picture(names[i], "#14395B", 44));
    }
    // Ended by hand because the pixmap is returned while p is still in scope, and a pixmap should
    // not be handed on with a painter active on it.
    p.end();
    return sheet;
}

// Reports a failure and returns false so the caller can carry on. Qt takes the image format from
// the suffix of the name, which therefore has to be present.
bool save(const QPixmap& pixmap, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    if (!pixmap.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The built-in worked example, solved; else the recorded results of the
// interface tests.
std::optional<app::Working> worked_example()
{
    if (auto working = app::solve_default()) {
        std::printf("panels drawn from the engine's own solve\n");
        return working;
    }
    const std::optional<stability::Json> read = stability::read_json_file(std::string(CORVALEN_SOURCE_DIR) +
                                                                          "/tests/app/fixtures/trim_lcb_results.json");
    if (!read) {
        return std::nullopt;
    }
    std::printf("panels drawn from the recorded results\n");
    stability::Json results = *read;
    // Only the results come from the fixture; the given figures are passed as an empty object.
    return app::Working(QStringLiteral("P-TRIM-LCB"), stability::Json::object(), results);
}

// The widget is shown and its pending events are run before the grab, so that layout and updates
// caused by the new size or content are in the picture. Hiding it afterwards lets the caller
// change the same widget and shoot it again.
QPixmap shot(QWidget* widget, QSize size)
{
    widget->resize(size);
    widget->show();
    QApplication::processEvents();
    QPixmap pixmap = widget->grab();
    widget->hide();
    return pixmap;
}

bool save_panels(const QDir& dir)
{
    // ok &= always evaluates its right side, so one failed picture does not skip those after it,
    // as && would.
    bool ok = true;
    const std::optional<app::Working> working = worked_example();
    app::ProblemRail rail;
    ok &= save(shot(&rail, {app::PROBLEM_RAIL_W, 900}), dir, "problem_rail.png");
    rail.set_animations_active(true);
    ok &= save(shot(&rail, {app::PROBLEM_RAIL_W, 900}), dir, "problem_rail_animations.png");
    // The problem rail needs no Working, so its two pictures are already saved by now. The panels
    // from here on are given up, and the run counts as failed.
    if (!working) {
        std::fprintf(stderr, "no worked example to draw the panels from\n");
        return false;
    }
    app::StepRail steps;
    app::TallyPanel tally;
    app::NavBar nav;
    // The step number goes into the file names, so an example of just 4 steps would have its last
    // pass write over the files of the second.
    for (int current : {1, 4, working->count()}) {
        steps.rebuild(*working, current);
        ok &= save(shot(&steps, {app::STEP_RAIL_W, 900}), dir, QStringLiteral("step_rail_%1.png").arg(current));
        tally.rebuild(*working, current);
        ok &= save(shot(&tally, {app::TALLY_W, 1100}), dir, QStringLiteral("tally_%1.png").arg(current));
        nav.rebuild(*working, current);
        ok &= save(shot(&nav, {1100, app::NAV_H}), dir, QStringLiteral("nav_%1.png").arg(current));
    }
    app::HeaderBar header;
    header.set_chips("P-TRIM-LCB", "Final draughts, LCB and LCG", "Ship A", "salt water");
    for (int width : {1516, 1439, 1299}) {
        ok &= save(shot(&header, {width, app::HEADER_H}), dir, QStringLiteral("header_%1.png").arg(width));
    }
    header.set_chips("P-DOCK-MAXTRIM", "Drydocking, maximum trim", "Ship B", "dock water");
    ok &= save(shot(&header, {1516, app::HEADER_H}), dir, "header_borrowed_mark.png");

    app::QuestionBar question;
    question.set_question("The worked example", QString(), {}, {}, "Required: Final draughts, LCB and LCG");
    // The height is asked for after set_question, so it is worked out with the new text in place.
    ok &= save(shot(&question, {1200, question.sizeHint().height()}), dir, "question_worked_example.png");
    question.set_question("Question TRIM-014", "Ship A, hydrostatic particulars",
                          {"A ship of LBP 137.50 m floats in salt water with a displacement of 21189 tonnes",
                           "and LCG 68.400 m foap. She loads 800 t at 50.00 m foap and discharges 200 t",
                           "of ballast from 80.00 m foap."},
                          {"W 21189 t", "LCG 68.400 m foap", "load 800 t at 50.00 m", "discharge 200 t at 80.00 m"},
                          "Required: Final draughts, LCB and LCG");
    // heightForWidth gives -1 when a widget's height does not depend on its width; 150 is used
    // then.
    ok &= save(shot(&question, {1200, question.heightForWidth(1200) > 0 ? question.heightForWidth(1200) : 150}), dir,
               "question_catalogue.png");
    // Flips whatever state the bar is in, so this picture depends on the bar not having been
    // toggled earlier.
    question.toggle();
    ok &= save(shot(&question, {1200, 90}), dir, "question_collapsed.png");

    app::QuoteStrip quote;
    quote.set_seed("P-TRIM-LCB|");
    ok &= save(shot(&quote, {1600, 46}), dir, "quote_worked_example.png");
    quote.set_seed("");
    ok &= save(shot(&quote, {1600, 46}), dir, "quote_empty_seed.png");
    app::CreditStrip credit;
    ok &= save(shot(&credit, {1600, app::CREDIT_H}), dir, "credit.png");

    // This is the bar from the loop above, last rebuilt for the final step.
    nav.set_disabled(QStringLiteral("Not built yet"));
    ok &= save(shot(&nav, {1100, app::NAV_H}), dir, "nav_not_built.png");
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must exist before fonts are loaded or pixmaps and widgets are made, as Qt requires.
    QApplication application(argc, argv);
    app::load_fonts();
    QApplication::setFont(app::sans(14));
    application.setStyleSheet(app::app_stylesheet());
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir dir;
    if (!dir.mkpath(out)) {
        std::fprintf(stderr, "could not make %s\n", qPrintable(out));
        return 1;
    }
    // Only now, because mkpath works relative to dir. Had dir already pointed at "gallery", the
    // call would have made gallery/gallery.
    dir.setPath(out);
    bool ok = true;

    // Holds views into the names of the table, not copies.
    std::vector<std::string_view> marks;
    for (const auto& art : app::MARKS) marks.push_back(art.name);
    // Added to the names from the table, so both the sheet and the single files below also show
    // what mark_pixmap gives for this one.
    marks.push_back("P-UNKNOWN");
    std::vector<std::string_view> glyphs;
    for (const auto& art : app::GLYPHS) glyphs.push_back(art.name);

    ok &= save(contact_sheet(marks, true), dir, "marks.png");
    ok &= save(contact_sheet(glyphs, false), dir, "glyphs.png");
    for (auto name : marks) {
        ok &= save(app::mark_pixmap(name, "#12776B", 22), dir,
                   QStringLiteral("mark_%1.png").arg(QString::fromUtf8(name.data(), static_cast<int>(name.size()))));
    }
    for (auto name : glyphs) {
        ok &= save(app::glyph_pixmap(name, "#6E8398", 16), dir,
                   QStringLiteral("glyph_%1.png").arg(QString::fromUtf8(name.data(), static_cast<int>(name.size()))));
    }
    ok &= save_panels(dir);
    return ok ? 0 : 1;
}
