// A timing program, not a test: the result pane on 200,000 entries (a tenth of them
// added, a few hundred deleted, in 10,000 folders), offscreen. Prints the median time
// of switching the view, of each group's toggle and of each keystroke of a name pattern,
// each until the change is painted.
#include "engine/RunResult.h"
#include "ui/main/ResultList.h"
#include "ui/main/ResultPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kEntries = 200000;
// An odd number, so that the median is one measured value.
constexpr int kRepeats = 9;

// Entry 12345 becomes /d45/s2345/file12345.c, a changed file. The remainder by 10,000 fixes the
// one by 100 too, so there are 10,000 folders of 20 files each.
engine::RunResult SampleResult() {
    engine::RunResult result;
    result.roots = {"/nonexistent/new", "/nonexistent/old"};
    for (int i = 0; i < kEntries; ++i) {
        const std::string path = "/d" + std::to_string(i % 100) + "/s" +
                                 std::to_string(i % 10000) + "/file" + std::to_string(i) + ".c";
        // Of 200,000 entries, 20,000 are added and 400 deleted; the other 179,600 are changed. No
        // entry meets both tests, as a number with remainder 1 by 500 is not a multiple of 10.
        result.Paths(i % 10 == 0 ? engine::ResultKind::Added
                                 : i % 500 == 1 ? engine::ResultKind::Deleted
                                                : engine::ResultKind::Changed)
            .push_back(path);
    }
    return result;
}

// Runs the step kRepeats times in a row without undoing it, so a step must either restore the
// state it found or be fit to repeat.
double MedianMs(const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        QApplication::processEvents(); // the paint of what changed
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    // Only the middle place has to be right, index 4 of 9, so a full sort is not needed.
    std::nth_element(times.begin(), times.begin() + kRepeats / 2, times.end());
    return times[kRepeats / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is made, which picks its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* row = new QWidget;
    auto* name = new QLineEdit;
    auto* viewSwitch = new QPushButton;
    QListView* list = resultlist::MakeView(&window);
    auto* tree = new QTreeView;
    for (QWidget* widget : {static_cast<QWidget*>(viewSwitch), row, static_cast<QWidget*>(name),
                            static_cast<QWidget*>(list), static_cast<QWidget*>(tree)}) {
        // Adding to the layout gives the parentless widgets to the window, which deletes them.
        layout->addWidget(widget);
    }
    ResultPane pane(*list, *tree, *row, *name, *viewSwitch, &window);
    window.resize(1000, 800);
    window.show();
    const engine::RunResult result = SampleResult();
    QElapsedTimer fill;
    fill.start();
    pane.Fill(result);
    QApplication::processEvents();
    std::printf("fill %d entries: %.1f ms\n", kEntries, static_cast<double>(fill.nsecsElapsed()) / 1e6);

    for (bool treeShown : {false, true}) {
        pane.ShowTree(treeShown);
        const char* view = treeShown ? "tree" : "list";
        // Each repeat switches once, to the other view and back in turns.
        std::printf("%s: switch view %.1f ms\n", view, MedianMs([&] { viewSwitch->click(); }));
        // The odd count of clicks has left the other view shown; the toggles below need the one
        // named in view.
        pane.ShowTree(treeShown);
        for (engine::ResultKind kind : {engine::ResultKind::Changed, engine::ResultKind::Added,
                                        engine::ResultKind::Deleted}) {
            QToolButton* toggle = pane.KindToggle(kind);
            // Two clicks bring the group back to its earlier state, so the time is halved to give
            // one toggle.
            std::printf("%s: toggle %s %.1f ms\n", view, qPrintable(toggle->text()),
                        MedianMs([&] {
                            toggle->click();
                            QApplication::processEvents();
                            toggle->click();
                        }) / 2);
        }
        // Each keystroke of a pattern typed and taken back.
        const QString pattern = QStringLiteral("file12*.c");
        std::vector<double> keys;
        for (int i = 0; i < pattern.size(); ++i) {
            // Key and backspace leave the text as it was for the next repeat; half the time is one
            // keystroke's share.
            keys.push_back(MedianMs([&] {
                QTest::keyClick(name, pattern[i].toLatin1());
                QApplication::processEvents();
                QTest::keyClick(name, Qt::Key_Backspace);
            }) / 2);
            // Typed for good now, so that the next key is measured on a longer pattern.
            QTest::keyClick(name, pattern[i].toLatin1());
        }
        name->clear();
        QTest::keyClick(name, Qt::Key_Backspace);
        std::printf("%s: name filter keystroke, slowest of \"%s\": %.1f ms\n", view,
                    qPrintable(pattern), *std::max_element(keys.begin(), keys.end()));
    }
    return 0;
}
