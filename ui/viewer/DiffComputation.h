#pragma once

#include "DiffData.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace viewer {

// One difference computed on a thread of its own. The result is handed to done on the
// receiver's thread; once Cancel has been called (the window closes), nothing is handed
// over and the thread ends on its own data, so a closing window never waits for it.
class DiffComputation {
public:
    using Done = std::function<void(std::shared_ptr<const DiffData>)>;

    static std::shared_ptr<DiffComputation>
    Start(QObject* receiver, ViewMode mode, std::string newPath, std::string oldPath, Done done);
    void Cancel();

    // Computations whose threads have not ended yet.
    static int Running();

    explicit DiffComputation(QObject* receiver) : m_receiver(receiver) {}

private:
    void Deliver(std::shared_ptr<const DiffData> data, Done done);

    std::mutex m_mutex;
    QObject* m_receiver;
};

} // namespace viewer
