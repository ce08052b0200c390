#include "app/script/script.h"

#include "app/kit/theme.h"
#include "app/working/working.h"

#include "stability/errors.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

// Only the three characters that would open markup; quotes stay as written.
QString esc(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&')) {
            out += QStringLiteral("&amp;");
        } else if (c == QLatin1Char('<')) {
            out += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QStringLiteral("&gt;");
        } else {
            out += c;
        }
    }
    return out;
}

QString style_sheet()
{
    const QString sans = sans_stack();
    const QString serif = serif_stack();
    QStringList rules = {
        QStringLiteral("body { font-family: %1; font-size: 10pt; color: %2; }").arg(sans, INK),
        QStringLiteral(".masthead { border-bottom: 2px solid %1; padding-bottom: 4px; }").arg(NAVY),
        // Rich text draws no border round a block, only round a table's cells:
        // the masthead's and the credit's rules are the edges of one-cell tables.
        QStringLiteral("td.masthead-rule { border-bottom: 2px solid %1; padding-bottom: 4px; padding-right: 0; }")
            .arg(NAVY),
        QStringLiteral("td.credit-rule { border-top: 1px solid %1; padding-top: 6px; padding-right: 0; }").arg(BORDER),
        QStringLiteral(".app { font-family: %1; font-size: 16pt; color: %2; }").arg(serif, NAVY),
        QStringLiteral(".sub { font-size: 9pt; color: %1; }").arg(MID),
        QStringLiteral("h1 { font-family: %1; font-size: 15pt; color: %2; margin-top: 14px; margin-bottom: 2px; }")
            .arg(serif, NAVY),
        QStringLiteral("h2 { font-family: %1; font-size: 12pt; color: %2; margin-top: 16px; margin-bottom: 4px; }")
            .arg(serif, NAVY),
        QStringLiteral("h3 { font-family: %1; font-size: 10.5pt; color: %2; margin-top: 12px; margin-bottom: 3px; }")
            .arg(sans, NAVY),
        QStringLiteral("p { margin-top: 3px; margin-bottom: 3px; }"),
        QStringLiteral(".blurb { color: %1; }").arg(MID),
        QStringLiteral(".question { color: %1; }").arg(INK),
        QStringLiteral(".stage { margin-bottom: 8px; }"),
        QStringLiteral(".formula { font-family: %1; font-size: 11.5pt; color: %2; margin-top: 4px; margin-bottom: 2px; }")
            .arg(serif, NAVY),
        QStringLiteral(".terms { color: %1; font-size: 9pt; }").arg(MID),
        QStringLiteral(".skip { color: %1; font-style: italic; }").arg(MID),
        QStringLiteral(".note { color: %1; font-size: 9pt; }").arg(MID),
        QStringLiteral(".warn { color: %1; font-size: 9pt; }").arg(RED),
        QStringLiteral(".why { color: %1; font-size: 9pt; background-color: %2; }").arg(INK, GOLD_TINT),
        QStringLiteral("table { border-collapse: collapse; margin-top: 4px; margin-bottom: 4px; }"),
        QStringLiteral("td, th { padding-top: 1px; padding-bottom: 1px; padding-right: 10px; padding-left: 0; "
                       "vertical-align: top; }"),
        QStringLiteral("th { color: %1; font-size: 8.5pt; text-align: left; }").arg(MID),
        QStringLiteral(".k { color: %1; }").arg(MID),
        QStringLiteral(".v { color: %1; }").arg(INK),
        QStringLiteral(".op { color: %1; }").arg(MUTED),
        QStringLiteral(".e { font-family: %1; }").arg(serif),
        QStringLiteral(".r { font-family: %1; color: %2; }").arg(serif, NAVY),
        QStringLiteral(".n { text-align: right; }"),
        QStringLiteral("tr.total td { border-top: 1px solid %1; color: %2; }").arg(BORDER, NAVY),
        QStringLiteral("table.answer td.v { font-family: %1; font-size: 12pt; color: %2; }").arg(serif, NAVY),
        QStringLiteral(".lookup-head { color: %1; font-size: 9pt; margin-top: 5px; }").arg(MID),
        QStringLiteral(".lookup { font-family: 'Courier New', monospace; font-size: 8pt; color: %1; margin-top: 2px; "
                       "margin-bottom: 6px; }")
            .arg(INK),
        QStringLiteral(".credit { margin-top: 18px; border-top: 1px solid %1; padding-top: 6px; color: %2; "
                       "font-size: 8.5pt; }")
            .arg(BORDER, MID),
        QStringLiteral(".disclaimer { color: %1; font-size: 8pt; }").arg(MID),
    };
    return rules.join(QLatin1Char('\n'));
}

// What a line states: its result, or its working when that is the figure
// itself ("Draughts: F 6.657 A 7.857").
QString stated(const Working& working, const LineRec& line)
{
    const QString result = working.result_text(line);
    return result.isEmpty() ? working.expression_text(line) : result;
}

// The answer is what the question asks for: every asked result, each with
// its label, figure and unit, and its side (Working::answer_rows).
QString answer_table(const Working& working)
{
    QStringList rows;
    for (const AnswerRow& row : working.answer_rows()) {
        // The side asked with a figure stands in the figure's own row.
        const QString side = row.side.isEmpty() ? QString() : QStringLiteral("<td class=\"v\">%1</td>").arg(esc(row.side));
        rows << QStringLiteral("<tr><td class=\"k\">%1</td><td class=\"v\">%2</td>%3</tr>")
                    .arg(esc(row.label), esc(row.stated), side);
    }
    return rows.join(QLatin1Char('\n'));
}

QString pair_rows(const Working& working, const std::vector<LineRec>& lines)
{
    QStringList rows;
    for (const LineRec& line : lines) {
        rows << QStringLiteral("<tr><td class=\"k\">%1</td><td class=\"v\">%2</td></tr>")
                    .arg(esc(working.label_text(line)), esc(stated(working, line)));
    }
    return rows.join(QLatin1Char('\n'));
}

// The teaching formula when it is written, else the engine's in words.
QString formula_of(const Working& working, int number)
{
    const StageText& text = working.teaching(number);
    if (text.formula && !text.formula->isEmpty()) {
        return *text.formula;
    }
    const StageRec* record = working.stage(number);
    return record ? humanise(record->formula) : QString();
}

// Leading blanks kept as non-breaking spaces, so the indent survives and the
// rest of a long step line still wraps.
QString lookup_line(const QString& step)
{
    const QString words = humanise(step);
    qsizetype blanks = 0;
    while (blanks < words.size() && words.at(blanks) == QLatin1Char(' ')) {
        ++blanks;
    }
    QString out;
    for (qsizetype i = 0; i < blanks; ++i) {
        out += QStringLiteral("&nbsp;");
    }
    return out + esc(words.mid(blanks));
}

QString moments_block(const MomentsTable& table)
{
    QStringList rows;
    rows << QStringLiteral("<table class=\"moments\">");
    rows << QStringLiteral("<tr><th>Item</th><th class=\"n\">t</th><th class=\"n\">m foap</th><th class=\"n\">t m</th></tr>");
    for (const MomentsRow& row : table.rows) {
        rows << QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td class=\"n\">%3</td><td class=\"n\">%4</td></tr>")
                    .arg(esc(row.item), esc(row.weight), esc(row.lever), esc(row.moment));
    }
    rows << QStringLiteral("<tr class=\"total\"><td>Final</td><td class=\"n\">%1</td><td class=\"n\"></td>"
                           "<td class=\"n\">%2</td></tr>")
                .arg(esc(table.total_weight.value_or(QString())), esc(table.total_moment.value_or(QString())));
    rows << QStringLiteral("</table>");
    return rows.join(QLatin1Char('\n'));
}

QString stage_block(const Working& working, int number, const std::optional<MomentsTable>& moments)
{
    const StageRec* record = working.stage(number);
    const StageText& text = working.teaching(number);
    QStringList parts;
    parts << QStringLiteral("<div class=\"stage\">");
    parts << QStringLiteral("<h3>%1. %2</h3>").arg(number).arg(esc(working.title(number)));
    if (working.is_skipped(number)) {
        parts << QStringLiteral("<p class=\"skip\">%1</p>").arg(esc(working.skipped_text(number)));
        for (const QString& note : working.notes(number)) {
            parts << QStringLiteral("<p class=\"note\">%1</p>").arg(esc(note));
        }
        parts << QStringLiteral("</div>");
        return parts.join(QLatin1Char('\n'));
    }
    const QString formula = formula_of(working, number);
    if (!formula.isEmpty()) {
        parts << QStringLiteral("<p class=\"formula\">%1</p>").arg(esc(formula));
    }
    if (text.terms && !text.terms->isEmpty()) {
        parts << QStringLiteral("<p class=\"terms\">%1</p>").arg(esc(*text.terms));
    }
    if (number == 1) {
        parts << QStringLiteral("<p class=\"terms\">Set out under <i>The question</i> above.</p>");
    } else if (const auto given = working.given_lines(number); !given.empty()) {
        parts << QStringLiteral("<table class=\"lines\">") << pair_rows(working, given) << QStringLiteral("</table>");
    }
    if (const auto computed = working.computed_lines(number); !computed.empty()) {
        parts << QStringLiteral("<table class=\"subs\">");
        for (const LineRec& line : computed) {
            // A working that is itself the figure ("Draughts = F 6.657 A 7.857")
            // ends there, not on an "=" with nothing after it.
            const QString result = working.result_text(line);
            parts << QStringLiteral("<tr><td class=\"k\">%1</td><td class=\"op\">=</td><td class=\"e\">%2</td>"
                                    "<td class=\"op\">%3</td><td class=\"r\">%4</td></tr>")
                         .arg(esc(label_subject(working.label_text(line))), esc(working.expression_text(line)),
                              result.isEmpty() ? QString() : QStringLiteral("="), esc(result));
        }
        parts << QStringLiteral("</table>");
    }
    // The moments table belongs to the stage whose own number it carries.
    if (record && record->table_set && moments && moments->stage == record->stage) {
        parts << moments_block(*moments);
    }
    for (const TableRead& read : working.table_reads(number)) {
        QStringList head;
        for (const QString& piece : {humanise(read.table), read.water, read.purpose}) {
            if (!piece.isEmpty()) {
                head << piece;
            }
        }
        parts << QStringLiteral("<p class=\"lookup-head\">From the book: %1</p>").arg(esc(head.join(QStringLiteral(", "))));
        QStringList steps;
        for (const QString& step : read.steps) {
            steps << lookup_line(step);
        }
        parts << QStringLiteral("<div class=\"lookup\">%1</div>").arg(steps.join(QStringLiteral("<br>")));
        for (const QString& warning : read.warnings) {
            parts << QStringLiteral("<p class=\"warn\">%1</p>").arg(esc(warning));
        }
    }
    for (const QString& note : working.notes(number)) {
        parts << QStringLiteral("<p class=\"note\">%1</p>").arg(esc(note));
    }
    if (text.why && !text.why->isEmpty()) {
        parts << QStringLiteral("<p class=\"why\"><b>Why this matters.</b> %1</p>").arg(esc(*text.why));
    }
    parts << QStringLiteral("</div>");
    return parts.join(QLatin1Char('\n'));
}

// The question's words as one paragraph, white space made single blanks.
QString question_prose(const Working& working)
{
    return working.question_words().join(QLatin1Char(' ')).simplified();
}

QString padded_line(const Working& working, const LineRec& line)
{
    return QStringLiteral("    ") + working.label_text(line).leftJustified(28, QLatin1Char(' '), false) +
           QLatin1Char(' ') + stated(working, line);
}

QString document_title(const Working& working)
{
    return QStringLiteral("%1 worked answer").arg(working.problem_id());
}

// The one rendered document behind Print and Export PDF.
void fill_document(QTextDocument& document, const Working& working)
{
    // The application font is set in pixels; a document that inherited it
    // would size its headings from it rather than from the style sheet.
    QFont base(sans_family());
    base.setPointSizeF(10);
    // No ligatures: the PDF's text layer must read "aft", not "a" and a
    // glyph that copies as nothing.
    base.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(base);
    document.setDefaultStyleSheet(QString());
    document.setHtml(build_html(working));
    // Qt sizes a heading from the default font by its level, over the size
    // its style sets (h1 would print at 20 pt, not 15); the style's sizes are
    // the ones meant, so the level's adjustment is taken off again.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0) {
            continue;
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            QTextCharFormat format = piece.charFormat();
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            QTextCursor cursor(&document);
            cursor.setPosition(piece.position());
            cursor.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// Lays the document out on the pages of `device` (its paint rectangle, inside
// the margins the device was given) and keeps together what is read together:
// a table that fits on a page starts the next page rather than run over a
// break, and a stage's heading starts the next page rather than stand at the
// foot of one without its formula and the first two lines of its body under
// it (a section's heading, without its table). Without a page size of its
// own the document would be printed with a further 2 cm margin inside the
// device's.
void paginate(QTextDocument& document, QPagedPaintDevice& device, const Working& working)
{
    // The document is laid out at the screen's resolution, as it always is
    // without a paint device of its own, and scaled to the device's page
    // when printed; its page is the device's paint rectangle in those units.
    int dpi = 100;
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
        dpi = 96;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = qRound(screen->logicalDotsPerInchY());
    }
    document.setDocumentMargin(0);
    const QSizeF page(device.width() * static_cast<qreal>(dpi) / device.logicalDpiX(),
                      device.height() * static_cast<qreal>(dpi) / device.logicalDpiY());
    document.setPageSize(page);
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const auto page_of = [&page](qreal y) { return static_cast<int>(y / page.height()); };
    const auto table_of = [](const QTextBlock& block) { return QTextCursor(block).currentTable(); };
    // Whether the stretch from `top` to `bottom` runs over a page break that
    // a page could have spared it.
    const auto split = [&](qreal top, qreal bottom) {
        return bottom - top <= page.height() && page_of(top) != page_of(bottom - 1);
    };

    int stage = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextTable* table = table_of(block)) {
            const QRectF box = layout->frameBoundingRect(table);
            if (split(box.top(), box.bottom())) {
                QTextTableFormat format = table->format();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                table->setFormat(format);
                layout->documentSize();  // what follows moves with it
            }
            block = document.findBlock(table->lastPosition());  // on past its cells
            continue;
        }
        const int level = block.blockFormat().headingLevel();
        if (level != 2 && level != 3) {
            continue;
        }
        // A stage's heading is the only third-level one; a section's heading
        // ("The answer") keeps its table with it the same way.
        const bool stage_heading = level == 3;
        stage += stage_heading ? 1 : 0;
        const qreal top = layout->blockBoundingRect(block).top();
        qreal bottom = layout->blockBoundingRect(block).bottom();
        QTextBlock next = block.next();
        if (stage_heading && !working.is_skipped(stage) && !formula_of(working, stage).isEmpty() && next.isValid()) {
            bottom = layout->blockBoundingRect(next).bottom();
            next = next.next();
        }
        // Two lines of the body: of its paragraphs, or, where a table comes
        // first, that table, which is never split where it fits a page.
        int lines = 0;
        for (; next.isValid() && lines < 2 && next.blockFormat().headingLevel() == 0; next = next.next()) {
            if (QTextTable* table = table_of(next)) {
                const QRectF box = layout->frameBoundingRect(table);
                if (box.height() <= page.height()) {
                    bottom = std::max(bottom, box.bottom());
                } else {
                    const QTextBlock second = document.findBlock(table->cellAt(std::min(1, table->rows() - 1), 0).lastPosition());
                    bottom = std::max(bottom, layout->blockBoundingRect(second).bottom());
                }
                lines = 2;
                break;
            }
            const QRectF area = layout->blockBoundingRect(next);
            const QTextLayout* text = next.layout();
            for (int i = 0; i < text->lineCount() && lines < 2; ++i) {
                bottom = std::max(bottom, area.top() + text->lineAt(i).rect().bottom());
                ++lines;
            }
        }
        if (split(top, bottom)) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setBlockFormat(format);
            layout->documentSize();
        }
    }
}

}  // namespace

QString build_html(const Working& working, const QDate& printed)
{
    const ProblemText& problem = working.content().PROBLEM;
    QStringList parts;
    parts << QStringLiteral("<html><head><meta charset=\"utf-8\"><style>\n%1\n</style></head><body>").arg(style_sheet());
    parts << QStringLiteral("<div class=\"masthead\"><table width=\"100%\" cellspacing=\"0\"><tr>"
                            "<td class=\"masthead-rule\"><p class=\"app\">%1</p><p class=\"sub\">%2</p></td>"
                            "</tr></table></div>")
                 .arg(esc(APP_TITLE), esc(APP_SUBTITLE));
    parts << QStringLiteral("<h1>%1 — %2</h1>").arg(esc(problem.id), esc(problem.title));
    parts << QStringLiteral("<p class=\"blurb\">%1</p>").arg(esc(problem.blurb));
    parts << QStringLiteral("<h2>The question</h2>");
    if (const QString words = question_prose(working); !words.isEmpty()) {
        parts << QStringLiteral("<p class=\"question\">%1</p>").arg(esc(words));
    }
    parts << QStringLiteral("<table class=\"given\">") << pair_rows(working, working.given_lines(1))
          << QStringLiteral("</table>");
    parts << QStringLiteral("<h2>The working, stage by stage</h2>");
    const std::optional<MomentsTable> moments = working.moments_table();
    for (int n = 1; n <= working.count(); ++n) {
        parts << stage_block(working, n, moments);
    }
    parts << QStringLiteral("<h2>The answer</h2>");
    parts << QStringLiteral("<table class=\"answer\">") << answer_table(working)
          << QStringLiteral("</table>");
    const QString date = QLocale::c().toString(printed, QStringLiteral("dd MMMM yyyy"));
    parts << QStringLiteral("<div class=\"credit\"><table width=\"100%\" cellspacing=\"0\"><tr>"
                            "<td class=\"credit-rule\"><p><b>%1</b> &nbsp;·&nbsp; %2</p>"
                            "<p class=\"disclaimer\">%3</p><p class=\"disclaimer\">Printed %4. %5</p></td>"
                            "</tr></table></div>")
                 .arg(esc(CREDIT_NAME), esc(CREDIT_SITE), esc(CREDIT_DISCLAIMER), esc(date), esc(ENGINE_SENTENCE));
    parts << QStringLiteral("</body></html>");
    return parts.join(QLatin1Char('\n'));
}

QString build_text(const Working& working)
{
    const ProblemText& problem = working.content().PROBLEM;
    QStringList lines;
    lines << QStringLiteral("%1  %2").arg(problem.id, problem.title) << QString();
    lines << QStringLiteral("The question");
    if (const QString words = question_prose(working); !words.isEmpty()) {
        lines << QStringLiteral("    ") + words;
    }
    for (const LineRec& line : working.given_lines(1)) {
        lines << padded_line(working, line);
    }
    lines << QString();
    for (int n = 1; n <= working.count(); ++n) {
        lines << QStringLiteral("%1. %2").arg(n).arg(working.title(n));
        if (working.is_skipped(n)) {
            lines << QStringLiteral("    ") + working.skipped_text(n) << QString();
            continue;
        }
        const QString formula = formula_of(working, n);
        if (!formula.isEmpty()) {
            lines << QStringLiteral("    ") + formula;
        }
        if (n != 1) {
            for (const LineRec& line : working.given_lines(n)) {
                lines << padded_line(working, line);
            }
        }
        for (const LineRec& line : working.computed_lines(n)) {
            const QString result = working.result_text(line);
            lines << QStringLiteral("    %1 = %2").arg(label_subject(working.label_text(line)), working.expression_text(line)) +
                         (result.isEmpty() ? QString() : QStringLiteral(" = ") + result);
        }
        lines << QString();
    }
    lines << QStringLiteral("The answer");
    for (const AnswerRow& row : working.answer_rows()) {
        lines << QStringLiteral("    ") + row.label.leftJustified(28, QLatin1Char(' '), false) + QLatin1Char(' ') +
                     row.stated + (row.side.isEmpty() ? QString() : QStringLiteral("  ") + row.side);
    }
    lines << QString();
    lines << QString::fromUtf8(ENGINE_SENTENCE) << QString();
    lines << QString::fromUtf8(CREDIT_NAME) << QString::fromUtf8(CREDIT_SITE) << QString::fromUtf8(CREDIT_DISCLAIMER);
    return lines.join(QLatin1Char('\n'));
}

QString export_pdf(const Working& working, const QString& path)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) {
        throw stability::FileError("could not create the folder " + target.absolutePath().toStdString());
    }
    // Written to a file of its own beside the target and renamed over it once
    // whole: an export that fails leaves no partial file, and an earlier
    // export at the path stands.
    QSaveFile file(path);
    const auto failed = [&file, &path] {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        return stability::FileError("could not write " + path.toStdString() + ": " + reason);
    };
    if (!file.open(QIODevice::WriteOnly)) {
        throw failed();
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(16, 14, 16, 14), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(document_title(working));
        writer.setCreator(QString::fromLatin1(APP_TITLE));
        QTextDocument document;
        fill_document(document, working);
        paginate(document, writer, working);
        document.print(&writer);
    }
    if (!file.flush() || file.error() != QFileDevice::NoError || file.size() <= 0) {
        throw failed();
    }
    if (!file.commit()) {
        throw stability::FileError("could not write " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    return path;
}

bool print_script(const Working& working, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(document_title(working));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print the full working"));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    if (!printer.isValid()) {
        throw std::runtime_error("the chosen printer cannot be used");
    }
    QTextDocument document;
    fill_document(document, working);
    paginate(document, printer, working);
    document.print(&printer);
    return true;
}

}  // namespace app
