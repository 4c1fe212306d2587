#pragma once

#include <string>
#include <vector>

// Runs the main window until it closes; returns the exit status. With two or three
// directories the entries are filled (the third as merge directory) and the comparison
// starts at once; quitWhenDone ends the program when that comparison has ended. jobs is
// the number of reader threads of every run (0 chooses).
int RunCompareApp(int argc, char** argv, const std::vector<std::string>& dirs, bool quitWhenDone,
                  unsigned jobs = 0);
