#include "ProgramRun.h"
#include "TempDir.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The program itself, started as a user or a script starts it.
class CompareAppTest : public ::testing::Test {
protected:
    CompareAppTest() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DIRSIFT_CONFIG_DIR", QString::fromStdString(m_temp / "settings"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        m_process.setProcessEnvironment(env);
        makeFile(m_temp / "new/a.txt", "new\n");
        makeFile(m_temp / "old/a.txt", "old\n");
    }
    ~CompareAppTest() override {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    void Start(const QStringList& args) {
        m_process.start(QString::fromStdString(ProgramPath()), args);
        ASSERT_TRUE(m_process.waitForStarted());
    }

    TempDir m_temp;
    QProcess m_process;
};

TEST_F(CompareAppTest, QuitWhenDoneRunsTheComparisonAndEnds) {
    Start({"--quit-when-done", QString::fromStdString(m_temp / "new"),
           QString::fromStdString(m_temp / "old")});
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
    EXPECT_EQ(readFile(m_temp / "settings/dirsift.ini"),
              "[dirsift-a]\n0= " + m_temp / "new" + "\n[dirsift-b]\n0= " + m_temp / "old" + "\n");
}

TEST_F(CompareAppTest, QuitWhenDoneEndsARefusedRunWithItsMessage) {
    const QString newDir = QString::fromStdString(m_temp / "new");
    struct Case {
        QStringList dirs;
        QString message;
    };
    const Case cases[] = {
        {{newDir, QString::fromStdString(m_temp / "missing")}, "ディレクトリを指定してください"},
        {{newDir, newDir}, "新旧ディレクトリが同じです"},
        {{newDir, QString(5000, QLatin1Char('x'))}, "4096"},
    };
    for (const Case& c : cases) {
        Start(QStringList{"--quit-when-done"} + c.dirs);
        ASSERT_TRUE(m_process.waitForFinished(60000)) << "a refusal must not wait for anyone";
        EXPECT_EQ(m_process.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(m_process.readAllStandardError()).contains(c.message));
    }
    Start({"--quit-when-done", newDir});
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitCode(), 2) << "one directory is no comparison";
}

TEST_F(CompareAppTest, QuitWhenDoneOnTwoFilesShowsTheirDifferenceAndEnds) {
    Start({"--quit-when-done", QString::fromStdString(m_temp / "new/a.txt"),
           QString::fromStdString(m_temp / "old/a.txt")});
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);

    const QString missing = QString::fromStdString(m_temp / "old/missing.txt");
    Start({"--quit-when-done", QString::fromStdString(m_temp / "new/a.txt"), missing});
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(m_process.readAllStandardError()).contains(missing));
}

TEST_F(CompareAppTest, SigtermEndsAnOpenWindow) {
    Start({QString::fromStdString(m_temp / "new"), QString::fromStdString(m_temp / "old")});
    // The history is written by the comparison, when the window is up and listening.
    const QString history = QString::fromStdString(m_temp / "settings/dirsift.ini");
    while (!QFile::exists(history)) {
        ASSERT_EQ(m_process.state(), QProcess::Running)
            << "the window must stay open: " << m_process.readAllStandardError().toStdString();
        m_process.waitForFinished(20);
    }
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
}

} // namespace
