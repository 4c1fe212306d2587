
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

// Every picture of the res folder is built into the program at ":/res/<file name>".
TEST(Resources, EveryPictureOfTheFolderIsBuiltIn) {
    const QStringList pictures =
        QDir(DIRSIFT_RES_DIR).entryList({"*.png", "*.svg"}, QDir::Files, QDir::Name);
    EXPECT_FALSE(pictures.isEmpty()); // the icon at least
    for (const QString& name : pictures) {
        SCOPED_TRACE(name.toStdString());
        const QImage builtIn(":/res/" + name);
        ASSERT_FALSE(builtIn.isNull());
        EXPECT_EQ(builtIn.size(), QImage(QString(DIRSIFT_RES_DIR) + "/" + name).size());
    }
    EXPECT_EQ(QDir(":/res").entryList(QDir::Files, QDir::Name), pictures);
}
