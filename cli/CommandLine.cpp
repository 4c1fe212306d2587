#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct HeadlessMode {
    const char* option;
    CommandLine::Mode mode;
    size_t pathCount;
};

constexpr HeadlessMode kHeadlessModes[] = {
    {"--report", CommandLine::Mode::Report, 2},
    {"--diff", CommandLine::Mode::Diff, 2},
    {"--new-only", CommandLine::Mode::NewOnly, 1},
    {"--old-only", CommandLine::Mode::OldOnly, 1},
};

CommandLine Invalid(std::string error) {
    CommandLine line;
    line.mode = CommandLine::Mode::Invalid;
    line.error = std::move(error);
    return line;
}

} // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool optionsEnded = false;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (optionsEnded || arg[0] != '-' || std::strcmp(arg, "-") == 0) {
            line.paths.emplace_back(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            line.mode = CommandLine::Mode::Help;
            return line;
        } else if (std::strcmp(arg, "--quit-when-done") == 0) {
            line.quitWhenDone = true;
        } else {
            bool known = false;
            for (const HeadlessMode& mode : kHeadlessModes) {
                if (std::strcmp(arg, mode.option) == 0) {
                    if (headless) {
                        return Invalid("only one of --report, --diff, --new-only, --old-only");
                    }
                    headless = true;
                    known = true;
                    line.mode = mode.mode;
                }
            }
            if (!known) {
                return Invalid(std::string("unknown option ") + arg);
            }
        }
    }
    size_t wanted = 0;
    for (const HeadlessMode& mode : kHeadlessModes) {
        if (line.mode == mode.mode) {
            wanted = mode.pathCount;
        }
    }
    if (headless && line.paths.size() != wanted) {
        return Invalid("wrong number of paths");
    }
    if (headless && line.quitWhenDone) {
        return Invalid("--quit-when-done needs the window");
    }
    if (line.quitWhenDone && line.paths.size() < 2) {
        return Invalid("--quit-when-done needs NEW and OLD");
    }
    if (!headless && line.paths.size() > 3) {
        return Invalid("at most three directories");
    }
    return line;
}

std::string UsageText() {
    return "Usage:\n"
           "  dirsift [NEW OLD [MERGE]]     open the window; with NEW and OLD, compare at once\n"
           "  dirsift --quit-when-done NEW OLD\n"
           "                                compare in the window and quit when it ends\n"
           "  dirsift --report NEW OLD      print the changed, added and deleted files\n"
           "  dirsift --diff NEWFILE OLDFILE\n"
           "                                print the line difference of two files\n"
           "  dirsift --new-only FILE       print FILE numbered as a new file\n"
           "  dirsift --old-only FILE       print FILE numbered as an old file\n"
           "  dirsift --help                show this text\n"
           "\n"
           "Exit status of --report and --diff: 0 no difference, 1 differences,\n"
           "2 trouble (a refused directory, a file that cannot be opened).\n";
}

int PrintUsage() {
    const std::string text = UsageText();
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return 0;
    }
    std::fprintf(stderr, "dirsift: cannot write the usage text: %s\n", std::strerror(errno));
    return 2;
}
