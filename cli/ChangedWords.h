#pragma once

#include "linediff/BlockMarks.h"
#include "linediff/CLineDiff.h"

// The marks of the words that differ in the lines of one block of changes of the diff,
// its lines paired as the viewer pairs them.
BlockMarks MarkChangedWords(const CLineDiff& diff, const ChangeBlock& block);
