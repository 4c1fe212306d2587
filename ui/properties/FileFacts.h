#pragma once

#include "res/ResourceIds.h"

#include <QString>

#include <string>

class QWidget;

// What both properties dialogs show of a file.
namespace properties {

// The controls of one file's group: its location edit and its three value texts.
struct FactControls {
    int path, created, modified, size;
};

inline constexpr FactControls kNewFile{res::IDC_NEW_PATH, res::IDC_NEW_CREATED,
                                       res::IDC_NEW_MODIFIED, res::IDC_NEW_SIZE};
inline constexpr FactControls kOldFile{res::IDC_OLD_PATH, res::IDC_OLD_CREATED,
                                       res::IDC_OLD_MODIFIED, res::IDC_OLD_SIZE};
inline constexpr FactControls kMergeFile{res::IDC_MERGE_PATH, res::IDC_MERGE_CREATED,
                                         res::IDC_MERGE_MODIFIED, res::IDC_MERGE_SIZE};

// The window title: the file name (the part of relPath after its last "/") between
// double quotation marks, then " のプロパティ".
QString PropertiesTitle(const std::string& relPath);

// Puts the full path into the group's edit and, when the file can be opened, its
// facts into the value texts; each text that has no value keeps "---". False when the
// file could not be opened.
bool ShowFileFacts(QWidget& dialog, const FactControls& controls, const std::string& fullPath);

} // namespace properties
