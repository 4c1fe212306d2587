/*
 * Keeps three yes/no choices in one section of the history file, each under its own key, with
 * every public load and save going through the same two helpers.
 */
#include "platform/CompareSettings.h"

#include "platform/IniFile.h"
#include "platform/SettingsDir.h"

namespace platform {

namespace {

constexpr const char* kIgnoreLineEndsKey = "IgnoreLineEnds";
constexpr const char* kFindMovesKey = "FindMoves";
constexpr const char* kTreeViewKey = "TreeView";

bool LoadChoice(const char* key) {
    // Only the exact text "1" counts as on; anything else reads as false.
    return GetProfileString(HistoryFilePath(), kCompareSection, key) == "1";
}

bool SaveChoice(const char* key, bool on) {
    // When the directory cannot be ensured, the write is skipped and the result is false.
    return EnsureSettingsDirectory() &&
           WriteProfileString(HistoryFilePath(), kCompareSection, key, on ? "1" : "0");
}

} // namespace

bool LoadIgnoreLineEnds() {
    return LoadChoice(kIgnoreLineEndsKey);
}

bool SaveIgnoreLineEnds(bool ignore) {
    return SaveChoice(kIgnoreLineEndsKey, ignore);
}

bool LoadFindMoves() {
    return LoadChoice(kFindMovesKey);
}

bool SaveFindMoves(bool find) {
    return SaveChoice(kFindMovesKey, find);
}

bool LoadTreeView() {
    return LoadChoice(kTreeViewKey);
}

bool SaveTreeView(bool tree) {
    return SaveChoice(kTreeViewKey, tree);
}

} // namespace platform
