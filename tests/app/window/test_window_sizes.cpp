// The guided-steps window at the sizes a laptop gives it: every step of the
// worked examples of the trim and docking types must fit the hero column's
// width, so that no card hides behind a sideways scroll bar.
#include "app/startup.h"
#include "app/window/hero.h"
#include "app/window/window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLayout>
#include <QScrollBar>
#include <QWidget>

#include <sstream>

namespace {

using namespace app;

void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
    }
}

// The cards of the column and the width each needs, for the failure message.
std::string widths_of(const HeroView& hero)
{
    std::ostringstream out;
    QLayout* column = hero.column();
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        const QWidget* widget = item->widget();
        const QString kind = widget ? widget->property("card").toString() : QStringLiteral("(row)");
        out << "  " << kind.toStdString() << ": " << item->minimumSize().width() << "\n";
    }
    return out.str();
}

struct Size {
    int width;
    int height;
};

class WindowSizes : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite()
    {
        // The program's own application: its fonts and its style sheet decide
        // how wide each text is.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        build_application();
    }
};

TEST_P(WindowSizes, EveryStepOfTheWorkedExamplesFitsTheHeroColumn)
{
    const Size size = GetParam();
    GuidedStepsWindow window;
    window.resize(size.width, size.height);
    window.show();
    settle();
    ASSERT_EQ(window.width(), size.width);
    int walked = 0;
    for (const QString problem : {"P-TRIM-LCB", "P-DOCK", "P-DOCK-MAXTRIM", "P-SURVEY"}) {
        window.choose_problem(problem);
        ASSERT_EQ(window.working.problem_id(), problem) << "no worked example of " << problem.toStdString();
        for (int step = 1; step <= window.working.count(); ++step) {
            window.go_to(step);
            settle();
            HeroView& hero = *window.hero;
            const int need = hero.body()->minimumSizeHint().width();
            const int room = hero.viewport()->width();
            EXPECT_LE(need, room) << problem.toStdString() << " step " << step << " at " << size.width << "x"
                                  << size.height << "\n"
                                  << widths_of(hero);
            EXPECT_FALSE(hero.horizontalScrollBar()->isVisible())
                << problem.toStdString() << " step " << step << " at " << size.width << "x" << size.height;
            ++walked;
        }
    }
    EXPECT_GT(walked, 4);
}

INSTANTIATE_TEST_SUITE_P(Laptops, WindowSizes, ::testing::Values(Size{1200, 700}, Size{1280, 800}, Size{1440, 900}),
                         [](const ::testing::TestParamInfo<Size>& param) {
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace
