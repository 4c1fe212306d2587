#pragma once

#include "merge3/BlockResult.h"

#include <cstdint>
#include <span>
#include <vector>

namespace merge3 {

// The user's choices on the conflicts of a merge, in their order, with undo and redo, and
// whether they changed since they were last saved.
class MergeChoices {
public:
    explicit MergeChoices(uint32_t conflicts) : m_resolutions(conflicts, Resolution::Open) {}

    std::span<const Resolution> Resolutions() const { return m_resolutions; }
    Resolution Of(uint32_t conflict) const { return m_resolutions[conflict]; }
    uint32_t OpenCount() const;

    // A choice that changes nothing is no step of the undo history.
    void Choose(uint32_t conflict, Resolution resolution);
    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }
    // The conflict whose choice was undone or redone.
    uint32_t Undo();
    uint32_t Redo();

    // Whether the choices differ from those last saved (at first: none made).
    bool Unsaved() const { return m_done != m_saved; }
    void MarkSaved() { m_saved = m_done; }

private:
    struct Step {
        uint32_t conflict;
        Resolution before;
        Resolution after;
    };

    std::vector<Resolution> m_resolutions;
    std::vector<Step> m_steps;
    size_t m_done = 0;  // steps in effect; those after them can be redone
    size_t m_saved = 0; // m_done when last saved; past the steps when they were undone
};

} // namespace merge3
