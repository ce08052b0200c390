// diagram_gallery [OUT_DIR] [FIXTURE_DIR]
//
// Renders the drawing of every results fixture (a JSON results mapping with
// its "problem" id) at t = 0, 0.5 and 1 into OUT_DIR as NAME_t0.png,
// NAME_t05.png and NAME_t1.png, at the diagram box's size and a device-pixel
// ratio of 2, on white, and the three side by side as NAME_sheet.png. A fixture that gives no drawing, or whose drawing fails, is
// reported and skipped. Run it offscreen: QT_QPA_PLATFORM=offscreen.

#include "app/drawings/diagram.h"
#include "app/kit/svg.h"

#include "stability/json.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const std::filesystem::path out = argc > 1 ? argv[1] : "diagram-gallery";
    const std::filesystem::path fixtures =
        argc > 2 ? std::filesystem::path(argv[2])
                 : std::filesystem::path(CORVALEN_SOURCE_DIR) / "tests/app/fixtures/diagrams";
    std::filesystem::create_directories(out);

    int failures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        std::ifstream in(entry.path());
        const auto result = stability::Json::parse(in);
        const auto diagram = app::for_result(result.value("problem", ""), result);
        if (!diagram) {
            std::cout << name << ": no drawing\n";
            continue;
        }
        QImage sheet(3 * 1040 + 2 * 16, 600, QImage::Format_RGB32);
        sheet.fill(Qt::lightGray);
        int column = 0;
        for (const auto& [t, suffix] : {std::pair{0.0, "t0"}, std::pair{0.5, "t05"}, std::pair{1.0, "t1"}}) {
            try {
                QImage picture(1040, 600, QImage::Format_RGB32);
                picture.fill(Qt::white);
                {
                    QPainter painter(&picture);
                    painter.drawPixmap(QRect(0, 0, 1040, 600), app::svg::render_pixmap(diagram->svg(t), 520, 300, 2.0));
                }
                {
                    QPainter painter(&sheet);
                    painter.drawImage(column * (1040 + 16), 0, picture);
                }
                ++column;
                const auto file = out / (name + "_" + suffix + ".png");
                if (!picture.save(QString::fromStdString(file.string()))) {
                    std::cout << name << ": cannot write " << file << "\n";
                    ++failures;
                }
            } catch (const std::exception& error) {
                std::cout << name << " at t " << t << ": " << error.what() << "\n";
                ++failures;
            }
        }
        sheet.save(QString::fromStdString((out / (name + "_sheet.png")).string()));
        std::cout << name << ": " << diagram->kind() << ", " << diagram->title() << "\n";
    }
    return failures == 0 ? 0 : 1;
}
