#pragma once

#include "CLineList.h"
#include "DiffRuns.h"
#include "DiffStep.h"

#include <string>
#include <vector>

// The difference text of an edit path: a leading line feed, then one line per line of
// either file with 15 columns of line numbers before it, and the run markers "a"
// (common lines again), "b" (added lines), "c" (deleted lines) after a line feed. The
// lines are those of DiffRuns(path), in its order.
void RenderDiffText(const std::vector<DiffStep>& path, const CLineList& newLines,
                    const CLineList& oldLines, std::string& text);

// Line `offset` of a run as the difference text shows it, without marker and line feed:
// " %5d %5d | %s", " %5d >>>>> | %s" or " <<<<< %5d | %s".
void AppendRunLine(std::string& text, const DiffRun& run, uint32_t offset,
                   const CLineList& newLines, const CLineList& oldLines);

// The numbered listing of a file present on one side only, without leading line feed
// and without markers: " %5d ----- | %s\n" for the new side, " ----- %5d | %s\n" for
// the old side.
std::string RenderListingText(const CLineList& lines, bool newSide);
