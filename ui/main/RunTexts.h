#pragma once

#include "engine/DirInput.h"
#include "engine/Progress.h"
#include "engine/RunResult.h"

#include <QString>

// The main window's words for a run, in one place: the status line's progress (the pass
// title, then the path on a line of its own), the refusal of a Start, and the status
// line at the end of a run.
namespace ui {

QString ProgressText(const engine::Progress& progress);
QString RefusalText(engine::RootRefusal refusal);
QString EndText(engine::RunOutcome outcome);

} // namespace ui
