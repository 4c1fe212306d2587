#pragma once

#include "linediff/StopCheck.h"
#include "ui/viewer/DiffData.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace viewer {

// One difference computed on a thread of its own, from the moment it is started: a
// viewer opened from the command line starts it before the window system is up. The
// result is handed to done on the receiver's thread once both are there. After Cancel
// (the window closes), nothing is handed over and the work is asked to stop at its next
// checkpoint; destroying the computation waits for its thread, so none is left running.
class DiffComputation {
public:
    using Done = std::function<void(std::shared_ptr<const DiffData>)>;
    // Makes the data, asking stop at its checkpoints.
    using Work = std::function<std::shared_ptr<const DiffData>(linediff::StopCheck& stop)>;

    // Lines are compared under options.
    static std::shared_ptr<DiffComputation> Start(ViewMode mode, std::string newPath,
                                                  std::string oldPath,
                                                  const linediff::LineOptions& options = {});
    // Any work that makes the data: tests hold the computation so.
    static std::shared_ptr<DiffComputation> Start(Work work);
    ~DiffComputation();

    // At most once.
    void DeliverTo(QObject* receiver, Done done);
    void Cancel();

    // Computations whose threads have not ended yet.
    static int Running();

private:
    // What the thread shares with the window's side.
    class Shared;

    DiffComputation();

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace viewer
