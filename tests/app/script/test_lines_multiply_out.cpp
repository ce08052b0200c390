// An examiner checks a substitution with a calculator: every "a x b = c",
// "a - b = c" and "a / b = c" written on the stage card, in the script and in
// the copied text must give c from the figures printed beside it, rounded
// half away from zero to c's decimals (one unit of slack in c's last place).
// Checked on a small line table and over every worked example and catalogue
// question as the engine works them now; and every line's expression and
// result as the window tidies them (the texts the card, the script and the
// copied text print) read by the engine tests' own grammar of a line.
#include "app/fixtures/application.h"
#include "app/fixtures/every_question.h"

#include "app/script/script.h"
#include "app/working/working.h"

#include "support/line_arithmetic.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>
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
        const double unit = std::pow(10.0, -decimals(c));
        // Rounded half up to c's decimals and allowed one unit either way.
        if (std::abs(v - value(c)) > 1.5 * unit + 1e-9) {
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
        {"Trim = 1500.0 / 200.0 = 7.52 cm", 1},   // one unit of slack
        {"Trim = 1500.0 / 200.0 = 7.515 cm", 1},  // more than one
        {"Half = 8.465 x 1 = 8.47 m", 0},        // half away from zero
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

TEST(LinesMultiplyOut, EveryWrittenSubstitutionGivesItsResult)
{
    test_app::application();
    const std::vector<core_test::Question> questions = core_test::every_question();
    ASSERT_GT(questions.size(), 600u);
    int checked = 0;
    for (const core_test::Question& q : questions) {
        const Working& w = q.working;
        std::vector<std::pair<QString, QString>> written;  // where, line
        for (int n = 1; n <= w.count(); ++n) {
            for (const LineRec& line : w.computed_lines(n)) {
                // The stage card: the line's subject, the substitution, then
                // the result under it; the big figure beside the same.
                const QString expression =
                    label_subject(w.label_text(line)) + QStringLiteral(" = ") + w.expression_text(line);
                written.emplace_back(QStringLiteral("card"), expression + QStringLiteral(" = ") + w.result_text(line));
                if (const ShownResult card = w.show_result(line); card.figure) {
                    written.emplace_back(QStringLiteral("card figure"),
                                         expression + QStringLiteral(" = ") + *card.figure + QLatin1Char(' ') + card.unit);
                }
            }
        }
        for (const QString& line : build_text(w).split(QLatin1Char('\n'))) {
            written.emplace_back(QStringLiteral("copied text"), line);
        }
        for (const QString& line : html_rows(build_html(w))) {
            written.emplace_back(QStringLiteral("script"), line);
        }
        for (const auto& [where, line] : written) {
            const QStringList wrong = wrong_substitutions(line);
            EXPECT_TRUE(wrong.isEmpty()) << q.where << ", " << s(where) << ": \"" << s(line) << "\": "
                                         << s(wrong.join(QStringLiteral("; ")));
            checked += line.contains(QLatin1String(" = ")) ? 1 : 0;
        }
    }
    EXPECT_GT(checked, 10000);
}

// The window's tidied texts of every computed line, read as the engine's own
// lines are: the expression against the result text, and against the figure
// the card shows in large type. What the grammar cannot read is passed over
// here (the engine's line test counts it by form).
TEST(LinesMultiplyOut, EveryTidiedLineWorksOutByTheLineGrammar)
{
    test_app::application();
    int read = 0;
    for (const core_test::Question& q : core_test::every_question()) {
        const Working& w = q.working;
        for (int n = 1; n <= w.count(); ++n) {
            for (const LineRec& line : w.computed_lines(n)) {
                const std::string expression = s(w.expression_text(line));
                std::vector<std::pair<const char*, std::string>> results = {{"result", s(w.result_text(line))}};
                // The card's large figure, where it is one figure (a card may
                // show the next step of a chain there, "4830.0 / 2.3400").
                static const QRegularExpression one_figure(QStringLiteral(R"(^[+-]?[\d,]+(\.\d+)?$)"));
                if (const ShownResult card = w.show_result(line);
                    card.figure && one_figure.match(card.figure->trimmed()).hasMatch()) {
                    results.emplace_back("card figure", s(*card.figure + QLatin1Char(' ') + card.unit));
                }
                for (const auto& [where, result] : results) {
                    const testsupport::LineVerdict verdict = testsupport::check_line(expression, result);
                    EXPECT_NE(verdict.kind, testsupport::LineVerdict::Kind::fails)
                        << q.where << " stage " << n << ", " << where << ": \"" << expression << "\" = \"" << result
                        << "\": " << verdict.why;
                    read += verdict.kind == testsupport::LineVerdict::Kind::holds ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(read, 5000);
}

}  // namespace
