/*
 * Builds a run's pattern list from one base and the options' additions. The base is "*", the lines
 * of a named file, or the saved list when no include is given; after it come the includes, the
 * lines of the exclude files and the single exclusions, in that order. A named file that cannot be
 * read ends the work with false and leaves chosen partly filled.
 */
#include "cli/PatternChoice.h"

#include "cli/Messages.h"
#include "platform/PatternFile.h"
#include "platform/WholeInput.h"

#include <cstring>

namespace cli {

namespace {

// The patterns of a file the command line names: one that cannot be read is an error,
// never the default "*".
bool ReadNamedPatterns(const std::string& file, std::vector<std::string>& patterns) {
    std::string bytes;
    if (const int error = platform::ReadWholeInput(file, bytes); error != 0) {
        SayAbout(file, std::strerror(error));
        return false;
    }
    patterns = platform::ParsePatterns(bytes);
    return true;
}

} // namespace

bool ChoosePatterns(const PatternOptions& options, const std::string& savedFile,
                    ChosenPatterns& chosen) {
    chosen = ChosenPatterns();
    if (options.none) {
        chosen.lines = {"*"};
    } else if (!options.file.empty()) {
        if (!ReadNamedPatterns(options.file, chosen.lines)) {
            return false;
        }
    } else if (options.includes.empty()) {
        chosen.lines = platform::LoadPatterns(savedFile);
        // A lone "*" leaves savedFile empty, and the caller then prints no note. The count is
        // taken before the exclusions are added, so it covers the saved lines alone.
        if (chosen.lines != std::vector<std::string>{"*"}) {
            chosen.savedFile = savedFile;
            chosen.savedCount = chosen.lines.size();
        }
    }
    chosen.lines.insert(chosen.lines.end(), options.includes.begin(), options.includes.end());
    for (const std::string& file : options.excludeFiles) {
        std::vector<std::string> excluded;
        if (!ReadNamedPatterns(file, excluded)) {
            return false;
        }
        for (const std::string& pattern : excluded) {
            chosen.lines.push_back("!" + pattern);
        }
    }
    for (const std::string& exclusion : options.exclusions) {
        chosen.lines.push_back("!" + exclusion);
    }
    return true;
}

} // namespace cli
