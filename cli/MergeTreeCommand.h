#pragma once

#include "cli/CommandLine.h"
#include "cli/PatternChoice.h"

#include <string>

namespace cli {

// What --merge-tree takes beside its three folders.
struct MergeTreeChoices {
    unsigned jobs = 0;
    PatternOptions patterns;
    CommandLine::ReportFormat format = CommandLine::ReportFormat::Text;
    bool dryRun = false; // everything looked at and merged in memory, nothing written
};

// dirsift --merge-tree NEW OLD MERGE: compares NEW with OLD, MERGE as the merge tree, and
// brings the release into MERGE (treemerge::MergeTree): untouched and missing files get
// the new file, files both changed the clean three-way merge, untouched deleted files go
// to the trash. Standard output lists each file: "ACTION TAB PATH" (treemerge::ActionWord)
// or, with --format=json, one document; why a file was left or failed goes to standard
// error, with the counts at the end. Exit 0 when all is merged, 1 when conflicts or files
// left remain, 2 on trouble (refused folders, a write that failed, a listing that could
// not be written), 128 + N after signal N (the files done so far are listed: each file is
// old or new, never half-written).
int RunMergeTreeCommand(const std::string& newEntry, const std::string& oldEntry,
                        const std::string& mergeEntry, const MergeTreeChoices& choices);

} // namespace cli
