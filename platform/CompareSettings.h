#pragma once

namespace platform {

// Whether folder comparisons of the window count text files that differ only in their
// line ends (CR LF against LF) as the same: the user's last choice, kept in the history
// file. False when nothing was kept.
bool LoadIgnoreLineEnds();
// Keeps the choice; false when the file could not be written (it then holds for this
// program's runs alone).
bool SaveIgnoreLineEnds(bool ignore);

// Whether folder comparisons of the window list a deleted and an added file that are one
// file moved as one entry: the user's last choice, false when nothing was kept.
bool LoadFindMoves();
bool SaveFindMoves(bool find);

// Whether the window shows the result as a folder tree rather than a flat list: the
// user's last choice, false (the list) when nothing was kept.
bool LoadTreeView();
bool SaveTreeView(bool tree);

} // namespace platform
