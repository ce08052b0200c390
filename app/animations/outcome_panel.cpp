// The learning outcome above the chapter page: where the animation stands in
// the printed volume, the outcome sentence and three short lists (what to
// look for, what the reader can change, the figures shown), kept within a
// height budget so that the page never loses its room.
#include "app/animations/animations_view.h"

#include "app/animations/reading.h"
#include "app/kit/notifier.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include "stability/numfmt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace app {

namespace {

using stability::Json;

// Ties a list field of an outcome entry to its heading. The open card and the dialog both walk the
// table built from this type, so a new row shows up in both, in table order.
struct OutcomeList {
    const char* key;
    const char* caption;
};
constexpr std::array<OutcomeList, 3> LISTS = {{
    {"look_for", "What to look for"},
    {"controls", "What you can change"},
    {"numbers", "The numbers you will see"},
}};

// The result refers into `entry`, which must outlive it. A missing key, or an entry that is not an
// object, gives one shared null value, so callers can test the type without checking for presence
// first.
const Json& field(const Json& entry, const char* key)
{
    static const Json none;
    if (!entry.is_object()) {
        return none;
    }
    const auto found = entry.find(key);
    return found == entry.end() ? none : *found;
}

// A scalar field as text, blanks trimmed; a list or an object gives nothing.
QString text_field(const Json& entry, const char* key)
{
    const Json& value = field(entry, key);
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>()).trimmed();
    }
    // Integers are tested first because is_number() accepts them too, and a double cannot hold
    // every integer above 2^53.
    if (value.is_number_integer()) {
        return QString::fromStdString(stability::shortest(value.get<std::int64_t>()));
    }
    if (value.is_number()) {
        return QString::fromStdString(stability::shortest(value.get<double>()));
    }
    return QString();
}

QString label_colour(const QString& colour)
{
    return QStringLiteral("color: %1; background: transparent;").arg(colour);
}

// The label has no parent until a widget's layout takes it. Plain text is forced because Qt
// otherwise guesses the format, and a data text holding tags would be drawn as rich text.
QLabel* plain_label(const QString& text, const QFont& font, const QString& colour, bool wrap)
{
    QLabel* label = wrap ? new WrapLabel(text) : new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setStyleSheet(label_colour(colour));
    if (wrap) {
        // A wrapped text grows taller as it gets narrower. setSizePolicy replaces the whole
        // policy, so the new one must carry the height-for-width flag itself.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
    }
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* link_button(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setStyleSheet(link_button_style(PLAN_HEAD));
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(sans(12, QFont::DemiBold));
    return button;
}

// The texts of the labels under `layout`, in the order the layout holds them.
void collect_texts(const QLayout* layout, QStringList& texts)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (const QLayout* nested = item->layout()) {
            collect_texts(nested, texts);
            continue;
        }
        QWidget* widget = item->widget();
        if (widget == nullptr) {
            continue;
        }
        QString text;
        // This cast comes before the one to QLabel: QLabel::text() is not virtual, so a call
        // through the base class could miss ElideLabel's own text().
        if (auto* elided = qobject_cast<ElideLabel*>(widget)) {
            text = elided->text();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (const QLayout* inner = widget->layout()) {
            // A plain container, such as the holder of one list column, adds the texts of its own
            // layout. The card's buttons are no QLabel and have no layout, so their captions stay
            // out.
            collect_texts(inner, texts);
            continue;
        }
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
}

}  // namespace

// The smaller of three tenths of the view's height and what is left once the four fixed heights
// are taken off. At a height of 900 the first is 270; if 200 is left, the budget is 200. A view
// too short for the fixed heights gives 0.
int AnimationsView::panel_budget() const
{
    const int h = height();
    const int room = h - STRIP_H - CAPTION_H - BAR_H - WEB_MIN_H;
    return std::max(0, std::min(h * 3 / 10, room));
}

std::optional<Json> AnimationsView::outcome_for(int chapter, const QString& anchor) const
{
    const auto found = outcomes.find({chapter, anchor});
    if (found == outcomes.end()) {
        return std::nullopt;
    }
    return found->second;
}

QString AnimationsView::outcome_text_shown() const
{
    // isHidden() is asked rather than isVisible(), which is also false while the window around the
    // panel is not shown.
    if (outcome_panel == nullptr || outcome_panel->isHidden()) {
        return QString();
    }
    QStringList texts;
    collect_texts(m_card_box, texts);
    return texts.join(QLatin1Char(' '));
}

// The member is set before the store is written, so the fold holds for this run even if the write
// fails. The fold decides which widgets the card contains, hence the rebuild at the end.
void AnimationsView::set_outcome_folded(bool folded)
{
    m_folded = folded;
    {
        const std::unique_ptr<QSettings> store = reading::settings();
        store->setValue(QString::fromLatin1(FOLDED_KEY), folded);
        store->sync();
    }
    if (current_chapter) {
        _show_outcome(*current_chapter, current_anchor);
    }
}

void AnimationsView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (outcome_panel != nullptr) {
        _apply_budget();
    }
}

// Caps the panel's height and picks the one-line form when the budget is below FOLD_H. The card is
// rebuilt only when that choice changes, so a resize within one form just moves the cap.
void AnimationsView::_apply_budget()
{
    const int budget = panel_budget();
    const bool compact = budget < FOLD_H;
    // The one-line form keeps at least COMPACT_H even when the budget is 0, so its button stays
    // within reach.
    outcome_panel->setMaximumHeight(compact ? std::max(COMPACT_H, budget) : budget);
    if (m_compact != compact) {
        m_compact = compact;
        if (current_chapter) {
            _show_outcome(*current_chapter, current_anchor);
        }
    }
}

// The reading typeface needs both a loaded family and the switch; its size is raised by one and
// cut to whole points, so 11.5 gives 12. Labels keep the font they were built with, so a changed
// switch shows at the next rebuild.
QFont AnimationsView::_outcome_font(double size, int weight) const
{
    if (reading_family && reading::get(QStringLiteral("easier_reading"))) {
        QFont font(*reading_family);
        font.setPointSize(static_cast<int>(size + 1));
        font.setWeight(static_cast<QFont::Weight>(weight));
        font.setLetterSpacing(QFont::PercentageSpacing, 104);
        return font;
    }
    QFont font = sans(static_cast<int>(size), static_cast<QFont::Weight>(weight));
    if (size != static_cast<int>(size)) {
        // sans() was given the whole part, 11 for a size of 11.5. The fraction is restored by
        // turning pixels at 96 to the inch into points at 72 to the inch: 11.5 becomes 8.625.
        font.setPointSizeF(size * 72.0 / 96.0);
    }
    return font;
}

QString AnimationsView::_place(int chapter, const Json& entry) const
{
    const std::optional<Json> chapter_data = chapter_entry(chapter);
    int book = chapter;
    QString volume_name;
    if (chapter_data) {
        const Json& book_chapter = field(*chapter_data, "book_chapter");
        if (book_chapter.is_number()) {
            book = book_chapter.is_number_integer() ? static_cast<int>(book_chapter.get<std::int64_t>())
                                                    : static_cast<int>(book_chapter.get<double>());
        }
        const Json& name = field(*chapter_data, "volume_name");
        if (name.is_string()) {
            volume_name = QString::fromStdString(name.get<std::string>());
        }
    }
    const QString section = text_field(entry, "book_section");
    const QString own = volume_name.isEmpty() ? QString() : QStringLiteral("%1, chapter %2").arg(volume_name).arg(book);
    const QString head = QStringLiteral("In the book: ");
    if (!section.isEmpty()) {
        return own.isEmpty() ? head + section : head + section + QStringLiteral("  (") + own + QLatin1Char(')');
    }
    return head + (own.isEmpty() ? QStringLiteral("chapter %1").arg(chapter) : own);
}

// Empties the card and builds it anew: hidden, one line, folded or open. Each path that shows
// something ends in _reveal_outcome, which the new widgets need before the panel's height is
// right.
void AnimationsView::_show_outcome(int chapter, const std::optional<QString>& anchor)
{
    clear_layout(m_card_box);
    const std::optional<Json> entry = anchor ? outcome_for(chapter, *anchor) : std::nullopt;
    const QString outcome = entry ? text_field(*entry, "outcome") : QString();
    // The panel needs an outcome sentence or at least one thing to look for. An entry with only
    // the other two lists keeps it hidden.
    if (!entry || (outcome.isEmpty() && _as_list(field(*entry, "look_for")).isEmpty())) {
        outcome_panel->hide();
        return;
    }
    const QString place = _place(chapter, *entry);
    const QString level = text_field(*entry, "level");

    if (m_compact == true) {
        m_card_box->setContentsMargins(14, 2, 14, 2);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* line = new ElideLabel(outcome.isEmpty() ? place : place + QStringLiteral("  -  ") + outcome);
        line->setFont(_outcome_font(11.5, QFont::Normal));
        line->setStyleSheet(label_colour(INK));
        line->setToolTip(outcome);
        row->addWidget(line, 1);
        QPushButton* full = link_button(QStringLiteral("Full outcome"));
        full->setObjectName(QStringLiteral("OutcomeFull"));
        // The click comes later, when the string behind `anchor` may have changed, so the lambda
        // keeps its own copy.
        const QString chosen = *anchor;
        connect(full, &QPushButton::clicked, this, [this, chapter, chosen] { _outcome_dialog(chapter, chosen); });
        row->addWidget(full);
        m_card_box->addLayout(row);
        _reveal_outcome();
        return;
    }
    m_card_box->setContentsMargins(22, 12, 22, 12);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    // The place wraps rather than push the fold button out of a narrow pane;
    // it takes the spare width itself.
    head->addWidget(plain_label(place.toUpper(), _outcome_font(11, QFont::Bold), PLAN_HEAD, true), 1);
    if (!level.isEmpty()) {
        head->addWidget(new Chip(level, GOLD_DARK, GOLD_TINT), 0, Qt::AlignTop);
    }
    QPushButton* fold = link_button(m_folded ? QStringLiteral("Show more") : QStringLiteral("Show less"));
    fold->setObjectName(QStringLiteral("OutcomeFold"));
    fold->setToolTip(QStringLiteral("Fold the learning outcome away, or open it out"));
    connect(fold, &QPushButton::clicked, this, [this] { set_outcome_folded(!m_folded); });
    head->addWidget(fold, 0, Qt::AlignTop);
    m_card_box->addLayout(head);

    if (!outcome.isEmpty()) {
        m_card_box->addWidget(plain_label(outcome, _outcome_font(m_folded ? 13 : 14, QFont::DemiBold), INK, true));
    }
    // When folded, the lists are not built at all, so outcome_text_shown leaves them out too.
    if (m_folded) {
        _reveal_outcome();
        return;
    }

    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    for (const OutcomeList& list : LISTS) {
        const QStringList items = _as_list(field(*entry, list.key));
        if (items.isEmpty()) {
            continue;
        }
        auto* holder = new QWidget;
        holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        column->addWidget(plain_label(QString::fromLatin1(list.caption).toUpper(), _outcome_font(10.5, QFont::Bold),
                                      PLAN_HEAD, false));
        for (const QString& item : items) {
            auto* line = new QHBoxLayout;
            line->setSpacing(6);
            QLabel* bullet = plain_label(QStringLiteral("\u2022"), sans(12, QFont::Bold), PLAN_EDGE, false);
            bullet->setFixedWidth(10);
            line->addWidget(bullet, 0, Qt::AlignTop);
            line->addWidget(plain_label(item, _outcome_font(12, QFont::Normal), INK, true), 1);
            column->addLayout(line);
        }
        column->addStretch(1);
        columns->addWidget(holder, 1);
    }
    if (columns->count() > 0) {
        m_card_box->addLayout(columns);
    } else {
        // The layout was created without a parent and never added to the card, so nothing else
        // would delete it.
        delete columns;
    }
    _reveal_outcome();
}

void AnimationsView::_reveal_outcome()
{
    outcome_panel->show();
    // Widgets added to a card already on screen are shown only on the next
    // pass of the event loop, and until then count for nothing in the
    // panel's height: show them now, so the height is right at once.
    for (QWidget* child : outcome_card->findChildren<QWidget*>()) {
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            child->show();
        }
    }
    // Lays the card out now rather than at a later event, then tells the layout around the panel
    // that its size hint has changed.
    m_card_box->activate();
    outcome_panel->updateGeometry();
}

// Looks the entry up again by chapter and anchor and lists everything, whatever the fold. A list
// without items gets no heading.
void AnimationsView::_outcome_dialog(int chapter, const QString& anchor)
{
    const std::optional<Json> entry = outcome_for(chapter, anchor);
    QString text = entry ? text_field(*entry, "outcome") : QString();
    if (entry) {
        for (const OutcomeList& list : LISTS) {
            const QStringList items = _as_list(field(*entry, list.key));
            if (items.isEmpty()) {
                continue;
            }
            text += QStringLiteral("\n\n") + QString::fromLatin1(list.caption).toUpper();
            for (const QString& item : items) {
                text += QStringLiteral("\n- ") + item;
            }
        }
    }
    const QString title = QStringLiteral("Learning outcome");
    // With a sink in place the text goes to the notifier and no box opens here; otherwise exec()
    // waits until the box is closed.
    if (notifier::sink_slot()) {
        notifier::information(this, title, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The selectors match by object name, so the rules do not spread to child widgets, and renaming
// either object would drop its style. Labels carry their colours in style sheets of their own, set
// when built, so the card is rebuilt as well.
void AnimationsView::_style_outcome_panel()
{
    outcome_panel->setStyleSheet(QStringLiteral("QScrollArea#OutcomeWrap { background: %1; border: none; "
                                                "border-bottom: 1px solid %2; }")
                                     .arg(PLAN_TINT, PLAN_BORDER));
    outcome_card->setStyleSheet(QStringLiteral("QFrame#OutcomeCard { background: %1; border: none; "
                                               "border-left: 4px solid %2; }")
                                    .arg(PLAN_TINT, PLAN_EDGE));
    if (current_chapter) {
        _show_outcome(*current_chapter, current_anchor);
    }
}

}  // namespace app
