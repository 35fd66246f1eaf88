// The last good copy of a settings file is a file the program names itself: it is never written
// through a link, and a copy that cannot be kept (a FIFO, a folder or a link in its place) is told
// to the person once, with what is in its place left as it was.
#include "CFxSettingsImpl.h"
#include "FxOddFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList& Notices() {
    static QStringList notices;
    return notices;
}

class SettingsGoodCopy : public ::testing::Test {
protected:
    void SetUp() override {
        Notices().clear();
        CFxSettingsImpl::SetNoticeSink([](const QString& text) { Notices() << text; });
    }
    void TearDown() override { CFxSettingsImpl::SetNoticeSink(nullptr); }
};

TEST_F(SettingsGoodCopy, AGoodCopyThatCannotBeKeptIsToldOnceAndLeftAsItIs) {
    for (const QString& kind :
         {QString("FIFO"), QString("folder"), QString("dangling link"), QString("link to file")}) {
        SCOPED_TRACE(kind.toStdString());
        Notices().clear();
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath("profile.xml");
        const QString good = CFxSettingsImpl::LastGoodCopyPath(path);
        FxOddFiles files;
        ASSERT_TRUE(files.Make(good, kind));
        const QString before = FxOddFiles::KindAt(good);
        FxOddFiles::WithinBound({good, good + ".fifo"}, "the good copy", [&] {
            for (int value : {1, 2}) {
                CFxSettingsImpl store(1, path, false);
                store.Open();
                store.SetInt("g", "k", value);
                store.Close();
            }
        });
        const QStringList told = Notices().filter("last good copy");
        ASSERT_EQ(told.size(), 1) << Notices().join('\n').toStdString();
        EXPECT_TRUE(told[0].startsWith("The last good copy of settings file " +
                                       QDir::toNativeSeparators(path) + " cannot be kept (" + good))
            << told[0].toStdString();
        EXPECT_TRUE(told[0].endsWith("damage to the file can no longer be repaired from it."));
        EXPECT_EQ(FxOddFiles::KindAt(good), before);
        EXPECT_EQ(FxOddFiles::KindAt(good + ".nowhere"), "nothing");
        if (kind == "link to file") {
            QFile target(good + ".file");
            ASSERT_TRUE(target.open(QIODevice::ReadOnly));
            EXPECT_EQ(target.readAll(), "linked");
        }
    }
}

} // namespace
