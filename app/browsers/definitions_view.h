#pragma once
// "Definitions": the examined terms by group, searchable, each shown with
// its one-line definition, its explanation, its diagram where it has one,
// where it costs marks in the examination and its related terms. It only
// reads the definitions content and returns nothing.
//
//   DefinitionsView view;                     "Dimensions and form", "Length between perpendiculars"
//   view.search_field->setText("gz");         nine matches, "Righting lever" shown
//   DefinitionsView view(QString("KG"));      "The centres", "KG"

#include "app/kit/rows.h"
#include "app/kit/widgets.h"

#include <QDialog>
#include <QString>

#include <map>
#include <optional>
#include <string_view>
#include <vector>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace app::definitions {
struct DefinitionEntry;
}

namespace app {

/// Each group key of GROUPS to its title.
const std::map<QString, QString>& GROUP_TITLES();
/// The title of a group key; the key itself for one it lacks.
QString group_title(const QString& key);
/// The entry's symbol, or "" when it has none.
QString entry_symbol(const definitions::DefinitionEntry& entry);

/// One group in the left column.
class GroupRow : public SelectableRow {
    Q_OBJECT
public:
    GroupRow(const QString& key, int count, QWidget* parent = nullptr);

    const QString key;
};

/// One term in the middle column.
class TermRow : public SelectableRow {
    Q_OBJECT
public:
    explicit TermRow(const definitions::DefinitionEntry& entry, QWidget* parent = nullptr);

    const QString term;
};

class DefinitionsView : public QDialog {
    Q_OBJECT
public:
    static constexpr char TITLE[] = "Definitions";
    static constexpr char SUBTITLE[] =
        "The terms the written papers and the orals ask you to define. The one line at the top is the answer; the "
        "rest is why.";
    static constexpr char DEFINITION_EYEBROW[] = "The definition, as an examiner wants to hear it";
    static constexpr char EXAM_HEADING[] = "Where this costs marks";
    static constexpr char DIAGRAM_EYEBROW[] = "Diagram, not to scale";
    static constexpr int DIAGRAM_W = 300;
    static constexpr int DIAGRAM_H = 190;

    explicit DefinitionsView(const std::optional<QString>& term = std::nullopt, QWidget* parent = nullptr);

    /// Browses a group, selecting `term` when the group has it, else its
    /// first term; a search in progress is emptied.
    void select_group(const QString& key, const std::optional<QString>& term = std::nullopt);
    /// Runs on every change of the search text.
    void filter_terms(const QString& text);
    /// Selects a term in the list shown and shows its entry.
    void select_term(const QString& term);
    /// Selects a term whether or not the list shows it (the see-also links).
    void show_term(const QString& term);
    /// The card for a search without results.
    void show_nothing_found(const QString& needle);
    /// Builds an entry in the entry column.
    void show_entry(const definitions::DefinitionEntry& entry);

    QString current_group;
    std::optional<QString> current_term;

    // What the screen holds, for the window's checks and the tests.
    std::map<QString, GroupRow*> group_rows;
    std::map<QString, TermRow*> term_rows;
    /// The term rows in the order listed.
    std::vector<TermRow*> listed;
    QLineEdit* search_field;
    QLabel* terms_eyebrow;
    QLabel* terms_count;
    /// The box the entry (or the nothing-found card) is built in.
    QVBoxLayout* entry_box;
    QScrollArea* entry_scroller;

protected:
    /// Tab goes in reading order, whatever lists were rebuilt since.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* _header();
    QWidget* _group_column();
    QWidget* _term_column();
    QWidget* _entry_column();
    QWidget* _footer();

    QPushButton* m_close = nullptr;
    QWidget* _masthead(const definitions::DefinitionEntry& entry);
    QWidget* _definition_card(const definitions::DefinitionEntry& entry);
    QWidget* _body_card(const definitions::DefinitionEntry& entry);
    QWidget* _diagram(const definitions::DefinitionEntry& entry);
    QWidget* _exam_card(const definitions::DefinitionEntry& entry);
    QWidget* _see_also(const definitions::DefinitionEntry& entry);
    void _fill_terms(const std::vector<const definitions::DefinitionEntry*>& entries, const QString& heading);

    QVBoxLayout* m_term_list;
};

}  // namespace app
