/*
 * Formula strings as a stability worksheet writes them go through to_html and symbols_in, and the
 * results are compared with what a reader should see. Most cases travel by shape(), which sets the
 * text and hands the markup to Reader; Reader walks the nested tables and writes them back as one
 * line, so the expectations don't depend on exact HTML. The remark split off from a formula is
 * read separately through note_of(). Tests that care about the markup itself, such as pixel sizes,
 * italics or cell counts, search the HTML directly.
 */
#include "app/kit/typeset.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures print texts rather than bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

#include <QXmlStreamReader>

#include <cmath>

#include <string>

using app::typeset::symbols_in;
using app::typeset::to_html;

namespace {

// The typeset rich text read back as a line of plain text, so a case can say
// what structure it expects: a fraction is {numerator / denominator}, a root
// √{radicand}, a subscript _{...}, a superscript ^{...}, cells joined by one
// blank.
class Reader {
public:
    // The stream reader moves forward only, so a Reader serves for one call of formula().
    explicit Reader(const QString& html) : m_xml(html) {}

    // Problems come back as text in angle brackets instead of stopping the test, so a failed
    // comparison prints what went wrong beside the expected shape.
    QString formula()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != QStringLiteral("table")) {
            return QStringLiteral("<not a table>");
        }
        // The error is looked at after table() has run, because the parser meets bad markup only
        // as it reads. On an error the loops below simply end, so without the check a half-read
        // formula could be returned as if whole.
        const QString text = table();
        if (m_xml.hasError()) {
            return QStringLiteral("<bad markup: ") + m_xml.errorString() + QStringLiteral(">");
        }
        return text;
    }

private:
    // The style is kept with the text because a ruled lower border is what tells a fraction from
    // other tables of two rows.
    struct Cell {
        QString style;
        QString text;
    };

    // At a table's start tag; reads to its end tag.
    QString table()
    {
        std::vector<std::vector<Cell>> rows;
        // readNextStartElement() returns false at the end tag of the enclosing element, so this
        // loop ends at the table's end and the inner one at the row's. That works only if
        // content() has read exactly to the end tag of its cell.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QStringLiteral("tr")) {
                rows.emplace_back();
                while (m_xml.readNextStartElement()) {
                    // Copied before content() is called, since the attributes belong to the
                    // current token and are gone once the reader moves on.
                    const QString style = m_xml.attributes().value(QStringLiteral("style")).toString();
                    rows.back().push_back({style, content()});
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // Numerator over denominator: two rows, with the upper one a single cell ruled below. For
        // "FSM / W" the rows hold FSM and Δ, giving {FSM / Δ}.
        if (rows.size() == 2 && rows[0].size() == 1 && rows[0][0].style.contains(QStringLiteral("border-bottom"))) {
            return QStringLiteral("{") + rows[0][0].text + QStringLiteral(" / ") + rows[1][0].text +
                   QStringLiteral("}");
        }
        // The markup writes the sign as &#8730;, which the XML parser has already turned into
        // U+221A here. Numeric references need no declaration, whereas a named HTML entity such as
        // &nbsp; would be an error to this parser.
        if (rows.size() == 1 && rows[0].size() == 2 && rows[0][0].text == QStringLiteral("\u221A")) {
            return QStringLiteral("\u221A{") + rows[0][1].text + QStringLiteral("}");
        }
        // What is neither a fraction nor a root is a plain run of terms and signs, read row by
        // row.
        QStringList cells;
        for (const auto& row : rows) {
            for (const Cell& c : row) {
                cells << c.text;
            }
        }
        return cells.join(u' ');
    }

    // The content of the element whose start tag was just read.
    QString content()
    {
        QString text;
        // atEnd() is also true after a parse error, so broken markup ends the loop and is then
        // reported by formula().
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::Characters) {
                // A run of nothing but white space counts as one blank, which keeps neighbours
                // such as "l b" apart. Blanks at the ends are trimmed by simplified() on return.
                text += m_xml.text().toString().simplified().isEmpty() && !m_xml.text().isEmpty()
                            ? QStringLiteral(" ")
                            : m_xml.text().toString();
            } else if (token == QXmlStreamReader::StartElement) {
                // The name is copied because the recursive calls below advance the reader and
                // would change what name() refers to.
                const QString name = m_xml.name().toString();
                if (name == QStringLiteral("table")) {
                    // table() reads through the nested end tag, so structures nest: a fraction
                    // under a root comes out as √{{−2 GM / BM}}, the outer braces from the root
                    // and the inner from the fraction.
                    text += table();
                } else if (name == QStringLiteral("sub")) {
                    text += QStringLiteral("_{") + content() + QStringLiteral("}");
                } else if (name == QStringLiteral("sup")) {
                    text += QStringLiteral("^{") + content() + QStringLiteral("}");
                } else {
                    // Tags such as <i> add nothing but their text, so italics don't show in a
                    // shape. SetsLettersItalicAndAbbreviationsUpright looks at those.
                    text += content();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                // Each child element has been read to its own end by the calls above, so the first
                // end tag met here closes the element this call began with.
                break;
            }
        }
        return text.simplified();
    }

    // Shared by table() and content(), which call each other. Each must leave it on the end tag of
    // its own element, or the caller would take the rest of the formula for its own content.
    QXmlStreamReader m_xml;
};

// Text that isn't a formula gives "<nothing>", which can't be mistaken for a formula that was set
// wrongly.
QString shape(const QString& text)
{
    const auto set = to_html(text);
    if (!set) {
        return QStringLiteral("<nothing>");
    }
    return Reader(set->html).formula();
}

QString note_of(const QString& text)
{
    const auto set = to_html(text);
    return set ? set->note : QStringLiteral("<nothing>");
}

// All three are UTF-8 and are compared after fromUtf8(), since the expected text holds signs such
// as ×, − and Δ.
struct Case {
    const char* text;
    const char* shape;
    const char* note;
};

}  // namespace

TEST(TypesetTest, SetsTheDatasheetFormsOfTheEdgeCases)
{
    // A comma, a bracket after the last operand, or a word such as "so" starts the remark, and two
    // remarks are joined by "; ". The bracket in the fourth case is never closed and is still a
    // note. In "KG_required (fluid) =" the bracket stays, as the equals sign follows it. W is set
    // as Δ in the formula but keeps its letter in the note.
    const Case cases[] = {
        {"P = MCTC x trim_cm / LCF,  the LCF measured from the after perpendicular", "P = {MCTC × trim_{cm} / LCF}",
         "the LCF measured from the after perpendicular"},
        {"P = MCTC x trim_cm / LCF (from the AP)", "P = {MCTC × trim_{cm} / LCF}", "from the AP"},
        {"loss = P x KM / W,  W the INITIAL displacement (before the blocks took any weight)", "loss = {P × KM / Δ}",
         "W the INITIAL displacement; before the blocks took any weight"},
        {"P = allowable loss x W / KM  (loss = P x KM / W rearranged", "P = {allowable loss × Δ / KM}",
         "loss = P x KM / W rearranged"},
        {"GM = w x d x pendulum length / (W x deflection)", "GM = {w × d × pendulum length / Δ × deflection}", ""},
        {"FSM = l b^3 rho / 12 (undivided tank)", "FSM = {l b^{3} ρ / 12}", "undivided tank"},
        {"h = degrees / 57.3 so the area is in metre radians", "h = {° / 57.3}", "so the area is in metre radians"},
        {"KG_required (fluid) = KM - GM_required", "KG_{required} (fluid) = KM − GM_{required}", ""},
        {"tan(loll) = sqrt(-2 GM / BM)", "tan(loll) = √{{−2 GM / BM}}", ""},
        {"T = 2 C B / sqrt(GM)", "T = {2 C B / √{GM}}", ""},
        {"W_sw corrected = table + first + second", "Δ_{sw} corrected = table + first + second", ""},
        {"AMD = (A + F) / 2", "AMD = {(A + F) / 2}", ""},
    };
    for (const Case& c : cases) {
        // Names the failing input, as the expectations run in a loop and share their line numbers.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shape(QString::fromUtf8(c.text)), QString::fromUtf8(c.shape));
        EXPECT_EQ(note_of(QString::fromUtf8(c.text)), QString::fromUtf8(c.note));
    }
}

// A side splits at a binary minus as well as at a plus, so a fraction after a
// difference takes only its own term: a − b × c / d is never (a − b × c) / d.
TEST(TypesetTest, AFractionAfterADifferenceTakesOnlyItsOwnTerm)
{
    // Minus signs inside brackets don't split: in the first case TMD stands alone, while (LBP −
    // LCF) stays whole in the numerator. In "a - -b / c" the first minus parts the terms and the
    // second goes into the numerator. Only the shape is compared here.
    const Case cases[] = {
        {"draught_fwd = TMD - trim x (LBP - LCF) / LBP", "draught_{fwd} = TMD − {trim × (LBP − LCF) / LBP}", ""},
        {"KG_solid = KG_fluid - FSM/W", "KG_{solid} = KG_{fluid} − {FSM / Δ}", ""},
        {"GM_effective = GM_solid - FSM / W", "GM_{effective} = GM_{solid} − {FSM / Δ}", ""},
        {"LCG_initial = LCB - trim_cm x MCTC / W", "LCG_{initial} = LCB − {trim_{cm} × MCTC / Δ}", ""},
        // A unary minus stays with its term.
        {"a = -b / c", "a = {−b / c}", ""},
        {"tan(loll) = sqrt(-2 GM / BM)", "tan(loll) = √{{−2 GM / BM}}", ""},
        {"x = a - -b / c", "x = a − {−b / c}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shape(QString::fromUtf8(c.text)), QString::fromUtf8(c.shape));
    }
}

TEST(TypesetTest, SetsTheStageFormulasOfTheFinalDraughtsAndListSolvers)
{
    // A slash inside brackets stays on the line, so LBP/2 isn't stacked within a numerator. Later
    // underscores in a name become blanks in one subscript: trim_final_cm gives trim_{final cm}.
    // Brackets round a whole denominator go, since the rule already groups it, but those of
    // sum(...) and tan(...) stay. In "12 per compartment" the words after the number become the
    // note.
    const Case cases[] = {
        {"trim_initial = A - F (positive by the stern)", "trim_{initial} = A − F", "positive by the stern"},
        {"TMD = AMD + trim x (LBP/2 - LCF_foap) / LBP,  LCF read at the AMD",
         "TMD = AMD + {trim × (LBP/2 − LCF_{foap}) / LBP}", "LCF read at the AMD"},
        {"LCG_final = longitudinal moment / W_final", "LCG_{final} = {longitudinal moment / Δ_{final}}", ""},
        {"trim_final_cm = W_final x (LCB_final - LCG_final) / MCTC_final",
         "trim_{final cm} = {Δ_{final} × (LCB_{final} − LCG_{final}) / MCTC_{final}}", ""},
        {"draught_aft = TMD + trim x LCF / LBP", "draught_{aft} = TMD + {trim × LCF / LBP}", ""},
        {"BG = LCB_final - LCG_final;  positive: G abaft B, she settles by the stern",
         "BG = LCB_{final} − LCG_{final}", "positive: G abaft B; she settles by the stern"},
        {"COT_cm = required trim - present trim", "COT_{cm} = required trim − present trim", ""},
        {"w = COT_cm x MCTC / d,  d = distance between the tank centroids", "w = {COT_{cm} × MCTC / d}",
         "d = distance between the tank centroids"},
        {"tan(list) = listing moment / (W x GM_fluid)", "tan(list) = {listing moment / Δ × GM_{fluid}}", ""},
        {"FSC = FSM / W", "FSC = {FSM / Δ}", ""},
        {"KG_solid = sum(w x Kg) / W", "KG_{solid} = {sum(w × Kg) / Δ}", ""},
        {"GM_required = moment / (W x tan(list_max))", "GM_{required} = {moment / Δ × tan(list_{max})}", ""},
        {"KG_initial_max = (W x KG_max - sum(w x Kg)) / W_initial",
         "KG_{initial max} = {(Δ × KG_{max} − sum(w × Kg)) / Δ_{initial}}", ""},
        {"i = l b^3 / 12 per compartment", "i = {l b^{3} / 12}", "per compartment"},
        {"V = W / \u03C1", "V = {Δ / ρ}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shape(QString::fromUtf8(c.text)), QString::fromUtf8(c.shape));
        EXPECT_EQ(note_of(QString::fromUtf8(c.text)), QString::fromUtf8(c.note));
    }
}

// A remark run on after a full stop is note, not formula.
TEST(TypesetTest, AFullStopEndsTheFormula)
{
    // The stop has to be followed by more text: the point in 57.3 is a decimal, and the one
    // closing "a / b." stays with the denominator.
    const Case cases[] = {
        {"change of trim = trim_final - trim_initial.  MCTC, LCB and LCF read at the FINAL displacement (the third "
         "lookup)",
         "change of trim = trim_{final} − trim_{initial}",
         "MCTC, LCB and LCF read at the FINAL displacement; the third lookup"},
        {"h = degrees / 57.3", "h = {° / 57.3}", ""},
        {"x = a / b.", "x = {a / b.}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shape(QString::fromUtf8(c.text)), QString::fromUtf8(c.shape));
        EXPECT_EQ(note_of(QString::fromUtf8(c.text)), QString::fromUtf8(c.note));
    }
    // trim_final and trim_initial count as one symbol, trim, and "of" isn't listed. MCTC and LCB
    // stand behind the full stop, so they belong to the note and are left out.
    EXPECT_EQ(symbols_in(QStringLiteral("change of trim = trim_final - trim_initial.  MCTC, LCB")),
              (QStringList{"change", "trim"}));
}

// Brackets that are mathematics stay in the formula: a denominator, a
// function's argument, an operand after a sign, and the words inside them.
TEST(TypesetTest, MathematicalBracketsAreNeverTakenForRemarks)
{
    // The place of a bracket decides. After a minus sign, as in "-(distance ...)", it is an
    // operand, but after the finished operand KG it is a remark. An equation with several equals
    // signs has each side set by itself, so BM gets three fractions. With no equals sign, all the
    // words before the slash go into the numerator, giving {first rule factor 1 / 3}.
    const Case cases[] = {
        {"KM = d/2 + B^2/(12 d)", "KM = {d / 2} + {B^{2} / 12 d}", ""},
        {"BM = I / V = L B^3 / (12 L B d) = B^2 / (12 d)", "BM = {I / V} = {L B^{3} / 12 L B d} = {B^{2} / 12 d}", ""},
        {"phi1 = 109 k X1 X2 sqrt(r s)", "phi1 = 109 k X1 X2 √{r s}", ""},
        {"d_heeled = d cos(theta) + (B/2) sin(theta)", "d_{heeled} = d cos(θ) + (B/2) sin(θ)", ""},
        {"L_marks = LBP - (fwd marks aft of the FP) + (aft marks aft of the AP)",
         "L_{marks} = LBP − (fwd marks aft of the FP) + (aft marks aft of the AP)", ""},
        {"correction = -(distance the marks lie aft of the perpendicular) x observed trim / L_marks",
         "correction = {−(distance the marks lie aft of the perpendicular) × observed trim / L_{marks}}", ""},
        // A remark standing apart after an operand is still a note.
        {"GM = KM - KG (KM to the decimals the table prints)", "GM = KM − KG", "KM to the decimals the table prints"},
        {"first rule factor 1/3, multipliers 1 4 2 ... 4 1", "{first rule factor 1 / 3}", "multipliers 1 4 2 ... 4 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shape(QString::fromUtf8(c.text)), QString::fromUtf8(c.shape));
        EXPECT_EQ(note_of(QString::fromUtf8(c.text)), QString::fromUtf8(c.note));
    }
}

TEST(TypesetTest, EachTermAndSignIsACellOfItsOwn)
{
    // Counts cells by their exact padding style, so a change to that style in the markup must be
    // made here too. The -1 for text that isn't set can't equal a real count.
    const auto cells = [](const char* text) {
        const auto set = to_html(QString::fromUtf8(text));
        return set ? set->html.count(QStringLiteral("style=\"padding:0 3px;\"")) : -1;
    };
    // Three terms and two plus signs on the right, the name and "=" on the left.
    EXPECT_EQ(cells("W_sw corrected = table + first + second"), 7);
    // The five are the name, "=", TMD, the minus and the fraction; the signs inside the bracket
    // add no cells of their own.
    EXPECT_EQ(cells("draught_fwd = TMD - trim x (LBP - LCF) / LBP"), 5);
    // The name, "=" and the root. The fraction under the root adds none.
    EXPECT_EQ(cells("tan(loll) = sqrt(-2 GM / BM)"), 3);
}

TEST(TypesetTest, GivesNothingForAStatement)
{
    // A product alone is not enough: "W x area" and "mu x l x b" have multiplication signs but no
    // equals sign, fraction or power.
    for (const char* text : {"", "   ", "W x area, tonne metre radians", "the flooded footprint is mu x l x b",
                             "Quote F and A to three decimals"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(to_html(QString::fromUtf8(text)).has_value());
    }
    // A null QString must be taken as well as the non-null strings that fromUtf8() makes above.
    EXPECT_FALSE(to_html(QString()).has_value());
    // A fraction or a power with no equals sign is still a formula.
    EXPECT_TRUE(to_html(QStringLiteral("FSM / W")).has_value());
    // A caret alone is enough, without a slash.
    EXPECT_TRUE(to_html(QStringLiteral("b^3")).has_value());
}

TEST(TypesetTest, SetsLettersItalicAndAbbreviationsUpright)
{
    // The second field is a fragment to be found in the markup, not the whole of it. One such as
    // ">MCTC<" must fill all the text between two tags.
    struct Token {
        const char* text;
        const char* html;
    };
    // The letter x is a multiplication sign between two operands, as in "b x c", but a name where
    // an operand is due, as in "x y". Braces after a caret group the exponent and are dropped,
    // while a caret followed by a blank has no exponent and is kept as a character. "<" and "&"
    // must come out escaped, or the markup would no longer parse.
    const Token tokens[] = {
        {"a = w", "<i>w</i>"},
        {"a = trim", "<i>trim</i>"},
        {"a = GvM", "<i>GvM</i>"},
        {"a = d2", "<i>d2</i>"},
        {"a = MCTC", ">MCTC<"},
        {"a = KG0", ">KG0<"},
        {"a = BB1", ">BB1<"},
        {"a = tan(b)", ">tan(<i>b</i>)<"},
        {"a = W_final", "&#916;<sub>final</sub>"},
        {"a = trim_final_cm", "<i>trim</i><sub>final cm</sub>"},
        {"a = theta_max", "&#952;<sub>max</sub>"},
        {"a = GM_rho", "GM<sub>&#961;</sub>"},
        {"a = displacement", ">&#916;<"},
        {"a = deg", ">&#176;<"},
        {"a = b x c", "<i>b</i> &#215; <i>c</i>"},
        {"a = x y", "><i>x</i> <i>y</i><"},
        {"a = b*c", "<i>b</i> &#215; <i>c</i>"},
        {"a = b - c", "&#8722;"},
        {"a = b < c & d", "&lt; <i>c</i> &amp; <i>d</i>"},
        {"a = b^{n-1}", "<i>b</i><sup>n&#8722;1</sup>"},
        {"a = b^ c", "<i>b</i>^ <i>c</i>"},
    };
    for (const Token& t : tokens) {
        SCOPED_TRACE(t.text);
        const auto set = to_html(QString::fromUtf8(t.text));
        // ASSERT, because the next line dereferences the optional. It ends the whole test, so the
        // remaining tokens aren't tried.
        ASSERT_TRUE(set.has_value());
        EXPECT_TRUE(set->html.contains(QString::fromUtf8(t.html))) << set->html.toStdString();
    }
}

TEST(TypesetTest, WritesTheSizeAndColourInPixels)
{
    // 20.7 is cut to 20 pixels, not rounded to 21, and the root sign follows from the cut size: 20
    // × 3 / 2 = 30.
    const auto set = to_html(QStringLiteral("T = sqrt(GM)"), 20.7, QStringLiteral("#14395B"));
    ASSERT_TRUE(set.has_value());
    // The whole opening tag is compared, so the order of attributes and style entries counts.
    EXPECT_TRUE(set->html.startsWith(QStringLiteral(
        "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" "
        "style=\"font-family:Georgia,'Times New Roman',serif; font-size:20px; color:#14395B;\"><tr>")));
    // The root sign is half as large again, in pixels: Qt ignores a percentage.
    EXPECT_TRUE(set->html.contains(QStringLiteral("font-size:30px;\">&#8730;")));
    // Searches the whole markup, so a percentage in any width or size fails here too.
    EXPECT_FALSE(set->html.contains(u'%'));
    // Rules stay in the ink whatever the text colour.
    EXPECT_TRUE(set->html.contains(QStringLiteral("border-top:1.5px solid #22303C;")));
    // A size that is no pixel count never reaches the markup.
    const auto odd = to_html(QStringLiteral("a = b / c"), std::nan(""));
    // Not-a-number falls back to 15 pixels, the same size that a call without size or colour gets
    // below.
    ASSERT_TRUE(odd.has_value());
    EXPECT_TRUE(odd->html.contains(QStringLiteral("font-size:15px;")));
    const auto fraction = to_html(QStringLiteral("a = b / c"));
    ASSERT_TRUE(fraction.has_value());
    EXPECT_TRUE(fraction->html.contains(QStringLiteral("border-bottom:1px solid #22303C; padding:0 5px;")));
    EXPECT_TRUE(fraction->html.contains(QStringLiteral("font-size:15px; color:#22303C;")));
}

TEST(TypesetTest, ListsTheSymbolsOfAFormula)
{
    struct SymbolCase {
        const char* text;
        QStringList names;
    };
    // Subscripts are dropped, Greek names and W become their letters, and function names such as
    // tan and sqrt are left out. A repeated symbol keeps its first place: in "mu = theta x mu" μ
    // appears once. The x used as a multiplication sign is listed as well.
    const SymbolCase cases[] = {
        {"tan(loll) = sqrt(-2 GM / BM)", {"loll", "GM", "BM"}},
        {"LCG_final = longitudinal moment / W_final", {"LCG", "longitudinal", "moment", "\u0394"}},
        {"GM_fluid = KM - KG_fluid", {"GM", "KM", "KG"}},
        {"V = W / rho", {"V", "\u0394", "\u03C1"}},
        {"mu = theta x mu", {"\u03BC", "\u03B8", "x"}},
        {"P = MCTC x trim_cm / LCF (from the AP)", {"P", "MCTC", "x", "trim", "LCF"}},
        {"", {}},
    };
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Lists compare element by element, so the order of first appearance is checked along with
        // the names.
        EXPECT_EQ(symbols_in(QString::fromUtf8(c.text)), c.names);
    }
}
