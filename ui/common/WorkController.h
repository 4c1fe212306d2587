#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace ui {

// What a job on a thread of its own gives back from Finish().
template <class Job> using JobResult = decltype(std::declval<Job&>().Finish());

// One job as its controller sees it, whatever the job's type.
class ControlledWork {
public:
    // Ends the job as its own destructor does (asked to stop, its thread joined); the
    // result, if any, is dropped.
    virtual ~ControlledWork() = default;
    // Called once, on any thread, when the job has ended.
    virtual void OnFinished(std::function<void()> callback) = 0;
    virtual void RequestStop() = 0;
    // The window closes or the program quits: the job ends as soon as it allows.
    virtual void RequestQuit() = 0;
    // On the window's thread, at the display's pace, while the job runs.
    virtual void ShowProgress() = 0;
    // On the window's thread: waits for the job's end and hands its result to the window.
    virtual void HandOver() = 0;
};

// A job of type Job (any class with OnFinished(callback) and Finish(), and RequestStop()
// and RequestQuit() where it can be stopped), the window's progress call and its end call.
template <class Job> class Controlled final : public ControlledWork {
public:
    using Progress = std::function<void(Job& job)>;
    using Ended = std::function<void(JobResult<Job> result)>;

    Controlled(std::unique_ptr<Job> job, Progress progress, Ended ended)
        : m_job(std::move(job)), m_progress(std::move(progress)), m_ended(std::move(ended)) {}

    Job& Get() { return *m_job; }

    void OnFinished(std::function<void()> callback) override {
        m_job->OnFinished(std::move(callback));
    }
    void RequestStop() override {
        if constexpr (requires { m_job->RequestStop(); }) {
            m_job->RequestStop();
        }
    }
    void RequestQuit() override {
        if constexpr (requires { m_job->RequestQuit(); }) {
            m_job->RequestQuit();
        } else {
            RequestStop();
        }
    }
    void ShowProgress() override {
        if (m_progress) {
            m_progress(*m_job);
        }
    }
    void HandOver() override { m_ended(m_job->Finish()); }

private:
    std::unique_ptr<Job> m_job;
    Progress m_progress;
    Ended m_ended;
};

// The one piece of background work of a window (a comparison, a copy, a tree merge, the
// merge view's reading): Start makes it and returns at once, the window's progress call
// runs at the display's pace while it goes on, Stop and Quit reach it from the window,
// and its end comes back to the window's thread as a call with its result, then as
// finished(). While one runs, a second Start is refused and makes nothing, so a click
// handler never runs a loop of its own and never overlaps another.
class WorkController : public QObject {
    Q_OBJECT
public:
    explicit WorkController(QObject* parent = nullptr);
    // A job still running is ended as its own destructor ends it, and nothing is handed
    // over: the window is going.
    ~WorkController() override;

    bool IsRunning() const { return m_work != nullptr; }

    // Unless a job runs: makes the job with make(), follows it with progress (may be
    // empty) and hands its result to ended on this thread; true when it started. ended
    // runs once the controller is free again, so it may start the next job.
    template <class Make, class Progress, class Ended>
    bool Start(Make&& make, Progress&& progress, Ended&& ended) {
        if (IsRunning()) {
            return false;
        }
        auto job = std::forward<Make>(make)();
        using Job = typename decltype(job)::element_type;
        Begin(std::make_unique<Controlled<Job>>(
            std::move(job), typename Controlled<Job>::Progress(std::forward<Progress>(progress)),
            typename Controlled<Job>::Ended(std::forward<Ended>(ended))));
        return true;
    }

    // The running job when it is of type Job, else nothing.
    template <class Job> Job* Current() const {
        auto* controlled = dynamic_cast<Controlled<Job>*>(m_work.get());
        return controlled ? &controlled->Get() : nullptr;
    }

    // The Stop button: the job ends at its next check (a job that cannot be stopped goes on).
    void Stop();
    // A close or a quit: the job ends as soon as it allows.
    void Quit();
    // Waits here for the running job's end and hands its result over at once, for when no
    // event loop will: the window's user is gone (a quit), or the application has left its
    // event loop (then done by itself, so that what a job was doing is said before the
    // program goes on to its end).
    void WaitAndHandOver();

signals:
    // After the job's end call has run.
    void finished();

private:
    void Begin(std::unique_ptr<ControlledWork> work);
    void Ended(std::uint64_t job);

    std::unique_ptr<ControlledWork> m_work;
    // Tells a job's late end notice from the job running now.
    std::uint64_t m_job = 0;
    QTimer m_progressTimer;
};

} // namespace ui
