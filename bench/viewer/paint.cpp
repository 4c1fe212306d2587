// Paint of a full screen of the viewer's text after a scroll: the text view on a real
// pair, scrolled by a page at places all over the text, its visible part rendered into
// an image each time. Prints the milliseconds per paint.
//
//     dirsift_viewer_paint NEWFILE OLDFILE [WIDTH HEIGHT [SAMPLES]]

#include "ui/viewer/CDiffEdit.h"
#include "ui/viewer/DiffData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
    return values[at];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s NEWFILE OLDFILE [WIDTH HEIGHT [SAMPLES]]\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int width = argc >= 5 ? std::atoi(argv[3]) : 1920;
    const int height = argc >= 5 ? std::atoi(argv[4]) : 1080;
    const int samples = argc == 6 ? std::atoi(argv[5]) : 400;
    QApplication app(argc, argv);

    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<const viewer::DiffData> data =
        viewer::LoadDiffData(viewer::ViewMode::Difference, argv[1], argv[2]);
    const double computeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!data->readOk) {
        std::fprintf(stderr, "cannot read %s\n", data->unreadablePath.c_str());
        return 2;
    }

    CDiffEdit edit;
    edit.resize(width, height);
    edit.SetDocument(data);
    edit.show();
    QApplication::processEvents();
    QImage image(edit.viewport()->size(), QImage::Format_RGB32);
    edit.viewport()->render(&image); // fonts and glyph caches, as at the first paint

    QScrollBar* bar = edit.verticalScrollBar();
    const int page = bar->pageStep();
    std::vector<double> paints;
    for (int i = 0; i < samples; ++i) {
        bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum() - page) * i /
                                       std::max(1, samples - 1)));
        edit.viewport()->render(&image);
        clock.restart();
        bar->setValue(bar->value() + page);
        edit.viewport()->render(&image);
        paints.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("%d lines, difference computed in %.0f ms; view %d x %d px, %d lines a page\n",
                edit.GetLineCount(), computeMs, image.width(), image.height(), page);
    std::printf("paint after a page scroll, %d places: median %.2f ms, 90th percentile "
                "%.2f ms, max %.2f ms\n",
                samples, Percentile(paints, 0.5), Percentile(paints, 0.9),
                Percentile(paints, 1.0));
    return 0;
}
