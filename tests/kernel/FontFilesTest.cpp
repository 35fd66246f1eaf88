// Font files as the kernel judges them: the kind a file's header shows, and the TrueType faces
// found by descriptor.

#include "CFxTTFDatabase.h"
#include "CFxUtils.h"
#include "OdFontTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FontFilesTest, HeaderTellsTheKindOfFont) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        QByteArray header;
        int kind;
        int expected;
    };
    // The length of 21 is the literal's 20 bytes plus its terminating zero, so the header goes on
    // past the 0x1a mark; the two 22s below count the same way, with one letter more.
    const QByteArray shapes("ANY-86 shapes 1.0\r\n\x1a", 21);
    const QByteArray unifont("ANY-86 unifont 1.0\r\n\x1a", 22);
    const QByteArray bigfont("ANY-86 bigfont 1.0\r\n\x1a", 22);
    // The length must be given: built from the bare literal, a QByteArray would end at the first
    // zero byte and be empty. The collection row below needs its 6 for the same reason.
    const QByteArray trueType("\x00\x01\x00\x00\x00\x10", 6);
    // The same bytes come up under several kinds, so a verdict depends on header and requested
    // kind together: the shapes header passes as shape font and as shape file, while the big font
    // header passes only as big font.
    const std::vector<Case> cases = {
        {"shape font", shapes, kFontTypeShx, CFxUtils::kFontValid},
        {"Unicode shape font", unifont, kFontTypeShx, CFxUtils::kFontValid},
        {"shape file", shapes, kFontTypeShape, CFxUtils::kFontValid},
        {"big font", bigfont, kFontTypeBig, CFxUtils::kFontValid},
        {"big font is no shape font", bigfont, kFontTypeShx, CFxUtils::kFontOfOtherKind},
        {"TrueType", trueType, kFontTypeTrueType, CFxUtils::kFontValid},
        {"collection", QByteArray("ttcf\x00\x01", 6), kFontTypeTrueType, CFxUtils::kFontValid},
        {"TrueType is no shape font", trueType, kFontTypeShx, CFxUtils::kFontOfOtherKind},
        {"unknown kind", shapes, kFontTypeUnknown, CFxUtils::kFontOfOtherKind},
        {"text", QByteArray("hello\r\n"), kFontTypeShx, CFxUtils::kFontOfOtherKind},
        {"wrong version", QByteArray("ANY-86 shapes 2.0\r\n\x1a", 21), kFontTypeShx,
         CFxUtils::kFontOfOtherKind},
        {"empty", QByteArray(), kFontTypeTrueType, CFxUtils::kFontOfOtherKind},
    };
    for (const Case& c : cases) {
        // The row's name serves as file name and has no extension, so only the bytes can decide
        // the verdict.
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.header);
        // Closing writes out what QFile still buffers; the check below opens the path anew and
        // could otherwise find an empty file.
        file.close();
        EXPECT_EQ(CFxUtils::ValidateFontType(c.kind, CFxString(path)), c.expected) << c.name;
    }
    // A missing file is told apart from an empty one, which the last row reports as being of
    // another kind.
    EXPECT_EQ(CFxUtils::ValidateFontType(kFontTypeShx, CFxString(folder.filePath("missing.shx"))),
              CFxUtils::kFontUnreadable);
}

// Faces come from the font files of the folders set; a descriptor finds one by file or typeface.
TEST(FontFilesTest, FacesByDescriptor) {
    CFxTTFDatabase* fonts = CFxTTFDatabase::instance();
    ASSERT_NE(fonts, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    fonts->setFontFolders({folder.path()});
    EXPECT_TRUE(fonts->styles().empty());
    EXPECT_EQ(fonts->findByDescriptor(OdTtfDescriptor(OdString("Anything"), OdString()), false), nullptr);

    // A real face is needed: take one the system has, copied under another name.
    CFxTTFDatabase system;
    // A second database scans the system's fonts, so the shared instance sees nothing but the
    // temporary folder.
    system.setFontFolders({QStringLiteral("/usr/share/fonts")});
    if (system.styles().empty())
        GTEST_SKIP() << "the system has no TrueType fonts";
    const CFxTTFStyle& sample = system.styles().front();
    ASSERT_TRUE(QFile::copy(sample.fileName().toQString(), folder.filePath("Face.TTF")));
    fonts->setFontFolders({folder.path()});
    // With a single face known, the lookups below can find only the copy.
    ASSERT_EQ(fonts->styles().size(), 1u);

    // The copy is named Face.TTF and asked for as face.ttf, so the match by file must ignore case.
    const CFxTTFStyle* byFile =
        fonts->findByDescriptor(OdTtfDescriptor(OdString(), OdString("face.ttf")), true);
    ASSERT_NE(byFile, nullptr);
    EXPECT_EQ(byFile->typeface(), sample.typeface());
    EXPECT_TRUE(byFile->isFromFile());
    EXPECT_EQ(byFile->faceIndex(), 0);

    // Upper case here makes the match by typeface ignore case too.
    const OdString typeface = CFxString(sample.typeface().toQString().toUpper()).toOdString();
    // The opposite of the sample's weight is asked for: 0 for a bold sample, kBold for one that is
    // not.
    const OdUInt32 otherStyle = sample.isBold() ? 0 : OdTtfDescriptor::kBold;
    EXPECT_EQ(fonts->findByDescriptor(OdTtfDescriptor(typeface, OdString(), otherStyle), true), nullptr)
        << "no face of that style";
    // The same descriptor now succeeds, as false lets a face of another style stand in.
    const CFxTTFStyle* anyStyle =
        fonts->findByDescriptor(OdTtfDescriptor(typeface, OdString(), otherStyle), false);
    ASSERT_NE(anyStyle, nullptr);
    EXPECT_EQ(QFileInfo(anyStyle->fileName().toQString()).fileName(), QStringLiteral("Face.TTF"));
    // The instance is shared by the whole process, so the folder set here must not outlast the
    // test.
    fonts->setFontFolders({});
}
