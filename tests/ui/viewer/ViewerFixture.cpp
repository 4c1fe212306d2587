/*
 * Opens the diff viewer on real files and reads back what it shows. Open puts the inputs into a
 * new dialog, shows it and runs the event loop until TextShown has arrived; Lines and PointAt then
 * work on that dialog. The settings directory travels in an environment variable, set before a
 * dialog exists.
 */
#include "tests/ui/viewer/ViewerFixture.h"

#include <cstdlib>

#include <QFontMetrics>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

QPalette DarkPalette() {
    QPalette dark;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        dark.setColor(role, QColor(30, 30, 30));
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, QColor(230, 230, 230));
    }
    return dark;
}

ViewerTest::ViewerTest() {
    ::setenv("DIRSIFT_CONFIG_DIR", (m_temp / "settings").c_str(), 1);
}

ViewerTest::~ViewerTest() {
    // Destroyed here rather than with the members, so that the variable is still set while the
    // dialog's destructor runs.
    m_dlg.reset();
    ::unsetenv("DIRSIFT_CONFIG_DIR");
}

CDiffViewDlg& ViewerTest::Open(const std::string& newRoot, const std::string& oldRoot,
                               const std::string& relPath) {
    // A second Open destroys the dialog of the first, so references returned earlier dangle from
    // here on.
    m_dlg = std::make_unique<CDiffViewDlg>();
    m_shownCount = 0;
    m_dlg->m_newRoot = newRoot;
    m_dlg->m_oldRoot = oldRoot;
    m_dlg->m_relPath = relPath;
    // Connected before show(), so a signal sent while showing is counted too.
    QObject::connect(m_dlg.get(), &CDiffViewDlg::TextShown, [this](bool readOk) {
        m_shownReadOk = readOk;
        ++m_shownCount;
    });
    m_dlg->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_shownCount > 0; }, 60000));
    return *m_dlg;
}

CDiffViewDlg& ViewerTest::OpenPair(const std::string& name, const std::string& newBytes,
                                   const std::string& oldBytes) {
    makeFile(m_temp / "new" + name, newBytes);
    makeFile(m_temp / "old" + name, oldBytes);
    return Open(m_temp / "new", m_temp / "old", name);
}

std::vector<std::string> ViewerTest::Lines() const {
    std::vector<std::string> lines;
    for (int line = 0; line < Edit().GetLineCount(); ++line) {
        lines.push_back(Edit().GetLine(line).toStdString());
    }
    return lines;
}

std::vector<QString> ViewerTest::Messages() const {
    std::vector<QString> texts;
    for (const auto& message : m_interaction.Messages()) {
        texts.push_back(message.text);
    }
    return texts;
}

QPoint ViewerTest::PointAt(int line, int column) const {
    return PointAt(Edit(), line, column);
}

QPoint ViewerTest::PointAt(const CDiffEdit& edit, int line, int column) const {
    const QFontMetrics metrics(edit.font());
    // With cells of 8 pixels and no scrolling, column 3 gives 2 + 24 + 1 = 27.
    const int x = 2 + metrics.horizontalAdvance(QString(column, QLatin1Char('0'))) -
                  edit.horizontalScrollBar()->value() + 1;
    // Half a line is added to reach the middle of the row.
    const int y = (line - edit.FirstVisibleLine()) * edit.LineHeight() + edit.LineHeight() / 2;
    return QPoint(x, y);
}
