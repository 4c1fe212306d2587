#include "tests/ui/main/MainWindowFixture.h"
#include "tests/support/ProgramRun.h"

#include <QLabel>

namespace {

using VersionTest = MainWindowTest;

// The version a user reads in the window is the one a script gets, the script's in the
// GNU form.
TEST_F(VersionTest, VersionOptionPrintsTheWindowsVersion) {
    ProgramRun run = RunProgram({.args = {"--version"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "dirsift 2.00");
    EXPECT_EQ(run.err, "");

    Open();
    QStringList labels;
    for (const QLabel* label : m_dlg->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains("DirSift\nV2.00")) << labels.join(" | ").toStdString();
}

} // namespace
