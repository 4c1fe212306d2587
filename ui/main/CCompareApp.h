#pragma once

#include "engine/BackgroundRun.h"
#include "merge3/MergeFiles.h"

#include <memory>
#include <string>
#include <vector>

// How the main window runs, as the command line asks.
struct CompareAppChoices {
    bool quitWhenDone = false; // end the program when the first comparison has ended
    unsigned jobs = 0;         // the reader threads of every run (0 chooses)
    bool storeHistory = true;  // the folders compared go into the directory history
};

// Runs the main window until it closes; returns the exit status. With two or three
// directories the entries are filled (the third as merge directory) and the comparison
// starts at once. early, when given, is that comparison already going (a run of the first
// two directories with the settings' patterns), so that it runs while the window system
// starts.
int RunCompareApp(int argc, char** argv, const std::vector<std::string>& dirs,
                  const CompareAppChoices& choices,
                  std::unique_ptr<engine::BackgroundRun> early = nullptr);

// Runs the difference viewer alone on two files until it closes; returns the exit status.
// quitWhenDone ends the program once the text has been painted: 0, or 2 with a message on
// standard error when a file could not be read. sideBySide opens it in two columns,
// whatever the user chose last.
int RunViewerApp(int argc, char** argv, const std::string& newFile, const std::string& oldFile,
                 bool quitWhenDone, bool sideBySide = false);

// Runs the merge view alone on three files until it closes; returns the exit status: 0, or
// 2 when a file could not be read or is binary (said on standard error, and in a message
// box unless quitWhenDone). quitWhenDone ends the program once the columns have been
// painted.
int RunMergeViewApp(int argc, char** argv, const merge3::MergePaths& paths,
                    bool quitWhenDone = false);
