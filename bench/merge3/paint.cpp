// Paint of a full screen of the merge view's three columns after a scroll: the merge view
// on a real triple, its text scrolled by a page at places all over it, the visible part
// rendered into an image each time. Prints the milliseconds per paint.
//
//     dirsift_merge_paint NEWFILE OLDFILE MERGEFILE [WIDTH HEIGHT [SAMPLES]]

#include "bench/viewer/PaintTiming.h"
#include "merge3/PreparedMerge.h"
#include "ui/merge/CMergeViewDlg.h"
#include "ui/merge/MergeTextView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: %s NEWFILE OLDFILE MERGEFILE [WIDTH HEIGHT [SAMPLES]]\n",
                     argv[0]);
        return 2;
    }
    painttiming::UseOffscreenUnlessNamed();
    const auto [width, height, samples] = painttiming::ScreenOf(argv + 4, argc - 4);
    QApplication app(argc, argv);

    QElapsedTimer clock;
    clock.start();
    merge3::PreparedMerge merge = merge3::PrepareMerge({argv[1], argv[2], argv[3]});
    const double mergeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!merge.Ready()) {
        std::fprintf(stderr, "cannot merge the three files\n");
        return 2;
    }
    CMergeViewDlg dlg(std::move(merge));
    dlg.resize(width, height);
    dlg.show();
    QApplication::processEvents();
    mergeview::MergeTextView* view = dlg.View();
    QImage image(view->viewport()->size(), QImage::Format_RGB32);
    view->viewport()->render(&image); // fonts and glyph caches, as at the first paint

    QScrollBar* bar = view->verticalScrollBar();
    const int page = bar->pageStep();
    std::vector<double> paints;
    for (int i = 0; i < samples; ++i) {
        bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum() - page) * i /
                                       std::max(1, samples - 1)));
        view->viewport()->render(&image);
        clock.restart();
        bar->setValue(bar->value() + page);
        view->viewport()->render(&image);
        paints.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("%zu rows in three columns, merged in %.0f ms; view %d x %d px, %d rows a page\n",
                view->Rows().size(), mergeMs, image.width(), image.height(), page);
    painttiming::PrintPaints(paints);
    return 0;
}
