// Command definitions: their customization-file element, CUI import, the icon search, the icon
// fallbacks, which ids run without a drawing, and adoption into another group.
#include "ToolbarFixture.h"

#include "CFxDeferredIconEngine.h"
#include "CFxSystemFiles.h"
#include "CFxUIItemDefinitionCollectionImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "FxIconFolderScope.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>

#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The support locations the icon search reads.
class TestSystemFiles : public CFxSystemFiles {
public:
    std::vector<CFxString> GetSupportPaths() const override { return supportPaths; }
    CFxString GetCustomIconPath() const override { return customIcons; }
    std::vector<CFxString> supportPaths;
    CFxString customIcons;
};

// Gives the tests a group that is built directly, a temporary folder for icon files and the
// support locations of the icon search. The locations start empty, so a test sets them before it
// names an icon that is to be found there.
class DefinitionsTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        // The profile gets the address of the member, not a copy, so paths that a test sets later
        // take effect without registering again.
        services.profile.systemFiles = &files;
        ASSERT_TRUE(folder.isValid());
    }
    // Reads a "definitions" element into the group's collection.
    void Read(const char* definitions) {
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QString::fromUtf8(definitions)));
        EXPECT_TRUE(group.Definitions().ReadXml(document.documentElement()));
    }
    // Gives null for an id the collection does not hold. The cast is unchecked and relies on the
    // group's definitions being CFxUIItemDefinitionImpl objects.
    CFxUIItemDefinitionImpl* Find(const char* id) {
        return static_cast<CFxUIItemDefinitionImpl*>(group.GetItemDefinitions()->Find(CFxString(id)));
    }
    // An icon file in a sub-folder of the temporary folder.
    QString Icon(const QString& relative, Qt::GlobalColor color = Qt::red) {
        const QString path = folder.filePath(relative);
        // Saving a pixmap does not create folders, so the sub-folder has to exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QPixmap pixmap(8, 8);
        pixmap.fill(color);
        EXPECT_TRUE(pixmap.save(path, "PNG"));
        return QDir::cleanPath(path);
    }
    // The separator is added after the cleaning, because cleanPath takes a trailing one off.
    QString Folder(const char* name) { return QDir::cleanPath(folder.filePath(name)) + QDir::separator(); }

    TestSystemFiles files;
    QTemporaryDir folder;
    CFxUIGroupImpl group{CFxString("Main"), CFxString()};
};

TEST_F(DefinitionsTest, ReadingKeepsTheFirstOfAnIdAndDropsObsoleteAndIdlessDefinitions) {
    // Six definitions go in and three stay: the first ID_LINE, ID_KEPT and the nested ID_DEEP.
    Read(R"(<definitions>
        <definition id="ID_LINE" name="Line" command="^C^C_LINE   " description="Draws lines"/>
        <definition id="ID_LINE" name="Second line" command="_LINE"/>
        <definition id="ID_OLD" name="Old" obsolete="TRUE"/>
        <definition id="ID_KEPT" name="Kept" obsolete="yes"/>
        <definition name="No id"/>
        <nested><definition id="ID_DEEP" command="_DEEP"/></nested>
    </definitions>)");
    ASSERT_NE(Find("ID_LINE"), nullptr);
    EXPECT_EQ(Find("ID_LINE")->GetName(), CFxString("Line"));
    // The three blanks at the end of the command attribute are gone; the CUI import further down
    // keeps its trailing blank.
    EXPECT_EQ(Find("ID_LINE")->GetCommand(), CFxString("^C^C_LINE"));
    EXPECT_EQ(Find("ID_LINE")->GetDescription(), CFxString("Draws lines"));
    EXPECT_EQ(Find("ID_LINE")->GetGroup(), &group);
    // TRUE in capitals counts as obsolete, while yes on ID_KEPT does not, so that definition is
    // kept with the flag unset.
    EXPECT_EQ(Find("ID_OLD"), nullptr);
    ASSERT_NE(Find("ID_KEPT"), nullptr);
    EXPECT_FALSE(Find("ID_KEPT")->IsObsolete());
    EXPECT_NE(Find("ID_DEEP"), nullptr);
    EXPECT_EQ(group.Definitions().GetCount(), 3);
    EXPECT_EQ(group.Definitions().FindByCommand(CFxString("_DEEP")), Find("ID_DEEP"));
    EXPECT_EQ(group.Definitions().FindByCommand(CFxString("_NONE")), nullptr);
}

// Id, name and command are always written; an empty icon or description is left out.
TEST_F(DefinitionsTest, WritingGivesTheAttributesThatHoldTextAndAnEmptyRepeatCommand) {
    Read(R"(<definitions>
        <definition id="action_Repeat" name="Repeat" command="_REPEAT"/>
        <definition id="ID_CIRCLE" name="Circle" command="_CIRCLE" iconRecource="res" description="Circles"/>
    </definitions>)");
    // The flag is set after reading, since reading would have dropped an obsolete definition;
    // writing keeps such a definition and marks it.
    Find("ID_CIRCLE")->SetObsolete(true);
    QDomDocument document;
    QDomElement groupElement = document.createElement("group");
    document.appendChild(groupElement);
    EXPECT_TRUE(group.Definitions().WriteXml(groupElement));
    // The element gave _REPEAT as the command, yet the definition holds none by now, which is why
    // its written attribute is present but empty.
    EXPECT_TRUE(Find("action_Repeat")->GetCommand().isEmpty());

    const QDomNodeList written =
        groupElement.firstChildElement("definitions").elementsByTagName("definition");
    ASSERT_EQ(written.count(), 2);
    // In id order: capitals sort first.
    const QDomElement circle = written.at(0).toElement();
    const QDomElement repeat = written.at(1).toElement();
    EXPECT_EQ(repeat.attribute("id"), "action_Repeat");
    EXPECT_TRUE(repeat.hasAttribute("command"));
    EXPECT_EQ(repeat.attribute("command"), "");
    EXPECT_FALSE(repeat.hasAttribute("obsolete"));
    for (const char* name : {"id", "name", "command", "iconRecource", "description"})
        EXPECT_TRUE(circle.hasAttribute(name)) << name;
    for (const char* name : {"iconName", "smallIconName"})
        EXPECT_FALSE(circle.hasAttribute(name)) << name;
    EXPECT_FALSE(repeat.hasAttribute("description"));
    EXPECT_EQ(circle.attribute("iconRecource"), "res");
    EXPECT_EQ(circle.attribute("obsolete"), "true");
}

TEST_F(DefinitionsTest, CuiImportTakesTheMacroAndKeepsItsTrailingBlanks) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral(R"(<MacroGroup>
        <MenuMacro UID="ID_Arc"><Macro><Name>Arc</Name><Command>^C^C_ARC </Command>
            <HelpString>Draws arcs</HelpString></Macro></MenuMacro>
        <MenuMacro UID="ID_Arc"><Macro><Name>Second arc</Name></Macro></MenuMacro>
        <MenuMacro><Macro><Name>No id</Name></Macro></MenuMacro>
    </MacroGroup>)")));
    // Of the three macros one is taken: the second repeats the UID of the first and the third has
    // none.
    EXPECT_TRUE(group.Definitions().ImportCui(document.documentElement()));
    ASSERT_NE(Find("ID_Arc"), nullptr);
    EXPECT_EQ(Find("ID_Arc")->GetName(), CFxString("Arc"));
    EXPECT_EQ(Find("ID_Arc")->GetCommand(), CFxString("^C^C_ARC "));
    EXPECT_EQ(Find("ID_Arc")->GetDescription(), CFxString("Draws arcs"));
    EXPECT_EQ(group.Definitions().GetCount(), 1);
}

// The icon name itself, the custom icon folder, the support paths in order, and the folder of the
// group's file; a name found in a folder is stored as the full path.
TEST_F(DefinitionsTest, TheIconSearchLooksInOrderAndStoresWhereItFoundTheIcon) {
    const QString custom = Icon("custom/both.png", Qt::red);
    Icon("support1/both.png", Qt::green);
    const QString second = Icon("support2/second.png");
    const QString beside = Icon("menus/beside.png");
    files.customIcons = CFxString(Folder("custom"));
    files.supportPaths = {CFxString(Folder("support1")), CFxString(Folder("support2"))};
    // Only the folder of this path matters; menus.xml itself is not created.
    CFxUIGroupImpl menus(CFxString("Menus"), CFxString(folder.filePath("menus/menus.xml")));
    CFxUIItemDefinitionImpl definition(CFxString("ID_X"), nullptr);
    definition.SetGroup(&menus);
    CFxString resources;

    struct Case {
        const char* name;
        QString given;
        QString stored;
    };
    // The name bes~ide.png loses its tilde and is then found as beside.png in the folder of
    // menus.xml. The quotes around a full path are taken off before the file is looked for, so
    // they are not part of the stored name either.
    const Case cases[] = {
        {"custom folder before support paths", "both.png", custom},
        {"later support path", "second.png", second},
        {"beside the group file, short-name tilde dropped", "bes~ide.png", QFileInfo(beside).filePath()},
        {"quoted full path", "\"" + second + "\"", second},
        {"nowhere: name kept", "missing.png", "missing.png"},
    };
    for (const Case& c : cases) {
        definition.SetLargeIcon(CFxString(c.given), CFxString("res"));
        EXPECT_EQ(definition.GetLargeIconName(resources).toQString(), c.stored) << c.name;
        EXPECT_EQ(resources, CFxString("res")) << c.name;
    }

    // A name that exists as given (relative to the working folder) is loaded and kept as given.
    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process, so it is changed for the setter alone and
    // put back before the checks.
    ASSERT_TRUE(QDir::setCurrent(folder.filePath("support2")));
    CFxUIItemDefinitionImpl relative(CFxString("ID_R"), nullptr);
    relative.SetSmallIcon(CFxString("second.png"), CFxString());
    QDir::setCurrent(previous);
    // support2 is also a support path, so a hit there would have stored the full path. The bare
    // name shows that the name as given was tried first, and during the setter call.
    EXPECT_EQ(relative.GetSmallIconName(resources), CFxString("second.png"));
    EXPECT_FALSE(relative.GetSmallIcon().isNull());
}

// While a customization is read the icon search answers from folder listings: the same answers as
// the file system for files, links, folders, hidden and missing names; a file made after the
// reading is found.
TEST_F(DefinitionsTest, TheIconSearchAnswersAlikeFromFolderListings) {
    const QString file = Icon("icons/one.png");
    const QString hidden = Icon("icons/.hidden.png");
    ASSERT_TRUE(QFile::link(file, folder.filePath("icons/link.png")));
    ASSERT_TRUE(QFile::link(folder.filePath("icons/gone.png"), folder.filePath("icons/broken.png")));
    QDir().mkpath(folder.filePath("icons/sub.png"));
    // The expected answer is asked of QFileInfo instead of being written down, so the row for
    // ONE.png holds on file systems that tell case apart and on those that do not.
    const QString paths[] = {file,
                             hidden,
                             folder.filePath("icons/link.png"),
                             folder.filePath("icons/broken.png"),
                             folder.filePath("icons/sub.png"),
                             folder.filePath("icons/missing.png"),
                             folder.filePath("icons/ONE.png"),
                             folder.filePath("nowhere/one.png"),
                             folder.filePath("icons/sub.png/../one.png"),
                             folder.filePath("icons/"),
                             QString()};
    {
        const FxIconFolderScope scope;
        for (const QString& path : paths)
            EXPECT_EQ(FxIconFolderScope::IsFile(path), QFileInfo(path).isFile()) << path.toStdString();
        // Asked while the file does not exist yet, so the check after the block shows that this
        // negative answer is not carried past the life of the scope.
        EXPECT_FALSE(FxIconFolderScope::IsFile(folder.filePath("icons/later.png")));
    }
    Icon("icons/later.png");
    EXPECT_TRUE(FxIconFolderScope::IsFile(folder.filePath("icons/later.png")));
}

TEST_F(DefinitionsTest, EachIconFallsBackToTheOther) {
    files.customIcons = CFxString(Folder("icons"));
    Icon("icons/large.png");
    CFxUIItemDefinitionImpl onlyLarge(CFxString("ID_L"), nullptr);
    EXPECT_TRUE(onlyLarge.GetSmallIcon().isNull());
    onlyLarge.SetLargeIcon(CFxString("large.png"), CFxString());
    EXPECT_FALSE(onlyLarge.GetSmallIcon().isNull());
    onlyLarge.SetLargeIcon(CFxString("gone.png"), CFxString());
    // Naming a file that is found nowhere does not leave the size without an icon once one had
    // been set.
    EXPECT_FALSE(onlyLarge.GetLargeIcon().isNull());
    CFxUIItemDefinitionImpl onlySmall(CFxString("ID_S"), nullptr);
    onlySmall.SetSmallIcon(CFxString("large.png"), CFxString());
    EXPECT_FALSE(onlySmall.GetLargeIcon().isNull());
}

// One file named for both sizes is loaded once and shared; a later change of one size to another
// file gives that size the new file's icon, not the one it shared.
TEST_F(DefinitionsTest, BothSizesOfOneFileShareTheIcon) {
    files.customIcons = CFxString(Folder("icons"));
    Icon("icons/red.png", Qt::red);
    Icon("icons/green.png", Qt::green);
    // Samples the middle of an icon drawn at 8 by 8, the size Icon() saves, so the colour is not
    // blended by scaling.
    const auto colour = [](const QIcon& icon) { return icon.pixmap(8, 8).toImage().pixelColor(4, 4); };
    CFxUIItemDefinitionImpl definition(CFxString("ID_B"), nullptr);
    definition.SetLargeIcon(CFxString("red.png"), CFxString());
    definition.SetSmallIcon(CFxString("red.png"), CFxString());
    EXPECT_EQ(definition.GetSmallIcon().cacheKey(), definition.GetLargeIcon().cacheKey());

    // Only the large size moves to the other file. The small one has to stay red, so the shared
    // icon must not be changed in place.
    definition.SetLargeIcon(CFxString("green.png"), CFxString());
    EXPECT_EQ(colour(definition.GetLargeIcon()), QColor(Qt::green));
    EXPECT_EQ(colour(definition.GetSmallIcon()), QColor(Qt::red));
    definition.SetSmallIcon(CFxString("green.png"), CFxString());
    EXPECT_EQ(definition.GetSmallIcon().cacheKey(), definition.GetLargeIcon().cacheKey());
}

// Icon files are read when an icon is first drawn, not when the definition is read; a size whose
// file then shows nothing (a broken SVG) still falls back to the other size.
TEST_F(DefinitionsTest, IconFilesAreReadWhenFirstDrawn) {
    files.customIcons = CFxString(Folder("icons"));
    Icon("icons/green.png", Qt::green);
    // Written by hand, as Icon() makes PNG files that load. The search finds this name, so the
    // fault shows only on reading.
    QFile broken(folder.filePath("icons/broken.svg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    broken.close();
    Read(R"(<definitions>
      <definition id="ID_G" name="G" command="G" iconName="green.png" smallIconName="broken.svg"/>
    </definitions>)");
    CFxUIItemDefinitionImpl* definition = Find("ID_G");
    const QIcon small = definition->GetSmallIcon();
    EXPECT_TRUE(FxIsDeferredIconPending(small));
    EXPECT_FALSE(small.isNull()) << "counts as present until drawn";
    // Asked a second time to show that isNull() did not read the file.
    EXPECT_TRUE(FxIsDeferredIconPending(small));

    // Asking for a pixmap counts as drawing: the SVG is read, gives nothing, and the green icon of
    // the large size is used in its place.
    EXPECT_EQ(small.pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::green));
    EXPECT_FALSE(FxIsDeferredIconPending(small));
    EXPECT_EQ(definition->GetLargeIcon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::green));
}

// A toolbar button is laid out without its icon file being read; drawing it reads the file and
// shows the icon.
TEST_F(DefinitionsTest, AToolbarButtonReadsItsIconWhenFirstDrawn) {
    files.customIcons = CFxString(Folder("icons"));
    Icon("icons/green.png", Qt::green);
    Read(R"(<definitions>
      <definition id="ID_G" name="G" command="G" iconName="green.png" smallIconName="green.png"/>
    </definitions>)");
    // Declared before the button, so the button is destroyed first and does not outlive its
    // default action.
    std::unique_ptr<QAction> action(Find("ID_G")->CreateToolbarAction());
    QToolButton button;
    button.setIconSize(QSize(8, 8));
    button.setDefaultAction(action.get());
    button.resize(button.sizeHint());
    EXPECT_TRUE(FxIsDeferredIconPending(action->icon()));

    // grab() paints the button into a pixmap without the button being shown, which makes this the
    // first drawing.
    const QImage drawn = button.grab().toImage();
    EXPECT_FALSE(FxIsDeferredIconPending(action->icon()));
    EXPECT_EQ(drawn.pixelColor(drawn.rect().center()), QColor(Qt::green));
}

TEST_F(DefinitionsTest, OnlyTheStartupIdsRunWithoutADrawing) {
    for (const char* id : {"ID_OPEN", "ID_NEW", "ID_RNEW", "ID_RECOVER", "ID_HELP", "ID_TOOLBAR", "ID_ABOUT",
                           "ID_QUIT", "ID_REPORTBUG"})
        EXPECT_FALSE(CFxUIItemDefinitionImpl::RequiresDocument(CFxString(id))) << id;
    // The ids are compared with case, so id_quit is not ID_QUIT, and an empty id needs a drawing
    // as well.
    for (const char* id : {"ID_SAVE", "ID_LINE", "ID_ENTER", "", "id_quit"})
        EXPECT_TRUE(CFxUIItemDefinitionImpl::RequiresDocument(CFxString(id))) << id;
}

TEST_F(DefinitionsTest, AdoptionUsesTheGroupsOwnDefinitionOrAddsACopy) {
    CFxUIGroupImpl other(CFxString("Other"), CFxString());
    auto* mine = new CFxUIItemDefinitionImpl(CFxString("ID_LINE"), nullptr);
    mine->SetCommand(CFxString("_LINE"));
    ASSERT_TRUE(other.GetItemDefinitions()->Add(mine));
    mine->AddUse();
    auto* theirs = new CFxUIItemDefinitionImpl(CFxString("ID_LINE"), nullptr);
    ASSERT_TRUE(group.GetItemDefinitions()->Add(theirs));

    // The target group already has an ID_LINE, so that one is returned and nothing is added: the
    // count stays at 1.
    EXPECT_EQ(AdoptDefinition(mine, &group), theirs);
    EXPECT_EQ(group.Definitions().GetCount(), 1);

    CFxUIGroupImpl empty(CFxString("Empty"), CFxString());
    CFxUIItemDefinition* copy = AdoptDefinition(mine, &empty);
    // This group had no definition with the id, so a new one is made, added to it, bound to it and
    // counted as used once.
    ASSERT_NE(copy, mine);
    EXPECT_EQ(empty.GetItemDefinitions()->Find(CFxString("ID_LINE")), copy);
    EXPECT_EQ(static_cast<CFxUIItemDefinitionImpl*>(copy)->GetGroup(), &empty);
    EXPECT_EQ(static_cast<CFxUIItemDefinitionImpl*>(copy)->GetUseCount(), 1);
    EXPECT_EQ(copy->GetCommand(), CFxString("_LINE"));

    // A definition without a group is not copied: it is bound to the group and returned itself. It
    // is not added to the collection, which matters here because the object lives on the stack.
    CFxUIItemDefinitionImpl loose(CFxString("ID_LOOSE"), nullptr);
    EXPECT_EQ(AdoptDefinition(&loose, &group), &loose);
    EXPECT_EQ(loose.GetGroup(), &group);
    EXPECT_EQ(group.GetItemDefinitions()->Find(CFxString("ID_LOOSE")), nullptr);
    EXPECT_EQ(AdoptDefinition(nullptr, &group), nullptr);
    mine->ReleaseUse();
}

// Adds and removes in a mixed order over a collection that grows past and shrinks below the size
// from which it looks ids up in its hash index: every id is found exactly while it is held.
TEST_F(DefinitionsTest, ACollectionFindsEachIdItHoldsThroughAddsAndRemoves) {
    CFxUIItemDefinitionCollectionImpl& definitions = group.Definitions();
    std::map<int, CFxUIItemDefinitionImpl*> held;
    auto id = [](int n) { return CFxString(QStringLiteral("ID_E%1").arg(n)); };
    unsigned state = 12345;
    // A linear congruential generator; unsigned overflow simply wraps. The division drops the low
    // 16 bits, which repeat after short cycles, and the remainder gives a value from 0 to range -
    // 1.
    auto next = [&state](unsigned range) { return (state = state * 1103515245u + 12345u) / 65536u % range; };
    for (int step = 0; step < 6000; ++step) {
        const int n = int(next(400));
        // In the first 3000 steps one draw in four removes, so the collection settles near 300 of
        // the 400 ids; after that three in four remove and it falls to about 100.
        const bool removing = step >= 3000 ? next(4) != 0 : next(4) == 0;
        const auto found = held.find(n);
        if (removing && found != held.end()) {
            // Removal comes before the delete, as the collection would otherwise hold a dangling
            // pointer. A removed definition is the caller's to delete.
            ASSERT_TRUE(definitions.Remove(found->second));
            delete found->second;
            held.erase(found);
        } else if (!removing) {
            auto* definition = new CFxUIItemDefinitionImpl(id(n), nullptr);
            const bool added = definitions.Add(definition);
            // Add has to refuse an id that is already held; the rejected object then stays with
            // the caller, who deletes it.
            ASSERT_EQ(added, found == held.end()) << n;
            if (added)
                held[n] = definition;
            else
                delete definition;
        }
        // Ids from 400 to 419 are never added, so probes for them have to miss.
        const int probe = int(next(420));
        const auto expected = held.find(probe);
        ASSERT_EQ(definitions.Find(id(probe)), expected == held.end() ? nullptr : expected->second)
            << "step " << step << ", id " << probe;
    }
    EXPECT_EQ(definitions.GetCount(), int(held.size()));
    for (const auto& entry : held)
        EXPECT_EQ(definitions.Find(id(entry.first)), entry.second);
}

} // namespace
