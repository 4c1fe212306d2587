#include "tests/ui/main/MainWindowFixture.h"
#include "tests/support/ProgramRun.h"

#include <QLabel>

namespace {

using VersionTest = MainWindowTest;

// The name and version a user reads in the window are the ones a script gets.
TEST_F(VersionTest, VersionOptionPrintsTheWindowsLabel) {
    ProgramRun run = RunProgram({.args = {"--version"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "DirSift V2.00\n");
    EXPECT_EQ(run.err, "");

    Open();
    QStringList labels;
    for (const QLabel* label : m_dlg->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains("DirSift\nV2.00")) << labels.join(" | ").toStdString();
}

} // namespace
