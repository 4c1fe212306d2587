#include "ui/common/WorkController.h"

#include <QCoreApplication>

namespace ui {

namespace {

// About the frame rate of a display: more often would only repaint unseen texts.
constexpr int kProgressIntervalMs = 25;

} // namespace

WorkController::WorkController(QObject* parent) : QObject(parent) {
    m_progressTimer.setInterval(kProgressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_work) {
            m_work->ShowProgress();
        }
    });
    // Whatever ended the program's event loop, a job's end is not lost behind it.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            Quit();
            WaitAndHandOver();
        });
    }
}

WorkController::~WorkController() = default;

void WorkController::Begin(std::unique_ptr<ControlledWork> work) {
    m_work = std::move(work);
    const std::uint64_t job = ++m_job;
    // Posted to this object: a controller destroyed first joins the job's thread in its
    // destructor, and the notice goes with it.
    m_work->OnFinished([this, job] {
        QMetaObject::invokeMethod(
            this, [this, job] { Ended(job); }, Qt::QueuedConnection);
    });
    m_work->ShowProgress();
    m_progressTimer.start();
}

void WorkController::Stop() {
    if (m_work) {
        m_work->RequestStop();
    }
}

void WorkController::Quit() {
    if (m_work) {
        m_work->RequestQuit();
    }
}

void WorkController::WaitAndHandOver() {
    Ended(m_job);
}

void WorkController::Ended(std::uint64_t job) {
    if (job != m_job || !m_work) {
        return;
    }
    m_progressTimer.stop();
    // Free before the window hears of the end, so that its end call may start the next.
    const std::unique_ptr<ControlledWork> work = std::move(m_work);
    work->HandOver();
    emit finished();
}

} // namespace ui
