// The widget kit: labels, cards, chips, the clickable frame, clear_layout
// and the probes.
#include "app/fixtures/application.h"

#include "app/kit/theme.h"
#include "app/kit/widgets.h"
#include "stability/registry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using namespace app;

// Qt needs a QApplication before the first QWidget is made, so each widget test asks for it in
// SetUp(). The probe test at the end makes no widget and does without the fixture.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { test_app::application(); }
};

// Delivers the event directly and at once, without Qt working out which widget lies under the
// point. That lets a test send a release outside the widget, and lets the event live on the stack.
void send_mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    // The last button argument is the set still held down, which no longer includes the button
    // whose release is being reported.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(WidgetsTest, LabelFactoryDressesTheLabel)
{
    // The factories are given no parent here, so the test owns each label and must delete it.
    std::unique_ptr<QLabel> empty(_label(QString(), 14, INK, QFont::Normal, false, QString(), std::nullopt, true));
    EXPECT_EQ(empty->text(), QString());

    std::unique_ptr<QLabel> heading(eyebrow("The method, in order"));
    // The string itself is put in capitals, so text() returns them. The check on capitalization()
    // below makes sure that the font isn't doing it instead.
    EXPECT_EQ(heading->text(), QString("THE METHOD, IN ORDER"));
    EXPECT_TRUE(dynamic_cast<WrapLabel*>(heading.get()) != nullptr);
    EXPECT_EQ(heading->font().pixelSize(), 11);
    EXPECT_EQ(heading->font().weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(heading->font().letterSpacing(), 1.0);
    EXPECT_EQ(heading->font().letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_FALSE(heading->font().capitalization() == QFont::AllUppercase);

    std::unique_ptr<QLabel> plain(_label("<b>21789.0 t</b>", 12, MID));
    // Plain text means the <b> tags are shown as typed and not read as markup.
    EXPECT_EQ(plain->textFormat(), Qt::PlainText);
    EXPECT_EQ(plain->styleSheet(), QString("color: #6E8398; background: transparent;"));
    EXPECT_EQ(plain->textInteractionFlags(), Qt::TextSelectableByMouse);
    EXPECT_FALSE(plain->wordWrap());
    // Without the wrap argument the factory returns an ordinary QLabel, unlike the eyebrow above.
    EXPECT_TRUE(dynamic_cast<WrapLabel*>(plain.get()) == nullptr);
}

TEST_F(WidgetsTest, SerifDropsTheTracking)
{
    // Both labels ask for a letter spacing of 1.0. The serif one ignores it, while a family name
    // without a face of its own, here "mono", falls back to the sans face and keeps the spacing.
    std::unique_ptr<QLabel> label(_label("Quote", 13, MID, QFont::Normal, false, "serif", 1.0));
    EXPECT_EQ(label->font().family(), serif_family());
    EXPECT_DOUBLE_EQ(label->font().letterSpacing(), 0.0);
    std::unique_ptr<QLabel> other(_label("Quote", 13, MID, QFont::Normal, false, "mono", 1.0));
    EXPECT_EQ(other->font().family(), sans_family());
    EXPECT_DOUBLE_EQ(other->font().letterSpacing(), 1.0);
}

TEST_F(WidgetsTest, WrappingLabelClaimsItsHeight)
{
    std::unique_ptr<QLabel> made(_label("A long heading that will need several lines at a narrow width", 14,
                                        INK, QFont::Normal, true));
    // The cast holds because wrapping was asked for, and that makes the factory build a WrapLabel.
    auto* label = static_cast<WrapLabel*>(made.get());
    EXPECT_TRUE(label->wordWrap());
    EXPECT_TRUE(label->sizePolicy().hasHeightForWidth());
    EXPECT_EQ(label->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);

    // Resize events reach a widget at once only while it is shown.
    label->resize(4, 30);
    label->show();
    EXPECT_EQ(label->width(), 4);
    // A width of 4 is too narrow to wrap words sensibly, so no height is claimed. Otherwise a
    // passing narrow size during layout could demand a very tall label.
    EXPECT_EQ(label->minimumHeight(), 0);
    label->resize(120, 30);
    const int claimed = label->minimumHeight();
    EXPECT_EQ(claimed, label->heightForWidth(120));
    EXPECT_GT(claimed, QFontMetrics(label->font()).height());
    // Taking the claimed height at the same width must leave the claim alone, or each resize could
    // set off another.
    label->resize(120, claimed);
    EXPECT_EQ(label->minimumHeight(), claimed);
    // The claim is worked out again for the new width, so a label made wider doesn't keep the
    // height it needed when narrow.
    label->resize(240, claimed);
    EXPECT_EQ(label->minimumHeight(), label->heightForWidth(240));
    // New text must renew the claim by itself, as no resize comes with it.
    label->setText(label->text() + QString(" and more words").repeated(12));
    EXPECT_EQ(label->minimumHeight(), label->heightForWidth(240));
    EXPECT_GT(label->minimumHeight(), claimed);
}

TEST_F(WidgetsTest, ElidingLabelKeepsItsFullText)
{
    std::unique_ptr<ElideLabel> label(elide_label("Final draughts, LCB and LCG of the worked example"));
    const QFontMetrics metrics(label->font());
    const QString full = "Final draughts, LCB and LCG of the worked example";
    // The hint is measured from the full text, not the shortened one, so a layout with room to
    // spare can give the label its whole width back.
    EXPECT_EQ(label->sizeHint().width(), metrics.horizontalAdvance(full) + 2);
    EXPECT_EQ(label->minimumSizeHint().width(), 20);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);

    label->show();
    label->resize(80, 20);
    // text() on an ElideLabel gives the full string, while QLabel::text() gives what is drawn.
    // QLabel::text() isn't virtual, so a call through a QLabel pointer would get the shortened
    // one.
    EXPECT_EQ(label->text(), full);
    EXPECT_TRUE(label->QLabel::text().endsWith(QChar(0x2026)));
    EXPECT_LT(label->QLabel::text().size(), full.size());

    // With no width at all, at most one character is left to draw.
    label->resize(0, 20);
    EXPECT_LE(label->QLabel::text().size(), 1);

    label->resize(1000, 20);
    label->setText("Short");
    EXPECT_EQ(label->QLabel::text(), QString("Short"));
    EXPECT_EQ(label->text(), QString("Short"));
}

TEST_F(WidgetsTest, CardTakesPaddingTopRightBottomLeft)
{
    Card card(WHITE, BORDER, 10, QString(), {18, 22, 18, 22});
    // The first card's padding is the same top and bottom, left and right, so it can't show every
    // mix-up of sides. The odd card below can.
    const QMargins margins = card.box->contentsMargins();
    EXPECT_EQ(margins.left(), 22);
    EXPECT_EQ(margins.top(), 18);
    EXPECT_EQ(margins.right(), 22);
    EXPECT_EQ(margins.bottom(), 18);
    EXPECT_EQ(card.box->spacing(), 12);
    EXPECT_EQ(card.objectName(), QString("Card"));
    // The style is bound to the object name, so the two must agree or the card loses its dress.
    // The selector also keeps the style off other frames inside the card.
    EXPECT_TRUE(card.styleSheet().startsWith("QFrame#Card { "));
    Card odd(WHITE, BORDER, 10, QString(), {1, 2, 3, 4}, 5);
    // QMargins takes left, top, right, bottom, so padding {1, 2, 3, 4} has to arrive as (4, 1, 2,
    // 3).
    EXPECT_EQ(odd.box->contentsMargins(), QMargins(4, 1, 2, 3));
    auto* label = new QLabel("x");
    // add() hands back the pointer it was given, so a child can be made, added and kept in one
    // expression.
    EXPECT_EQ(card.add(label), label);
    EXPECT_EQ(card.box->indexOf(label), 0);
}

TEST_F(WidgetsTest, ChipIsSizedToItsText)
{
    Chip chip("from Step 6");
    const QFontMetrics metrics(sans(11, QFont::DemiBold));
    // The measuring font must match the chip's own, or the 18 pixels beyond the text would come
    // out wrong.
    EXPECT_EQ(chip.width(), metrics.horizontalAdvance("from Step 6") + 18);
    EXPECT_EQ(chip.minimumWidth(), chip.maximumWidth());
    EXPECT_EQ(chip.height(), 18);
    EXPECT_EQ(chip.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

TEST_F(WidgetsTest, ClickableFrameLetsTheMouseThroughItsLabels)
{
    ClickableFrame frame;
    auto* layout = new QVBoxLayout(&frame);
    frame.resize(100, 60);
    frame.show();

    // A label that took mouse events would swallow clicks meant for the frame. One added straight
    // to the frame is made transparent at once.
    auto* direct = new QLabel("direct");
    layout->addWidget(direct);
    EXPECT_TRUE(direct->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The inner label goes into its holder before the holder joins the frame, so it isn't reached
    // when the holder is added.
    auto* holder = new QWidget;
    auto* inner_layout = new QHBoxLayout(holder);
    auto* deep = new QLabel("deep");
    inner_layout->addWidget(deep);
    layout->addWidget(holder);
    EXPECT_FALSE(deep->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Showing the frame again makes it go through its descendants, which is how the deeper label
    // is caught.
    frame.hide();
    frame.show();
    EXPECT_TRUE(deep->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(WidgetsTest, ClickableFrameEmitsOnALeftClickInside)
{
    ClickableFrame frame;
    frame.resize(100, 60);
    int clicks = 0;
    QObject::connect(&frame, &ClickableFrame::clicked, [&] { ++clicks; });

    send_mouse(&frame, QEvent::MouseButtonPress, Qt::RightButton, {10, 10});
    send_mouse(&frame, QEvent::MouseButtonRelease, Qt::RightButton, {10, 10});
    EXPECT_EQ(clicks, 0);

    // The frame is 100 wide, so a release at x = 150 is outside and calls off the click.
    send_mouse(&frame, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
    send_mouse(&frame, QEvent::MouseButtonRelease, Qt::LeftButton, {150, 10});
    EXPECT_EQ(clicks, 0);

    send_mouse(&frame, QEvent::MouseButtonPress, Qt::LeftButton, {10, 10});
    // Press and release may be at different points as long as both are inside; the earlier
    // abandoned press mustn't add to the count.
    send_mouse(&frame, QEvent::MouseButtonRelease, Qt::LeftButton, {90, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(frame.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(WidgetsTest, ClearLayoutEmptiesEverything)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    // A QPointer turns null when its object is destroyed, so the test can tell immediate deletion
    // from deletion that is still waiting.
    QPointer<QLabel> first = new QLabel("one");
    layout->addWidget(first);
    // A stretch is neither a widget nor a layout, but its item must go too for the count to reach
    // 0.
    layout->addStretch(1);
    auto* nested = new QHBoxLayout;
    QPointer<QLabel> second = new QLabel("two");
    QPointer<QLabel> third = new QLabel("three");
    nested->addWidget(second);
    nested->addWidget(third);
    QPointer<QHBoxLayout> nested_guard = nested;
    layout->addLayout(nested);

    clear_layout(layout);
    EXPECT_EQ(layout->count(), 0);
    // The nested layout is deleted at once, while the widgets are only detached and marked for
    // later deletion. A widget may thus be cleared from within its own signal handler.
    EXPECT_TRUE(nested_guard.isNull());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parent(), nullptr);
    // No event loop is running in the test, so the waiting deletions have to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(third.isNull());
    // A null layout is accepted and nothing happens.
    clear_layout(nullptr);
}

TEST_F(WidgetsTest, AWidgetClearedBeforeItWasShownNeverOpensAsAWindow)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    host.show();
    // Added to a shown layout (which queues its showing) and cleared again
    // before the queue runs, as a list rebuilt twice in one keystroke is.
    QPointer<QLabel> row = new QLabel("row");
    layout->addWidget(row);
    // Clearing takes the label's parent away, and a parentless widget that is shown becomes a
    // window. The show queued by addWidget() must therefore come to nothing.
    clear_layout(layout);
    int windows = 0;
    // Called without an event type this delivers the queued show but leaves the deferred deletion
    // waiting, which is why the label can still be examined below.
    QCoreApplication::sendPostedEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Compares pointers before asking for visibility, so windows left by other tests don't
        // count.
        windows += widget == row.data() && widget->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(windows, 0);
    ASSERT_FALSE(row.isNull());
    EXPECT_FALSE(row->isVisible());
}

TEST_F(WidgetsTest, RulesAndScroller)
{
    std::unique_ptr<QFrame> h(hrule());
    EXPECT_EQ(h->maximumHeight(), 1);
    EXPECT_EQ(h->styleSheet(), QString("background: #EDF1F5; border: none;"));
    std::unique_ptr<QFrame> v(vrule(18));
    EXPECT_EQ(v->maximumWidth(), 1);
    // The argument of vrule() is its height; the width stays at 1.
    EXPECT_EQ(v->maximumHeight(), 18);
    EXPECT_EQ(v->styleSheet(), QString("background: #DCE4EC; border: none;"));

    std::unique_ptr<QScrollArea> area(scroller(new QWidget));
    // The content follows the width of the area, which goes with the horizontal bar being switched
    // off.
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);

    // A glyph name that isn't known still gives a label of the asked size with a pixmap, so a
    // layout keeps its place for it.
    std::unique_ptr<QLabel> glyph(glyph_label("not-a-glyph", MID, 16));
    EXPECT_EQ(glyph->size(), QSize(16, 16));
    EXPECT_FALSE(glyph->pixmap().isNull());
}

TEST_F(WidgetsTest, RoundPixmapHasAGoldRing)
{
    const QPixmap missing = _round_pixmap("/no/such/logo.png", 30);
    // The pixmap is drawn at twice its size for sharp screens: 30 logical pixels make 60 device
    // pixels, and size() reports the latter.
    EXPECT_EQ(missing.size(), QSize(60, 60));
    EXPECT_DOUBLE_EQ(missing.devicePixelRatio(), 2.0);
    const QImage image = missing.toImage();
    // Pixels are counted on the 60 × 60 image, so (30, 3) is the middle of the top edge, on the
    // ring. The centre is clear because the picture couldn't be loaded.
    EXPECT_EQ(image.pixelColor(30, 3).rgb(), qcolor(GOLD).rgb());
    EXPECT_EQ(image.pixelColor(30, 30).alpha(), 0);
}

TEST_F(WidgetsTest, AWindowOpensAtItsSizeWithinTheScreenButNeverBelowItsMinimum)
{
    // A widget's size leaves out the window frame, so the title bar is taken off the height that
    // is free on the screen.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size() -
                         QSize(0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // In the last case the width is cut to the screen and then raised to the minimum, 100 beyond
    // it. The minimum height is 50 less than the screen's, so there the screen's height stands.
    const struct {
        QSize wanted;
        QSize minimum;
        QSize opened;
    } cases[] = {
        {{300, 200}, {100, 100}, {300, 200}},
        {screen + QSize(400, 300), {100, 100}, screen},
        {screen + QSize(400, 0), {100, 100}, {screen.width(), screen.height()}},
        // The minimum wins over the screen.
        {screen + QSize(400, 300), screen + QSize(100, -50), {screen.width() + 100, screen.height()}},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.setMinimumSize(c.minimum);
        // Stops here if the kit reckons the free room differently, as the expected sizes all rest
        // on this figure.
        ASSERT_EQ(room_for_window(&window), screen);
        open_at(&window, c.wanted);
        EXPECT_EQ(window.size(), c.opened) << c.wanted.width() << "x" << c.wanted.height();
    }
}

TEST(WidgetProbesTest, CountsTheRegistry)
{
    // Two empty lists leave the registry without entries, so the count must be 0 and not a figure
    // remembered from before.
    stability::detail::reset_registry({}, {});
    EXPECT_EQ(_problem_type_count(), 0);
    // Called without arguments this puts the usual registry back. The registry is shared by the
    // whole program, so tests that run later need it restored.
    stability::detail::reset_registry();
    EXPECT_EQ(_problem_type_count(), static_cast<int>(stability::IMPLEMENTED().size()));
    EXPECT_FALSE(_theory_available());
}

}  // namespace
