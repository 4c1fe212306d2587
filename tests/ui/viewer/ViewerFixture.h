#pragma once

#include "tests/support/TempDir.h"
#include "tests/ui/support/ScriptedInteraction.h"
#include "ui/viewer/CDiffEdit.h"
#include "ui/viewer/CDiffViewDlg.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A desktop of light text on dark windows.
QPalette DarkPalette();

// The viewer as a user opens it: real files and settings in a fresh directory, scripted
// answers for every message box and menu.
class ViewerTest : public ::testing::Test {
protected:
    // The viewer's settings go to m_temp / "settings".
    ViewerTest();
    ~ViewerTest() override;

    // Opens the viewer with the three inputs and waits until its text has been shown.
    CDiffViewDlg& Open(const std::string& newRoot, const std::string& oldRoot,
                       const std::string& relPath);
    // The same on a file of the two sample trees below m_temp: new/<name>, old/<name>.
    CDiffViewDlg& OpenPair(const std::string& name, const std::string& newBytes,
                           const std::string& oldBytes);

    CDiffEdit& Edit() const { return *m_dlg->m_diffEdit; }
    CDiffEdit& OldEdit() const { return *m_dlg->m_oldEdit; }
    // Every line of the text (the empty last one included), as UTF-8.
    std::vector<std::string> Lines() const;
    std::vector<QString> Messages() const;
    // A point inside the viewport on a line, at a column of a plain ASCII line.
    QPoint PointAt(int line, int column) const;
    QPoint PointAt(const CDiffEdit& edit, int line, int column) const;

    TempDir m_temp;
    ScriptedInteraction m_interaction;
    std::unique_ptr<CDiffViewDlg> m_dlg;
    bool m_shownReadOk = false;
    int m_shownCount = 0;
};
