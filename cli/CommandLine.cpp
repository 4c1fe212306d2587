#include "cli/CommandLine.h"

#include <sys/stat.h>

#include <cstdlib>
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

// More would only cost memory and threads.
constexpr unsigned long kMostJobs = 64;

// The count of --jobs: 1 to kMostJobs, else 0.
unsigned ParseJobs(const char* text) {
    if (text == nullptr || *text < '1' || *text > '9') {
        return 0;
    }
    char* end = nullptr;
    unsigned long jobs = std::strtoul(text, &end, 10);
    return *end == '\0' && jobs <= kMostJobs ? static_cast<unsigned>(jobs) : 0;
}

CommandLine Invalid(std::string error) {
    CommandLine line;
    line.mode = CommandLine::Mode::Invalid;
    line.error = std::move(error);
    return line;
}

// Neither path is a directory and at least one exists: two files to view, of which one
// may be unreadable (the viewer then shows nothing). Two missing paths are more likely
// mistyped directories, which the main window names in its refusal.
bool NamesTwoFiles(const std::vector<std::string>& paths) {
    if (paths.size() != 2) {
        return false;
    }
    int existing = 0;
    for (const std::string& path : paths) {
        struct stat status;
        if (::stat(path.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                return false;
            }
            ++existing;
        }
    }
    return existing > 0;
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
        } else if (std::strcmp(arg, "--version") == 0) {
            line.mode = CommandLine::Mode::Version;
            return line;
        } else if (std::strcmp(arg, "--quit-when-done") == 0) {
            line.quitWhenDone = true;
        } else if (std::strcmp(arg, "--jobs") == 0) {
            line.jobs = ParseJobs(i + 1 < argc ? argv[++i] : nullptr);
            if (line.jobs == 0) {
                return Invalid("--jobs needs a count from 1 to " + std::to_string(kMostJobs));
            }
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
    if (line.jobs != 0 && headless && line.mode != CommandLine::Mode::Report) {
        return Invalid("--jobs is for --report and the window");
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
    if (!headless && NamesTwoFiles(line.paths)) {
        line.mode = CommandLine::Mode::Viewer;
    }
    return line;
}

std::string UsageText() {
    return "Usage:\n"
           "  dirsift [NEW OLD [MERGE]]     open the window; with NEW and OLD, compare at once\n"
           "  dirsift NEWFILE OLDFILE       show the difference of two files in the viewer\n"
           "  dirsift --quit-when-done NEW OLD\n"
           "                                compare in the window and quit when it ends;\n"
           "                                with two files, quit once the text is shown\n"
           "  dirsift --report NEW OLD      print the changed, added and deleted files\n"
           "  dirsift --diff NEWFILE OLDFILE\n"
           "                                print the line difference of two files\n"
           "  dirsift --new-only FILE       print FILE numbered as a new file\n"
           "  dirsift --old-only FILE       print FILE numbered as an old file\n"
           "  dirsift --help                show this text\n"
           "  dirsift --version             show the program's name and version\n"
           "\n"
           "  --jobs N                      with --report or the window: compare files on\n"
           "                                N threads (default: one per core up to 8, one\n"
           "                                when both trees lie on spinning disks)\n"
           "\n"
           "Exit status of --report and --diff: 0 no difference, 1 differences,\n"
           "2 trouble (a refused directory, a file that cannot be opened; --report names\n"
           "each entry it could not read on standard error; a text that could not be\n"
           "written).\n"
           "With --quit-when-done: 0 done, 2 refused directories or an unreadable file.\n"
           "Ended by SIGINT or SIGTERM, in every mode: 130.\n";
}
