#pragma once

#include <exception>

namespace linediff {

// Asked by a long computation at its checkpoints, on the computing thread, whether it is
// still wanted: a closed window's difference need not be finished.
class StopCheck {
public:
    virtual ~StopCheck() = default;
    virtual bool StopRequested() = 0;
};

// How a computation that was asked to stop ends; what it was computing is to be thrown
// away.
class Stopped : public std::exception {
public:
    const char* what() const noexcept override { return "the computation was stopped"; }
};

// A checkpoint: nothing without a check, else Stopped when the stop has been asked for.
inline void CheckForStop(StopCheck* check) {
    if (check != nullptr && check->StopRequested()) {
        throw Stopped();
    }
}

} // namespace linediff
