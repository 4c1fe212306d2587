// Paint of a full screen of the viewer's text after a scroll: the text view on a real
// pair, scrolled by a page at places all over the text, its visible part rendered into
// an image each time. Prints the milliseconds per paint. With --side-by-side, the two
// panes of the two-column view, each half the width, both painted after each scroll.
//
//     dirsift_viewer_paint [--side-by-side] NEWFILE OLDFILE [WIDTH HEIGHT [SAMPLES]]

#include "bench/viewer/PaintTiming.h"
#include "ui/viewer/CDiffEdit.h"
#include "ui/viewer/DiffData.h"
#include "ui/viewer/WordMarkCache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const bool sideBySide = argc > 1 && std::strcmp(argv[1], "--side-by-side") == 0;
    char** args = argv + (sideBySide ? 1 : 0);
    const int count = argc - (sideBySide ? 1 : 0);
    if (count != 3 && count != 5 && count != 6) {
        std::fprintf(stderr,
                     "usage: %s [--side-by-side] NEWFILE OLDFILE [WIDTH HEIGHT [SAMPLES]]\n",
                     argv[0]);
        return 2;
    }
    painttiming::UseOffscreenUnlessNamed();
    const auto [width, height, samples] = painttiming::ScreenOf(args + 3, count - 3);
    QApplication app(argc, argv);

    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<const viewer::DiffData> data =
        viewer::LoadDiffData(viewer::ViewMode::Difference, args[1], args[2]);
    const double computeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!data->readOk) {
        std::fprintf(stderr, "cannot read %s\n", data->unreadablePath.c_str());
        return 2;
    }

    const auto marks = std::make_shared<viewer::WordMarkCache>(data);
    std::vector<std::unique_ptr<CDiffEdit>> panes;
    if (sideBySide) {
        for (const auto layout : {viewer::DocumentLayout::NewPane, viewer::DocumentLayout::OldPane}) {
            panes.push_back(std::make_unique<CDiffEdit>());
            panes.back()->resize(width / 2, height);
            panes.back()->SetDocument(viewer::DiffDocument(data, layout), marks);
        }
    } else {
        panes.push_back(std::make_unique<CDiffEdit>());
        panes.back()->resize(width, height);
        panes.back()->SetDocument(viewer::DiffDocument(data), marks);
    }
    std::vector<QImage> images;
    for (const auto& pane : panes) {
        pane->show();
        images.emplace_back(pane->viewport()->size(), QImage::Format_RGB32);
    }
    QApplication::processEvents();
    const auto render = [&] {
        for (size_t i = 0; i < panes.size(); ++i) {
            panes[i]->viewport()->render(&images[i]);
        }
    };
    render(); // fonts and glyph caches, as at the first paint

    const auto scrollTo = [&](int value) {
        for (const auto& pane : panes) {
            pane->verticalScrollBar()->setValue(value);
        }
    };
    QScrollBar* bar = panes.front()->verticalScrollBar();
    const int page = bar->pageStep();
    std::vector<double> paints;
    for (int i = 0; i < samples; ++i) {
        scrollTo(static_cast<int>(static_cast<long long>(bar->maximum() - page) * i /
                                  std::max(1, samples - 1)));
        render();
        clock.restart();
        scrollTo(bar->value() + page);
        render();
        paints.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("%d lines%s, difference computed in %.0f ms; view %d x %d px, %d lines a page\n",
                panes.front()->GetLineCount(), sideBySide ? " in two columns" : "", computeMs,
                width, images.front().height(), page);
    painttiming::PrintPaints(paints);
    return 0;
}
