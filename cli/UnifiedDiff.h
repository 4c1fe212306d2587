#pragma once

#include "cli/PieceOutput.h"
#include "linediff/CLineDiff.h"

#include <ctime>
#include <string>
#include <vector>

namespace cli {

struct UnifiedOptions {
    std::string oldLabel; // what follows "--- ": UnifiedLabel of the old file
    std::string newLabel; // what follows "+++ "
    unsigned context = 3; // common lines around each change
    bool colour = false;  // as git colours it, changed words marked
    bool showsCr = true;  // false: lines without the CR of a CR LF end (--strip-trailing-cr)
};

// The unified difference of the computed diff's runs, as diff -u writes it, so that patch
// turns the old file into the new one byte for byte: hunks of context lines (" "), old
// lines ("-") and new lines ("+"), "\ No newline at end of file" after a last line
// without one. The diff must have compared the line ends that count (LineOptions), so
// that its common lines are those of the patch. A block of changes that the options leave
// out (-B) gets no hunk of its own. Writes nothing when the files are equal so; returns
// whether they differ.
bool WriteUnifiedDiff(const linediff::CLineDiff& diff, const std::vector<linediff::DiffRun>& runs,
                      const UnifiedOptions& options, PieceOutput& out);

// A file for the header: its name, in C quotes as diff writes one that holds a control, a
// quote or a backslash, then a tab and its modification time as diff shows it
// ("2024-03-07 09:05:03.123456789 +0100"), left out when the file has none.
std::string UnifiedLabel(const std::string& path);

// The same for a file shown under another name (its time from path): name quoted as
// above, then the time; with path empty, the time of a file that is not there, the
// epoch, as diff -N shows it, so that patch creates or removes the file.
std::string UnifiedLabel(const std::string& name, const std::string& path);

// The same with the file's modification time given (a member of an archive).
std::string UnifiedLabel(const std::string& name, const timespec& modified);

} // namespace cli
