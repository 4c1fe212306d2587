#pragma once

#include "merge3/PreparedMerge.h"

#include <QString>

class QWidget;

namespace mergeview {

// Why the merge view cannot open on a merge that is not Ready(), in the window's words.
QString UnmergedText(const merge3::PreparedMerge& merge);

// Reads and merges the three files off the window's thread, parent disabled but served
// meanwhile, and runs the merge view on them above parent until it closes; files that
// cannot be merged are said in a message box instead.
void OpenMergeView(QWidget* parent, const merge3::MergePaths& paths);

} // namespace mergeview
