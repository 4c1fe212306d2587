#pragma once

#include "ui/viewer/DiffData.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace viewer {

// One difference computed on a thread of its own, from the moment it is started: a
// viewer opened from the command line starts it before the window system is up. The
// result is handed to done on the receiver's thread once both are there; after Cancel
// (the window closes), nothing is handed over and the thread ends on its own data, so a
// closing window never waits for it.
class DiffComputation {
public:
    using Done = std::function<void(std::shared_ptr<const DiffData>)>;
    using Work = std::function<std::shared_ptr<const DiffData>()>;

    // Lines are compared under options.
    static std::shared_ptr<DiffComputation> Start(ViewMode mode, std::string newPath,
                                                  std::string oldPath,
                                                  const linediff::LineOptions& options = {});
    // Any work that makes the data: tests hold the computation so.
    static std::shared_ptr<DiffComputation> Start(Work work);
    // At most once.
    void DeliverTo(QObject* receiver, Done done);
    void Cancel();

    // Computations whose threads have not ended yet.
    static int Running();

private:
    void Finished(std::shared_ptr<const DiffData> data);
    void Post();

    std::mutex m_mutex;
    QObject* m_receiver = nullptr;
    Done m_done;
    std::shared_ptr<const DiffData> m_result;
    bool m_cancelled = false;
};

} // namespace viewer
