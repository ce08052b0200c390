/*
 * Builds the rows of a form in which parsed figures and weights are checked and corrected, and the
 * rows that offer a data book. A value goes out through _number_text, which borrows its decimals
 * from the evidence, and comes back through _to_number when write_back is called. Until that call,
 * edits live only in the widgets. The parser's confidence decides whether a row starts gold, and a
 * box that fails to read turns gold during write_back. The field and weight rows hold references
 * to the parsed objects, so writing back changes those objects directly.
 */
#include "app/questions/upload_rows.h"

#include "app/kit/marks.h"
#include "app/kit/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace app {

namespace {

/// The look of a review row, plain or asking for attention.
QString row_style(const QString& name, bool attention)
{
    // The selector names the row itself because QLabel is also a QFrame: a bare QFrame rule would
    // draw the card's border around the labels inside the row too.
    return QStringLiteral("QFrame#%1 { %2 }")
        .arg(name, attention ? card_style(GOLD_TINT, GOLD_BORDER, 8, GOLD) : card_style(WHITE, BORDER, 8));
}

/// The value with `places` decimals, rounded as printf rounds.
QString fixed(double value, int places)
{
    // The largest double has 309 digits before the point, so 512 bytes leave room for a sign, the
    // point and the few decimals asked for here. snprintf cuts off anything longer instead of
    // overrunning.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    return QString::fromLatin1(buffer);
}

QLineEdit* value_box(const QString& text, int width, bool attention)
{
    auto* box = new QLineEdit(text);
    box->setFixedSize(width, 32);
    box->setFont(sans(13));
    box->setStyleSheet(field_style(attention));
    return box;
}

/// The row's frame: the line of label, boxes and chip over the evidence.
QHBoxLayout* row_frame(QFrame* row, QLabel* under)
{
    // The column is installed on the row, so the evidence label and the widgets later added to the
    // returned line become the row's children and are deleted with it.
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    column->addLayout(line);
    column->addWidget(under);
    return line;
}

QLabel* row_title(const QString& text)
{
    QLabel* title = _label(text, 13, NAVY, QFont::DemiBold, true);
    // One width for all titles makes the boxes start at the same place from row to row.
    title->setFixedWidth(210);
    return title;
}

QLabel* unit_label(const QString& text, int width = 0)
{
    QLabel* unit = _label(text, 13, MID);
    if (width > 0) {
        unit->setFixedWidth(width);
    }
    return unit;
}

}  // namespace

QString _number_text(double value, const QString& evidence, std::optional<int> places)
{
    if (!std::isfinite(value)) {
        return QString();
    }
    static const QRegularExpression run(parser::number_pattern());
    QRegularExpressionMatchIterator it = run.globalMatch(evidence);
    while (it.hasNext()) {
        const QString digits = it.next().captured(0);
        const std::optional<double> number = parser::number_value(digits);
        // Sizes are compared without the sign, so -45.5 finds "45.5" in the evidence; the
        // tolerance absorbs floating-point noise. The first match settles the decimals.
        if (number && std::fabs(*number - std::fabs(value)) <= 1e-9) {
            // The decimals after a point, or after a comma that is not a
            // thousands separator.
            static const QRegularExpression decimals(QStringLiteral("(?:\\.|,(?![0-9]{3}(?![0-9])))([0-9]+)$"));
            const QRegularExpressionMatch tail = decimals.match(digits);
            // "6.00" and "7,20" give two decimals, while "12,500" gives none because its comma is
            // followed by exactly three digits. The value itself is printed, so its sign is kept
            // and a decimal comma comes out as a point.
            return fixed(value, tail.hasMatch() ? static_cast<int>(tail.capturedLength(1)) : 0);
        }
    }
    if (places) {
        return fixed(value, *places);
    }
    // With no match and no wish from the caller, 3 shows as "3" and 3.25 as "3.250".
    return fixed(value, value == std::floor(value) ? 0 : 3);
}

QString _number_text(const parser::Field::Value& value, const QString& evidence, std::optional<int> places)
{
    if (const double* number = std::get_if<double>(&value)) {
        return _number_text(*number, evidence, places);
    }
    // A value that is not a double must hold a QString, or std::get throws.
    return std::get<QString>(value);
}

std::optional<double> _to_number(const QString& text)
{
    const QString plain = text.trimmed();
    // A number as the paper writes one, signed or not, reads as the parser
    // reads it: "7,20" is 7.2 and "12,500" or "12 500" is 12500.
    static const QRegularExpression written(QStringLiteral("^([+-]?)(") + parser::number_pattern() +
                                            QStringLiteral(")$"));
    if (const QRegularExpressionMatch match = written.match(plain); match.hasMatch()) {
        // Group 2 is the number without its sign, which is put back below. Text that matches here
        // but has no value is refused at once and does not go on to the second pattern.
        const std::optional<double> value = parser::number_value(match.captured(2));
        if (!value) {
            return std::nullopt;
        }
        return match.captured(1) == QLatin1String("-") ? -*value : *value;
    }
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    if (!decimal.match(plain).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    // The pattern limits the shape, not the size: "1e400" fits it but overflows a double and is
    // refused here.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QLabel* _evidence_label(const QString& text)
{
    return _label(QStringLiteral("read from  \"%1\"").arg(text.trimmed()), 12, MID, QFont::Normal, true);
}

FieldRow::FieldRow(parser::Field& field_, bool may_stay_empty, QWidget* parent)
    : QFrame(parent), field(field_), m_may_stay_empty(may_stay_empty)
{
    // The name has to be set before set_attention runs, since the style sheet selects the row by
    // it.
    setObjectName(QStringLiteral("FieldRow"));
    const bool attention = !field.confident;
    QHBoxLayout* line = row_frame(
        this, may_stay_empty ? _label(QStringLiteral("not found on the paper: type it in when the question gives it"),
                                      12, MID, QFont::Normal, true)
                             : _evidence_label(field.evidence));
    line->addWidget(row_title(field.label), 0, Qt::AlignVCenter);
    box = value_box(_number_text(field.value, field.evidence, std::nullopt), 140, attention);
    if (may_stay_empty) {
        box->setPlaceholderText(QStringLiteral("not found"));
    }
    line->addWidget(box, 0, Qt::AlignVCenter);
    line->addWidget(unit_label(field.unit, 48), 0, Qt::AlignVCenter);
    if (attention) {
        line->addWidget(new Chip(QString::fromLatin1(ATTENTION), GOLD_DARK, GOLD_TINT), 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
    // Comes after the box is created, because set_attention styles the box as well as the frame.
    set_attention(attention);
}

void FieldRow::set_attention(bool attention)
{
    m_attention = attention;
    setStyleSheet(row_style(objectName(), attention));
    box->setStyleSheet(field_style(attention));
}

bool FieldRow::write_back()
{
    const QString text = box->text().trimmed();
    // A text field accepts whatever is in the box, even nothing, so it cannot fail.
    if (!std::holds_alternative<double>(field.value)) {
        field.value = text;
        return true;
    }
    if (m_may_stay_empty && text.isEmpty()) {
        // NaN stands for "not given". It is still a double, so a later call treats the field as a
        // figure again, and _number_text shows it as an empty box.
        field.value = std::nan("");
        return true;
    }
    const std::optional<double> number = _to_number(text);
    if (!number) {
        set_attention(true);
        return false;
    }
    field.value = *number;
    return true;
}

namespace {

QString weight_title(const parser::Weight& weight)
{
    if (weight.sign_open) {
        return QStringLiteral("Loaded or discharged?");
    }
    // Only the first word counts, and trimming keeps leading blanks from making it empty. The
    // prefixes below cover variants, so "Discharging" matches "discharg"; with no known word the
    // sign decides, and zero counts as loaded.
    const QString first = weight.evidence.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toLower();
    if (first.startsWith(QLatin1String("discharg"))) {
        return QStringLiteral("Discharged");
    }
    if (first.startsWith(QLatin1String("shift"))) {
        return QStringLiteral("Shifted");
    }
    if (first.startsWith(QLatin1String("load"))) {
        return QStringLiteral("Loaded");
    }
    return weight.w_t < 0 ? QStringLiteral("Discharged") : QStringLiteral("Loaded");
}

}  // namespace

WeightRow::WeightRow(parser::Weight& weight_, QWidget* parent)
    : QFrame(parent), weight(weight_), title(weight_title(weight_))
{
    setObjectName(QStringLiteral("WeightRow"));
    m_attention = !weight.confident;
    setStyleSheet(row_style(objectName(), m_attention));
    QHBoxLayout* line = row_frame(this, _evidence_label(weight.evidence));
    line->addWidget(row_title(title), 0, Qt::AlignVCenter);
    // The tonnes box starts plain even on a gold row; the parser's doubt is shown on the position
    // box. A negative weight shows its minus sign.
    tonnes_box = value_box(_number_text(weight.w_t, weight.evidence, std::nullopt), 100, false);
    line->addWidget(tonnes_box, 0, Qt::AlignVCenter);
    line->addWidget(unit_label(QStringLiteral("t")), 0, Qt::AlignVCenter);
    line->addWidget(unit_label(QStringLiteral("at")), 0, Qt::AlignVCenter);
    // A position whose figure is not in the evidence gets two decimals, so 45.5 shows as "45.50".
    position_box = value_box(weight.lcg_foap_m ? _number_text(*weight.lcg_foap_m, weight.evidence, 2) : QString(), 110,
                             m_attention);
    position_box->setPlaceholderText(QStringLiteral("not found"));
    line->addWidget(position_box, 0, Qt::AlignVCenter);
    line->addWidget(unit_label(QStringLiteral("m foap")), 0, Qt::AlignVCenter);
    if (weight.sign_open) {
        // The row does not say which: the candidate does.
        sign_box = new QComboBox;
        // The order matters: write_back and sign_unchosen rely on index 0 meaning no choice, and
        // write_back on 2 meaning discharged.
        sign_box->addItems({QStringLiteral("Choose"), QStringLiteral("Loaded"), QStringLiteral("Discharged")});
        sign_box->setFixedHeight(32);
        sign_box->setFont(sans(13));
        line->addWidget(sign_box, 0, Qt::AlignVCenter);
    }
    if (m_attention) {
        line->addWidget(new Chip(QString::fromLatin1(ATTENTION), GOLD_DARK, GOLD_TINT), 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
}

// Tonnes, sign and position are handled in that order and each is stored as soon as it is read, so
// false can be returned after w_t and sign_open have already changed.
bool WeightRow::write_back()
{
    const std::optional<double> tonnes = _to_number(tonnes_box->text());
    if (!tonnes) {
        tonnes_box->setStyleSheet(field_style(true));
        return false;
    }
    tonnes_box->setStyleSheet(field_style(false));
    weight.w_t = *tonnes;
    // A sign the candidate chose stands over the one typed.
    bool sign_read = true;
    if (sign_box) {
        sign_read = sign_box->currentIndex() > 0;
        sign_box->setStyleSheet(sign_read ? QString() : field_style(true));
        if (sign_read) {
            // The size comes from the box and the sign from the choice: -200 typed with "Loaded"
            // stores 200, and 200 with "Discharged" stores -200.
            weight.w_t = sign_box->currentIndex() == 2 ? -std::fabs(*tonnes) : std::fabs(*tonnes);
        }
        // Going back to "Choose" opens the sign again.
        weight.sign_open = !sign_read;
    }
    const QString position = position_box->text().trimmed();
    if (position.isEmpty()) {
        weight.lcg_foap_m.reset();
        // An empty position is acceptable, but the row still fails while its sign is unchosen.
        return sign_read;
    }
    const std::optional<double> place = _to_number(position);
    if (!place) {
        position_box->setStyleSheet(field_style(true));
        return false;
    }
    // Clears the gold of an earlier failed read, yet stays gold on a row the parser doubted.
    position_box->setStyleSheet(field_style(m_attention));
    weight.lcg_foap_m = *place;
    return sign_read;
}

bool WeightRow::sign_unchosen() const { return sign_box && sign_box->currentIndex() <= 0; }

_BookRow::_BookRow(const std::optional<QString>& key_, const QString& name, const QString& detail, QWidget* parent)
    : ClickableFrame(parent), key(key_)
{
    setObjectName(QStringLiteral("BookRow"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(10);
    m_glyph = glyph_label(QStringLiteral("table"), MUTED, 17);
    row->addWidget(m_glyph, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(2);
    m_name = _label(name, 13, INK, QFont::DemiBold, true);
    words->addWidget(m_name);
    if (!detail.isEmpty()) {
        words->addWidget(_label(detail, 11, MID, QFont::Normal, true));
    }
    row->addLayout(words, 1);
    // Gives the row its first look, and must follow the creation of m_glyph and m_name, which it
    // restyles.
    set_selected(false);
}

// Changes this row only; nothing here unselects another.
void _BookRow::set_selected(bool selected)
{
    m_selected = selected;
    setStyleSheet(selected ? QStringLiteral("QFrame#BookRow { background: %1; border: 1.5px solid %2; "
                                            "border-radius: 8px; }")
                                 .arg(TEAL_TINT, TEAL)
                           : QStringLiteral("QFrame#BookRow { %1 }").arg(card_style(WHITE, BORDER, 8)));
    // The glyph is a picture, which a style sheet colour cannot reach, so it is drawn again in the
    // new colour.
    m_glyph->setPixmap(glyph_pixmap("table", selected ? TEAL : MUTED, 17));
    m_name->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(selected ? TEAL : INK));
}

}  // namespace app
