// The customization files of the UI manager: the paths they are written to, the search of the menu
// folders, the start-up menu of a language, reading a main file with its partial files, the errors
// a user meets, writing the files back and the whole start-up load over the shipped files.
#include "ToolbarFixture.h"

#include "CFxScriptedAnswers.h"
#include "CFxSystemFiles.h"
#include "CFxUIWorkspaceImpl.h"
#include "FxModelHelpers.h"

#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The support locations a profile hands the customization: menu folders, workspace folders and
// the main customization file.
class FilesOfProfile : public CFxSystemFiles {
public:
    std::vector<CFxString> GetMenusPaths() const override { return menus; }
    std::vector<CFxString> GetWorkspacePath() const override { return workspaces; }
    CFxString GetMenuFile() const override { return menuFile; }
    void SetMenuFile(const CFxString& file) override { menuFile = file; }
    std::vector<CFxString> menus;
    std::vector<CFxString> workspaces;
    CFxString menuFile;
};

const char* const kMainFile = R"(<ui>
 <partial_file_list><partial_file file_name="extra.xml"/></partial_file_list>
 <group name="Main" id="{main-id}">
  <menus><menu UID="ID_MnDraw" name="Draw" definition_ref=""><menu name="Line" definition_ref="ID_LINE"/></menu></menus>
  <toolbars><toolbar UID="TB_Draw" name="Draw" orientation="4"><toolbar name="Line" definition_ref="ID_LINE"/></toolbar></toolbars>
  <definitions><definition id="ID_LINE" name="Line" command="^C^C_LINE"/></definitions>
 </group>
</ui>)";

const char* const kPartialFile = R"(<ui>
 <partial_file_list><partial_file file_name="never.xml"/></partial_file_list>
 <group name="Extra" id="{extra-id}">
  <menus><menu UID="ID_MnExtra" name="Extra" definition_ref=""><menu name="Circle" definition_ref="ID_CIRCLE"/></menu></menus>
  <definitions><definition id="ID_CIRCLE" name="Circle" command="^C^C_CIRCLE"/></definitions>
 </group>
</ui>)";

const char* const kWorkspaceFile = R"(<workspace>
 <name workspace_name="Drafting"/>
 <root_menu_items><menu group_id="{main-id}" uid="ID_MnDraw"/><menu group_id="{extra-id}" uid="ID_MnExtra"/></root_menu_items>
 <root_toolbar_items><toolbar group_id="{main-id}" uid="TB_Draw"/></root_toolbar_items>
</workspace>)";

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class CustomizationFilesTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        services.profile.systemFiles = &files;
        files.menus = {CFxString(Folder("UI/"))};
        files.workspaces = {CFxString(Folder("Workspace/"))};
        window.setWindowTitle("TARVEKQT");
        // Every message box is recorded and answered at once.
        CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            boxes.push_back(box ? box->text().toStdString() : std::string("dialog"));
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        CFxScriptedAnswers::Clear();
        services.profile.systemFiles = nullptr;
        ToolbarTest::TearDown();
    }
    // A folder below the temporary one, made, with a trailing separator as the profile gives it.
    QString Folder(const QString& name) {
        QDir().mkpath(temp.filePath(name));
        return QDir::toNativeSeparators(temp.filePath(name));
    }
    QString Write(const QString& name, const char* text) {
        const QString path = temp.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    std::vector<std::string> GroupNames() {
        std::vector<std::string> names;
        std::unique_ptr<CFxUIGroupIterator> groups(ui.GetGroups());
        for (; !groups->IsDone(); groups->Next())
            names.push_back(groups->GetCurrent()->GetName().toUtf8());
        return names;
    }

    QTemporaryDir temp;
    FilesOfProfile files;
    std::vector<std::string> boxes;
};

// The sections of a group are found in one walk: the same element of each name as the search
// for that name alone, also where a deeper element of a name comes before a shallower one.
TEST(CustomizationSections, OneWalkFindsTheFirstElementOfEachNameAsTheSearchForItDoes) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(
        QStringLiteral("<group><toolbars><toolbar id='a'><menus id='deep'/></toolbar></toolbars>"
                       "<!-- a note --><menus id='shallow'>text<menu id='m1'/></menus><menu id='m2'/>"
                       "<toolbars id='second'/><workspaces/></group>")));
    const QDomElement group = document.documentElement();
    const QHash<QString, QDomElement> first = FxFirstBelowByName(group);
    for (const char* name : {"toolbars", "toolbar", "menus", "menu", "workspaces", "group", "missing"})
        EXPECT_EQ(first.value(QString::fromLatin1(name)), FxFirstBelow(group, name)) << name;
    EXPECT_EQ(first.value(QStringLiteral("menus")).attribute(QStringLiteral("id")), QStringLiteral("deep"));
    EXPECT_EQ(first.size(), 5);
    EXPECT_TRUE(FxFirstBelowByName(QDomElement()).isEmpty());
}

TEST_F(CustomizationFilesTest, AFileIsWrittenBesideItselfUnderItsNameUpToTheFirstDotWithXml) {
    struct Case {
        const char* from;
        const char* to;
    } const cases[] = {
        {"/u/UI/menu.cui", "/u/UI/menu.xml"},     {"/u/UI/menu.CUI", "/u/UI/menu.xml"},
        {"/u/UI/a.b.xml", "/u/UI/a.xml"},         {"/u/my.folder/tarvekqt.xml", "/u/my.folder/tarvekqt.xml"},
        {"/u/UI/legacy.mnu", "/u/UI/legacy.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFxUIImpl::XmlFormOf(CFxString(c.from)).toUtf8(), c.to) << c.from;
}

// Three passes over the menu folders: the current language in any folder, the plain name, then the
// English folder; a name that exists as given is taken first.
TEST_F(CustomizationFilesTest, ResolveSupportFileSearchesTheLanguageThenThePlainThenTheEnglishFolders) {
    ASSERT_TRUE(hostServices.setLANGUAGE(1));
    files.menus = {CFxString(Folder("first/")), CFxString(Folder("second/"))};
    const QString german = Write("second/german/m.xml", "<ui/>");
    const QString plain = Write("first/m.xml", "<ui/>");
    const QString english = Write("first/english/m.xml", "<ui/>");
    const QString secondPlain = Write("second/m.xml", "<ui/>");
    CFxString found;
    EXPECT_TRUE(ui.ResolveSupportFile(CFxString("m.xml"), found));
    EXPECT_EQ(found.toQString(), german);
    QFile::remove(german);
    EXPECT_TRUE(ui.ResolveSupportFile(CFxString("m.xml"), found));
    EXPECT_EQ(found.toQString(), plain);
    QFile::remove(plain);
    QFile::remove(secondPlain);
    EXPECT_TRUE(ui.ResolveSupportFile(CFxString("m.xml"), found));
    EXPECT_EQ(found.toQString(), english);
    EXPECT_TRUE(ui.ResolveSupportFile(CFxString(english), found));
    EXPECT_EQ(found.toQString(), english);
    QFile::remove(english);
    found = CFxString("stale");
    EXPECT_FALSE(ui.ResolveSupportFile(CFxString("m.xml"), found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_FALSE(ui.ResolveSupportFile(CFxString(), found));
}

TEST_F(CustomizationFilesTest, TheStartupMenuOfALanguageWithoutOneIsTheEnglishOne) {
    const QString program = Folder("bin");
    const QString german = Write("Default Files/StartupMenu/german/menu.xml", "<ui/>");
    const QString english = temp.filePath("Default Files/StartupMenu/english/menu.xml");
    EXPECT_EQ(CFxUIImpl::StartupMenuFileName(program, "/german/").toQString(), german);
    EXPECT_EQ(CFxUIImpl::StartupMenuFileName(program, "/french/").toQString(), english);
    EXPECT_EQ(CFxUIImpl::StartupMenuFileName(program, "/chinese/simplified/").toQString(), english);
}

TEST_F(CustomizationFilesTest, AMainFileLoadsItsPartialFilesFirstThenItsOwnGroup) {
    const QString partial = Write("UI/extra.xml", kPartialFile);
    const QString main = Write("UI/main.xml", kMainFile);
    EXPECT_TRUE(ui.LoadCustomizationFile(CFxString(main), true));
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Extra", "Main"}));
    EXPECT_TRUE(ui.FindGroup(CFxString("Main"))->IsMain());
    EXPECT_FALSE(ui.FindGroup(CFxString("Extra"))->IsMain());
    EXPECT_EQ(ui.FindGroup(CFxString("Extra"))->GetFileName().toQString(), partial);
    // The partial file's own list is not read: it is not a main file.
    ASSERT_EQ(ui.GetPartialFiles().size(), 1u);
    EXPECT_EQ(ui.GetPartialFiles()[0].toQString(), partial);
    EXPECT_TRUE(boxes.empty());

    CFxUIGroup* loaded = nullptr;
    ui.UnloadAll();
    EXPECT_TRUE(ui.LoadFile(CFxString("extra.xml"), loaded));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(), CFxString("Extra"));
    EXPECT_FALSE(ui.LoadFile(CFxString("extra.txt"), loaded));
    EXPECT_EQ(loaded, nullptr);
    Write("UI/notes.txt", "text");
    EXPECT_FALSE(ui.LoadFile(CFxString("notes.txt"), loaded));
    EXPECT_EQ(loaded, nullptr);
}

TEST_F(CustomizationFilesTest, TheErrorsOfReadingAFileAsAUserMeetsThem) {
    // Missing: false, nothing shown.
    EXPECT_FALSE(ui.LoadCustomizationFile(CFxString(temp.filePath("UI/none.xml")), true));
    EXPECT_TRUE(boxes.empty());

    // Malformed: the "Xml error" box, false, no group.
    const QString broken = Write("UI/broken.xml", "<ui><group name='A'></ui>");
    EXPECT_FALSE(ui.LoadCustomizationFile(CFxString(broken), true));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Xml error: ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("line = 1, column = "), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("\nwhile loading " + broken.toStdString()), std::string::npos) << boxes[0];
    EXPECT_TRUE(GroupNames().empty());

    // A main file that names a partial file holding a group of its own name: the partial group is
    // loaded, the main one refused with the warning; the other groups still load.
    Write("UI/extra.xml", R"(<ui><group name="Main"/></ui>)");
    const QString main = Write("UI/main.xml", R"(<ui>
        <partial_file_list><partial_file file_name="extra.xml"/><partial_file file_name="gone.xml"/></partial_file_list>
        <group name="Main"/><group name="Other"/></ui>)");
    boxes.clear();
    EXPECT_FALSE(ui.LoadCustomizationFile(CFxString(main), true));
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Partial customization file cannot be the same as the main customization file."}));
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Main", "Other"}));
    EXPECT_FALSE(ui.FindGroup(CFxString("Main"))->IsMain());
    EXPECT_TRUE(ui.FindGroup(CFxString("Other"))->IsMain());
}

TEST_F(CustomizationFilesTest, SavedFilesReadBackEqualAndAnImportedFileIsWrittenAsXmlBesideIt) {
    const QString partial = Write("UI/extra.xml", kPartialFile);
    const QString main = Write("UI/main.xml", kMainFile);
    ASSERT_TRUE(ui.LoadCustomizationFile(CFxString(main), true));
    ASSERT_TRUE(ui.SaveCustomizationFiles());
    const QString mainText = ReadText(main);
    const QString partialText = ReadText(partial);
    EXPECT_TRUE(mainText.contains("encoding=")) << mainText.toStdString();
    EXPECT_TRUE(mainText.contains("<ui>\n    <partial_file_list>\n        <partial_file file_name=\"" +
                                  partial + "\"/>"))
        << mainText.toStdString();
    // A partial file has no list of its own.
    QDomDocument written;
    ASSERT_TRUE(written.setContent(partialText));
    EXPECT_TRUE(written.documentElement().firstChildElement("partial_file_list").isNull());
    EXPECT_EQ(written.documentElement().firstChildElement("group").attribute("name"), "Extra");

    ui.UnloadAll();
    ASSERT_TRUE(ui.LoadCustomizationFile(CFxString(main), true));
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Extra", "Main"}));
    ASSERT_TRUE(ui.SaveCustomizationFiles());
    EXPECT_EQ(ReadText(main), mainText);
    EXPECT_EQ(ReadText(partial), partialText);

    // A group read from a file of another format, in a folder that does not exist yet.
    const QString cui = temp.filePath("new/menu.v2.CUI");
    auto* imported = new CFxUIGroupImpl(CFxString("Imported"), CFxString(cui));
    imported->SetMain(true);
    ui.UnloadAll();
    ASSERT_TRUE(ui.AddGroup(imported));
    ASSERT_TRUE(ui.SaveCustomizationFiles());
    ASSERT_TRUE(written.setContent(ReadText(temp.filePath("new/menu.xml"))));
    const QDomElement root = written.documentElement();
    EXPECT_EQ(root.tagName(), "ui");
    EXPECT_EQ(root.firstChildElement().tagName(), "partial_file_list");
    EXPECT_FALSE(root.firstChildElement().hasChildNodes());
    EXPECT_EQ(root.lastChildElement().tagName(), "group");
    EXPECT_EQ(imported->GetFileName().toQString(), cui);
}

// A file that cannot be written is reported and keeps what it held; the other files are written.
TEST_F(CustomizationFilesTest, AFailedWriteKeepsTheOldFileAndReportsFalse) {
    const QString main = Write("UI/main.xml", kMainFile);
    ASSERT_TRUE(ui.LoadCustomizationFile(CFxString(main), true));
    // One target is a folder, one lies below a plain file: neither can be written.
    QDir().mkpath(temp.filePath("UI/blocked.xml"));
    Write("UI/blocked.xml/keep.txt", "kept");
    ASSERT_TRUE(
        ui.AddGroup(new CFxUIGroupImpl(CFxString("Blocked"), CFxString(temp.filePath("UI/blocked.xml")))));
    Write("plain", "a file");
    ASSERT_TRUE(
        ui.AddGroup(new CFxUIGroupImpl(CFxString("Below"), CFxString(temp.filePath("plain/below.xml")))));
    QFile::remove(main);
    EXPECT_FALSE(ui.SaveCustomizationFiles());
    EXPECT_EQ(ReadText(temp.filePath("UI/blocked.xml/keep.txt")), "kept");
    EXPECT_EQ(ReadText(temp.filePath("plain")), "a file");
    EXPECT_TRUE(ReadText(main).contains("name=\"Main\""));
}

// The user's main file beside something of its XML form's name that the program did not write
// (here a folder): that is left alone, the converted file takes a name of the source's own, and
// "menu_file" names that only once it has been written.
TEST_F(CustomizationFilesTest, AConvertedMainFileTakesANameOfItsOwnWhereItsXmlFormIsTaken) {
    services.profile.appData = CFxString(QDir::toNativeSeparators(Folder("user")));
    const QString main =
        Write("shared/main.mnu", "***MENUGROUP=MAIN\n***POP1\nID_M [Mine]\nID_C [Circle]_circle\n");
    Folder("shared/main.xml/kept");
    files.menuFile = CFxString(main);
    ui.Load();
    ASSERT_NE(ui.FindGroup(CFxString("MAIN")), nullptr);
    EXPECT_EQ(files.menuFile.toQString(), main);
    EXPECT_TRUE(ui.SaveCustomizationFiles());
    const QString converted =
        QDir::toNativeSeparators(temp.filePath("shared/" + FxConvertedFileName("main", main)));
    EXPECT_TRUE(QFileInfo(temp.filePath("shared/main.xml/kept")).isDir());
    EXPECT_TRUE(ReadText(converted).contains("name=\"MAIN\"")) << converted.toStdString();
    EXPECT_EQ(files.menuFile.toQString(), converted);
    EXPECT_TRUE(boxes.empty());

    // The next load reads it, and the next save writes it where it is.
    ui.UnloadAll();
    ui.Load();
    EXPECT_EQ(ui.GetMainCustomizationFileName().toQString(), converted);
    ASSERT_NE(ui.FindGroup(CFxString("MAIN")), nullptr);
    EXPECT_TRUE(ui.SaveCustomizationFiles());
    EXPECT_EQ(files.menuFile.toQString(), converted);
}

// Written nowhere: one box names the file and why, later saves say nothing more, and "menu_file"
// keeps the source so that the next start imports it again; a partial file that was not written
// stays listed by its source.
TEST_F(CustomizationFilesTest, AConvertedFileWrittenNowhereIsNamedOnceAndTheSourceStaysChosen) {
    services.profile.appData = CFxString(QDir::toNativeSeparators(Folder("user")));
    const QString main = Write("shared/main.xml", kMainFile);
    const QString legacy =
        Write("shared/part.mns", "MENU\nBEGIN\nPOPUP \"&Part\"\nBEGIN\nMENUITEM \"Arc\" [x]_arc\nEND\nEND\n");
    Write("shared/extra.xml", kPartialFile);
    files.menuFile = CFxString(main);
    ui.Load();
    CFxUIGroup* ignored = nullptr;
    ASSERT_TRUE(ui.LoadFile(CFxString(legacy), ignored));
    // Every name the converted file could take is held by a folder.
    for (const char* folder : {"shared/", "user/UI/"}) {
        Folder(QString(folder) + "part.xml");
        Folder(QString(folder) + FxConvertedFileName("part", legacy));
    }
    EXPECT_FALSE(ui.SaveCustomizationFiles());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("could not be written"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(temp.filePath("shared/part.xml").toStdString()), std::string::npos) << boxes[0];
    EXPECT_TRUE(ReadText(main).contains("file_name=\"" + legacy + "\"")) << ReadText(main).toStdString();
    EXPECT_FALSE(ui.SaveCustomizationFiles());
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(files.menuFile.toQString(), main);
}

// The start-up load over the shipped start-up menu and a main file found in the menu folders.
TEST_F(CustomizationFilesTest, LoadReadsTheStartupMenuTheMainFileAndTheWorkspaces) {
    Write("UI/extra.xml", kPartialFile);
    Write("UI/tarvekqt.xml", kMainFile);
    const QString workspace = Write("Workspace/drafting.xml", kWorkspaceFile);
    Write("Workspace/unnamed.xml", "<workspace/>");
    ui.Load();
    // The program's own start-up menu: File and Help, and a toolbar.
    ASSERT_NE(ui.GetStartupMenuGroup(), nullptr);
    EXPECT_EQ(ui.GetStartupMenuGroup()->GetMenus()->GetCount(), 2);
    EXPECT_EQ(ui.GetStartupMenuGroup()->GetToolbars()->GetCount(), 1);
    EXPECT_EQ(ui.GetCurrentMenus(), ui.GetStartupMenuGroup()->GetMenus());

    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Extra", "Main"}));
    EXPECT_EQ(ui.GetMainCustomizationFileName().toQString(), temp.filePath("UI/tarvekqt.xml"));
    EXPECT_EQ(files.menuFile.toQString(), temp.filePath("UI/tarvekqt.xml"));
    CFxUIWorkspace* drafting = ui.FindWorkspace(CFxString("Drafting"));
    ASSERT_NE(drafting, nullptr);
    EXPECT_EQ(drafting->GetFileName().toQString(), workspace);
    EXPECT_EQ(drafting->GetMenus()->GetCount(), 2);
    EXPECT_EQ(drafting->GetToolbars()->GetCount(), 1);
    // A workspace file without a name is the default workspace, and current when the profile
    // names none.
    CFxUIWorkspace* unnamed = ui.FindWorkspace(CFxString("Classic Default"));
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetFileName().toQString(), temp.filePath("Workspace/unnamed.xml"));
    EXPECT_EQ(ui.GetCurrentWorkspace(), unnamed);
}

// Without a main file nothing loads. A main file that cannot be read is named in one box and
// left out: the program's shipped main file serves for the load, and "menu_file" keeps the choice.
TEST_F(CustomizationFilesTest, LoadLeavesOutAMainFileThatCannotBeReadAndKeepsTheChoice) {
    struct Case {
        const char* name;
        const char* menuFile;
        const char* reason;
    } const cases[] = {
        {"no main file", "", nullptr},
        {"no menu group", "UI/legacy.CUI", "it holds no menu group"},
        {"malformed", "UI/broken.xml", "Xml error: "},
    };
    Write("UI/legacy.CUI", "<ui/>");
    Write("UI/broken.xml", "<ui>");
    for (const Case& c : cases) {
        ui.UnloadAll();
        boxes.clear();
        files.menuFile = *c.menuFile ? CFxString(temp.filePath(c.menuFile)) : CFxString();
        ui.Load();
        EXPECT_EQ(files.menuFile.toQString(), *c.menuFile ? temp.filePath(c.menuFile) : QString()) << c.name;
        // The start-up menu does not depend on the main file.
        EXPECT_NE(ui.GetStartupMenuGroup(), nullptr) << c.name;
        if (!c.reason) {
            EXPECT_TRUE(GroupNames().empty()) << c.name;
            EXPECT_EQ(ui.GetCurrentWorkspace(), nullptr) << c.name;
            EXPECT_TRUE(boxes.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_NE(boxes[0].find(temp.filePath(c.menuFile).toStdString() + " was left out: " + c.reason),
                  std::string::npos)
            << boxes[0];
        EXPECT_EQ(ui.GetMainCustomizationFileName(), CFxUIImpl::ShippedMainFileName()) << c.name;
        EXPECT_EQ(GroupNames(), (std::vector<std::string>{"TARVEKQT"})) << c.name;
        ASSERT_NE(ui.GetCurrentWorkspace(), nullptr) << c.name;
        // The shipped file is read for the session only: a save leaves it alone.
        EXPECT_TRUE(ui.SaveCustomizationFiles()) << c.name;
        EXPECT_EQ(files.menuFile.toQString(), temp.filePath(c.menuFile)) << c.name;
    }
}

// Without its workspace file (deleted, or never copied) the program's own Classic Default serves,
// with the usual windows, and is written to the workspace folder at the next save.
TEST_F(CustomizationFilesTest, WithoutWorkspaceFilesTheShippedClassicDefaultIsCurrentAndWritten) {
    Write("UI/tarvekqt.xml", kMainFile);
    ui.Load();
    auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(ui.GetCurrentWorkspace());
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->GetName(), CFxString("Classic Default"));
    EXPECT_TRUE(workspace->GetCommandWindow()->IsVisible());
    const QString file = QDir::toNativeSeparators(temp.filePath("Workspace/classic.xml"));
    EXPECT_EQ(workspace->GetFileName().toQString(), file);
    EXPECT_TRUE(ui.SaveCustomizationFiles());
    EXPECT_TRUE(QFile::exists(file));
}

// The files the program ships: every reference resolves and the workspace shows the menus and
// toolbars of the main group.
TEST_F(CustomizationFilesTest, TheShippedMainFileAndWorkspaceLoadWhole) {
    ASSERT_TRUE(QFile::copy(FX_SOURCE_DIR "/data/UI/tarvekqt.xml", temp.filePath("UI/tarvekqt.xml")));
    ASSERT_TRUE(
        QFile::copy(FX_SOURCE_DIR "/data/Workspace/classic.xml", temp.filePath("Workspace/classic.xml")));
    ui.Load();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(GroupNames(), (std::vector<std::string>{"TARVEKQT"}));
    CFxUIGroup* main = ui.FindGroup(CFxString("TARVEKQT"));
    QStringList menus;
    for (int i = 0; i < main->GetMenus()->GetCount(); ++i)
        menus << main->GetMenus()->GetItem(i)->GetName().toQString();
    EXPECT_EQ(menus.join(' '), "&File &Edit &View &Draw &Modify &Tools &Window &Help");
    EXPECT_EQ(main->GetToolbars()->GetCount(), 3);
    EXPECT_EQ(main->GetContextMenus()->GetCount(), 5) << "default, edit, command and two object menus";
    for (const char* id :
         {"ID_NEW",     "ID_OPEN",          "ID_QSAVE",  "ID_SAVEAS", "ID_CLOSE", "ID_QUIT",    "ID_U",
          "ID_REDO",    "ID_LINE",          "ID_PLINE",  "ID_CIRCLE", "ID_ERASE", "ID_EXPLODE", "ID_ZOOM",
          "ID_PREVIEW", "ID_SHEET_CONTROL", "ID_REPEAT", "menu_MRU",  "menu_MOD", "menu_MTW"})
        EXPECT_NE(main->GetItemDefinitions()->Find(CFxString(id)), nullptr) << id;
    CFxUIWorkspace* classic = ui.GetCurrentWorkspace();
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(classic->GetName(), CFxString("Classic Default"));
    EXPECT_EQ(classic->GetMenus()->GetCount(), 8);
    EXPECT_EQ(classic->GetToolbars()->GetCount(), 3);
}

} // namespace
