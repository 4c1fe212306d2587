#pragma once

#include "linediff/BlockMarks.h"
#include "linediff/CLineDiff.h"

namespace cli {

// The marks of the words that differ in the lines of one block of changes of the diff,
// its lines paired as the viewer pairs them.
linediff::BlockMarks MarkChangedWords(const linediff::CLineDiff& diff,
                                      const linediff::ChangeBlock& block);

} // namespace cli
