// diagram_gallery [OUT_DIR] [FIXTURE_DIR]
//
// Renders, at the diagram box's size and a device-pixel ratio of 2, on white,
// with the interface's fonts registered as the program registers them:
// - the drawing of every results fixture (a JSON results mapping with its
//   "problem" id) at t = 0, 0.5 and 1 as NAME_t0.png, NAME_t05.png and
//   NAME_t1.png, and the three side by side as NAME_sheet.png;
// - the drawing of the worked example of every registered problem type, as
//   example_ID_t0.png ... example_ID_sheet.png, with its results mapping
//   (without the stage record) as example_ID.json;
// - the ten stage sketches with the labels the worked example of the
//   final-draughts problem passes, as sketch_NAME.png;
// - contact sheets of the finished pictures: contact_fixtures.png,
//   contact_examples.png and contact_sketches.png.
// A fixture that gives no drawing, or whose drawing fails, is reported and
// skipped. Run it offscreen: QT_QPA_PLATFORM=offscreen.

#include "app/drawings/diagram.h"
#include "app/drawings/sketches.h"
#include "app/kit/svg.h"
#include "app/kit/theme.h"
#include "app/working/working.h"

#include "stability/json.h"
#include "stability/registry.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

namespace {

namespace fs = std::filesystem;

QImage on_white(const std::string& svg, int width, int height)
{
    QImage picture(2 * width, 2 * height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(QRect(0, 0, 2 * width, 2 * height), app::svg::render_pixmap(svg, width, height, 2.0));
    return picture;
}

bool save(const QImage& image, const fs::path& file)
{
    if (!image.save(QString::fromStdString(file.string()))) {
        std::cout << "cannot write " << file << "\n";
        return false;
    }
    return true;
}

// The pictures in a grid, `columns` across, each with its name above it.
QImage contact(const std::vector<std::pair<std::string, QImage>>& pictures, int columns)
{
    if (pictures.empty()) {
        return {};
    }
    int cell_w = 0;
    int cell_h = 0;
    for (const auto& [name, image] : pictures) {
        cell_w = std::max(cell_w, image.width() / 2);
        cell_h = std::max(cell_h, image.height() / 2);
    }
    cell_w += 12;
    cell_h += 28;
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    QImage sheet(columns * cell_w, rows * cell_h, QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int x = static_cast<int>(i) % columns * cell_w + 6;
        const int y = static_cast<int>(i) / columns * cell_h + 4;
        painter.drawText(x, y + 14, QString::fromStdString(pictures[i].first));
        const QImage& image = pictures[i].second;
        painter.drawImage(QRect(x, y + 20, image.width() / 2, image.height() / 2), image);
    }
    return sheet;
}

// A drawing at the three frames; the finished one is returned for the contact sheet.
int draw_three(const app::Diagram& diagram, const std::string& name, const fs::path& out,
               std::vector<std::pair<std::string, QImage>>& finished)
{
    int failures = 0;
    QImage sheet(3 * 1040 + 2 * 16, 600, QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    int column = 0;
    for (const auto& [t, suffix] : {std::pair{0.0, "t0"}, std::pair{0.5, "t05"}, std::pair{1.0, "t1"}}) {
        try {
            const QImage picture = on_white(diagram.svg(t), 520, 300);
            {
                QPainter painter(&sheet);
                painter.drawImage(column * (1040 + 16), 0, picture);
            }
            ++column;
            failures += save(picture, out / (name + "_" + suffix + ".png")) ? 0 : 1;
            if (t == 1.0) {
                finished.emplace_back(name, picture);
            }
        } catch (const std::exception& error) {
            std::cout << name << " at t " << t << ": " << error.what() << "\n";
            ++failures;
        }
    }
    save(sheet, out / (name + "_sheet.png"));
    std::cout << name << ": " << diagram.kind() << ", " << diagram.title() << "\n";
    return failures;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    app::load_fonts();
    const fs::path out = argc > 1 ? argv[1] : "diagram-gallery";
    const fs::path fixtures =
        argc > 2 ? fs::path(argv[2]) : fs::path(CORVALEN_SOURCE_DIR) / "tests/app/fixtures/diagrams";
    fs::create_directories(out);

    int failures = 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, QImage>> finished;
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        std::string reason;
        const std::optional<stability::Json> read = stability::read_json_file(file, &reason);
        if (!read) {
            std::cout << reason << "\n";
            ++failures;
            continue;
        }
        const stability::Json& result = *read;
        const auto diagram = app::for_result(result.value("problem", ""), result);
        if (!diagram) {
            std::cout << name << ": no drawing\n";
            continue;
        }
        failures += draw_three(*diagram, name, out, finished);
    }
    save(contact(finished, 3), out / "contact_fixtures.png");

    std::vector<std::pair<std::string, QImage>> examples;
    for (const std::string& id : stability::IMPLEMENTED()) {
        const auto working = app::solve_default(QString::fromStdString(id));
        if (!working) {
            std::cout << id << ": no worked example\n";
            continue;
        }
        {
            // The results without the stage record, to be read or turned into a fixture.
            stability::Json result = working->result();
            result.erase("_working");
            result["problem"] = id;
            std::ofstream(out / ("example_" + id + ".json")) << result.dump(2) << "\n";
        }
        const auto diagram = app::for_working(*working);
        if (!diagram) {
            std::cout << id << ": no drawing\n";
            continue;
        }
        failures += draw_three(*diagram, "example_" + id, out, examples);
    }
    save(contact(examples, 3), out / "contact_examples.png");

    std::map<std::string, app::sketches::Labels> labels;
    if (const auto working = app::solve_default()) {
        for (int number = 1; number <= working->count(); ++number) {
            const auto& sketch = working->teaching(number).sketch;
            if (!sketch) {
                continue;
            }
            app::sketches::Labels& these = labels[sketch->toStdString()];
            const auto given = working->sketch_labels(number);
            for (auto it = given.cbegin(); it != given.cend(); ++it) {
                these[it.key().toStdString()] = it.value().toStdString();
                std::cout << "sketch " << sketch->toStdString() << ": " << it.key().toStdString() << " = "
                          << it.value().toStdString() << "\n";
            }
        }
    }
    std::vector<std::pair<std::string, QImage>> sketches;
    for (const std::string_view name : app::sketches::NAMES) {
        const auto svg = app::sketches::sketch_svg(name, labels[std::string(name)]);
        if (!svg) {
            continue;
        }
        const QImage picture = on_white(*svg, 280, 150);
        failures += save(picture, out / ("sketch_" + std::string(name) + ".png")) ? 0 : 1;
        sketches.emplace_back(std::string(name), picture);
    }
    save(contact(sketches, 2), out / "contact_sketches.png");
    return failures == 0 ? 0 : 1;
}
