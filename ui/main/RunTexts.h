#pragma once

#include "engine/DirInput.h"
#include "engine/Progress.h"
#include "engine/RunResult.h"

#include <QString>

#include <string>
#include <vector>

// The main window's words for a run, in one place: the status line's progress (the pass
// title, then the path on a line of its own), the refusal of a Start, and the status
// line at the end of a run.
namespace ui {

QString ProgressText(const engine::Progress& progress);
// The refusal of a Start on these entries (new, old, merge); a new or old entry naming an
// archive that cannot be read is told so, with libarchive's reason.
QString RefusalText(engine::RootRefusal refusal, const std::vector<std::string>& entries);
QString EndText(engine::RunOutcome outcome);

} // namespace ui
