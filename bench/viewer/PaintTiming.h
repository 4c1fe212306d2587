#pragma once

// What the paint timing programs share: the offscreen platform unless another is named,
// the screen size and the number of places from the command line's end, and the report
// of the paints' times.

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace painttiming {

struct Screen {
    int width = 1920;
    int height = 1080;
    int samples = 400;
};

inline void UseOffscreenUnlessNamed() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// extra: the arguments after the files, none, WIDTH HEIGHT or WIDTH HEIGHT SAMPLES.
inline Screen ScreenOf(char** extra, int count) {
    Screen screen;
    if (count >= 2) {
        screen.width = std::atoi(extra[0]);
        screen.height = std::atoi(extra[1]);
    }
    if (count == 3) {
        screen.samples = std::atoi(extra[2]);
    }
    return screen;
}

inline double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
    return values[at];
}

inline void PrintPaints(const std::vector<double>& paints) {
    std::printf("paint after a page scroll, %zu places: median %.2f ms, 90th percentile "
                "%.2f ms, max %.2f ms\n",
                paints.size(), Percentile(paints, 0.5), Percentile(paints, 0.9),
                Percentile(paints, 1.0));
}

} // namespace painttiming
