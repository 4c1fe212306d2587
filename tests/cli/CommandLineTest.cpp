#include "cli/CommandLine.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "dirsift");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

} // namespace

TEST(CommandLine, TwoFilesOpenTheViewerTwoDirectoriesTheMainWindow) {
    TempDir temp;
    makeFile(temp / "a.txt", "a\n");
    makeFile(temp / "b.txt", "b\n");
    makeDir(temp / "dir");
    using Mode = CommandLine::Mode;
    struct Case {
        std::vector<std::string> args;
        Mode mode;
    };
    const Case cases[] = {
        {{temp / "a.txt", temp / "b.txt"}, Mode::Viewer},
        {{temp / "a.txt", temp / "missing"}, Mode::Viewer}, // shown empty, as unreadable
        {{temp / "missing", temp / "b.txt"}, Mode::Viewer},
        {{"/dev/null", temp / "b.txt"}, Mode::Viewer},
        {{temp / "dir", temp / "b.txt"}, Mode::Window},
        {{temp / "a.txt", temp / "dir"}, Mode::Window},
        {{temp / "missing", temp / "missing2"}, Mode::Window},
        {{temp / "a.txt", temp / "b.txt", temp / "dir"}, Mode::Window},
        {{temp / "a.txt"}, Mode::Window},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.mode, c.mode) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(line.paths, c.args);
    }
    const CommandLine quit = Parse({"--quit-when-done", temp / "a.txt", temp / "b.txt"});
    EXPECT_EQ(quit.mode, Mode::Viewer);
    EXPECT_TRUE(quit.quitWhenDone);
    EXPECT_NE(UsageText().find("dirsift NEWFILE OLDFILE"), std::string::npos);
}
