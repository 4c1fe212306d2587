#include "linediff/internal/LineDiffStages.h"
#include "linediff/StopCheck.h"
#include "tests/linediff/DiffTestData.h"

#include <gtest/gtest.h>

#include <optional>

using namespace linediff;

namespace {

// Counts the checkpoints it is asked at and asks for the stop at one of them.
class CountingStop : public StopCheck {
public:
    explicit CountingStop(std::optional<int> stopAt = std::nullopt) : m_stopAt(stopAt) {}
    bool StopRequested() override { return ++m_asked == m_stopAt; }
    int Asked() const { return m_asked; }

private:
    std::optional<int> m_stopAt;
    int m_asked = 0;
};

} // namespace

// The engine asks at its checkpoints all along the work, not only at its start: a pair
// whose band is filled and walked back over many segments asks many times, and the
// computation ends at the checkpoint where the stop was asked for, wherever that is.
// Then also in the linear-space method that takes over from a band too large.
TEST(LineDiffStop, TheComputationEndsAtTheCheckpointThatAsksForTheStop) {
    DiffTestData data(7);
    const std::vector<std::string> oldLines = data.Lines(20000, 5000);
    const std::vector<std::string> newLines = data.Edit(oldLines, 0.05, 5000);
    for (const uint64_t budget : {CLineDiff::kMatrixBudget, uint64_t(1) << 16}) {
        SCOPED_TRACE(budget);
        CountingStop counting;
        LineDiffStages whole;
        whole.SetLines(newLines, oldLines);
        whole.SetMatrixBudget(budget);
        whole.SetStopCheck(&counting);
        whole.Compute();
        const int checkpoints = counting.Asked();
        EXPECT_GE(checkpoints, 20) << "asked all along the computation";
        for (const int stopAt : {1, checkpoints / 2, checkpoints}) {
            CountingStop stop(stopAt);
            LineDiffStages diff;
            diff.SetLines(newLines, oldLines);
            diff.SetMatrixBudget(budget);
            diff.SetStopCheck(&stop);
            EXPECT_THROW(diff.Compute(), Stopped) << stopAt;
            EXPECT_EQ(stop.Asked(), stopAt) << "nothing after the stop";
        }
    }
}
