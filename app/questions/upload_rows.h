#pragma once
// The rows of the upload's review form: one per figure and one per weight the
// parser read, each with the words it was read from under it so the candidate
// can compare the two, and the rows that choose a data book. A row edits the
// parsed question it was built on, in place, when it writes back; the
// question must outlive its rows.
//
//   _number_text(6.0, "draught F 6.00 m", {})    "6.00"   (the paper's decimals)
//   _number_text(12500.0, "12,500 t", {})        "12500"
//   _number_text(45.5, "200 t", 2)               "45.50"
//   _to_number("7,20")                           7.2      (a decimal comma)
//   _to_number("12 500")                         12500    (as the parser reads it)
//   _to_number("nan")                            none     (only finite numbers)

#include "app/kit/widgets.h"
#include "app/questions/parser.h"

#include <QFrame>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;

namespace app {

/// The chip on a row the parser was not sure of.
inline constexpr char ATTENTION[] = "Check this";

/// The figure as the paper wrote it: with the decimals of the first number
/// in the evidence equal to its size, else `places` decimals, else none for
/// a whole value and three for any other. A figure that is not a finite
/// number shows nothing; a text shows as itself.
QString _number_text(const parser::Field::Value& value, const QString& evidence, std::optional<int> places);
QString _number_text(double value, const QString& evidence, std::optional<int> places);

/// What the candidate typed, blanks trimmed: a number as the parser reads
/// one (thousands commas and group spaces dropped, any other comma a decimal
/// comma), or a decimal number with a sign, point and exponent; none for
/// anything else and for a value that is not finite.
std::optional<double> _to_number(const QString& text);

/// 'read from  "words"', small and wrapping.
QLabel* _evidence_label(const QString& text);

/// One figure of the parsed question.
class FieldRow : public QFrame {
    Q_OBJECT
public:
    /// With `may_stay_empty` the row stands for a figure the parser did not
    /// read: it starts empty, and an empty box is no fault.
    explicit FieldRow(parser::Field& field, bool may_stay_empty = false, QWidget* parent = nullptr);

    /// Writes the box into the field; false, with the row gold and the field
    /// unchanged, when a figure's box does not read as a number.
    bool write_back();

    parser::Field& field;
    QLineEdit* box;
    bool attention() const { return m_attention; }

private:
    void set_attention(bool attention);
    bool m_attention = false;
    bool m_may_stay_empty = false;
};

/// One weight of the parsed question.
class WeightRow : public QFrame {
    Q_OBJECT
public:
    explicit WeightRow(parser::Weight& weight, QWidget* parent = nullptr);

    /// Writes the tonnes and the position into the weight; false, with the
    /// box at fault gold, when either does not read as a number or the sign
    /// is still to be chosen. An empty position leaves the weight with none.
    bool write_back();
    /// True when the row asks whether the weight was loaded or discharged
    /// and nothing is chosen yet.
    bool sign_unchosen() const;

    parser::Weight& weight;
    /// "Loaded", "Discharged" or "Shifted"; "Loaded or discharged?" for a
    /// table row that says neither.
    QString title;
    QLineEdit* tonnes_box;
    QLineEdit* position_box;
    /// "Choose", "Loaded", "Discharged": only on a row whose sign is open.
    QComboBox* sign_box = nullptr;

private:
    bool m_attention = false;
};

/// One choice of data book; a key of none is "Let the solver decide".
class _BookRow : public ClickableFrame {
    Q_OBJECT
public:
    _BookRow(const std::optional<QString>& key, const QString& name, const QString& detail, QWidget* parent = nullptr);

    void set_selected(bool selected);
    bool selected() const { return m_selected; }

    const std::optional<QString> key;

private:
    QLabel* m_glyph;
    QLabel* m_name;
    bool m_selected = false;
};

}  // namespace app
