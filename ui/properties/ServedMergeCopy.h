#pragma once

#include "platform/BackgroundMergeCopy.h"

#include <functional>

namespace properties {

// Runs a merge copy on a thread of its own (platform::BackgroundMergeCopy) while this
// thread's event loop serves the windows, and asks its question here through ask; the
// copy's result. An exit that ends every event loop ends the wait early too: the copy's
// end is still waited for, its question answered no if nobody has answered it by then.
platform::MergeResult CopyWhileServing(platform::BackgroundMergeCopy::Job job,
                                       platform::MergeCopyCalls calls,
                                       std::function<bool(int reason)> ask);

} // namespace properties
