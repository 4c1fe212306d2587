/*
 * Takes the command out of the desktop entry, fills in the chosen folders and feeds the result
 * through the program's own parser into an open main window. DesktopCommand builds the words,
 * Parse turns them into paths, and CompareWith hands those to the window. One folder must only
 * fill the new input, while two must also run the comparison.
 */
#include "cli/CommandLine.h"
#include "tests/ui/main/MainWindowFixture.h"
#include "res/ResourceIds.h"

#include <QComboBox>

#include <fstream>
#include <sstream>

using namespace cli;

namespace {

// The desktop entry's command, as a file manager expands its %F for the chosen folders.
std::vector<std::string> DesktopCommand(const std::vector<std::string>& folders) {
    std::ifstream entry(DIRSIFT_DESKTOP_FILE);
    std::string line;
    while (std::getline(entry, line) && line.rfind("Exec=", 0) != 0) {
    }
    EXPECT_EQ(line.find_first_of("\"'\\"), std::string::npos) << "no quoting expected: " << line;
    std::vector<std::string> args;
    // Skips the five characters of "Exec=". Splitting at blanks is enough only because the line
    // holds no quotes or backslashes.
    std::istringstream words(line.substr(5));
    for (std::string word; words >> word;) {
        if (word == "%F") {
            // Each folder becomes one argument, so a path with blanks stays whole.
            args.insert(args.end(), folders.begin(), folders.end());
        } else {
            args.push_back(word);
        }
    }
    return args;
}

// Takes the arguments by value because argv needs writable characters; the pointers hold only
// until this returns.
CommandLine Parse(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

using DesktopEntryTest = MainWindowTest;

TEST_F(DesktopEntryTest, FileManagerOpensOneFolderOrComparesTwo) {
    MakeTrees();
    struct Case {
        std::vector<std::string> folders;
        std::string oldEntry;
        std::vector<std::string> results;
    };
    const Case cases[] = {
        {{m_new}, "", {}},
        {{m_new, m_old},
         m_old,
         {"[変更] /sub/changed.c", "[追加] /added.txt", "[削除] /deleted.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folders.size());
        const std::vector<std::string> command = DesktopCommand(c.folders);
        ASSERT_FALSE(command.empty());
        EXPECT_EQ(command[0], "dirsift");
        const CommandLine line = Parse(command);
        ASSERT_EQ(line.mode, CommandLine::Mode::Window);

        TestCompareDlg& dlg = Open();
        EXPECT_EQ(CompareWith(line.paths).has_value(), c.folders.size() == 2);
        // After a run the combos show the history entries, which begin with a blank.
        EXPECT_EQ(Combo(res::IDC_NEW_DIR)->currentText().trimmed().toStdString(), m_new);
        EXPECT_EQ(Combo(res::IDC_OLD_DIR)->currentText().trimmed().toStdString(), c.oldEntry);
        // With one folder nothing was compared, so the list stays empty.
        EXPECT_EQ(ListEntries(), c.results);
    }
}

} // namespace
