/*
 * Checks how font names are listed for shape fonts, TrueType fonts or both. A fixture builds a
 * small folder tree afresh for each of its tests and a fake database supplies fixed family names,
 * so the expected lists can be written out in full. The last test asks the application's real
 * database, whose families cannot be known beforehand, and so checks only that it exists and
 * repeats no name.
 */
#include "CFxFontNames.h"
#include "CFxTTFDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FakeFonts : public CFxTTFDatabase {
public:
    OdArray<CFxString> getFamilyNames() const override {
        OdArray<CFxString> names;
        names.push_back("Serif Family");
        names.push_back("Mono Family");
        return names;
    }
};

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

std::vector<std::string> Names(const OdArray<CFxString>& names) {
    std::vector<std::string> result;
    for (const CFxString& name : names)
        result.push_back(name.toUtf8());
    return result;
}

struct FontNames : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // A folder with a shape file's extension, which must not be listed as a font.
        QDir(root.path()).mkpath("one/folder.shx");
        QDir(root.path()).mkpath("two");
        Touch(root.path() + "/one/txt.shx");
        Touch(root.path() + "/one/ROMANS.SHX");
        Touch(root.path() + "/one/readme.txt");
        Touch(root.path() + "/two/txt.shx");
        // The missing folder stands between the two real ones, so a search that stopped there
        // would lose the last txt.shx.
        folders = {root.path() + "/one", root.path() + "/missing", root.path() + "/two"};
    }

    QTemporaryDir root;
    std::vector<CFxString> folders;
    FakeFonts trueType;
};

} // namespace

TEST_F(FontNames, KindsListShapeFilesFolderByFolderThenTrueTypeFamilies) {
    // The extension matches in either case, ROMANS comes before txt within the first folder, and
    // the second folder's txt.shx is kept as a repeat.
    const std::vector<std::string> shapes = {"ROMANS.SHX", "txt.shx", "txt.shx"};
    const std::vector<std::string> families = {"Serif Family", "Mono Family"};
    std::vector<std::string> all = shapes;
    all.insert(all.end(), families.begin(), families.end());

    EXPECT_EQ(Names(CFxFontNames::List(CFxFontNames::kShapeFonts, folders, &trueType)), shapes);
    EXPECT_EQ(Names(CFxFontNames::List(CFxFontNames::kTrueTypeFonts, folders, &trueType)), families);
    EXPECT_EQ(Names(CFxFontNames::List(CFxFontNames::kAllFonts, folders, &trueType)), all);
    EXPECT_TRUE(CFxFontNames::List(7, folders, &trueType).isEmpty());
}

TEST_F(FontNames, WithoutATrueTypeDatabaseOnlyShapeFilesAreListed) {
    EXPECT_TRUE(CFxFontNames::List(CFxFontNames::kTrueTypeFonts, folders, nullptr).isEmpty());
    EXPECT_EQ(CFxFontNames::List(CFxFontNames::kAllFonts, folders, nullptr).size(), 3u);
}

TEST(TrueTypeDatabase, TheGuiApplicationsFontsAreKnown) {
    const CFxTTFDatabase* database = CFxTTFDatabase::instance();
    ASSERT_NE(database, nullptr);
    const OdArray<CFxString> names = database->getFamilyNames();
    std::vector<std::string> sorted = Names(names);
    // Sorting puts equal names side by side, which adjacent_find needs to see a repeat.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a family listed twice";
}
