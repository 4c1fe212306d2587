#include "ui/properties/ServedMergeCopy.h"

#include <QPointer>

namespace properties {

ServedMergeCopy::ServedMergeCopy(platform::BackgroundMergeCopy::Job job,
                                 platform::MergeCopyCalls calls,
                                 std::function<bool(int reason)> ask)
    : m_ask(std::move(ask)), m_copy(std::move(job), std::move(calls), [this](int reason) {
          QMetaObject::invokeMethod(
              &m_asker, [this, reason] { Ask(reason); }, Qt::QueuedConnection);
      }) {}

void ServedMergeCopy::Ask(int reason) {
    if (m_finished) {
        return;
    }
    const QPointer<QObject> alive(&m_asker);
    const bool replace = m_ask(reason);
    // A quit may have finished the copy, and taken it away, while the question was open.
    if (alive && !m_finished) {
        m_copy.Answer(replace);
    }
}

platform::MergeResult ServedMergeCopy::Finish() {
    m_finished = true;
    return m_copy.Finish();
}

} // namespace properties
