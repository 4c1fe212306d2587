/*
 * Sends drag and drop events to the main window's widgets and checks where the dropped paths end
 * up. Drop wraps the paths in file URLs and reports whether the target took them; the tests then
 * compare the dialog's members with the text in the combos. A drop writes the members and
 * refreshes the combos from them, so text that was typed but not yet taken over is lost.
 */
#include "tests/ui/main/MainWindowFixture.h"

#include "res/ResourceIds.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// Sends the drag-enter and the drop a user's drag of these local paths makes.
bool Drop(QWidget& target, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls << QUrl::fromEncoded("file://" +
                                  QByteArray::fromStdString(path).toPercentEncoding("/"));
    }
    data.setUrls(urls);
    const QPoint at(10, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // A target that refuses the enter event gets no drop, as in a real drag.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

} // namespace

TEST_F(MainWindowTest, DropOfOnePathFillsItsComboAndRefreshesEveryInput) {
    TestCompareDlg& dlg = Open();
    Type(res::IDC_NEW_DIR, "/typed/not/taken");
    ASSERT_TRUE(Drop(*Combo(res::IDC_OLD_DIR), {"/first dir"}));
    EXPECT_EQ(dlg.m_oldEntry, "/first dir");
    EXPECT_EQ(Combo(res::IDC_OLD_DIR)->currentText(), "/first dir");
    EXPECT_EQ(Combo(res::IDC_NEW_DIR)->currentText(), "") << "refreshed from m_newEntry";
}

// Two folders dragged together from a file manager are the pair to compare, in the
// drop's order, onto whichever combo they fall; a third is ignored. While a run locks the
// new and old inputs, the merge combo takes only the first.
TEST_F(MainWindowTest, DropOfTwoFoldersFillsNewAndOld) {
    TestCompareDlg& dlg = Open();
    for (int target : {res::IDC_NEW_DIR, res::IDC_OLD_DIR}) {
        ASSERT_TRUE(Drop(*Combo(target), {"/first dir", "/second", "/third"}));
        EXPECT_EQ(dlg.m_newEntry, "/first dir");
        EXPECT_EQ(dlg.m_oldEntry, "/second");
        EXPECT_EQ(Combo(res::IDC_NEW_DIR)->currentText(), "/first dir");
        EXPECT_EQ(Combo(res::IDC_OLD_DIR)->currentText(), "/second");
        // Without this the second target would pass on the values left by the first.
        dlg.m_newEntry = dlg.m_oldEntry = "";
    }
    // Aims near the corner, at the box itself; the widget's centre, the default, can lie beyond
    // the label, where a click does nothing.
    QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(Drop(*Combo(res::IDC_MERGE_DIR), {"/a", "/b"}));
    EXPECT_EQ(dlg.m_newEntry, "/a");
    EXPECT_EQ(dlg.m_oldEntry, "/b");
    EXPECT_EQ(dlg.m_mergeDir, "");

    Combo(res::IDC_NEW_DIR)->setEnabled(false); // as during a run
    ASSERT_TRUE(Drop(*Combo(res::IDC_MERGE_DIR), {"/c", "/d"}));
    EXPECT_EQ(dlg.m_mergeDir, "/c");
    EXPECT_EQ(dlg.m_newEntry, "/a");
}

TEST_F(MainWindowTest, DroppedNamesKeepTheirBytesAndFilesCountAsPaths) {
    MakeTrees();
    TestCompareDlg& dlg = Open();
    const std::string latin1 = m_temp / "caf\xe9";
    ASSERT_TRUE(Drop(*Combo(res::IDC_NEW_DIR), {latin1}));
    EXPECT_EQ(dlg.m_newEntry, latin1);
    // Reads the combos back into the members, so the next check covers both conversions, bytes to
    // text and text to bytes.
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_newEntry, latin1) << "the bytes survive the edit field";

    ASSERT_TRUE(Drop(*Combo(res::IDC_NEW_DIR), {m_new + "/added.txt"}));
    EXPECT_EQ(dlg.m_newEntry, m_new + "/added.txt");

    QTest::mouseClick(Control(res::IDC_USE_MERGE), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(Drop(*Combo(res::IDC_MERGE_DIR), {m_old}));
    EXPECT_EQ(dlg.m_mergeDir, m_old);
}

TEST_F(MainWindowTest, OnlyTheCombosTakeDrops) {
    TestCompareDlg& dlg = Open();
    EXPECT_FALSE(Drop(dlg, {"/somewhere"}));
    EXPECT_FALSE(Drop(*Control(res::IDC_RESULT_LIST), {"/somewhere"}));
    // Qt offers a drag to the innermost widget that accepts drops, so an accepting edit field
    // would take it before its combo.
    EXPECT_FALSE(Combo(res::IDC_NEW_DIR)->lineEdit()->acceptDrops())
        << "the edit field would insert the URL as text";
    QMimeData text;
    text.setText("plain text");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Combo(res::IDC_NEW_DIR), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(dlg.m_newEntry, "");
}
