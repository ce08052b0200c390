// snapshot OUT_DIR [--pdf]
//
// Writes, for a comparison before and after a change that should alter
// nothing the user sees:
//   OUT_DIR/solves.json         every worked example and every catalogue
//                               question solved: id, problem and the whole
//                               results mapping with its stage records
//   OUT_DIR/scripts/<id>.html   each worked example's examination script, as
//   OUT_DIR/scripts/<id>.txt    one HTML document (dated 1 January 2026) and
//                               as the clipboard's text
//   OUT_DIR/drawings/<id>.svg   each question's condition drawing, at the end
//                               of its animation and half way through
//   OUT_DIR/scripts/<id>.pdf    with --pdf, each worked example's script as
//                               Export PDF writes it (compare with pdftotext)
// Then:  diff -r BEFORE AFTER   (PDFs aside: their creation time differs).
#include "app/content/registry.h"
#include "app/drawings/diagram.h"
#include "app/questions/catalogue.h"
#include "app/script/script.h"
#include "app/startup.h"
#include "app/working/working.h"

#include "tools/snapshot/solved.h"

#include "stability/json.h"
#include "stability/registry.h"
#include "stability/tables/store.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using stability::Json;

void write(const QString& path, const std::string& text)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

using snapshot::read_json;
using snapshot::solved;

void drawings(const QString& folder, const std::string& id, const std::string& problem, const Json& result)
{
    if (const auto diagram = app::for_result(problem, result)) {
        write(folder + "/" + QString::fromStdString(id) + ".svg",
              diagram->kind() + "\n" + diagram->title() + "\n" + diagram->note() + "\n" + diagram->svg(1.0) +
                  "\n" + diagram->svg(0.5) + "\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: snapshot OUT_DIR [--pdf]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const bool pdf = argc > 2 && std::string(argv[2]) == "--pdf";
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    try {
        app::build_application();
        QDir().mkpath(out + "/scripts");
        QDir().mkpath(out + "/drawings");
        const std::filesystem::path data = std::filesystem::path(CORVALEN_SOURCE_DIR) / "data";
        Json solves = Json::array();
        const Json examples = read_json(data / "examples.json").at("examples");
        for (const auto& [problem, example] : examples.items()) {
            const std::string id = "example " + problem;
            solves.push_back(solved(id, problem, example.at("given")));
            if (solves.back().contains("result")) {
                drawings(out + "/drawings", problem, problem, solves.back()["result"]);
            }
            const QString qid = QString::fromStdString(problem);
            app::Working working = app::solve_example(qid);
            if (const auto source = app::example_source(qid)) {
                if (const Json* entry = app::catalogue::by_id(source->first)) {
                    working.set_question_words(app::catalogue::question_text(*entry));
                }
            }
            const QString stem = out + "/scripts/" + qid;
            write(stem + ".html", app::build_html(working, QDate(2026, 1, 1)).toStdString());
            write(stem + ".txt", app::build_text(working).toStdString());
            if (pdf) {
                app::export_pdf(working, stem + ".pdf");
            }
        }
        const Json catalogue = read_json(data / "practice.json");
        for (const Json& entry : catalogue.at("problems")) {
            const std::string id = entry.at("id").get<std::string>();
            const std::string problem = entry.at("problem").get<std::string>();
            solves.push_back(solved(id, problem, entry.value("given", Json::object())));
            if (solves.back().contains("result")) {
                drawings(out + "/drawings", id, problem, solves.back()["result"]);
            }
        }
        write(out + "/solves.json", solves.dump(1) + "\n");
        std::printf("snapshot: %zu solves written to %s\n", solves.size(), out.toLocal8Bit().constData());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "snapshot: %s\n", error.what());
        return 1;
    }
    return 0;
}
