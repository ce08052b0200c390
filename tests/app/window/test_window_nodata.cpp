// Without a data folder the worked example cannot be solved, so the window
// has nothing to show and refuses to be built (start-up's crash handler then
// reports the error).
#include "app/fixtures/application.h"

#include "app/window/window.h"

#include "stability/tables/store.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(WindowWithoutData, ConstructionFailsWithAnError)
{
    testsupport::TempDir empty;
    stability::set_data_dir(empty.path());
    test_app::application();
    EXPECT_THROW(app::GuidedStepsWindow window, std::runtime_error);
}

}  // namespace
