// Variables typed by name in the running services: the set-variable command's conversions of
// typed text, and the variables that answer from the documents and the current profile (the
// drawing's folder, the support folders, the command-repeat stop).
#include "FxServicesFixture.h"

#include "CFxCommandContext.h"
#include "CFxDatabase.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentPartFactories.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxProfileManager.h"
#include "CFxSetVarCommand.h"
#include "CFxSystemFiles.h"
#include "FxInputParts.h"
#include "FxRunCommand.h"
#include "FxSysVarByName.h"

#include <QDir>
#include <QFile>
#include <map>
#include <string>

namespace {

class VariablesByNameTest : public FxServicesTest {
protected:
    void SetUp() override {
        FxServicesTest::SetUp();
        Initialize();
        FxRegisterInputParts();
        ASSERT_TRUE(root.isValid());
    }
    void TearDown() override {
        if (app)
            Manager().CloseAllDocuments();
        GetFxDocumentPartFactories() = CFxDocumentPartFactories();
        FxServicesTest::TearDown();
    }

    CFxDocumentManagerImpl& Manager() { return services().GetDocumentManagerImpl(); }
    CFxDocument* New() { return Manager().NewDocument(CFxString(), 0, OdString(), CFxString()); }
    void Type(CFxDocument* d, const QString& line) {
        RunCommandChain(true, d, nullptr, OdResBuf::newRb(1000, CFxString(line).toOdString()));
    }
    // The value as the set-variable command shows it; "(none)" when the name answers nothing.
    static QString Shown(const char* name, CFxDocument* d) {
        OdResBufPtr value = FxGetSysVarByName(OdString(name), d ? d->GetFxDatabase() : nullptr);
        return value.isNull()
                   ? QStringLiteral("(none)")
                   : CFxString(CFxSetVarCommand::FormatVariable(OdString(name), *value)).toQString();
    }
    CFxSystemFiles* Files() { return services().GetProfileManager()->GetCurrentProfile()->GetSystemFiles(); }
    void SetPaths(void (CFxSystemFiles::*setter)(const std::vector<CFxString>&), const QStringList& paths) {
        std::vector<CFxString> list;
        for (const QString& path : paths)
            list.emplace_back(path);
        (Files()->*setter)(list);
    }
    // A folder under the test's root, made; with a trailing separator as the profile keeps it.
    QString Folder(const QString& name) {
        QDir(root.path()).mkpath(name);
        return root.filePath(name) + QLatin1Char('/');
    }
    static QString Canonical(const QString& folder) {
        return QDir::toNativeSeparators(QDir(folder).canonicalPath()) + QDir::separator();
    }

    QTemporaryDir root;
};

} // namespace

// Typed text becomes a value of the variable's own type: integers, flags, enumerations as
// numbers, reals, texts (quoted when they hold a blank), 2D and 3D points and a layout's name.
TEST_F(VariablesByNameTest, TypedValuesConvertToEveryWritableType) {
    CFxDocument* d = New();
    ASSERT_NE(d, nullptr);
    struct Case {
        const char* line;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"PICKBOX 7", "PICKBOX", "7"},                                   // 16-bit integer
        {"EXPERT 3", "EXPERT", "3"},                                     // 32-bit integer
        {"_SETVAR ATTREQ 0", "ATTREQ", "0"},                             // flag
        {"LWDISPSCALE 0.7", "LWDISPSCALE", "0.7"},                       // real
        {"CIRCLERAD 2.5", "CIRCLERAD", "2.5"},                           // real of the drawing
        {"FONTALT \"my font.shx\"", "FONTALT", "my font.shx"},           // text with a blank
        {"HPNAME NET", "HPNAME", "NET"},                                 // text of the drawing
        {"LASTPOINT 1,2,3", "LASTPOINT", "1,2,3"},                       // 3D point
        {"GRIDUNIT 2,2", "GRIDUNIT", "2,2,0"},                           // 2D point
        {"OLEFRAME 1", "OLEFRAME", "1"},                                 // 8-bit integer
        {"LWDEFAULT 50", "LWDEFAULT", "50"},                             // line weight
        {"PROXYSHOW 2", "PROXYSHOW", "2"},                               // proxy image mode
        {"MAXHATCHDENSITY 4000000000", "MAXHATCHDENSITY", "4000000000"}, // unsigned 32 bits
        {"PREVIEW_WIDTH 4294967295", "PREVIEW_WIDTH", "4294967295"},     // unsigned 32 bits
        {"USERS2 \"two words\"", "USERS2", "two words"},                 // text
        {"USERS2 .", "USERS2", ""},                                      // a period clears it
        {"CTAB Layout1", "CTAB", "Layout1"},                             // layout by name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Type(d, QString::fromUtf8(c.line));
        EXPECT_EQ(Shown(c.name, d), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(services().GetHostAppServices()->getMAXHATCHDENSITY(), 4000000000UL);
}

// Text that does not convert, a value the variable refuses and a read-only name all leave the
// value as it was, and the next command on the line still runs.
TEST_F(VariablesByNameTest, RefusedOrUnconvertibleTextChangesNothing) {
    CFxDocument* d = New();
    ASSERT_NE(d, nullptr);
    Type(d, "PICKBOX 7");
    const char* watched[] = {"PICKBOX", "GRIDUNIT", "LWDISPSCALE", "PREVIEW_WIDTH", "CTAB"};
    std::map<std::string, QString> before;
    for (const char* name : watched)
        before[name] = Shown(name, d);
    const char* lines[] = {"PICKBOX x",
                           "PICKBOX 99",
                           "PICKBOX 70000",
                           "PICKBOX 1,2",
                           "GRIDUNIT 1",
                           "LWDISPSCALE nan",
                           "PREVIEW_WIDTH 4294967296",
                           "CTAB Nowhere"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Type(d, "USERS1 before");
        Type(d, QString::fromUtf8(line) + " USERS1 next");
        for (const char* name : watched)
            EXPECT_EQ(Shown(name, d), before[name]) << name;
        EXPECT_EQ(Shown("USERS1", d), "next");
    }
    Type(d, "DBMOD USERS1 after");
    EXPECT_EQ(Shown("USERS1", d), "after");
}

// DWGPREFIX: the canonical folder of the drawing's file; for an untitled drawing, or one whose
// file is gone, the profile's first drawings folder; empty without drawings folders. Folders
// reached through a symbolic link show as their targets, with one trailing separator.
TEST_F(VariablesByNameTest, DrawingFolderFollowsTheFileOrTheProfile) {
    const QString drawings = Folder("drawings-real");
    const QString work = Folder("work-real");
    ASSERT_TRUE(QFile::link(root.filePath("drawings-real"), root.filePath("drawings")));
    ASSERT_TRUE(QFile::link(root.filePath("work-real"), root.filePath("work")));
    CFxDocument* d = New();
    ASSERT_NE(d, nullptr);

    SetPaths(&CFxSystemFiles::SetDrawingsPaths, {});
    EXPECT_EQ(Shown("DWGPREFIX", d), "") << "no drawings folders";
    SetPaths(&CFxSystemFiles::SetDrawingsPaths, {root.filePath("drawings") + "/", work});
    EXPECT_EQ(Shown("DWGPREFIX", d), Canonical(drawings)) << "untitled";

    const QString file = root.filePath("work/plan.dxf");
    Type(d, QStringLiteral("_SAVEAS \"%1\"").arg(file));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(Shown("DWGTITLED", d), "1");
    EXPECT_EQ(Shown("DWGPREFIX", d), Canonical(work)) << "titled";
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(Shown("DWGPREFIX", d), Canonical(drawings)) << "titled, its file gone";
}

// ACADPREFIX: the support folders that exist, then the driver folders that exist, as the profile
// lists them (each with its trailing separator), joined by ';' with none at the end.
TEST_F(VariablesByNameTest, SupportPrefixListsTheExistingFoldersInOrder) {
    const QString a = Folder("a"), b = Folder("b"), drivers = Folder("drivers");
    const QString gone = root.filePath("gone") + "/";
    struct Case {
        const char* what;
        QStringList support;
        QStringList drivers;
        QString expected;
    };
    const Case cases[] = {
        {"support before drivers", {a, b}, {drivers}, a + ";" + b + ";" + drivers},
        {"a missing folder is left out", {gone, a}, {gone, drivers}, a + ";" + drivers},
        {"a folder in both lists is named twice", {a}, {a}, a + ";" + a},
        {"nothing exists", {gone}, {gone}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPaths(&CFxSystemFiles::SetSupportPaths, c.support);
        SetPaths(&CFxSystemFiles::SetDriversPath, c.drivers);
        EXPECT_EQ(Shown("ACADPREFIX", nullptr), c.expected);
    }
}

// DIASTAT 0 stops the repetition of a command in its drawing's document only, also when DIASTAT
// already is 0; DIASTAT 1 leaves the flag alone.
TEST_F(VariablesByNameTest, DiastatZeroStopsTheRepeatOfItsOwnDocument) {
    struct Case {
        const char* what;
        short before;
        short set;
        bool repeatAfter;
    };
    const Case cases[] = {
        {"1 to 0", 1, 0, false},
        {"already 0", 0, 0, false},
        {"0 to 1", 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFxDocument* d = New();
        CFxDocument* other = New();
        ASSERT_TRUE(d && other);
        auto* db = dynamic_cast<CFxDatabaseImpl*>(d->GetFxDatabase());
        ASSERT_NE(db, nullptr);
        db->setDIASTAT(c.before);
        d->GetFxCommandContext()->SetRepeatFlag(true);
        other->GetFxCommandContext()->SetRepeatFlag(true);
        EXPECT_TRUE(db->setDIASTAT(c.set));
        EXPECT_EQ(d->GetFxCommandContext()->GetRepeatFlag(), c.repeatAfter);
        EXPECT_TRUE(other->GetFxCommandContext()->GetRepeatFlag());
        EXPECT_EQ(Shown("DIASTAT", d), QString::number(c.set));
        Manager().CloseAllDocuments();
    }
}
