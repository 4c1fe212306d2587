#include "tests/support/ProcessCounts.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

// The program itself, started as a user or a script starts it.
class CompareAppTest : public ::testing::Test {
protected:
    CompareAppTest() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DIRSIFT_CONFIG_DIR", QString::fromStdString(m_temp / "settings"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The leak checker's tracer itself crashes now and then (signal 11 in its
        // StopTheWorld) when the program ends as one of Qt's threads ends; the windows'
        // leaks are checked in this test program's own process.
        if (env.contains("ASAN_OPTIONS")) {
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        }
        m_process.setProcessEnvironment(env);
        m_process.setChildProcessModifier(TakeQuitSignalsAsFromATerminal);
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

    void QuitWhenDone(const std::string& newDir, const std::string& oldDir) {
        Start({"--quit-when-done", QString::fromStdString(newDir), QString::fromStdString(oldDir)});
        ASSERT_TRUE(m_process.waitForFinished(60000));
    }

    std::string Settings(const std::string& name) const { return m_temp / ("settings/" + name); }

    TempDir m_temp;
    QProcess m_process;
};

// The renames onto the history file in a directory, as they happen.
class HistoryRenames {
public:
    explicit HistoryRenames(const std::string& dir) : m_fd(::inotify_init1(IN_CLOEXEC)) {
        ::inotify_add_watch(m_fd, dir.c_str(), IN_MOVED_TO);
    }
    ~HistoryRenames() { ::close(m_fd); }

    // The number of renames onto dirsift.ini seen within the time (at least one is
    // waited for, up to the time; after that only those already there).
    int Count(int timeoutMs) {
        int count = 0;
        pollfd fd{m_fd, POLLIN, 0};
        while (::poll(&fd, 1, count == 0 ? timeoutMs : 0) > 0) {
            alignas(inotify_event) char buffer[4096];
            ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += event->len > 0 && std::string(event->name) == "dirsift.ini";
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int m_fd;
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

// A finished run that could not read part of a tree is no clean answer for a script.
TEST_F(CompareAppTest, QuitWhenDoneCountsWhatCouldNotBeRead) {
    const TooDeepDirectory deep(m_temp / "new");
    QuitWhenDone(m_temp / "new", m_temp / "old");
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 2);
}

// The merge view alone quits once its columns are shown; three files it cannot merge end
// with 2 and their reason on standard error, no message box waiting for a click.
TEST_F(CompareAppTest, QuitWhenDoneShowsTheMergeViewAndEnds) {
    makeFile(m_temp / "merge.txt", "mine\n");
    makeFile(m_temp / "binary", std::string("\0\1\2", 3));
    struct Case {
        std::string merge;
        int exitCode;
        const char* said;
    };
    const Case cases[] = {
        {m_temp / "merge.txt", 0, ""},
        {m_temp / "binary", 2, "dirsift: A binary file cannot be merged: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merge);
        Start({"--quit-when-done", QString::fromStdString(m_temp / "new/a.txt"),
               QString::fromStdString(m_temp / "old/a.txt"), QString::fromStdString(c.merge)});
        ASSERT_TRUE(m_process.waitForFinished(60000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), c.exitCode);
        const std::string err = m_process.readAllStandardError().toStdString();
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
    }
    EXPECT_EQ(readFile(m_temp / "merge.txt"), "mine\n") << "nothing is saved";
}

// Directories named from one folder are kept by their absolute paths, so that the
// history serves from any other folder.
TEST_F(CompareAppTest, TheHistoryKeepsAbsolutePaths) {
    m_process.setWorkingDirectory(QString::fromStdString(m_temp.Path()));
    QProcessEnvironment env = m_process.processEnvironment();
    env.insert("PWD", QString::fromStdString(m_temp.Path()));
    m_process.setProcessEnvironment(env);
    QuitWhenDone("new", "./old/");
    EXPECT_EQ(m_process.exitCode(), 0);
    EXPECT_EQ(readFile(m_temp / "settings/dirsift.ini"),
              "[dirsift-a]\n0= " + m_temp / "new" + "\n[dirsift-b]\n0= " + m_temp / "old" + "\n");
}

// In the user's language: the locale's (LANG), or DIRSIFT_LANG's over it.
TEST_F(CompareAppTest, QuitWhenDoneEndsARefusedRunWithItsMessage) {
    const QString newDir = QString::fromStdString(m_temp / "new");
    struct Case {
        const char* dirsiftLang; // "": not set
        const char* lang;
        QStringList dirs;
        QString message;
    };
    const QString missing = QString::fromStdString(m_temp / "missing");
    const QString oldDir = QString::fromStdString(m_temp / "old");
    const Case cases[] = {
        {"", "ja_JP.UTF-8", {newDir, missing}, "ディレクトリを指定してください"},
        {"ja", "C.UTF-8", {newDir, newDir}, "新旧ディレクトリが同じです"},
        {"ja", "C.UTF-8", {newDir, QString(5000, QLatin1Char('x'))}, "4096 バイト以内"},
        {"", "C.UTF-8", {newDir, missing}, "Choose an existing new and old folder."},
        {"",
         "ja_JP.UTF-8",
         {newDir, oldDir, oldDir + "/sub"},
         "マージディレクトリが新旧ディレクトリと同じか、その中にあります"},
        {"",
         "C.UTF-8",
         {newDir, oldDir, newDir},
         "The merge folder is the new or the old folder, or lies inside one of them."},
        {"en_GB.UTF-8",
         "ja_JP.UTF-8",
         {newDir, newDir},
         "The new and the old folder are the same."},
        {"de",
         "ja_JP.UTF-8",
         {newDir, QString(5000, QLatin1Char('x'))},
         "Enter at most 4096 bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dirsiftLang) + " " + c.lang);
        QProcessEnvironment env = m_process.processEnvironment();
        for (const char* name : {"DIRSIFT_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
            env.remove(name);
        }
        if (*c.dirsiftLang != '\0') {
            env.insert("DIRSIFT_LANG", c.dirsiftLang);
        }
        env.insert("LANG", c.lang);
        m_process.setProcessEnvironment(env);
        Start(QStringList{"--quit-when-done"} + c.dirs);
        ASSERT_TRUE(m_process.waitForFinished(60000)) << "a refusal must not wait for anyone";
        EXPECT_EQ(m_process.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(m_process.readAllStandardError()).contains(c.message));
    }
    Start({"--quit-when-done", newDir});
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitCode(), 2) << "one directory is no comparison";
}

// Killed right after the first replacement of the history file, the program has left
// both promotions of its Start in it, never the new root promoted without the old one.
TEST_F(CompareAppTest, AKillAfterTheFirstHistorySaveLeavesBothPromotions) {
    makeFile(Settings("dirsift.ini"), "[dirsift-a]\n0= /pa\n[dirsift-b]\n0= /pb\n");
    HistoryRenames renames(m_temp / "settings");
    Start({QString::fromStdString(m_temp / "new"), QString::fromStdString(m_temp / "old")});
    ASSERT_EQ(renames.Count(30000), 1);
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(renames.Count(0), 0) << "one replacement per Start";
    EXPECT_EQ(readFile(Settings("dirsift.ini")), "[dirsift-a]\n0= " + m_temp / "new" +
                                                     "\n1= /pa\n[dirsift-b]\n0= " + m_temp / "old" +
                                                     "\n1= /pb\n");
}

// A name the history file cannot hold would shift the section's older entries over the
// unchanged key 0: the section stays as it was, and standard error says so once.
TEST_F(CompareAppTest, AHistoryEntryTheFileCannotHoldLeavesItsSectionAlone) {
    const std::string before = "[dirsift-a]\n0= /pa\n1= /pa1\n[dirsift-b]\n0= /pb\n";
    const std::string old = m_temp / "old";
    for (const char* name : {"a\nb", "a\rb"}) {
        SCOPED_TRACE(name);
        makeFile(Settings("dirsift.ini"), before);
        const std::string odd = m_temp / name;
        makeDir(odd);
        QuitWhenDone(odd, old);
        EXPECT_EQ(m_process.exitCode(), 0);
        EXPECT_EQ(readFile(Settings("dirsift.ini")),
                  "[dirsift-a]\n0= /pa\n1= /pa1\n[dirsift-b]\n0= " + old + "\n1= /pb\n");
        const QString err = QString::fromUtf8(m_process.readAllStandardError());
        EXPECT_EQ(err.count("[dirsift-a] cannot hold"), 1) << err.toStdString();
        EXPECT_FALSE(err.contains('\r')) << "the name is shown escaped";
    }
}

TEST_F(CompareAppTest, AHistoryThatCannotBeSavedIsSaidOnStandardError) {
    makeFile(m_temp / "regular-file", "");
    QProcessEnvironment env = m_process.processEnvironment();
    // Cannot be created, not even by root.
    env.insert("DIRSIFT_CONFIG_DIR", QString::fromStdString(m_temp / "regular-file/settings"));
    m_process.setProcessEnvironment(env);
    QuitWhenDone(m_temp / "new", m_temp / "old");
    EXPECT_EQ(m_process.exitCode(), 0) << "the window goes on without its history";
    const QString err = QString::fromUtf8(m_process.readAllStandardError());
    EXPECT_EQ(err.count("cannot save the directory history"), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR)))) << err.toStdString();
}

// The two ways to start a window: the main window on two folders, the viewer alone on
// two files.
QStringList WindowArguments(const TempDir& temp, bool viewer) {
    const std::string file = viewer ? "/a.txt" : "";
    return {QString::fromStdString(temp / ("new" + file)),
            QString::fromStdString(temp / ("old" + file))};
}

// A quit signal pending when the program starts (blocked by its parent) is taken, not
// lost, in every window mode.
TEST_F(CompareAppTest, AQuitSignalPendingAtStartEndsTheProgram) {
    for (int signal : {SIGINT, SIGTERM}) {
        for (const QString mode : {"window", "--quit-when-done", "viewer"}) {
            SCOPED_TRACE(std::to_string(signal) + " " + mode.toStdString());
            m_process.setChildProcessModifier([signal] {
                TakeQuitSignalsAsFromATerminal();
                sigset_t blocked;
                sigemptyset(&blocked);
                sigaddset(&blocked, signal);
                ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
                ::raise(signal);
            });
            QStringList args = WindowArguments(m_temp, mode == "viewer");
            if (mode == "--quit-when-done") {
                args.prepend(mode);
            }
            Start(args);
            ASSERT_TRUE(m_process.waitForFinished(30000)) << "the signal was lost";
            EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(m_process.exitCode(), 128 + signal);
        }
    }
    m_process.setChildProcessModifier(TakeQuitSignalsAsFromATerminal);
}

// Whether the running program has reached a point of its start-up: its handler of
// SIGTERM installed, or a library of that name mapped.
bool HasHandler(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
        }
    }
    return false;
}

// Ended, and not yet reaped (QProcess reaps only in its event loop).
bool HasEnded(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t name = text.rfind(')');
    return name == std::string::npos || text.compare(name, 3, ") Z") == 0;
}

bool HasMapped(qint64 pid, const std::string& library) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(library) != std::string::npos;
}

// SIGTERM at each step of the start-up, as soon as the program is there, once its handler
// is in place, once the window module and once the window system are loaded, and once
// the window is up, ends the main window and the viewer alike: never lost with the window
// left open.
TEST_F(CompareAppTest, AQuitSignalDuringStartUpIsNeverLost) {
    const std::string history = m_temp / "settings/dirsift.ini";
    const std::pair<const char*, std::function<bool(qint64, bool)>> steps[] = {
        {"started", [](qint64, bool) { return true; }},
        {"handler", [](qint64 pid, bool) { return HasHandler(pid); }},
        {"module", [](qint64 pid, bool) { return HasMapped(pid, "dirsift-window.so"); }},
        {"window system", [](qint64 pid, bool) { return HasMapped(pid, "libqoffscreen"); }},
        {"window up",
         [&history](qint64 pid, bool viewer) {
             // The history is written once the main window runs its comparison.
             return viewer ? HasMapped(pid, "libqoffscreen") : std::filesystem::exists(history);
         }},
    };
    for (bool viewer : {false, true}) {
        for (const auto& [step, reached] : steps) {
            SCOPED_TRACE(std::string(step) + (viewer ? ", viewer" : ""));
            std::filesystem::remove(history);
            Start(WindowArguments(m_temp, viewer));
            const qint64 pid = m_process.processId();
            ASSERT_TRUE(WaitUntil([&, &reached = reached] {
                return reached(pid, viewer) || HasEnded(pid);
            }));
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            ASSERT_TRUE(m_process.waitForFinished(30000)) << "the signal was lost";
            // Before main the signal's own action ends the program.
            if (m_process.exitStatus() == QProcess::NormalExit) {
                EXPECT_EQ(m_process.exitCode(), 128 + SIGTERM);
            }
        }
    }
}

// Ended in the middle of its run, an unattended window reports no success.
TEST_F(CompareAppTest, AQuitSignalDuringAnUnattendedRunExits128PlusItsNumber) {
    for (int i = 0; i < 150; ++i) {
        for (int j = 0; j < 100; ++j) {
            makeDir(m_temp / ("new/" + std::to_string(i) + "/" + std::to_string(j)));
        }
    }
    for (int signal : {SIGINT, SIGTERM}) {
        std::filesystem::remove(Settings("dirsift.ini"));
        Start({"--quit-when-done", QString::fromStdString(m_temp / "new"),
               QString::fromStdString(m_temp / "old")});
        // The history is written as the run starts.
        while (!std::filesystem::exists(Settings("dirsift.ini"))) {
            ASSERT_EQ(m_process.state(), QProcess::Running) << "ended before its run";
            m_process.waitForFinished(1);
        }
        ::kill(static_cast<pid_t>(m_process.processId()), signal);
        ASSERT_TRUE(m_process.waitForFinished(30000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 128 + signal) << signal;
    }
}

TEST_F(CompareAppTest, QuitWhenDoneOnTwoFilesShowsTheirDifferenceAndEnds) {
    Start({"--quit-when-done", QString::fromStdString(m_temp / "new/a.txt"),
           QString::fromStdString(m_temp / "old/a.txt")});
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
    Start({"--quit-when-done", "--side-by-side", QString::fromStdString(m_temp / "new/a.txt"),
           QString::fromStdString(m_temp / "old/a.txt")});
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitCode(), 0) << "in two columns";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_temp / "settings/dirsift.ini")))
        << "the option is for this viewer: the user's choice stays as it was";

    const QString missing = QString::fromStdString(m_temp / "old/missing.txt");
    Start({"--quit-when-done", QString::fromStdString(m_temp / "new/a.txt"), missing});
    ASSERT_TRUE(m_process.waitForFinished(60000));
    EXPECT_EQ(m_process.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(m_process.readAllStandardError())
                    .contains(missing + ": " + QString::fromLocal8Bit(std::strerror(ENOENT))));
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
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit)
        << m_process.readAllStandardError().toStdString();
    // Taken by the program's handler, seen by the window in its module: one quit state.
    EXPECT_EQ(m_process.exitCode(), 128 + SIGTERM);
}

} // namespace
