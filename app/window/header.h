#pragma once
// The four bands that frame the window's columns: the header bar (brand, the
// problem and book pills, the actions, whose labels shorten and then give way
// to bare icons as the window narrows), the question bar (the question being
// worked and the two ways to another), and at the foot the quotation strip
// and the credit strip. The window builds them once, connects their signals
// and refreshes the pills, the question and the quotation on every refresh.

#include "app/content/guide.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace app {

class ElideLabel;
class WrapLabel;

class HeaderBar : public QFrame {
    Q_OBJECT
public:
    /// The middle tier's short labels; every other button keeps its own.
    static const QList<std::pair<QString, QString>>& SHORT();

    explicit HeaderBar(QWidget* parent = nullptr);

    /// Rebuilds the problem pill (with the type's mark when it has one of its
    /// own) and the book pill (a click on it asks for the table picker).
    void set_chips(const QString& problem_id, const QString& problem_title, const QString& book,
                   const QString& book_detail);
    /// Full labels from 1440 px, short from 1300 px, icons below; run after
    /// every resize with the header's own width.
    void fit_labels(int width);
    /// The texts of the sized buttons as they stand, trimmed, in order.
    QStringList labels_shown() const;

    QHBoxLayout* chips;
    QPushButton* script_button;
    QPushButton* tables_button;
    QPushButton* definitions_button;
    /// This edition carries no theory module: always null.
    QPushButton* theory_button = nullptr;
    QPushButton* upload_button;
    QPushButton* print_button;
    QPushButton* pdf_button;
    QPushButton* guide_button;
    QPushButton* help_button;
    /// The width-fitted buttons in the order they stand; each carries its
    /// full label in the property "full_label".
    QList<QPushButton*> _sized;

signals:
    void scriptRequested();
    void printRequested();
    void exportRequested();
    void helpRequested();
    void guideRequested();
    void theoryRequested();
    void tablesRequested();
    void definitionsRequested();
    void uploadRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Tier { Unset, Full, Short, Icon };

    QWidget* make_brand();
    QPushButton* make_button(bool quiet, const QString& label, const QString& glyph, const QString& colour,
                             const QString& tooltip = QString());
    QFrame* make_pill(const QString& strong, const QString& quiet, const QString& ground,
                      const QString& strong_colour, const QString& quiet_colour, const QString& mark_id,
                      const QString& glyph, const QString& glyph_colour, bool clickable);
    /// What the chips were last made from; the same words again keep them.
    QStringList m_chip_words;

    Tier m_tier = Tier::Unset;
};

class QuestionBar : public QFrame {
    Q_OBJECT
public:
    explicit QuestionBar(QWidget* parent = nullptr);

    /// Shows one question: its heading (upper-cased; "The question" when
    /// empty), where it comes from, its prose lines, its figure lines and
    /// what it asks. Blank lines are dropped. The expanded or collapsed state
    /// is kept.
    void set_question(const QString& label, const QString& source, const QStringList& lines,
                      const QStringList& data, const QString& asked = QString());
    /// Shows or hides the figures and the asked line.
    void toggle();
    /// The prose and, when expanded, the figures, white space collapsed.
    QString shown_text() const;
    bool expanded() const { return m_expanded; }

    QLabel* eyebrow;
    ElideLabel* source;
    QPushButton* more;
    QPushButton* choose;
    QPushButton* upload;
    WrapLabel* text;
    WrapLabel* figures;
    WrapLabel* asked;

signals:
    void chooseRequested();
    void uploadRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    // Collapsed, the prose is cut to two lines at the label's width.
    void fit_prose();

    bool m_expanded = true;
    QString m_prose_text;
    QStringList m_prose;
    QStringList m_data;
    QString m_asked;
};

class QuoteStrip : public QFrame {
    Q_OBJECT
public:
    explicit QuoteStrip(QWidget* parent = nullptr);

    /// The quotation that belongs to the seed (the problem id, "|" and the
    /// chosen question's label); the strip hides when there is none.
    void set_seed(const QString& seed);
    /// Shows one quotation, or hides the strip for none.
    void set_quote(const std::optional<Quote>& quote);
    /// The words as the strip shows them: longer than 118 characters, the
    /// first 115 less trailing blanks, commas and semicolons, then "...".
    static QString cut_words(const QString& words);

    QLabel* words;
    QLabel* who;
    QLabel* where;
};

class CreditStrip : public QFrame {
    Q_OBJECT
public:
    explicit CreditStrip(QWidget* parent = nullptr);
};

}  // namespace app
