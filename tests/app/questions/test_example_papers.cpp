// The program's own worked examples as a candidate would bring them: each
// example's catalogue question written to a Word file and to a PDF, read
// through the upload dialog as the program reads a paper, and every figure
// the review form takes compared with the example's own `given`.
#include "app/fixtures/paper_files.h"
#include "app/fixtures/application.h"

#include "app/questions/parser.h"
#include "app/questions/reader.h"
#include "app/questions/upload.h"

#include "stability/registry.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include "app/kit/widgets.h"

#include <QPageSize>
#include <QPushButton>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace app;
using stability::Json;

Json data_file(const char* name)
{
    std::ifstream in(testsupport::source_data_dir() / name);
    return Json::parse(in);
}

/// The paper of one example: a heading, then each line of its catalogue
/// question's prose and stated figures as a paragraph of its own.
QStringList paper_of(const Json& entry)
{
    QStringList lines = {QStringLiteral("Question 1")};
    for (const char* part : {"opening", "operations", "spaces", "asked", "other_data"}) {
        for (const Json& line : entry.at("question").value(part, Json::array())) {
            lines.push_back(QString::fromStdString(line.get<std::string>()));
        }
    }
    return lines;
}

/// A PDF of the lines on one page wide enough that none is cut.
bool write_wide_pdf(const QString& path, const QStringList& lines)
{
    return papers::write_table_pdf(path, lines, {30, 150, 270, 390}, QSizeF(1400, 842));
}

/// Whether the number is one of the `given`'s, at any depth.
bool holds_number(const Json& json, double value)
{
    if (json.is_number()) {
        return std::fabs(json.get<double>() - value) < 1e-9;
    }
    if (json.is_structured()) {
        return std::any_of(json.begin(), json.end(), [&](const Json& item) { return holds_number(item, value); });
    }
    return false;
}

/// The figures the review form shows and the example's `given` disagrees
/// with, and those the `given` holds and the form lacks, in words. A figure
/// under a key the `given` does not use must still be one of its figures
/// (the `given` may name it otherwise) or be read from a line of the stated
/// data that names it (the book supplies it, but the paper states it), unless
/// the form supplied it from the words, as salt water's density.
QStringList misreadings(const ParsedQuestion& question, const Json& given, const QStringList& stated)
{
    QStringList out;
    const Json read = question.as_given();
    for (const parser::Field& field : question.fields) {
        const double* value = std::get_if<double>(&field.value);
        const bool supplied = !field.confident && field.evidence.contains(QStringLiteral("water"), Qt::CaseInsensitive);
        const bool from_stated = std::any_of(stated.begin(), stated.end(),
                                             [&](const QString& line) { return line.contains(field.evidence); });
        if (value && !given.contains(field.key.toStdString()) && !supplied && !from_stated &&
            !holds_number(given, *value)) {
            out.push_back(field.key + QStringLiteral(" read as ") + QString::number(*value) +
                          QStringLiteral(", which the question does not state"));
        }
    }
    std::vector<QString> keys = {QStringLiteral("water")};
    for (const parser::FigureName& name : parser::figure_names()) {
        keys.push_back(name.key);
    }
    for (const QString& key : keys) {
        const std::string k = key.toStdString();
        if (!given.contains(k)) {
            continue;
        }
        if (!read.contains(k)) {
            out.push_back(key + QStringLiteral(" not read"));
        } else if (read.at(k) != given.at(k) &&
                   !(read.at(k).is_number() && given.at(k).is_number() &&
                     std::fabs(read.at(k).get<double>() - given.at(k).get<double>()) < 1e-9)) {
            out.push_back(key + QStringLiteral(" read as ") + QString::fromStdString(read.at(k).dump()) +
                          QStringLiteral(", not ") + QString::fromStdString(given.at(k).dump()));
        }
    }
    // Weights are compared where the example states them as the form does.
    const Json* weights = given.contains("weights") ? &given.at("weights") : nullptr;
    const bool placed = weights && weights->is_array() && !weights->empty() &&
                        std::all_of(weights->begin(), weights->end(),
                                    [](const Json& w) { return w.contains("w_t") && w.contains("lcg_foap_m"); });
    if (placed) {
        const Json got = read.value("weights", Json::array());
        if (got.size() != weights->size()) {
            out.push_back(QStringLiteral("%1 weights placed, not %2").arg(got.size()).arg(weights->size()));
        } else {
            for (std::size_t i = 0; i < got.size(); ++i) {
                for (const char* k : {"w_t", "lcg_foap_m"}) {
                    if (std::fabs(got[i].at(k).get<double>() - weights->at(i).at(k).get<double>()) > 1e-9) {
                        out.push_back(QStringLiteral("weight %1 %2 read as %3, not %4")
                                          .arg(i + 1)
                                          .arg(QString::fromLatin1(k), QString::fromStdString(got[i].at(k).dump()),
                                               QString::fromStdString(weights->at(i).at(k).dump())));
                    }
                }
            }
        }
    }
    return out;
}

class ExamplePapers : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_app::application();
        // A paper is read by a child run of the built program.
        reader::set_reader_program(QStringLiteral(CORVALEN_BINARY_DIR "/corvalen"));
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(ExamplePapers, EachWorkedExamplesQuestionIsReadRightFromAWordFileAndAPdf)
{
    const Json examples = data_file("examples.json").at("examples");
    std::map<std::string, const Json*> practice;
    const Json catalogue = data_file("practice.json");
    for (const Json& entry : catalogue.at("problems")) {
        practice[entry.at("id").get<std::string>()] = &entry;
    }
    ASSERT_EQ(examples.size(), stability::IMPLEMENTED().size());
    for (const auto& [problem, example] : examples.items()) {
        const auto entry = practice.find(example.at("case_id").get<std::string>());
        ASSERT_NE(entry, practice.end()) << problem;
        const QStringList lines = paper_of(*entry->second);
        QStringList stated;
        for (const Json& line : entry->second->at("question").value("other_data", Json::array())) {
            stated.push_back(QString::fromStdString(line.get<std::string>()));
        }
        const Json& given = example.at("given");
        const QString stem = dir.filePath(QString::fromStdString(problem));
        QString blocks;
        for (const QString& line : lines) {
            blocks += papers::para(line);
        }
        ASSERT_TRUE(papers::write_docx(stem + ".docx", blocks)) << problem;
        ASSERT_TRUE(write_wide_pdf(stem + ".pdf", lines)) << problem;
        for (const QString& file : {stem + ".docx", stem + ".pdf"}) {
            UploadView dialog;
            dialog.load(file);
            // A question that asks for a sketch or words has no form.
            if (dialog.state() == "theory") {
                continue;
            }
            ASSERT_EQ(dialog.state(), "review") << file.toStdString();
            ASSERT_TRUE(dialog.question.has_value()) << file.toStdString();
            EXPECT_EQ(misreadings(*dialog.question, given, stated).join("; ").toStdString(), "") << file.toStdString() << "\n"
                                                                           << lines.join("\n").toStdString();
            // Confirmed as it stands, with the book the dialog suggests, the
            // two draught examples give their worked answers.
            if (problem != "P-TRIM-LCB" && problem != "P-DOCK") {
                continue;
            }
            dialog.confirm();
            ASSERT_TRUE(dialog.given.has_value()) << file.toStdString() << "\n"
                                                  << dialog.question->not_used.join("\n").toStdString();
            EXPECT_EQ(dialog.problem_guess.value_or(""), QString::fromStdString(problem));
            const Json worked = stability::solve(problem, given);
            const Json uploaded = stability::solve(problem, *dialog.given);
            for (const Json& answer : entry->second->at("answer")) {
                const std::string key = answer.at("key").get<std::string>();
                ASSERT_TRUE(uploaded.contains(key)) << file.toStdString() << " " << key;
                if (worked.at(key).is_number()) {
                    EXPECT_NEAR(uploaded.at(key).get<double>(), worked.at(key).get<double>(), 1e-9)
                        << file.toStdString() << " " << key;
                } else {
                    EXPECT_EQ(uploaded.at(key), worked.at(key)) << file.toStdString() << " " << key;
                }
            }
        }
    }
}

}  // namespace

namespace {

using namespace app;

/// The worked example's catalogue entry for a problem id.
Json example_entry(const std::string& problem, Json& given)
{
    const Json examples = data_file("examples.json").at("examples");
    const Json& example = examples.at(problem);
    given = example.at("given");
    const Json catalogue = data_file("practice.json");
    for (const Json& entry : catalogue.at("problems")) {
        if (entry.at("id") == example.at("case_id")) {
            return entry;
        }
    }
    return Json();
}

/// The lines as a Word file and as a wide PDF.
bool write_both(const QString& stem, const QStringList& lines)
{
    return write_wide_pdf(stem + ".pdf", lines) && papers::write_table_docx(stem + ".docx", lines);
}

}  // namespace

TEST_F(ExamplePapers, TheExamplesWrittenWithATableAListAndATieAreWorkedAsSetOrNotAtAll)
{
    // The trim example with its operations as a table of weights: the
    // discharge is read as one, and the answers are the worked ones.
    Json trim_given;
    const Json trim = example_entry("P-TRIM-LCB", trim_given);
    ASSERT_TRUE(trim.is_object());
    QStringList table = {QStringLiteral("Question 1")};
    for (const Json& line : trim.at("question").at("opening")) {
        table.push_back(QString::fromStdString(line.get<std::string>()));
    }
    table += QStringList{"The following operations are then carried out:",
                         "Operation | Item | Weight (t) | LCG (m foap)"};
    for (const Json& weight : trim_given.at("weights")) {
        const double w = weight.at("w_t").get<double>();
        table.push_back(QStringLiteral("%1 | %2 | %3 | %4")
                            .arg(w < 0 ? "Discharge" : "Load", QString::fromStdString(weight.at("name").get<std::string>()))
                            .arg(std::fabs(w), 0, 'f', 0)
                            .arg(weight.at("lcg_foap_m").get<double>(), 0, 'f', 2));
    }
    for (const char* part : {"asked", "other_data"}) {
        for (const Json& line : trim.at("question").at(part)) {
            table.push_back(QString::fromStdString(line.get<std::string>()));
        }
    }
    ASSERT_TRUE(write_both(dir.filePath("table"), table));

    // The list example: read, and not worked from the form.
    Json list_given;
    const Json list = example_entry("P-LIST-FSM", list_given);
    ASSERT_TRUE(write_both(dir.filePath("list"), paper_of(list)));

    // The curve example with the angle of heel asked as well: its words fit
    // the list type as well as the curve, and the candidate says which;
    // neither is one the form carries whole.
    Json curve_given;
    const Json curve = example_entry("P-GZ-CRIT", curve_given);
    QStringList tied = paper_of(curve);
    tied.push_back(QStringLiteral("Find also the angle of heel at which the deck edge immerses."));
    ASSERT_TRUE(write_both(dir.filePath("tied"), tied));

    const Json worked = stability::solve("P-TRIM-LCB", trim_given);
    for (const char* extension : {".docx", ".pdf"}) {
        SCOPED_TRACE(extension);
        UploadView from_table;
        from_table.load(dir.filePath(QStringLiteral("table") + extension));
        ASSERT_EQ(from_table.state(), "review");
        EXPECT_EQ(misreadings(*from_table.question, trim_given, {}).join("; ").toStdString(), "");
        from_table.confirm();
        ASSERT_TRUE(from_table.given.has_value()) << from_table.note->text().toStdString() << "\n"
                                                  << from_table.question->not_used.join("\n").toStdString();
        const Json uploaded = stability::solve("P-TRIM-LCB", *from_table.given);
        for (const Json& answer : trim.at("answer")) {
            const std::string key = answer.at("key").get<std::string>();
            if (worked.at(key).is_number()) {
                EXPECT_NEAR(uploaded.at(key).get<double>(), worked.at(key).get<double>(), 1e-9) << key;
            } else {
                EXPECT_EQ(uploaded.at(key), worked.at(key)) << key;
            }
        }

        UploadView from_list;
        from_list.load(dir.filePath(QStringLiteral("list") + extension));
        ASSERT_EQ(from_list.state(), "review");
        EXPECT_EQ(from_list.working_type().value_or(""), "P-LIST-FSM");
        EXPECT_TRUE(from_list.shortfall().contains("it needs each weight's Kg"))
            << from_list.shortfall().toStdString();
        EXPECT_FALSE(from_list.work_button->isEnabled());

        // The angle of heel asked as well ties the list with the curve in
        // the words; the asked lines point to the curve, and the form's
        // displacement is the one its curve is drawn at.
        UploadView from_tie;
        from_tie.load(dir.filePath(QStringLiteral("tied") + extension));
        ASSERT_EQ(from_tie.state(), "review");
        EXPECT_TRUE(from_tie.question->tied_guesses.isEmpty());
        EXPECT_EQ(from_tie.working_type().value_or(""), "P-GZ-CRIT");
        EXPECT_EQ(from_tie.shortfall(), "");
        const Json read = from_tie.question->as_given();
        ASSERT_TRUE(read.contains("initial_displacement_t"));
        // The engine reads a displacement under any of its names.
        EXPECT_NEAR(stability::solve("P-GZ-CRIT", read).at("gm_m").get<double>(),
                    stability::solve("P-GZ-CRIT", curve_given).at("gm_m").get<double>(), 1e-9);
    }
}
