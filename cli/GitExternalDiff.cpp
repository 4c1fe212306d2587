/*
 * Turns the argument list git hands to an external diff program into a call of RunDiffCommand, and
 * its exit status into one git accepts.
 */
#include "cli/GitExternalDiff.h"

#include "cli/DiffCommand.h"
#include "cli/StandardOutput.h"

namespace cli {

namespace {

// git's name of a side: a/PATH or b/PATH, /dev/null where the file is not.
std::string GitLabel(const char* prefix, const std::string& path, const std::string& file) {
    return file == "/dev/null" ? file : prefix + path;
}

} // namespace

int RunGitExternalDiff(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1) {
        return PrintText("* Unmerged path " + arguments[0] + "\n", kText);
    }
    // The indexes below need at least five arguments, so the count must be checked beforehand.
    // With nine, as for a rename, the new path is at index 7; otherwise both sides share
    // arguments[0].
    const std::string& oldFile = arguments[1];
    const std::string& newFile = arguments[4];
    const std::string& newPath = arguments.size() == 9 ? arguments[7] : arguments[0];
    DiffChoices choices;
    choices.unified = true;
    choices.colour = CommandLine::Colour::Never;
    choices.newLabel = GitLabel("b/", newPath, newFile);
    choices.oldLabel = GitLabel("a/", arguments[0], oldFile);
    return RunDiffCommand(newFile, oldFile, choices) == 2 ? 2 : 0;
}

} // namespace cli
