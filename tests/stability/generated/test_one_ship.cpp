// One ship, one KM: for every book the program holds, and for a hull stated
// by its KM and by its KB and BM, one condition solved by every type that
// reads a KM gives one KM; and a ship named that is no book is refused,
// naming the books, by every route that needs a figure the question does
// not supply, or noted where the question supplies them all.

#include "support/generated_checks.h"
#include "support/support.h"

#include "stability/registry.h"
#include "stability/ship/ship.h"
#include "stability/tables/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using stability::Json;
namespace generated = testsupport::generated;

namespace {

// The types that read a KM, each with what its route needs beside the
// ship, the displacement and the KG.
const std::map<std::string, Json>& km_readers()
{
    static const std::map<std::string, Json> types = {
        {"P-LOLL", Json::object()},
        {"P-FSE", {{"free_surface_moment_tm", 500.0}}},
        {"P-LIST-MOMENT", {{"list_deg", 2.0}}},
        {"P-LIST-FSM", {{"weights", {{{"weight_t", 50.0}, {"kg_m", 5.0}, {"tcg_m", 4.0}}}}}},
        {"P-KG-MOMENTS", {{"loaded", {{{"name", "cargo"}, {"w_t", 50.0}, {"kg_m", 5.0}}}}}},
        {"P-TURN", {{"speed_kn", 15.0}, {"radius_m", 500.0}, {"kb_m", 4.1}}},
        {"P-WIND", Json::object()},
        {"P-INCLINE", {{"gm_m", 1.0}}},
        {"P-GRAIN-KN", {{"lambda_0_m", 0.05}}},
    };
    return types;
}

// The KM a solve answers with at the initial condition.
std::optional<double> km_of(const generated::Answer& answer)
{
    for (const char* name : {"km_initial_m", "km_m"}) {
        if (answer.figures.contains(name) && answer.figures.at(name).is_number()) {
            return answer.figures.at(name).get<double>();
        }
    }
    return std::nullopt;
}

// Every type's KM for one condition: all alike, and `expected` where given.
void expect_one_km(const Json& condition, std::optional<double> expected, const std::string& what)
{
    std::optional<double> first;
    std::string first_type;
    for (const auto& [problem, extra] : km_readers()) {
        Json given = condition;
        for (const auto& [name, value] : extra.items()) {
            given[name] = value;
        }
        const generated::Answer answer = generated::answer(problem, given);
        if (answer.refused && answer.message.find("has no table for role") != std::string::npos) {
            continue;  // her book prints no table the type's route reads (KN): refused naming it
        }
        ASSERT_FALSE(answer.refused) << what << ", " << problem << ": " << answer.message;
        const auto km = km_of(answer);
        ASSERT_TRUE(km) << what << ", " << problem << " gives no KM";
        if (expected) {
            EXPECT_NEAR(*km, *expected, 1e-9) << what << ", " << problem;
        }
        if (!first) {
            first = km;
            first_type = problem;
        }
        EXPECT_NEAR(*km, *first, 1e-9) << what << ": " << problem << " against " << first_type;
    }
}

class OneShip : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stability::set_data_dir(testsupport::source_data_dir()); }
};

TEST_F(OneShip, EveryBookGivesOneKmToEveryTypeThatReadsOne)
{
    int books = 0;
    for (const stability::Book& book : stability::store().books()) {
        if (book.vessels().size() > 1) {
            continue;  // a book of several ships names none of them
        }
        // Her condition at a printed draught in the middle of her table, KG
        // a metre under her KM.
        const auto table = book.hydrostatics();
        std::optional<double> draught;
        for (std::size_t i = table->size() / 2; i < table->size() && !draught; ++i) {
            const stability::Row row = table->row(i);
            if (const auto* cell = row.find("draught_m")) {
                draught = stability::cell_number(*cell);
            }
        }
        ASSERT_TRUE(draught) << book.key;
        const stability::Ship ship(book.key);
        const stability::Hydrostatics h = ship.at_draught(*draught, stability::Water(1.025));
        ASSERT_TRUE(h.km_m) << book.key;
        const double W = h.displacement_t;
        const double KM = *h.km_m;
        expect_one_km({{"ship", book.key}, {"displacement_t", W}, {"kg_m", KM - 1.0}}, KM, book.title);
        // Her title names her as her key does.
        expect_one_km({{"ship", book.title}, {"displacement_t", W}, {"kg_m", KM - 1.0}}, KM, book.title);
        ++books;
    }
    EXPECT_GE(books, 4);
    std::printf("one KM: %d books, %zu types\n", books, km_readers().size());
}

// A hull stated by KM, and by KB + BM, is held at that KM by every type:
// 8.00 m, or 4.10 + 3.90 = 8.00 m, far from Ship A's 8.58 m at 10 000 t.
TEST_F(OneShip, AStatedHullGivesOneKmByItsKmAndByItsKbAndBm)
{
    expect_one_km({{"displacement_t", 10000.0}, {"kg_m", 7.0}, {"km_m", 8.0}}, 8.0, "KM stated");
    expect_one_km({{"displacement_t", 10000.0}, {"kg_m", 7.0}, {"kb_m", 4.1}, {"bm_m", 3.9}}, 8.0,
                  "KB + BM stated");
}

// Every stored question of a type that names its ship, renamed "Ship Q":
// refused naming the books, or answered with the note that only the
// question's figures are used.
std::vector<generated::Variant> renamed(const testsupport::StoredQuestion& question, const generated::Answer& base)
{
    if (base.refused || !question.given.is_object()) {
        return {};
    }
    Json given = question.given;
    for (const char* name : {"ship", "book", "vessel"}) {
        given.erase(name);
    }
    given["ship"] = "Ship Q";
    generated::Place place;
    place.name = "ship";
    place.path = "ship";
    place.pattern = "ship";
    return {{place, std::move(given), "ship named 'Ship Q'"}};
}

std::optional<std::string> judged(const generated::Variant&, const generated::Answer&,
                                  const generated::Answer& after)
{
    if (after.refused) {
        if (after.message.find("'Ship Q', which is not one of the books (A (Ship A)") != std::string::npos) {
            return std::nullopt;
        }
        return "refused without naming the books: " + after.message;
    }
    for (const std::string& note : after.notes) {
        if (note.find("'Ship Q', which is not one of the books; only the figures the question supplies are used") !=
            std::string::npos) {
            return std::nullopt;
        }
    }
    return "answered with no word that Ship Q is no book";
}

const generated::Check UNKNOWN = {"unknown ship", renamed, judged};

class UnknownShip : public ::testing::TestWithParam<std::string> {};

TEST_P(UnknownShip, IsRefusedNamingTheBooksOrNoted) { generated::run(GetParam(), UNKNOWN); }

INSTANTIATE_TEST_SUITE_P(Catalogue, UnknownShip, generated::problem_types(), testsupport::type_test_name);

}  // namespace
