#pragma once

#include "merge3/PreparedMerge.h"

#include <QString>

class QWidget;

namespace ui {
class WorkController;
}

namespace mergeview {

// Why the merge view cannot open on a merge that is not Ready(), in the window's words.
QString UnmergedText(const merge3::PreparedMerge& merge);

// Starts reading and merging the three files off the window's thread as work's job, and
// returns, parent disabled but served meanwhile (nothing starts while work runs); once
// read, the merge view runs on them above parent until it closes, or files that cannot be
// merged are said in a message box instead. A parent closed meanwhile shows neither.
void OpenMergeView(QWidget* parent, ui::WorkController& work, const merge3::MergePaths& paths);

} // namespace mergeview
