#pragma once

#include "engine/OddEntry.h"
#include "engine/ResultEntry.h"

#include <string>
#include <vector>

namespace cli {

// An entry beside the groups as the report tells it: added (the new tree's alone),
// deleted (the old tree's alone) or changed (dangling links on both sides that lead to
// different places).
struct ReportedOddEntry {
    engine::ResultKind kind;
    engine::OddType type;
    std::string relPath;
};

// The entries a run noted, in path order, each once: an entry of one type at one path in
// both trees is the same on both sides and left out (dangling links only when they lead
// to the same place).
std::vector<ReportedOddEntry> ReportedOddEntries(std::vector<engine::OddEntry> noted,
                                                 const std::string& newRoot,
                                                 const std::string& oldRoot);

// The word of a type in the machine formats: "directory", "dangling-link", "link-loop",
// "fifo", "socket", "device".
const char* TypeWord(engine::OddType type);

// Each entry as a line on standard error, "dirsift: PATH: what it is", in the user's
// language; PATH is the entry in its tree (the new one for a changed entry).
void SayOddEntries(const std::vector<ReportedOddEntry>& entries, const std::string& newRoot,
                   const std::string& oldRoot);

} // namespace cli
