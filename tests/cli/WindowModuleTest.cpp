#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The program copied with its core library alone into a fresh tree, where it finds no
// window module beside the library, or a broken one: the windows say why they cannot
// open, the headless modes work.
class WindowModuleTest : public ::testing::Test {
protected:
    WindowModuleTest() {
        makeFile(m_temp / "new/a.txt", "new\n");
        makeFile(m_temp / "old/a.txt", "old\n");
        makeDir(m_temp / "bin");
        std::filesystem::copy_file(ProgramPath(), m_program);
        std::filesystem::create_directories(m_libraries);
        std::filesystem::copy_file(DIRSIFT_CORE_LIBRARY, m_libraries / "libdirsift-core.so");
    }

    ProgramRun Run(std::vector<std::string> args) {
        return RunProgram(
            {.args = std::move(args), .configDir = m_temp / "settings", .program = m_program});
    }

    TempDir m_temp;
    const std::string m_program = m_temp / "bin/dirsift";
    const std::filesystem::path m_libraries =
        std::filesystem::path(m_temp / "bin") / DIRSIFT_MODULE_FROM_BINDIR;
};

TEST_F(WindowModuleTest, AWindowWithoutItsModuleEndsWith2AndTheLoadersReason) {
    struct Case {
        const char* name;
        const char* moduleBytes; // nullptr: no module
        const char* reason;
    };
    const Case cases[] = {
        {"no module", nullptr, "dirsift-window.so: cannot open shared object file"},
        {"not a library", "not a library\n", "dirsift/dirsift-window.so: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.moduleBytes != nullptr) {
            makeFile(m_libraries / "dirsift-window.so", c.moduleBytes);
        }
        for (const std::string file : {"", "/a.txt"}) {
            ProgramRun run = Run({m_temp / ("new" + file), m_temp / ("old" + file)});
            EXPECT_EQ(run.exitCode, 2) << file;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.rfind("dirsift: cannot load the window: ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        }
        EXPECT_EQ(Run({"--version"}).exitCode, 0);
        ProgramRun diff = Run({"--diff", m_temp / "new/a.txt", m_temp / "old/a.txt"});
        EXPECT_EQ(diff.exitCode, 1);
        EXPECT_EQ(diff.out, "     1 >>>>> | new\n <<<<<     1 | old\n");
        EXPECT_EQ(Run({"--report", m_temp / "new", m_temp / "old"}).exitCode, 1);
        EXPECT_FALSE(std::filesystem::exists(m_temp / "settings")) << "no window ran";
    }
}

// Over ssh without a display, or from a cron job: Qt would abort, dump core and advise
// reinstalling. The program says what is missing and ends like any refused start.
TEST(WindowWithoutDisplayTest, EndsWith2AndSaysThatNoDisplayIsNamed) {
    TempDir temp;
    makeFile(temp / "new/a.txt", "new\n");
    makeFile(temp / "old/a.txt", "old\n");
    const std::vector<std::string> windows[] = {
        {},
        {temp / "new", temp / "old"},
        {temp / "new/a.txt", temp / "old/a.txt"},
        {"--quit-when-done", temp / "new", temp / "old"},
    };
    for (const std::vector<std::string>& args : windows) {
        SCOPED_TRACE(args.size());
        ProgramRun run = RunProgram({.args = args,
                                     .configDir = temp / "settings",
                                     .unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "dirsift: cannot open the window: no display (DISPLAY is not set); "
                           "--report and --diff need none\n");
    }
    ProgramRun diff = RunProgram({.args = {"--diff", temp / "new/a.txt", temp / "old/a.txt"},
                                  .unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}});
    EXPECT_EQ(diff.exitCode, 1);
}

// A display is named but no window system answers: a Wayland desktop without Qt's
// Wayland platform and no X server, or a display that is gone. Qt tries each platform
// (its warnings say why each failed) and would then abort; the program ends with 2.
TEST(WindowWithoutDisplayTest, EndsWith2WhenNoNamedDisplayCanBeReached) {
    TempDir temp;
    makeFile(temp / "new/a.txt", "new\n");
    makeFile(temp / "old/a.txt", "old\n");
    makeDir(temp / "runtime");
    using Variables = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* name;
        Variables set;
        std::vector<std::string> unset;
    } displays[] = {
        {"Wayland only", {{"WAYLAND_DISPLAY", "wayland-none"}}, {"DISPLAY"}},
        {"an X display that is gone", {{"DISPLAY", ":987"}}, {"WAYLAND_DISPLAY"}},
        {"both, neither there", {{"WAYLAND_DISPLAY", "wayland-none"}, {"DISPLAY", ":987"}}, {}},
    };
    for (const auto& display : displays) {
        for (const std::string file : {"", "/a.txt"}) {
            SCOPED_TRACE(display.name + file);
            std::vector<std::string> unset = display.unset;
            unset.push_back("QT_QPA_PLATFORM");
            Variables set = display.set;
            set.emplace_back("XDG_RUNTIME_DIR", temp / "runtime");
            ProgramRun run = RunProgram({.args = {temp / ("new" + file), temp / ("old" + file)},
                                         .configDir = temp / "settings",
                                         .unset = unset,
                                         .set = set});
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_NE(run.err.find("dirsift: cannot open the window: no window system could be "
                                   "reached (Qt's Wayland platform comes with qt6-wayland); "
                                   "--report and --diff need none\n"),
                      std::string::npos)
                << run.err;
        }
    }
}

} // namespace
