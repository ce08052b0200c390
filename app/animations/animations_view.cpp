/*
 * Drives the chapter browser from the JSON index: the index becomes a tree, and a choice in the
 * tree becomes a page load or a scroll. Choices pass through _choose to show_animation, which
 * scrolls the page already loaded or starts a new load; _loading_changed then takes up the finish,
 * applies the stored reading aids, scrolls to the pending anchor and emits chapterLoaded.
 * current_chapter, m_loaded and m_load_serial together decide between scrolling and loading, so
 * clearing current_chapter is how other methods force a fresh load. The reading aids live in the
 * settings store, which has to be written before the page scripts are rebuilt from it.
 */
#include "app/animations/animations_view.h"

#include "app/animations/reading.h"
#include "app/animations/wall.h"
#include "app/kit/frames.h"
#include "app/kit/rows.h"
#include "app/kit/theme.h"
#include "app/kit/wait.h"
#include "app/kit/widgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <algorithm>
#include <memory>

// The check boxes' tick lives among the reading aids' resources.
static void register_reading_resources() { Q_INIT_RESOURCE(reading); }

namespace app {

namespace {

using stability::Json;

// The order of the headings in the tree. A chapter whose volume is not in this list gets no node,
// yet show_animation can still load it, since that looks in the index and not in the tree.
const QStringList VOLUMES = {QStringLiteral("vol1"), QStringLiteral("vol2"), QStringLiteral("vol3")};

// The page scripts of the reading aids, by aid.
const char* const EASIER_SCRIPT = "easier-reading";
const char* const SLOWER_SCRIPT = "slower-motion";
const char* const UNITS_SCRIPT = "numbers-with-units";

// Scrolls the panel with the given id to the top of the page and outlines
// it for a moment; false when the page has no such element.
const char* const SCROLL_JS = R"js((function (id) {
    var panel = document.getElementById(id);
    if (!panel) {
        return false;
    }
    panel.scrollIntoView({block: "start"});
    var outline = panel.style.outline;
    var offset = panel.style.outlineOffset;
    panel.style.outline = "3px solid #C89B3C";
    panel.style.outlineOffset = "6px";
    setTimeout(function () {
        panel.style.outline = outline;
        panel.style.outlineOffset = offset;
    }, 1800);
    return true;
}))js";

const char* const SCROLL_TOP_JS = "window.scrollTo(0, 0); true;";

// Gives an empty string for an entry that is no object, a missing key and a value of another type
// alike, so callers can chain lookups without checks. A number stored where text is expected, such
// as 3, also reads as empty.
QString text_of(const Json& entry, const char* key)
{
    if (!entry.is_object()) {
        return QString();
    }
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) {
        return QString();
    }
    return QString::fromStdString(found->get<std::string>());
}

std::optional<int> int_of(const Json& entry, const char* key)
{
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number()) {
        return std::nullopt;
    }
    if (found->is_number_integer()) {
        return static_cast<int>(found->get<std::int64_t>());
    }
    return static_cast<int>(found->get<double>());
}

// Returns a reference into the index, or to one static empty array when the list is missing or no
// array. Callers may therefore loop without checks, and _build_tree may keep pointers to the
// entries.
const Json& list_of(const Json& index, const char* key)
{
    static const Json empty = Json::array();
    if (!index.is_object()) {
        return empty;
    }
    const auto found = index.find(key);
    return found != index.end() && found->is_array() ? *found : empty;
}

// The sans face at a pixel size that may hold a half.
QFont sans_px(double px, QFont::Weight weight, std::optional<double> spacing = std::nullopt)
{
    QFont font = sans(static_cast<int>(px), weight, spacing);
    // Qt's pixel sizes are whole numbers, so a half goes in as points at 96 dots per inch: 12.5 px
    // becomes 12.5 * 72 / 96 = 9.375 pt and replaces the size set from the cut-off 12. A whole
    // size such as 11 skips this.
    if (px != static_cast<int>(px)) {
        font.setPointSizeF(px * 72.0 / 96.0);
    }
    return font;
}

// Serial 7 gives "load=7". show_animation writes this onto the URL and _loading_changed compares
// against it, so both have to build it here or no finish would be recognised.
QString serial_query(int serial) { return QStringLiteral("load=%1").arg(serial); }

// The outcome's scroll area asks for the height its card needs at the width
// it has, so that a short outcome takes a short panel; its height limit
// keeps a long one within the budget, scrolled.
class OutcomeWrap : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        QSize hint = QScrollArea::sizeHint();
        const QWidget* body = widget();
        if (body == nullptr) {
            return hint;
        }
        // Before the first layout the viewport may have no width yet; the card's preferred width
        // stands in, since a height for width 0 would mean nothing.
        const int width = viewport()->width() > 0 ? viewport()->width() : body->sizeHint().width();
        const int height = body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
        hint.setHeight(height + 2 * frameWidth());
        return hint;
    }

    // The scroll bar's own least height is no floor for the panel: the
    // one-line form keeps just its line.
    QSize minimumSizeHint() const override
    {
        // A card needing 180 px may be squeezed to 30, and one needing 18 px has 18 as its least
        // height.
        return QSize(QScrollArea::minimumSizeHint().width(),
                     std::min(AnimationsView::COMPACT_H, sizeHint().height()));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // A new width changes how the text wraps and so the height wanted from sizeHint. A change
        // of height alone does not, and asking for a new layout then would be needless work.
        if (event->size().width() != event->oldSize().width()) {
            updateGeometry();
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The tree

void _Tree::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Handled keys do not reach the base class, so one key press emits itemActivated from here and
    // is not interpreted a second time. Without a current item the key takes the usual route.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && currentItem() != nullptr) {
        emit itemActivated(currentItem(), 0);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Building

AnimationsView::AnimationsView(QWidget* parent)
    : QFrame(parent), index(load_index()), outcomes(load_outcomes()), reading_family(reading::load_qt_font())
{
    // The style sheet selects by this name, which keeps the background from spreading to the other
    // QFrames inside the view.
    setObjectName(QStringLiteral("AnimationsView"));
    setStyleSheet(QStringLiteral("QFrame#AnimationsView { background: %1; }").arg(BG_SOFT));
    {
        const std::unique_ptr<QSettings> store = reading::settings();
        const QVariant stored = store->value(QString::fromLatin1(FOLDED_KEY));
        // Some QSettings formats hand a stored bool back as text, so both forms are read. A
        // missing value is an invalid variant with empty text and comes out as not folded, as does
        // any text but the two spellings here.
        m_folded = stored.typeId() == QMetaType::Bool
                       ? stored.toBool()
                       : (stored.toString() == QLatin1String("true") || stored.toString() == QLatin1String("True"));
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_strip());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_tree_panel());
    row->addWidget(_pane(), 1);
    column->addLayout(row, 1);
}

// The page is the web view's child and goes with it.
AnimationsView::~AnimationsView() = default;

QWidget* AnimationsView::_strip()
{
    QFrame* strip = ruled_strip(QStringLiteral("AnimStrip"), WHITE, QStringLiteral("bottom"));
    strip->setFixedHeight(STRIP_H);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(14);
    row->addWidget(glyph_label(QStringLiteral("play"), TEAL, 22), 0, Qt::AlignVCenter);

    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addStretch(1);
    words->addWidget(_label(QString::fromLatin1(TITLE), 17, NAVY, QFont::DemiBold, false, QStringLiteral("serif")));
    ElideLabel* subtitle = elide_label(QString::fromLatin1(SUBTITLE), 11, MID);
    subtitle->setToolTip(QString::fromLatin1(SUBTITLE));
    words->addWidget(subtitle);
    words->addStretch(1);
    row->addLayout(words, 1);

    back_button = nav_button(QStringLiteral("Back to the solver"), nullptr, MID, true);
    back_button->setObjectName(QStringLiteral("AnimBack"));
    // Passes the click on as the view's own signal; the view itself does not switch anything.
    connect(back_button, &QPushButton::clicked, this, &AnimationsView::backRequested);
    row->addWidget(back_button, 0, Qt::AlignVCenter);
    return strip;
}

QWidget* AnimationsView::_tree_panel()
{
    tree = new _Tree;
    tree->setObjectName(QStringLiteral("AnimTree"));
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    tree->setIndentation(14);
    tree->setAnimated(false);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setFont(sans_px(12.5, QFont::Normal));
    // Has to be off, because Qt would otherwise stretch the last column, the one with the book
    // chapter, in spite of its Fixed mode. Column 0 takes up the remaining width instead.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    tree->header()->resizeSection(1, BOOK_COL_W);
    tree->setStyleSheet(QStringLiteral("QTreeWidget#AnimTree { background: %1; border: none; outline: 0; "
                                       "padding: 8px 6px; }"
                                       "QTreeWidget#AnimTree::item { padding: 5px 6px; color: %2; "
                                       "border-radius: 6px; }"
                                       "QTreeWidget#AnimTree::item:hover { background: %3; }"
                                       "QTreeWidget#AnimTree::item:selected { background: %4; color: %5; }")
                            .arg(WHITE, INK, BG, TEAL_TINT, TEAL));
    // Filled before the signals are connected: caption and page are still null at this point, as
    // _pane runs later, and a call of _choose would reach them.
    _build_tree();
    // Clicking the row that is already current changes no current item, so this signal is what
    // lets a reader scroll back to a panel by clicking it again. The currentItemChanged connection
    // below covers moving by arrow keys.
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { _choose(item); });
    connect(tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { _choose(item); });
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { _choose(item); });

    auto* foot_box = new QHBoxLayout;
    foot_box->setContentsMargins(14, 8, 14, 8);
    foot_box->setSpacing(8);
    foot_box->addWidget(glyph_label(QStringLiteral("verified"), TEAL, 14), 0, Qt::AlignTop);
    foot = _label(QStringLiteral("%1 chapters, %2 laboratories and animations")
                      .arg(chapter_count())
                      .arg(animation_count()),
                  11, MID, QFont::Normal, true);
    foot_box->addWidget(foot, 1);
    return list_column({.stem = QStringLiteral("AnimTree"),
                        .ground = WHITE,
                        .width = TREE_W,
                        .head = ListHead::None,
                        .view = tree,
                        .foot = foot_box})
        .frame;
}

// Groups the chapters by volume, in index order within each, and hangs every chapter's animations
// below it. Each chapter and animation item carries a pair of number and anchor in column 0's
// UserRole, which _choose reads back; item_map holds the opposite direction, from that pair to the
// item, for show_animation.
void AnimationsView::_build_tree()
{
    for (const QString& volume : VOLUMES) {
        // Pointers into the index member, which is const and outlives this loop; no entry is
        // copied.
        std::vector<const Json*> chapters;
        for (const Json& entry : list_of(index, "chapters")) {
            if (text_of(entry, "volume") == volume) {
                chapters.push_back(&entry);
            }
        }
        // A volume without chapters gets no heading, and the calls of front() below rely on at
        // least one entry.
        if (chapters.empty()) {
            continue;
        }
        auto* heading = new QTreeWidgetItem(tree);
        // The first chapter's part and volume name speak for the whole volume; the other chapters'
        // values are not compared with them.
        heading->setText(0, QStringLiteral("%1  -  %2").arg(text_of(*chapters.front(), "part"),
                                                            text_of(*chapters.front(), "volume_name")));
        heading->setFont(0, sans_px(11, QFont::Bold, 1.0));
        heading->setForeground(0, QColor(TEAL_DEEP));
        // Enabled but not selectable, so a heading can be opened and closed without taking the
        // highlight. It holds no UserRole data either, which makes _choose pass over it.
        heading->setFlags(Qt::ItemIsEnabled);

        for (const Json* entry : chapters) {
            const std::optional<int> number = int_of(*entry, "chapter");
            // The number is the key for the page, the map and the animations, so a chapter without
            // one cannot be shown and is left out of the tree.
            if (!number) {
                continue;
            }
            // Two numberings: "chapter" keys the page, "book_chapter" is what the reader sees. An
            // entry with chapter 12 and book_chapter 4 reads "book ch 4" but still loads chapter
            // 12; without book_chapter it reads "book ch 12".
            const int book = int_of(*entry, "book_chapter").value_or(*number);
            const QString book_text = QStringLiteral("book ch %1").arg(book);
            const QString title = text_of(*entry, "title");
            auto* node = new QTreeWidgetItem(heading);
            node->setText(0, title);
            node->setText(1, book_text);
            node->setFont(0, sans_px(12.5, QFont::DemiBold));
            node->setFont(1, sans_px(10.5, QFont::DemiBold));
            node->setForeground(1, QColor(MID));
            node->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            const QString tip = QStringLiteral("%1 - %2, chapter %3 (%4 laboratories and animations)")
                                    .arg(title, text_of(*entry, "volume_name"))
                                    .arg(book)
                                    .arg(int_of(*entry, "count").value_or(0));
            node->setToolTip(0, tip);
            node->setToolTip(1, tip);
            // The empty QVariant in second place marks the whole chapter, without an anchor. The
            // list must keep exactly two parts, as _choose rejects any other length.
            node->setData(0, Qt::UserRole, QVariantList{*number, QVariant()});
            // emplace keeps the first node when a number occurs twice, which agrees with
            // chapter_entry, where the first match wins too.
            item_map.emplace(std::make_pair(*number, std::optional<QString>()), node);

            for (const Json& animation : animations_in(*number)) {
                const QString anchor = text_of(animation, "anchor");
                const QString name = text_of(animation, "title");
                auto* leaf = new QTreeWidgetItem(node);
                leaf->setText(0, name);
                leaf->setText(1, book_text);
                leaf->setFont(0, sans_px(12.5, QFont::Normal));
                leaf->setFont(1, sans_px(10.5, QFont::Normal));
                leaf->setForeground(0, QColor(text_of(animation, "kind") == QLatin1String("animation") ? NAVY : INK));
                leaf->setForeground(1, QColor(MUTED));
                leaf->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
                QString leaf_tip = name;
                // The title column's tip is the outcome sentence when there is one and the title
                // otherwise; the book column's tip stays the title.
                if (const std::optional<Json> outcome = outcome_for(*number, anchor)) {
                    const QString sentence = text_of(*outcome, "outcome");
                    if (!sentence.isEmpty()) {
                        leaf_tip = sentence;
                    }
                }
                leaf->setToolTip(0, leaf_tip);
                leaf->setToolTip(1, name);
                leaf->setData(0, Qt::UserRole, QVariantList{*number, anchor});
                item_map.emplace(std::make_pair(*number, std::optional<QString>(anchor)), leaf);
            }
        }
        // Opens the volume headings; chapter nodes start closed and open by the reader's hand or
        // when show_animation selects one of their animations.
        heading->setExpanded(true);
    }
}

QWidget* AnimationsView::_pane()
{
    QWidget* pane = ground_widget(QStringLiteral("AnimPane"), WHITE);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QFrame* caption_strip = ruled_strip(QStringLiteral("AnimCaption"), BG, QStringLiteral("bottom"));
    caption_strip->setFixedHeight(CAPTION_H);
    auto* caption_row = new QHBoxLayout(caption_strip);
    caption_row->setContentsMargins(18, 0, 18, 0);
    caption = elide_label(QStringLiteral("Choose a chapter or an animation on the left."), 12, MID);
    caption_row->addWidget(caption, 1);
    column->addWidget(caption_strip);

    column->addWidget(_reading_bar());

    outcome_card = new QFrame;
    outcome_card->setObjectName(QStringLiteral("OutcomeCard"));
    m_card_box = new QVBoxLayout(outcome_card);
    m_card_box->setSpacing(6);
    m_card_box->setContentsMargins(22, 12, 22, 12);
    outcome_panel = new OutcomeWrap;
    outcome_panel->setObjectName(QStringLiteral("OutcomeWrap"));
    outcome_panel->setWidget(outcome_card);
    // Lets the card follow the viewport's width, which OutcomeWrap::sizeHint relies on when it
    // asks for the card's height at that width.
    outcome_panel->setWidgetResizable(true);
    outcome_panel->setFrameShape(QFrame::NoFrame);
    outcome_panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outcome_panel->setMaximumHeight(INITIAL_PANEL_H);
    outcome_panel->hide();
    _style_outcome_panel();
    column->addWidget(outcome_panel);

    web = new QWebEngineView;
    // Qt requires a page's profile to outlive the page, so the one from offline_profile() must not
    // be destroyed while this view exists.
    page = new OfflinePage(offline_profile(), web);
    web->setPage(page);
    web->setContextMenuPolicy(Qt::NoContextMenu);
    connect(page, &QWebEnginePage::loadingChanged, this, &AnimationsView::_loading_changed);
    // Needs the page to exist, and comes before any load because a script put into the collection
    // acts on documents loaded afterwards.
    _install_reading_scripts();
    column->addWidget(web, 1);
    return pane;
}

QWidget* AnimationsView::_reading_bar()
{
    // A static local runs the registration once, however many views are built, and before the
    // style sheet below asks for the tick image. The helper sits outside the namespace because
    // Q_INIT_RESOURCE cannot be used inside one.
    static const bool registered = (register_reading_resources(), true);
    Q_UNUSED(registered);
    QFrame* bar = ruled_strip(QStringLiteral("ReadingBar"), WHITE, QStringLiteral("bottom"));
    bar->setFixedHeight(BAR_H);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(18);
    row->addWidget(_label(QStringLiteral("Reading support"), 11, MID, QFont::Bold, false, QString(), 1.0, true));
    for (const QString& key : reading::KEYS()) {
        auto* box = new QCheckBox(reading::LABELS().value(key));
        box->setObjectName(QStringLiteral("reading_") + key);
        box->setToolTip(reading::TIPS().value(key));
        box->setFont(sans_px(12.5, QFont::Normal));
        box->setCursor(Qt::PointingHandCursor);
        box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; spacing: 6px; background: transparent; }"
                                          "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid %2;"
                                          " border-radius: 4px; background: %3; }"
                                          "QCheckBox::indicator:hover { border-color: %4; }"
                                          "QCheckBox::indicator:checked { background: %4; border-color: %4;"
                                          " image: url(:/corvalen/reading/tick.svg); }")
                               .arg(INK, BORDER_STRONG, WHITE, TEAL));
        // Set before the connection is made: a stored aid would otherwise emit toggled and send
        // set_reading to a page that _pane has not created yet.
        box->setChecked(reading::get(key));
        // Copies the key, since the loop's reference is gone by the time the box is toggled.
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) { set_reading(key, on); });
        reading_boxes.emplace(key, box);
        row->addWidget(box);
    }
    // Goes over reading_boxes, so it has to follow the loop that fills the map.
    _mark_unsaved();
    row->addStretch(1);
    reset_button = new QPushButton(QStringLiteral("Reset view"));
    reset_button->setObjectName(QStringLiteral("ReadingReset"));
    reset_button->setStyleSheet(quiet_button_style());
    reset_button->setFixedHeight(28);
    reset_button->setCursor(Qt::PointingHandCursor);
    reset_button->setToolTip(QStringLiteral("Switch every reading aid off and show the chapter as printed"));
    connect(reset_button, &QPushButton::clicked, this, &AnimationsView::reset_view);
    row->addWidget(reset_button);
    return bar;
}

// ---------------------------------------------------------------------------
// The index

int AnimationsView::chapter_count() const { return static_cast<int>(list_of(index, "chapters").size()); }

// Counts the entries of the index list as they stand, including those for which the tree has no
// item.
int AnimationsView::animation_count() const { return static_cast<int>(list_of(index, "animations").size()); }

// Scans the whole list on each call and returns copies, so the result does not depend on
// references into the index.
std::vector<Json> AnimationsView::animations_in(int chapter) const
{
    std::vector<Json> found;
    for (const Json& entry : list_of(index, "animations")) {
        // An entry without a usable number gives an empty optional, which equals no int, so it is
        // passed over.
        if (int_of(entry, "chapter") == chapter) {
            found.push_back(entry);
        }
    }
    return found;
}

std::optional<Json> AnimationsView::chapter_entry(int chapter) const
{
    for (const Json& entry : list_of(index, "chapters")) {
        if (int_of(entry, "chapter") == chapter) {
            return entry;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Showing a chapter

void AnimationsView::_choose(QTreeWidgetItem* item)
{
    // show_animation moves the tree's current item itself, which emits currentItemChanged and
    // leads back here; m_choosing stops that second round. The item is null when the tree loses
    // its current item.
    if (item == nullptr || m_choosing) {
        return;
    }
    const QVariantList stands_for = item->data(0, Qt::UserRole).toList();
    // A volume heading carries no data, so its list is empty and the choice ends here.
    if (stands_for.size() != 2) {
        return;
    }
    const QVariant anchor = stands_for.at(1);
    show_animation(stands_for.at(0).toInt(),
                   anchor.isNull() ? std::nullopt : std::optional<QString>(anchor.toString()));
}

void AnimationsView::show_animation(int chapter, const std::optional<QString>& asked)
{
    // Looked up before anything is changed, so an unknown chapter leaves the tree, caption,
    // outcome and page as they were.
    const std::optional<Json> entry = chapter_entry(chapter);
    if (!entry) {
        return;
    }
    // An empty anchor counts as none, which makes it find the chapter's own node and the top of
    // the page.
    const std::optional<QString> anchor = asked && !asked->isEmpty() ? asked : std::nullopt;

    if (const auto found = item_map.find({chapter, anchor}); found != item_map.end()) {
        m_choosing = true;
        // Clears the flag when this block is left by any way, so that later choices in the tree
        // are heard again.
        const auto cleared = qScopeGuard([this] { m_choosing = false; });
        tree->setCurrentItem(found->second);
        if (QTreeWidgetItem* parent = found->second->parent()) {
            parent->setExpanded(true);
        }
    }

    // The caption is the chapter's title, followed by the title of the first animation with this
    // anchor. An anchor the index does not hold leaves the chapter's title alone.
    QString words = text_of(*entry, "title");
    if (anchor) {
        for (const Json& animation : animations_in(chapter)) {
            if (text_of(animation, "anchor") == *anchor) {
                words += QStringLiteral("   -   ") + text_of(animation, "title");
                break;
            }
        }
    }
    caption->setText(words);
    caption->setToolTip(words);

    // The pending anchor waits for _loading_changed to scroll to it, while current_anchor
    // remembers the place for _reload_current.
    m_pending_anchor = anchor;
    current_anchor = anchor;
    _show_outcome(chapter, anchor);

    // m_loaded is true after a good load, false after a failed one and empty while loading. Only
    // true allows a mere scroll, so choosing a chapter again after a failure loads it again.
    if (current_chapter == chapter && m_loaded == true) {
        _scroll_to(anchor);
        return;
    }
    // All state is settled before the load starts, since _loading_changed reads it. The serial
    // must rise before the URL is built: going from 7 to 8 gives "?load=8", and a late finish of
    // "?load=7" no longer matches.
    current_chapter = chapter;
    m_loaded.reset();
    ++m_load_serial;
    QUrl url = chapter_url(chapter);
    url.setQuery(serial_query(m_load_serial));
    page->load(url);
}

void AnimationsView::_loading_changed(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        return;
    }
    // A finish of a load already superseded, or of a page given as text.
    if (info.url().query() != serial_query(m_load_serial)) {
        return;
    }
    // A stopped load counts as a failure here, just like one that went wrong.
    const bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
    m_loaded = ok;
    if (ok) {
        // With the aid on, its installed script may already have run in this document, so the aid
        // scripts have to bear a second run on the same page. Slower motion is absent here because
        // it must wrap the timers before the chapter's own scripts start.
        if (reading::get(QStringLiteral("easier_reading"))) {
            _run(reading::easier_reading_js(reading::easier_reading_css()));
        }
        if (reading::get(QStringLiteral("numbers_with_units"))) {
            _run(reading::NUMBERS_WITH_UNITS_JS());
        }
        // Comes after the aids, so that any change they make to the layout is asked for before the
        // panel's position is taken. Without an anchor a new page already stands at its top.
        if (m_pending_anchor) {
            _scroll_to(m_pending_anchor);
        }
    }
    // Emitted last, so that a listener such as load_and_wait finds loaded() settled.
    emit chapterLoaded(current_chapter.value_or(0), ok);
}

void AnimationsView::_scroll_to(const std::optional<QString>& anchor)
{
    if (!anchor) {
        _run(QString::fromLatin1(SCROLL_TOP_JS));
        return;
    }
    _run(scroll_script(*anchor));
}

// Returns at once and drops the script's answer, so a scroll to a panel the page lacks passes
// silently. The main world is the one the chapter's own scripts run in; use evaluate when the
// value matters.
void AnimationsView::_run(const QString& script) { page->runJavaScript(script, QWebEngineScript::MainWorld); }

// ---------------------------------------------------------------------------
// The waits

bool AnimationsView::load_and_wait(int chapter, const std::optional<QString>& anchor, int limit_ms)
{
    BoundedWait<bool> wait(limit_ms);
    // Connected before the load begins, so that its finish cannot be missed.
    const QMetaObject::Connection connection =
        connect(this, &AnimationsView::chapterLoaded, this, [answer = wait.answer()](int, bool ok) { answer(ok); });
    const auto done = qScopeGuard([&] { QObject::disconnect(connection); });
    // Makes show_animation load even if this chapter is already on screen; a mere scroll would
    // emit no chapterLoaded and the wait would have nothing to hear.
    current_chapter.reset();
    show_animation(chapter, anchor);
    // Running out of time and a failed load both give false. After a load was started, loaded()
    // tells them apart: empty in the first case, false in the second.
    return wait.result().value_or(false);
}

std::optional<QVariant> AnimationsView::evaluate(const QString& script, int limit_ms)
{
    BoundedWait<QVariant> wait(limit_ms);
    page->runJavaScript(script, QWebEngineScript::MainWorld,
                        [answer = wait.answer()](const QVariant& value) { answer(value); });
    return wait.result();
}

bool AnimationsView::load_html_and_wait(const QString& html, int limit_ms)
{
    BoundedWait<bool> wait(limit_ms);
    // Listens to the page's own signal, because _loading_changed drops a finish without the
    // current serial and emits no chapterLoaded for it.
    const QMetaObject::Connection connection =
        connect(page, &QWebEnginePage::loadFinished, this, [answer = wait.answer()](bool ok) { answer(ok); });
    const auto done = qScopeGuard([&] { QObject::disconnect(connection); });
    // The text replaces the chapter on screen while m_loaded may still be true; without this
    // reset, choosing that same chapter next would scroll the text page instead of loading the
    // chapter.
    current_chapter.reset();
    m_pending_anchor.reset();
    page->setHtml(html, QUrl(QStringLiteral("data:text/html,")));
    return wait.result().value_or(false);
}

// ---------------------------------------------------------------------------
// The reading aids

QMap<QString, bool> AnimationsView::reading_state() const
{
    QMap<QString, bool> state;
    for (const QString& key : reading::KEYS()) {
        state.insert(key, reading::get(key));
    }
    return state;
}

// Rebuilds the collection from the store: the aids' scripts are removed by name and those switched
// on are added again, so repeated calls leave no doubles. The document now on screen is untouched,
// which is why callers also use _run or reload.
void AnimationsView::_install_reading_scripts()
{
    QWebEngineScriptCollection& scripts = page->scripts();
    for (const char* name : {EASIER_SCRIPT, SLOWER_SCRIPT, UNITS_SCRIPT}) {
        // find returns a list of its own, so removing from the collection does not disturb this
        // loop.
        for (const QWebEngineScript& script : scripts.find(QString::fromLatin1(name))) {
            scripts.remove(script);
        }
    }
    const auto add = [&scripts](const char* name, QWebEngineScript::InjectionPoint point, const QString& source) {
        QWebEngineScript script;
        script.setName(QString::fromLatin1(name));
        script.setInjectionPoint(point);
        // Shares the chapter's own globals; in an isolated world, replaced timer functions would
        // not be the ones the chapter calls.
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(source);
        scripts.insert(script);
    };
    if (reading::get(QStringLiteral("easier_reading"))) {
        add(EASIER_SCRIPT, QWebEngineScript::DocumentReady, reading::easier_reading_js(reading::easier_reading_css()));
    }
    if (reading::get(QStringLiteral("slower_motion"))) {
        // Injected at document creation, ahead of the chapter's scripts, whereas the other two
        // wait until the document's elements are there to work on.
        add(SLOWER_SCRIPT, QWebEngineScript::DocumentCreation, reading::SLOWER_MOTION_JS());
    }
    if (reading::get(QStringLiteral("numbers_with_units"))) {
        add(UNITS_SCRIPT, QWebEngineScript::DocumentReady, reading::NUMBERS_WITH_UNITS_JS());
    }
}

void AnimationsView::_reload_current()
{
    if (!current_chapter) {
        return;
    }
    // Number and anchor are copied first, because the chapter is cleared next to force the load
    // and show_animation overwrites current_anchor.
    const int chapter = *current_chapter;
    const std::optional<QString> anchor = current_anchor;
    current_chapter.reset();
    show_animation(chapter, anchor);
}

void AnimationsView::set_reading(const QString& key, bool on)
{
    if (!reading::KEYS().contains(key)) {
        return;
    }
    // Stored first: _mark_unsaved and _install_reading_scripts below both read the store, not the
    // argument.
    reading::put(key, on);
    _mark_unsaved();
    // A click on the box arrives with the tick already right; a call from code may not. The
    // blocker keeps the corrected tick from emitting toggled and entering this method again.
    if (const auto found = reading_boxes.find(key); found != reading_boxes.end() && found->second->isChecked() != on) {
        const QSignalBlocker blocker(found->second);
        found->second->setChecked(on);
    }
    _install_reading_scripts();

    if (key == QLatin1String("easier_reading")) {
        _run(on ? reading::easier_reading_js(reading::easier_reading_css()) : reading::REMOVE_EASIER_READING_JS());
        _style_outcome_panel();
    } else if (key == QLatin1String("numbers_with_units")) {
        _run(on ? reading::NUMBERS_WITH_UNITS_JS() : reading::NUMBERS_OFF_JS());
    } else if (current_chapter) {
        // The timers are wrapped before the chapter's own scripts run, so the
        // chapter comes back at the same place.
        _reload_current();
    } else {
        // A page that is no chapter of the index: slowed or sped up as it is.
        _run(on ? reading::SLOWER_MOTION_JS() : reading::NORMAL_SPEED_JS());
    }
}

void AnimationsView::reset_view()
{
    reading::reset();
    _mark_unsaved();
    for (const auto& [key, box] : reading_boxes) {
        // Without the blocker each box that was on would call set_reading, storing and applying
        // its aid one by one, before the single reload below.
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
    // The store is already cleared, so this leaves the aids' scripts out, and the reload at the
    // end brings the chapter back without them. Reloading first would let the old scripts into the
    // new document.
    _install_reading_scripts();
    _style_outcome_panel();
    web->setZoomFactor(1.0);
    _reload_current();
}

void AnimationsView::_mark_unsaved()
{
    // The aids still apply this run; the tooltip says that the next will not
    // remember them.
    const bool saved = reading::saved();
    for (const auto& [key, box] : reading_boxes) {
        // Sets the tip in both directions, so the ordinary tips return once a later write to the
        // store succeeds.
        box->setToolTip(saved ? reading::TIPS().value(key) : QString::fromLatin1(reading::NOT_SAVED_TIP));
    }
}

// Appends a call to the function expression in SCROLL_JS, giving (function (id) {...})(anchor);.
// The anchor goes in through js_string, since a raw quote inside it would end the literal and
// break the script.
QString AnimationsView::scroll_script(const QString& anchor)
{
    return QString::fromLatin1(SCROLL_JS) + QLatin1Char('(') + reading::js_string(anchor) + QStringLiteral(");");
}

}  // namespace app
