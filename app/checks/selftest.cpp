/*
 * Runs a series of checks on the engine, the data and the screens, and writes the findings to a
 * text file that ends in PASS or FAIL. Report::section wraps each check: an escaping error becomes
 * a failure line, and the file is rewritten afterwards, so a crash later on leaves the earlier
 * findings on disk. A check fails the run either by calling report.fail() or by throwing. The
 * problem ids are gathered once and handed to the checks that go through them. Checks that need
 * widgets come after the hook that builds the application, and each reports a failure if that did
 * not succeed.
 */
#include "app/checks/selftest.h"

#include "app/animations/chapters.h"
#include "app/browsers/guide_view.h"
#include "app/checks/animations_port.h"
#include "app/checks/webrtc_check.h"
#include "app/content/guide.h"
#include "app/content/registry.h"
#include "app/drawings/diagram.h"
#include "app/kit/theme.h"
#include "app/questions/catalogue.h"
#include "app/questions/chooser.h"
#include "app/questions/chooser_rows.h"
#include "app/questions/parser.h"
#include "app/window/header.h"
#include "app/window/window.h"
#include "app/working/plan.h"
#include "app/working/working.h"

#include "stability/errors.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/wall.h"
#endif

#ifdef _WIN32
#include <windows.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>

namespace app::checks {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The report: its lines, the overall verdict and the file they go to.
class Report {
public:
    explicit Report(QString path) : m_path(std::move(path)) {}

    void line(const QString& label, const QString& finding) { m_lines << report_line(label, finding); }
    void raw(const QString& text) { m_lines << text; }
    // The verdict moves one way only: no method sets it back to true, so a single failure decides
    // the run however many checks pass after it.
    void fail() { m_pass = false; }
    bool passed() const { return m_pass; }

    // The whole report so far, replacing the file; a failed write is lost.
    void flush() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return;
        }
        // The file is opened without text mode, so each line ends in a single newline byte on
        // Windows too.
        QByteArray bytes;
        for (const QString& text : m_lines) {
            bytes += text.toUtf8();
            bytes += '\n';
        }
        file.write(bytes);
    }

    // Runs one section; an error escaping it adds its failure line.
    template <typename Body>
    void section(const QString& failure_label, Body&& body)
    {
        try {
            body();
        } catch (const std::exception& error) {
            // The label given here is the check's failure label, such as ENGINE FAILED; the lines
            // that the body wrote before it threw stay in the report above it.
            line(failure_label, QStringLiteral("%1: %2").arg(QString::fromLatin1(stability::error_kind(error)),
                                                              QString::fromUtf8(error.what())));
            fail();
        }
        // Reached after success and after a caught error alike, so the file is up to date before
        // the next section starts.
        flush();
    }

private:
    QString m_path;
    QStringList m_lines;
    bool m_pass = true;
};

// Gives the same "kind: message" form as Report::section, for errors that a check catches itself
// in order to go on with the next type.
QString error_line(const std::exception& error)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(stability::error_kind(error)),
                                        QString::fromUtf8(error.what()));
}

// Throws for a missing or non-numeric figure instead of returning a default that could be
// compared. check_engine fetches all its figures before it writes a line, so one gap ends that
// check with the failure line alone.
double figure(const stability::Json& result, const char* key)
{
    const auto found = result.find(key);
    if (found == result.end() || !found->is_number()) {
        throw stability::KeyError(std::string("the engine gave no figure ") + key);
    }
    return found->get<double>();
}

// Builds the input for which check_engine holds the expected answers. The displacement can be
// followed by hand: 21189 + 800 - 200 = 21789 t. So can the LCG: (21189 x 68.4 + 800 x 50 - 200 x
// 80) / 21789 = 67.618 m. Changing a number here means changing the wanted values there.
stability::Json trim_given()
{
    stability::Json given = stability::Json::object();
    given["lbp_m"] = 137.5;
    given["water_rd"] = 1.025;
    given["initial_displacement_t"] = 21189.0;
    given["lcg_initial_foap_m"] = 68.4;
    stability::Json weights = stability::Json::array();
    stability::Json cargo = stability::Json::object();
    cargo["name"] = "cargo";
    cargo["w_t"] = 800.0;
    cargo["lcg_foap_m"] = 50.0;
    stability::Json ballast = stability::Json::object();
    ballast["name"] = "ballast";
    // The minus sign takes this weight off, in the total and in the moment alike.
    ballast["w_t"] = -200.0;
    ballast["lcg_foap_m"] = 80.0;
    weights.push_back(cargo);
    weights.push_back(ballast);
    given["weights"] = weights;
    return given;
}

// Reads each table by itself and gathers the failures, so the report names every broken table
// before the throw at the end turns the section into a failure.
void check_tables(Report& report)
{
    report.line(QStringLiteral("data directory"), qs(stability::data_dir().string()));
    const auto tables = stability::available();
    report.line(QStringLiteral("tables found"), QString::number(tables.size()));
    // Each table read through the data layer, so a damaged one fails here
    // even when no worked example reads it.
    int read = 0;
    QStringList broken;
    for (const std::string& name : tables) {
        try {
            // As a solver reads it: a KN table short of an angle is refused.
            stability::check_book_curve(*stability::load(name));
            ++read;
        } catch (const std::exception& error) {
            broken << QStringLiteral("%1: %2").arg(qs(name), QString::fromUtf8(error.what()));
        }
    }
    report.line(QStringLiteral("tables read"), QStringLiteral("%1 of 35").arg(read));
    for (const QString& line : broken) {
        report.line(QStringLiteral("TABLE FAILED"), line);
    }
    // The count must be exactly 35: 34 sound tables fail, and so do 36. One that is found but
    // cannot be read fails even when the count is right.
    if (tables.size() != 35 || !broken.isEmpty()) {
        throw stability::TableError(QStringLiteral("%1 tables found and %2 read, where the data folder holds 35")
                                        .arg(tables.size())
                                        .arg(read)
                                        .toStdString());
    }
}

// Solves one trim problem with known answers and compares five figures. BG is worked out here from
// the two centres, 68.71 - 67.618 = 1.092, so it also catches a pair of errors that each stay
// within their own tolerance but pull apart.
void check_engine(Report& report)
{
    const stability::Json result = stability::solve("P-TRIM-LCB", trim_given());
    const double lcb = figure(result, "lcb_final_foap_m");
    const double lcg = figure(result, "lcg_final_foap_m");
    struct Check {
        const char* label;
        double value;
        double wanted;
        const char* wanted_text;
        double tolerance;
    };
    const Check checks[] = {
        {"displacement", figure(result, "displacement_final_t"), 21789.0, "21789.0", 1.0},
        {"draught", figure(result, "tmd_final_m"), 10.0, "10.0", 0.002},
        {"LCB", lcb, 68.71, "68.71", 0.01},
        {"LCG", lcg, 67.618, "67.618", 0.005},
        {"BG", lcb - lcg, 1.092, "1.092", 0.005},
    };
    for (const Check& check : checks) {
        // The tolerance is an absolute difference, set for each figure: a draught of 10.0015
        // passes within 0.002, while 10.003 is reported with "WANT 10.0".
        const bool ok = std::isfinite(check.value) && std::fabs(check.value - check.wanted) <= check.tolerance;
        // The negative width pads on the right, so 21789.0000, ten characters long, gets two more
        // spaces and the verdicts line up.
        report.line(QString::fromLatin1(check.label),
                    QStringLiteral("%1 %2").arg(check.value, -12, 'f', 4).arg(
                        ok ? QStringLiteral("ok") : QStringLiteral("WANT %1").arg(QLatin1String(check.wanted_text))));
        if (!ok) {
            report.fail();
        }
    }
}

// Reports the engine units that failed to register, then solves the worked example of each type.
// Every id ends up either in solved or as one note in unsolved, so the two together make up
// ids.size().
void check_sweep(Report& report, const QStringList& ids)
{
    // auto takes a copy, so sorting leaves the engine's own list as it was; the sorted order keeps
    // reports comparable between runs.
    auto failed = stability::FAILED();
    std::sort(failed.begin(), failed.end());
    for (const auto& [unit, error] : failed) {
        report.line(QStringLiteral("MODULE FAILED"), QStringLiteral("%1 - %2").arg(qs(unit), qs(error)));
        report.fail();
    }
    report.line(QStringLiteral("problem types"), QString::number(ids.size()));
    QStringList unsolved;
    int solved = 0;
    for (const QString& id : ids) {
        const stability::Json* given = example_for(id);
        if (given == nullptr) {
            unsolved << QStringLiteral("%1: no worked example in the bundle").arg(id);
            continue;
        }
        try {
            const stability::Json result = stability::solve(id.toStdString(), *given);
            const auto working = result.find("_working");
            // Figures alone are not enough: a result with a missing, empty or null working is
            // noted as unsolved, and solved is raised only past this point.
            if (working == result.end() || working->empty() || working->is_null()) {
                unsolved << QStringLiteral("%1: solved but produced no working").arg(id);
                continue;
            }
            ++solved;
        } catch (const std::exception& error) {
            unsolved << QStringLiteral("%1: %2").arg(id, error_line(error));
        }
    }
    report.line(QStringLiteral("types solvable"), QStringLiteral("%1 / %2").arg(solved).arg(ids.size()));
    for (const QString& note : unsolved) {
        report.line(QStringLiteral("NOT SOLVABLE"), note);
    }
    if (!unsolved.isEmpty()) {
        report.fail();
    }
}

// The line shows how many types have at least one question, but only the total decides: 499
// questions fail and 500 pass, however they are spread over the types.
void check_catalogue(Report& report, const QStringList& ids)
{
    const int total = catalogue::total();
    const auto types = std::count_if(ids.begin(), ids.end(), [](const QString& id) { return catalogue::count_for(id) > 0; });
    report.line(QStringLiteral("catalogue"), QStringLiteral("%1 questions in %2 types").arg(total).arg(types));
    if (total < 500) {
        report.fail();
    }
}

// Uses one window for two passes over the types. The first steps through every stage of each
// default working and redraws the window each time; the second shows each type at step 1 and
// measures the question text on the bar.
void check_walking(Report& report, const QStringList& ids)
{
    GuidedStepsWindow window;
    int walked = 0;
    int stages = 0;
    QStringList not_walked;
    for (const QString& id : ids) {
        try {
            std::optional<Working> working = solve_default(id);
            if (!working) {
                not_walked << QStringLiteral("%1: no working").arg(id);
                continue;
            }
            // The local working is moved from here, so the lines below must read window.working
            // instead.
            window.working = std::move(*working);
            window.active_problem = id;
            QStringList notes;
            // Steps are numbered from 1, so the loop includes count() itself; a working with three
            // stages is drawn at 1, 2 and 3.
            for (int step = 1; step <= window.working.count(); ++step) {
                window.current = step;
                window.refresh();
                // The stage is tested before its title is asked for. A faulty step adds a note and
                // the walk goes on, so one line can list all the bad steps of a type.
                if (window.working.stage(step) == nullptr) {
                    notes << QStringLiteral("step %1 is not in the working").arg(step);
                } else if (window.working.title(step).trimmed().isEmpty()) {
                    notes << QStringLiteral("step %1 has no title").arg(step);
                }
                ++stages;
            }
            if (notes.isEmpty()) {
                ++walked;
            } else {
                not_walked << QStringLiteral("%1: %2").arg(id, notes.join(QStringLiteral("; ")));
            }
        } catch (const std::exception& error) {
            not_walked << QStringLiteral("%1: %2").arg(id, error_line(error));
        }
    }
    QStringList unreadable;
    for (const QString& id : ids) {
        std::optional<Working> working = solve_default(id);
        if (!working) {
            continue;
        }
        window.working = std::move(*working);
        window.active_problem = id;
        window.chosen_label.reset();
        window.uploaded_question.reset();
        // The first pass left the window at the last step it drew, so the step is put back before
        // the question is read.
        window.current = 1;
        window.refresh();
        // Converting to UTF-32 counts code points: a symbol outside the basic plane counts as one
        // character, where QString::size() would count two.
        const int shown = static_cast<int>(window.question_bar->shown_text().toStdU32String().size());
        // A text of 33 characters is reported and one of 34 is accepted. P-GZ-SKETCH is excused
        // from this minimum.
        if (shown < 34 && id != QLatin1String("P-GZ-SKETCH")) {
            unreadable << QStringLiteral("%1: %2 characters").arg(id).arg(shown);
        }
    }
    report.line(QStringLiteral("questions read"),
                QStringLiteral("%1 of %2 types").arg(ids.size() - unreadable.size()).arg(ids.size()));
    for (const QString& note : unreadable) {
        report.line(QStringLiteral("UNREADABLE"), note);
    }
    window.close();
    report.line(QStringLiteral("types walkable"),
                QStringLiteral("%1 / %2  (%3 stages rendered)").arg(walked).arg(ids.size()).arg(stages));
    for (const QString& note : not_walked) {
        report.line(QStringLiteral("NOT WALKABLE"), note);
    }
    if (!unreadable.isEmpty() || walked != ids.size()) {
        report.fail();
    }
}

// Puts two questions to each JSON file directly in the data folder: whether it parses, and whether
// its text matches the TEACHING_SOURCES pattern. Either finding fails the run, and each gets its
// own report line.
void check_shipped_data(Report& report)
{
    const QDir data(QString::fromStdString(stability::data_dir().string()));
    QStringList naming;
    QStringList unreadable;
    const QStringList files = data.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        std::string reason;
        if (!stability::read_json_file(data.filePath(name).toStdString(), &reason)) {
            unreadable << QString::fromStdString(reason);
        }
        QFile file(data.filePath(name));
        // Unlike a parse error, which is noted and passed over, a file that cannot be opened at
        // all ends the whole scan.
        if (!file.open(QIODevice::ReadOnly)) {
            throw stability::FileError("cannot read " + name.toStdString());
        }
        // The search runs over the raw text, so it covers keys as well as values and also reaches
        // files that did not parse.
        if (TEACHING_SOURCES().match(QString::fromUtf8(file.readAll())).hasMatch()) {
            naming << name;
        }
    }
    if (naming.isEmpty()) {
        report.line(QStringLiteral("shipped data"), QStringLiteral("names no teaching source"));
    } else {
        report.line(QStringLiteral("shipped data"),
                    QStringLiteral("NAMES A TEACHING SOURCE: %1").arg(naming.join(QStringLiteral(", "))));
        report.fail();
    }
    for (const QString& reason : unreadable) {
        report.line(QStringLiteral("shipped data"), QStringLiteral("UNREADABLE: %1").arg(reason));
        report.fail();
    }
}

// A type counts as planned when its plan has both an approach text and at least one step. A type
// without a default working is passed over, which leaves planned short of ids.size() and so fails
// the check.
void check_plans(Report& report, const QStringList& ids)
{
    int planned = 0;
    int unexplained = 0;
    for (const QString& id : ids) {
        const std::optional<Working> working = solve_default(id);
        if (!working) {
            continue;
        }
        const plans::Plan plan = plans::plan_for(*working);
        if (!plan.approach.trimmed().isEmpty() && !plan.steps.empty()) {
            ++planned;
        }
        for (const plans::PlanStep& step : plan.steps) {
            // A skipped step may go without a reason. In a plan of three steps where only the
            // skipped one is blank, nothing is added to unexplained.
            if (step.reason.trimmed().isEmpty() && !step.skipped) {
                ++unexplained;
            }
        }
    }
    report.line(QStringLiteral("plans"), QStringLiteral("%1 of %2 types, %3 steps unexplained")
                                             .arg(planned)
                                             .arg(ids.size())
                                             .arg(unexplained));
    if (planned != ids.size() || unexplained > 0) {
        report.fail();
    }
}

// Asks once for a yes and once for a no, so a recogniser that gives the same answer to everything
// fails whichever answer that is.
void check_theory(Report& report)
{
    const bool recognised =
        parser::is_theory(QStringLiteral("State how a vessel in a stable condition would be expected to behave.")) &&
        !parser::is_theory(QStringLiteral("Calculate the final draughts. Displacement 12500 t, KG 7.00 m, MCTC 170, "
                                          "LCF 68.00 m, LBP 137.5 m."));
    report.line(QStringLiteral("theory questions"), recognised ? QStringLiteral("recognised") : QStringLiteral("NOT RECOGNISED"));
    if (!recognised) {
        report.fail();
    }
}

// Draws each type's diagram at both ends of the range, 0.0 and 1.0, and throws the SVG away: what
// counts is that neither call raises an error. An error ends the check, since nothing here catches
// it.
void check_diagrams(Report& report, const QStringList& ids, const SelftestHooks& hooks)
{
    int drawn = 0;
    for (const QString& id : ids) {
        const std::optional<Working> working = solve_default(id);
        // The hook is tested before it is called, because calling an empty std::function throws.
        // Types for which it answers true are left out of the count.
        if (!working || (hooks.undrawn && hooks.undrawn(id))) {
            continue;
        }
        const std::optional<Diagram> diagram = for_working(*working);
        if (!diagram) {
            continue;
        }
        (void)diagram->svg(0.0);
        (void)diagram->svg(1.0);
        ++drawn;
    }
    report.line(QStringLiteral("diagrams"), QStringLiteral("%1 of %2 problem types").arg(drawn).arg(ids.size()));
    // The limit is a fixed 38 and not ids.size(), so types without a diagram are allowed as long
    // as enough others have one.
    if (drawn < 38) {
        report.fail();
    }
}

// Passes when the window's header was built with a null theory_button.
void check_theory_route(Report& report)
{
    GuidedStepsWindow window;
    const bool offered = window.header->theory_button != nullptr;
    window.close();
    report.line(QStringLiteral("theory route"), QStringLiteral("not offered (Ostrel build)"));
    if (offered) {
        report.fail();
    }
}

// Shows every section in a real view, so one that raises an error while being shown fails the
// check. The steps are only counted for the report; the verdict needs at least five sections.
void check_guide(Report& report)
{
    GuideView guide;
    const std::vector<GuideSection> sections = SECTIONS();
    std::size_t steps = 0;
    for (const GuideSection& section : sections) {
        guide.show_section(QString::fromStdString(section.heading));
        steps += section.steps.size();
    }
    guide.close();
    report.line(QStringLiteral("guide"), QStringLiteral("%1 sections, %2 steps").arg(sections.size()).arg(steps));
    if (sections.size() < 5) {
        report.fail();
    }
}

template <typename Rows>
int swallowing(const Rows& rows)
{
    // Counts the labels, at any depth below a row, that lack the attribute letting mouse events
    // through to the widget beneath. Null rows are skipped. It is a template so that the chooser's
    // three row maps can share it.
    int count = 0;
    for (const auto& [key, row] : rows) {
        if (row == nullptr) {
            continue;
        }
        for (const QLabel* label : row->template findChildren<QLabel*>()) {
            if (!label->testAttribute(Qt::WA_TransparentForMouseEvents)) {
                ++count;
            }
        }
    }
    return count;
}

// Looks at two things: whether every known type is listed somewhere in the chooser, and whether
// any label in its rows would take a click meant for the row.
void check_chooser(Report& report, const QStringList& ids)
{
    ProblemChooser chooser;
    chooser.show();
    std::set<QString> listed_ids;
    int listed = 0;
    for (const auto& [family, types] : chooser.families) {
        listed += static_cast<int>(types.size());
        // The set decides the verdict, while listed only feeds the report line. A type found in
        // two families adds two to listed and one to the set, so the line can show more types than
        // exist and the check still pass.
        listed_ids.insert(types.begin(), types.end());
    }
    const int swallowed =
        swallowing(chooser._family_rows) + swallowing(chooser._type_rows) + swallowing(chooser._question_rows);
    chooser.close();
    report.line(QStringLiteral("chooser lists"), QStringLiteral("%1 of %2 problem types").arg(listed).arg(ids.size()));
    report.line(QStringLiteral("chooser rows"), swallowed == 0 ? QStringLiteral("every row takes a click")
                                                               : QStringLiteral("%1 labels SWALLOW the click").arg(swallowed));
    const bool all_listed =
        std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return listed_ids.count(id) > 0; });
    if (!all_listed || swallowed > 0) {
        report.fail();
    }
}

#ifdef CORVALEN_HAVE_ANIMATIONS
// "12:34" as two whole numbers; a missing or unreadable part counts as 0.
std::pair<int, int> two_counts(const std::optional<QVariant>& answer)
{
    if (!answer) {
        return {0, 0};
    }
    const QStringList parts = answer->toString().split(QLatin1Char(':'));
    // value() returns an empty string past the end of the list, where indexing would be out of
    // bounds, and toInt() turns that into 0. An answer of "12" therefore gives 12 and 0.
    const int first = parts.value(0).trimmed().toInt();
    const int second = parts.value(1).trimmed().toInt();
    return {first, second};
}
#endif

// Collects its results in pass and calls fail() once at the end, so a poor early finding does not
// hide the later ones. Having no port into the screen is different: nothing more can be asked, so
// that throws.
void check_animations(Report& report, const SelftestHooks& hooks)
{
    // A build without the animations, or a caller that leaves them out, gets a report line and no
    // failure.
    if (!animations_available() || hooks.animations_left_out) {
        report.line(QStringLiteral("animations"), QStringLiteral("not in this build"));
        return;
    }
#ifdef CORVALEN_HAVE_ANIMATIONS
    // The port is made from this view, so the view is declared first: locals are destroyed in
    // reverse order, and the port goes before the widget it was given.
    std::unique_ptr<QWidget> view(make_animations_view());
    std::unique_ptr<AnimationsPort> port = port_for(view.get());
    if (!port) {
        throw std::runtime_error("the checks have no way into the Animations screen of this build");
    }
    view->resize(1200, 800);
    view->show();
    bool pass = true;
    const int animations = port->animation_count();
    const int chapters = port->chapter_count();
    report.line(QStringLiteral("animations"), QStringLiteral("%1 in %2 chapters").arg(animations).arg(chapters));
    // The animations have a minimum of 60, but the chapters must number exactly 40.
    pass = pass && animations >= 60 && chapters == 40;
    const int files = static_cast<int>(
        QDir(animations_dir()).entryList({QStringLiteral("ch*.html")}, QDir::Files).size());
    report.line(QStringLiteral("chapter files"), QString::number(files));
    // Each chapter needs its own page on disk; a file too many fails just as one too few does.
    pass = pass && files == chapters;

    static const QString probe = QStringLiteral(
        "document.querySelectorAll('.lab,.panel').length + ':' + "
        "document.querySelectorAll('.lab svg *, .panel svg *').length");
    for (const int chapter : {1, 29}) {
        const bool loaded = port->load(chapter, std::nullopt);
        std::pair<int, int> counts{0, 0};
        // The page is questioned only if it loaded. Otherwise both counts stay 0, which fails the
        // test below along with the load itself.
        if (loaded) {
            counts = two_counts(port->evaluate(probe, 10000));
        }
        report.line(QStringLiteral("animation page"), QStringLiteral("chapter %1 %2, %3 panels, %4 svg elements drawn")
                                                          .arg(chapter)
                                                          .arg(loaded_words(loaded, port->last_load_ms()))
                                                          .arg(counts.first)
                                                          .arg(counts.second));
        pass = pass && loaded && counts.first > 0 && counts.second > 0;
    }
    // This runs against the page of chapter 29, the last one loaded by the loop above, so it has
    // to come before load_html replaces that page.
    const std::optional<QVariant> found = port->evaluate(port->scroll_script(QStringLiteral("anim1")), 10000);
    // The type is tested as well as the value, because QVariant turns most non-empty strings into
    // true and an error text could then pass as a found anchor.
    const bool anchor = found && found->typeId() == QMetaType::Bool && found->toBool();
    report.line(QStringLiteral("animation anchor"), anchor ? QStringLiteral("found") : QStringLiteral("NOT FOUND"));
    pass = pass && anchor;

    // Read just before the test page is loaded, because the counter may already have risen during
    // the earlier loads; only a rise from here on shows that the image request was stopped.
    const qint64 before = interceptor()->blocked();
    port->load_html(QStringLiteral("<html><body><img src=\"http://127.0.0.1:9/blocked.png\"></body></html>"));
    const bool blocked = interceptor()->blocked() > before;
    report.line(QStringLiteral("animation wall"),
                blocked ? QStringLiteral("http request blocked") : QStringLiteral("HTTP REQUEST WAS NOT BLOCKED"));
    pass = pass && blocked;
    const WebRtcFinding rtc = webrtc_datagrams(*port);
    report.line(QStringLiteral("animation webrtc"),
                !rtc.ran ? QStringLiteral("WEBRTC PAGE DID NOT LOAD")
                         : rtc.datagrams == 0 ? QStringLiteral("no datagram") : QStringLiteral("WEBRTC DATAGRAM SENT"));
    // Zero datagrams count only if the page ran, since a page that never loaded would send none
    // either.
    pass = pass && rtc.ran && rtc.datagrams == 0;
    view->close();
    if (!pass) {
        report.fail();
    }
#else
    // Reached when the animations are reported as available but this file was built without
    // CORVALEN_HAVE_ANIMATIONS. The throw makes the section fail instead of passing unchecked.
    throw std::runtime_error("the Animations screen is in this build but its network wall is not");
#endif
}

}  // namespace

// Pads the label to 16 characters and adds one space. "theory questions" fills the column exactly;
// a longer label is not cut but pushes its finding to the right.
QString report_line(const QString& label, const QString& finding)
{
    return label.leftJustified(16, QLatin1Char(' ')) + QLatin1Char(' ') + finding;
}

// Joins the ids that the engine implements with those that the families list. The set drops
// duplicates and sorts, and an id known to only one side still reaches the checks, where the gap
// can show.
QStringList problem_ids()
{
    std::set<QString> ids;
    for (const std::string& id : stability::IMPLEMENTED()) {
        ids.insert(qs(id));
    }
    for (const Family& family : FAMILIES()) {
        for (const char* id : family.problem_ids) {
            ids.insert(QString::fromLatin1(id));
        }
    }
    return QStringList(ids.begin(), ids.end());
}

QString program_file()
{
#ifdef _WIN32
    // The call returns the length written, or 0 on failure, which becomes an empty string;
    // frozen() takes that as not packaged.
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    return n == 0 ? QString() : QString::fromWCharArray(buffer.data(), static_cast<int>(n));
#else
    // No application object is needed: the self-test asks before it exists.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
#endif
}

// Answers true when the data folder in use is the one named data beside the program: a program in
// /opt/x matches only /opt/x/data. Both paths are cleaned first, so that a doubled slash or a dot
// segment does not make equal folders differ.
bool frozen()
{
    const QString program = program_file();
    if (program.isEmpty()) {
        return false;
    }
    const QString beside = QDir::cleanPath(QFileInfo(program).absolutePath() + QStringLiteral("/data"));
    return QDir::cleanPath(QString::fromStdString(stability::data_dir().string())) == beside;
}

// The order matters: the checks up to the catalogue run before any application object exists, and
// those registered through with_application come after it is built. The return value is meant as
// an exit code, 0 for a pass and 1 for a failure, and agrees with the RESULT line.
int selftest(const QString& path, const SelftestHooks& hooks)
{
    Report report(path);
    report.line(QStringLiteral("start"), QStringLiteral("ok"));
    // Written at once, so even a run that dies in the first check leaves a file showing that it
    // started.
    report.flush();
    // An empty list of sections means that all of them are wanted.
    const auto wanted = [&](const char* name) {
        return hooks.sections.isEmpty() || hooks.sections.contains(QLatin1String(name));
    };

    if (wanted("data")) {
        report.section(QStringLiteral("DATA FAILED"), [&] { check_tables(report); });
    }
    if (wanted("engine")) {
        report.section(QStringLiteral("ENGINE FAILED"), [&] { check_engine(report); });
    }

    QStringList ids;
    report.section(QStringLiteral("SWEEP FAILED"), [&] {
        // Gathered even when the sweep itself is not wanted, because later checks use the list. If
        // this throws, the list stays empty and the run has already failed.
        ids = problem_ids();
        if (wanted("sweep")) {
            check_sweep(report, ids);
        }
    });
    if (wanted("catalogue")) {
        report.section(QStringLiteral("CATALOGUE FAILED"), [&] { check_catalogue(report, ids); });
    }

    // The sections after this one need the application object.
    static const char* const needing_application[] = {"fonts", "walk",         "plans", "diagrams",
                                                      "theory route", "guide", "chooser", "animations"};
    // The application is built only if at least one of these names is wanted, so a run limited to
    // data or engine never starts it. A new check that uses with_application must have its name in
    // this list.
    const bool any_needs_application = std::any_of(std::begin(needing_application), std::end(needing_application),
                                                   [&](const char* name) { return wanted(name); });
    bool application = false;
    if (any_needs_application) {
        report.raw(QStringLiteral("about to build the application (Qt starts here)"));
        // Flushed before the build, so that if the program dies while Qt starts, this is the last
        // line in the file.
        report.flush();
        report.section(QStringLiteral("FONTS FAILED"), [&] {
            if (!hooks.build_application) {
                throw std::runtime_error("no application to build");
            }
            hooks.build_application();
            // Set as soon as the build returns and before the fonts are reported, so an error in
            // the font report does not stop the sections that need the application.
            application = true;
            for (const QString& text : font_report()) {
                report.line(QStringLiteral("font"), text);
            }
        });
    }

    const auto with_application = [&](const char* name, const QString& label, auto&& body) {
        if (!wanted(name)) {
            return;
        }
        report.section(label, [&] {
            // Tested inside the section, so after a failed build each wanted check writes its own
            // failure line instead of silently dropping out.
            if (!application) {
                throw std::runtime_error("the application could not be built");
            }
            body();
        });
    };
    const auto without_application = [&](const char* name, const QString& label, auto&& body) {
        if (wanted(name)) {
            report.section(label, body);
        }
    };
    with_application("walk", QStringLiteral("WALK FAILED"), [&] { check_walking(report, ids); });
    // This check and the theory check need no application, so they still give a result when it
    // could not be built.
    without_application("data scan", QStringLiteral("DATA SCAN FAILED"), [&] { check_shipped_data(report); });
    with_application("plans", QStringLiteral("PLANS FAILED"), [&] { check_plans(report, ids); });
    without_application("theory", QStringLiteral("THEORY FAILED"), [&] { check_theory(report); });
    with_application("diagrams", QStringLiteral("DIAGRAMS FAILED"), [&] { check_diagrams(report, ids, hooks); });
    with_application("theory route", QStringLiteral("THEORY UI FAILED"), [&] { check_theory_route(report); });
    with_application("guide", QStringLiteral("GUIDE FAILED"), [&] { check_guide(report); });
    with_application("chooser", QStringLiteral("CHOOSER FAILED"), [&] { check_chooser(report, ids); });
    with_application("animations", QStringLiteral("ANIMATIONS FAILED"), [&] { check_animations(report, hooks); });

    report.line(QStringLiteral("edition"), animations_available()
                                               ? QStringLiteral("Ostrel with Animations (no theory; browser engine walled off)")
                                               : QStringLiteral("Ostrel (no theory, no network code)"));
    bool packaged = false;
    try {
        packaged = frozen();
    } catch (const std::exception&) {
        // Unknown counts as a build from source.
    }
    report.line(QStringLiteral("frozen"), packaged ? QStringLiteral("True") : QStringLiteral("False"));
    // The verdict is read after all the sections have run, and the flush that follows puts it in
    // the file.
    report.line(QStringLiteral("RESULT"), report.passed() ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    report.flush();
    return report.passed() ? 0 : 1;
}

}  // namespace app::checks
