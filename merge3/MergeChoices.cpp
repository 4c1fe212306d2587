/*
 * Undo and redo move m_done along one list of steps, each holding the resolution before and after
 * it, so either way takes a single write.
 */
#include "merge3/MergeChoices.h"

#include <algorithm>
#include <limits>

namespace merge3 {

uint32_t MergeChoices::OpenCount() const {
    return uint32_t(std::count(m_resolutions.begin(), m_resolutions.end(), Resolution::Open));
}

void MergeChoices::Choose(uint32_t conflict, Resolution resolution) {
    if (m_resolutions[conflict] == resolution) {
        return;
    }
    m_steps.resize(m_done);
    // A saved state that the new step cuts off cannot come back by undo or redo.
    if (m_saved > m_done) {
        // No m_done reaches this value, so Unsaved() stays true until the next MarkSaved(): saved
        // at 3 steps, undone to 1, a new choice makes 2.
        m_saved = std::numeric_limits<size_t>::max();
    }
    m_steps.push_back({conflict, m_resolutions[conflict], resolution});
    m_resolutions[conflict] = resolution;
    ++m_done;
}

uint32_t MergeChoices::Undo() {
    const Step& step = m_steps[--m_done];
    m_resolutions[step.conflict] = step.before;
    return step.conflict;
}

uint32_t MergeChoices::Redo() {
    const Step& step = m_steps[m_done++];
    m_resolutions[step.conflict] = step.after;
    return step.conflict;
}

} // namespace merge3
