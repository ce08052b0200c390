// The edition probes and the edition's wording.
#include "app/edition/edition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace app;

// Converted so that a failure prints the wording as plain text.
std::string s(const QString& text) { return text.toStdString(); }

TEST(Editions, WordingByWhatTheBuildCarries)
{
    struct Case {
        bool animations;
        bool theory;
        const char* id;
        const char* name;  // flag not set
        const char* title;
        const char* short_form;
    };
    // With theory the id is the same with or without animations, and the title is the plain one.
    // Animations show in the id and the title only when theory is absent.
    const Case cases[] = {
        {true, false, "ostrel_animations", "Ostrel Edition with Animations", "Corvalen Ostrel Edition with Animations",
         "No data collected. No network access; the animation viewer is walled off."},
        {false, false, "ostrel", "Ostrel Edition", "Corvalen", "No data collected. No network access."},
        {true, true, "vantry", "Ostrel Edition with Animations", "Corvalen",
         "No data collected. No network access; the animation viewer is walled off."},
        {false, true, "vantry", "Ostrel Edition", "Corvalen", "No data collected. No network access."},
    };
    // The last argument of the name and the short form is a flag of its own, not the row's theory
    // value. It is passed false for the row's wording and true further down, where the animations
    // make no difference.
    for (const Case& c : cases) {
        EXPECT_EQ(s(detail::edition_id_for(c.animations, c.theory)), c.id);
        EXPECT_EQ(s(detail::edition_name_for(c.animations, false)), c.name);
        EXPECT_EQ(s(detail::window_title_for(c.animations, c.theory)), c.title);
        EXPECT_EQ(s(detail::short_for(c.animations, false)), c.short_form);
        EXPECT_EQ(s(detail::edition_name_for(c.animations, true)), "Vantry Edition");
        EXPECT_EQ(s(detail::short_for(c.animations, true)),
                  "No data collected. Works offline, except when you ask a theory question.");
    }
    // The two wordings exclude each other: "holds no code that could" is wanted without animations
    // and barred with them, where "walled off" takes its place.
    EXPECT_FALSE(detail::statement_for(false, false).contains("Animations"));
    EXPECT_TRUE(detail::statement_for(false, false).contains("holds no code that could"));
    EXPECT_TRUE(detail::statement_for(true, false).contains("walled off"));
    EXPECT_FALSE(detail::statement_for(true, false).contains("holds no code that could"));
    EXPECT_TRUE(detail::statement_for(true, true).contains("service key"));
}

TEST(Editions, TheAnimationsProbeWantsTheScreenAsWellAsTheWebEngine)
{
    // All four combinations are tried, so neither part alone can switch the probe on.
    EXPECT_TRUE(detail::animations_for(true, true));
    EXPECT_FALSE(detail::animations_for(true, false));  // web engine linked, screen not built
    EXPECT_FALSE(detail::animations_for(false, true));
    EXPECT_FALSE(detail::animations_for(false, false));
}

TEST(Editions, ThisBuild)
{
    EXPECT_FALSE(theory_available());
#if defined(CORVALEN_HAVE_WEBENGINE) && defined(CORVALEN_HAVE_ANIMATIONS)
    // This branch needs both macros, as the probe needs both the web engine and the screen; a
    // build with one of them falls to the other branch.
    EXPECT_TRUE(animations_available());
    EXPECT_EQ(s(edition_id()), "ostrel_animations");
    EXPECT_EQ(s(window_title()), "Corvalen Ostrel Edition with Animations");
    EXPECT_EQ(s(edition_name(theory_available())), "Ostrel Edition with Animations");
#else
    // Until the Animations screen is built, the program says "Corvalen" plainly,
    // whether or not the web engine is linked.
    EXPECT_FALSE(animations_available());
    EXPECT_EQ(s(edition_id()), "ostrel");
    EXPECT_EQ(s(window_title()), "Corvalen");
    EXPECT_EQ(s(edition_name(theory_available())), "Ostrel Edition");
    EXPECT_FALSE(statement(theory_available()).contains("Animations"));
#endif
    // The flag defaults to the theory wording; callers pass theory_available().
    EXPECT_EQ(s(edition_name()), "Vantry Edition");
    EXPECT_TRUE(statement().contains("outside answering service"));
    EXPECT_FALSE(statement(theory_available()).contains("outside answering service"));
    // Compared with the detail function fed by this build's own probe, so it holds in both
    // branches above. The false stands for theory_available(), which is expected to be false at
    // the top.
    EXPECT_EQ(short_statement(theory_available()), detail::short_for(animations_available(), false));
}

}  // namespace
