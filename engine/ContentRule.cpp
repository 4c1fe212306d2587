/*
 * Copies the rule's line options, then sets their line ends by ignoreLineEnds for comparing whole
 * files.
 */
#include "engine/ContentRule.h"

#include "linediff/SameUnderOptions.h"

namespace engine {

linediff::LineOptions ContentRule::WholeFileOptions() const {
    linediff::LineOptions options = lineOptions;
    options.lineEnds = linediff::CountedLineEnds(options, ignoreLineEnds);
    return options;
}

} // namespace engine
