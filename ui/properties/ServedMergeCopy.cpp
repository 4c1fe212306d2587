#include "ui/properties/ServedMergeCopy.h"

#include <QEventLoop>

namespace properties {

platform::MergeResult CopyWhileServing(platform::BackgroundMergeCopy::Job job,
                                       platform::MergeCopyCalls calls,
                                       std::function<bool(int reason)> ask) {
    QEventLoop loop;
    platform::BackgroundMergeCopy copy(
        std::move(job), std::move(calls), [&loop, &copy, &ask](int reason) {
            QMetaObject::invokeMethod(
                &loop, [&copy, &ask, reason] { copy.Answer(ask(reason)); }, Qt::QueuedConnection);
        });
    copy.OnFinished(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    loop.exec();
    return copy.Finish();
}

} // namespace properties
