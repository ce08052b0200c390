// definitions_gallery [FOLDER]: writes FOLDER/<name>.png (default
// "definitions_gallery") for each of the 39 definition diagrams at 300 x 190
// and device-pixel ratio 2, on white, with the interface's fonts registered as
// the program registers them, plus contact sheets of six diagrams each.

#include "app/drawings/definition_diagrams.h"
#include "app/kit/theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    app::load_fonts();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("definitions_gallery");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    // Contact sheets: six diagrams a page, two across, at device size.
    const int per_page = 6;
    const int cell_w = 610;
    const int cell_h = 404;
    QImage page;
    QPainter sheet;
    int index = 0;
    const auto finish_page = [&](int number) {
        sheet.end();
        page.save(folder + QString("/contact_%1.png").arg(number));
    };
    for (const std::string_view name : app::DEFINITION_DIAGRAM_NAMES) {
        const auto pixmap = app::definition_pixmap(name);
        if (!pixmap) {
            std::fprintf(stderr, "no diagram %.*s\n", static_cast<int>(name.size()), name.data());
            return 1;
        }
        QImage image(pixmap->size(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(pixmap->devicePixelRatio());
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPixmap(0, 0, *pixmap);
        painter.end();
        const QString title = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        if (!image.save(folder + "/" + title + ".png")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(title));
            return 1;
        }
        if (index % per_page == 0) {
            if (index > 0) {
                finish_page(index / per_page);
            }
            page = QImage(2 * cell_w, 3 * cell_h, QImage::Format_ARGB32);
            page.fill(Qt::lightGray);
            sheet.begin(&page);
        }
        const int x = (index % 2) * cell_w + 5;
        const int y = ((index % per_page) / 2) * cell_h + 5;
        image.setDevicePixelRatio(1);
        sheet.drawImage(x, y + 18, image);
        sheet.drawText(x, y + 14, title);
        ++index;
    }
    finish_page((index + per_page - 1) / per_page);
    std::printf("%d diagrams written to %s\n", index, qPrintable(folder));
    return 0;
}
