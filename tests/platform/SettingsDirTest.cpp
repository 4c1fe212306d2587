/*
 * Checks which folders the settings, state, report and history paths resolve to under different
 * environment variables, and when a report left in the settings folder is moved to the state
 * folder. The code under test reads the process environment, so each test changes it through a
 * guard that puts the old values back. The move tests point both XDG homes into a temporary
 * directory, so they work on real files there.
 */
#include "platform/SettingsDir.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace {

// Sets (or, with nothing, unsets) the variables for one test and puts the old values back.
class Environment {
public:
    void Set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the variable changes, because the pointer
        // from getenv may not survive setenv. An unset variable is kept as nullopt, apart from one
        // set to an empty string.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~Environment() {
        // Newest first, because a variable set twice has two entries and only the older one holds
        // the value from before the test.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

bool Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as existing too.
    return ::lstat(path.c_str(), &st) == 0;
}

TEST(SettingsDirTest, SettingsAndStateHaveTheirOwnPlacesUnlessOneFolderIsGiven) {
    const struct {
        const char* name;
        // An empty optional unsets the variable, while "" sets it to nothing; the table needs
        // both.
        std::optional<std::string> configDir, configHome, stateHome;
        const char* settings;
        const char* state;
    } cases[] = {
        {"defaults", {}, {}, {}, "/home/u/.config/dirsift", "/home/u/.local/state/dirsift"},
        {"XDG homes", {}, "/cfg", "/st", "/cfg/dirsift", "/st/dirsift"},
        {"empty XDG homes count as unset",
         {},
         "",
         "",
         "/home/u/.config/dirsift",
         "/home/u/.local/state/dirsift"},
        {"relative XDG homes are ignored",
         {},
         "relcfg",
         "relst",
         "/home/u/.config/dirsift",
         "/home/u/.local/state/dirsift"},
        {"one folder for everything", "/one", "/cfg", "/st", "/one", "/one"},
    };
    for (const auto& c : cases) {
        // Built inside the loop, so the variables are put back after each row and no row sees the
        // values of the one before.
        Environment env;
        env.Set("HOME", "/home/u");
        env.Set("DIRSIFT_CONFIG_DIR", c.configDir);
        env.Set("XDG_CONFIG_HOME", c.configHome);
        env.Set("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(platform::SettingsDirectory(), c.settings) << c.name;
        EXPECT_EQ(platform::StateDirectory(), c.state) << c.name;
        EXPECT_EQ(platform::ReportFilePath(), std::string(c.state) + "/Result.txt") << c.name;
        EXPECT_EQ(platform::HistoryFilePath(), std::string(c.settings) + "/dirsift.ini") << c.name;
    }
}

class ReportMoveTest : public ::testing::Test {
protected:
    ReportMoveTest() {
        // This variable would override both XDG homes and make the two report paths one, so it has
        // to be absent for a move to happen.
        m_env.Set("DIRSIFT_CONFIG_DIR", std::nullopt);
        m_env.Set("XDG_CONFIG_HOME", m_temp / "config");
        m_env.Set("XDG_STATE_HOME", m_temp / "state");
    }

    std::string OldReport() const { return m_temp / "config/dirsift/Result.txt"; }
    std::string NewReport() const { return m_temp / "state/dirsift/Result.txt"; }

    // Declared before the environment guard and so destroyed after it: the variables stop pointing
    // into the directory before it goes.
    TempDir m_temp;
    Environment m_env;
};

TEST_F(ReportMoveTest, TheOldReportMovesOnceIntoTheStateDirectory) {
    makeFile(OldReport(), "old report\n");
    platform::MoveReportToStateDirectory();
    EXPECT_EQ(readFile(NewReport()), "old report\n");
    EXPECT_FALSE(Exists(OldReport()));

    // A report that an older version writes again later is left alone: the new one wins.
    makeFile(OldReport(), "older still\n");
    platform::MoveReportToStateDirectory();
    EXPECT_EQ(readFile(NewReport()), "old report\n");
    EXPECT_EQ(readFile(OldReport()), "older still\n");
}

TEST_F(ReportMoveTest, NothingToMoveCreatesNothing) {
    platform::MoveReportToStateDirectory();
    EXPECT_FALSE(Exists(m_temp / "state"));
    makeDir(OldReport()); // not a report
    platform::MoveReportToStateDirectory();
    EXPECT_FALSE(Exists(NewReport()));
}

TEST_F(ReportMoveTest, OneFolderForEverythingMovesNothing) {
    // Second change of this variable in the test, after the one in the fixture's constructor.
    m_env.Set("DIRSIFT_CONFIG_DIR", m_temp / "one");
    makeFile(m_temp / "one/Result.txt", "report\n");
    platform::MoveReportToStateDirectory();
    EXPECT_EQ(readFile(m_temp / "one/Result.txt"), "report\n");
}

} // namespace
