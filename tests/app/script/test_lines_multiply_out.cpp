// An examiner checks a substitution with a calculator: every "a x b = c",
// "a - b = c" and "a / b = c" written on the stage card, in the script and in
// the copied text must give c from the figures printed beside it, rounded
// once, half away from zero, to c's decimals, with no slack. Checked on a
// small line table and over every worked example and catalogue question as
// the engine works them now; and every line's expression and result as the
// window shows them (the texts the card, the script and the copied text
// print) read by the engine tests' own grammar of a line. A line the window
// shows with every figure as the engine printed it, which does not work out
// as the engine printed it either, is the engine's own: the engine's list
// holds it. The lines the window shows that do not yet work out otherwise
// are on a list that may only shrink.
#include "app/fixtures/application.h"
#include "app/fixtures/every_question.h"

#include "app/script/script.h"
#include "app/working/working.h"

#include "support/line_arithmetic.h"
#include "support/line_ledger.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace app;

std::string s(const QString& text) { return text.toStdString(); }

int decimals(const QString& figure)
{
    const qsizetype point = figure.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(figure.size() - point - 1);
}

double value(QString figure) { return figure.remove(QLatin1Char(',')).toDouble(); }

// The substitutions of one written line that do not give what they claim,
// each as "a op b = c (gives v)"; the operands must be the whole of the
// expression, so "(a + b) x c = d" and Simpson's products are left alone.
QStringList wrong_substitutions(const QString& line)
{
    static const QString num = QStringLiteral(R"([+-]?\d[\d,]*(?:\.\d+)?)");
    static const QRegularExpression form(QStringLiteral(R"((?:^|=\s)\s*()") + num +
                                         QStringLiteral(R"()\s+(x|×|-|−|/|÷)\s+()") + num +
                                         QStringLiteral(R"()\s+=\s+()") + num + QStringLiteral(R"()(?![\d.]))"));
    QStringList wrong;
    auto it = form.globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        const double a = value(m.captured(1));
        const double b = value(m.captured(3));
        const QString op = m.captured(2);
        const QString c = m.captured(4);
        double v = 0;
        if (op == QLatin1String("x") || op == QStringLiteral("×")) {
            v = a * b;
        } else if (op == QLatin1String("-") || op == QStringLiteral("−")) {
            v = a - b;
        } else {
            if (b == 0) {
                continue;
            }
            v = a / b;
        }
        // "tan(list) = a / b = 5.90 degrees": the angle whose tangent it is.
        static const QRegularExpression tangent(QStringLiteral(R"(tan\s*\(?[\w ]*\)?\s*=\s*$)"));
        if (tangent.match(line.left(m.capturedStart(1))).hasMatch() &&
            line.mid(m.capturedEnd(4)).startsWith(QLatin1String(" deg"))) {
            v = std::atan(v) * 180.0 / 3.14159265358979323846;
        }
        // Rounded once, half away from zero, to c's decimals.
        if (!testsupport::rounds_to(v, s(QString(c).remove(QLatin1Char(','))))) {
            wrong << QStringLiteral("%1 %2 %3 = %4 (gives %5)")
                         .arg(m.captured(1), op, m.captured(3), c, QString::number(v, 'f', decimals(c) + 2));
        }
    }
    return wrong;
}

TEST(LinesMultiplyOut, TheCheckReadsEachFormAndItsSlack)
{
    struct Case {
        const char* line;
        int wrong;
    };
    const Case cases[] = {
        {"Righting moment = 11808.0 x 0.1514 = 1787.7 t m", 0},
        {"Righting moment = 11808.0 x 0.151 = 1788.0 t m", 1},
        {"Change of trim = 150.0 - 72.9 = 77.1 cm", 0},
        {"Change of trim = 150.0 - 72.9 = 77.08 cm", 1},
        {"Trim = 1,500.0 / 200.0 = 7.50 cm", 0},
        {"Trim = 1500.0 / 200.0 = 7.51 cm", 1},  // no slack
        {"Trim = 1500.0 / 200.0 = 7.515 cm", 1},
        {"Half = 8.465 x 1 = 8.47 m", 0},      // half away from zero
        {"FSM = 707 x 0.950 = 671.7 t m", 0},  // the tie 671.65
        {"FSM = 707 x 0.950 = 671.6 t m", 1},
        {"Sinkage = 768.00 / 1408.000 = 0.546 m", 1},
        {"GM (initial, fluid) = 0.5600 - 0.26854 = 0.29146 m", 0},
        {"GM (initial, fluid) = 0.5600 - 0.26854 = 0.29146 -> 0.291 m", 0},
        {"GM (initial, fluid) = 0.5600 - 0.2685 = 0.291 m", 1},  // 0.2915: the answer is no line's result
        {"New draught = 768.00 / 1408.000 = 0.54545 -> 0.545 m", 0},
        {"d = (4.828 + 6.078 + 6 x 5.465) / 8 = 5.463 m", 0},
        {"Sum = 1 x 0.000 + 3 x 0.110 + 3 x 0.330 + 1 x 0.680 = 2.000", 0},
        {"5.4700 -0.0045 = 5.4655 -> 5.465 m", 0},
        {"12300.0 x 0.489 = 6008.6 tm", 1},
        {"tan(list) = 0.0582 / 0.5630 = 5.90 degrees to starboard", 0},
        {"tan(list) = 0.0582 / 0.5630 = 5.99 degrees to starboard", 1},
        {"Ratio = 0.0582 / 0.5630 = 5.90 degrees", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrong_substitutions(QString::fromUtf8(c.line)).size(), c.wrong) << c.line;
    }
}

// The script's rows, a cell after a cell, as a reader sees them.
QStringList html_rows(const QString& html)
{
    static const QRegularExpression row(QStringLiteral(R"(<tr>(.*?)</tr>)"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral(R"(<[^>]*>)"));
    QStringList rows;
    auto it = row.globalMatch(html);
    while (it.hasNext()) {
        QString text = it.next().captured(1);
        text.replace(QStringLiteral("</td>"), QStringLiteral(" "));
        text.remove(tag);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#215;"), QStringLiteral("×"));
        rows << text.simplified();
    }
    return rows;
}

// What a line says on the stage card: its subject, the substitution, then
// the result; a given line its subject and figure.
QString card_text(const Working& w, const LineRec& line)
{
    const QString expression = w.expression_text(line);
    const QString result = w.result_text(line);
    QString text = label_subject(w.label_text(line));
    for (const QString& part : {expression, result}) {
        if (!part.isEmpty()) {
            text += QStringLiteral(" = ") + part;
        }
    }
    return text;
}

// Why a shown line does not work out, or nothing: its substitutions, and its
// expression against the result text and against the figure the card shows
// in large type, by the engine's grammar of a line.
std::optional<std::string> fault_of(const Working& w, const LineRec& line, int& read)
{
    const QString text = card_text(w, line);
    if (const QStringList wrong = wrong_substitutions(text); !wrong.isEmpty()) {
        return s(wrong.join(QStringLiteral("; ")));
    }
    const std::string expression = s(w.expression_text(line));
    std::vector<std::pair<const char*, std::string>> results = {{"result", s(w.result_text(line))}};
    // The card's large figure, where it is one figure (a card may show the
    // next step of a chain there, "4830.0 / 2.3400").
    static const QRegularExpression one_figure(QStringLiteral(R"(^[+-]?[\d,]+(\.\d+)?$)"));
    if (const ShownResult card = w.show_result(line);
        card.figure && one_figure.match(card.figure->trimmed()).hasMatch()) {
        results.emplace_back("card figure", s(*card.figure + QLatin1Char(' ') + card.unit));
    }
    for (const auto& [where, result] : results) {
        const testsupport::LineVerdict verdict = testsupport::check_line(expression, result);
        read += verdict.kind == testsupport::LineVerdict::Kind::holds ? 1 : 0;
        if (verdict.kind == testsupport::LineVerdict::Kind::fails) {
            return std::string(where) + " \"" + result + "\": " + verdict.why;
        }
    }
    return std::nullopt;
}

// The figures of a text, without their signs (the window drops a plus and
// keeps the sign of an operator with its operand).
QStringList figures_of(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral(R"(\d[\d,]*(?:\.\d+)?)"));
    QStringList out;
    for (auto it = figure.globalMatch(text); it.hasNext();) {
        out << it.next().captured();
    }
    return out;
}

// Whether the window shows the line with every figure as the engine printed
// it, and the engine's line fails as printed: then the fault is the
// engine's, on the engine's own list, and no fault of the window.
bool engines_own(const Working& w, const LineRec& line)
{
    if (figures_of(w.expression_text(line)) != figures_of(line.expression) ||
        figures_of(w.result_text(line)) != figures_of(line.result)) {
        return false;
    }
    return testsupport::check_line(s(line.expression), s(line.result)).kind == testsupport::LineVerdict::Kind::fails;
}

// Every line as the window shows it, on the card, in the script and in the
// copied text, works out from the figures it shows. The script and the
// copied text write each line as the card does; a row of theirs that is no
// card's line is judged on its own.
TEST(LinesMultiplyOut, EveryShownLineWorksOutFromItsShownFigures)
{
    test_app::application();
    testsupport::LineLedger ledger("app/script/shown_line_failures.txt");
    const std::vector<core_test::Question> questions = core_test::every_question();
    ASSERT_GT(questions.size(), 600u);
    int lines = 0;
    int read = 0;
    int failing = 0;
    int engines = 0;
    auto judge = [&](const core_test::Question& q, const std::string& stage, const QString& text,
                     const std::string& why) {
        ++failing;
        if (!ledger.listed(q.where, stage, s(text))) {
            ADD_FAILURE() << q.where << ", stage " << stage << ": \"" << s(text)
                          << "\" does not work out from its shown figures: " << why
                          << "\n(a line on the list of known failures reads\n"
                          << testsupport::LineLedger::entry(q.where, stage, s(text)) << "\n)";
        }
    };
    for (const core_test::Question& q : questions) {
        const Working& w = q.working;
        std::set<QString> on_cards;
        for (int n = 1; n <= w.count(); ++n) {
            const std::string key = s(w.stage(n)->key);
            for (const LineRec& line : w.stage(n)->lines) {
                ++lines;
                const QString text = card_text(w, line);
                on_cards.insert(text.simplified());
                if (const std::optional<std::string> why = fault_of(w, line, read)) {
                    if (engines_own(w, line)) {
                        ++engines;
                    } else {
                        judge(q, key, text, *why);
                    }
                }
            }
        }
        std::vector<std::pair<std::string, QString>> rows;
        for (const QString& row : build_text(w).split(QLatin1Char('\n'))) {
            rows.emplace_back("copied text", row.simplified());
        }
        for (const QString& row : html_rows(build_html(w))) {
            rows.emplace_back("script", row);
        }
        for (const auto& [where, row] : rows) {
            if (on_cards.count(row) != 0) {
                continue;
            }
            if (const QStringList wrong = wrong_substitutions(row); !wrong.isEmpty()) {
                judge(q, where, row, s(wrong.join(QStringLiteral("; "))));
            }
        }
    }
    for (const std::string& entry : ledger.stale()) {
        ADD_FAILURE() << "works out now, or is shown no more; take it off " << ledger.path().string() << ":\n" << entry;
    }
    std::cout << lines << " lines, " << read << " read by the grammar, " << failing << " failing as the window shows them, "
              << engines << " shown as the engine printed them and failing there too, " << ledger.size() << " on the list\n";
    EXPECT_GT(read, 5000);
}

}  // namespace
