#pragma once

#include "merge3/MergeFiles.h"

#include <QString>

class QWidget;

namespace mergeview {

// Why the merge view cannot open on the files, in the window's words.
QString LoadFailureText(const merge3::MergePaths& paths, const merge3::LoadFailure& failure);

// Reads the three files and runs the merge view on them above parent until it closes; a
// file that cannot be read or is binary is said in a message box instead.
void OpenMergeView(QWidget* parent, const merge3::MergePaths& paths);

} // namespace mergeview
