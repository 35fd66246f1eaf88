// Keyboard shortcuts of the customization groups: the shortcut objects their keys put on the
// windows that take the program's keys, the built-in function keys that give way to them and come
// back, the copies a new top-level window gets, and what a pressed key runs.
#include "CustomizationModelFixture.h"

#include "CFxDocumentWindowManager.h"
#include "CFxPredefinedShortcut.h"
#include "CFxShortcut.h"
#include "CFxUIAcceleratorImpl.h"
#include "CFxUIContextImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "FxCustomizationParts.h"
#include "FxShortcutHosts.h"

#include <algorithm>
#include <cstring>

namespace {

// "F5=builtin", "Ctrl+K=ID_B": what each named shortcut of the host does, in name order.
std::vector<std::string> Bound(QWidget* host) {
    // The search covers nested children too. A shortcut that is neither of the two known classes
    // stays "other", and a customized one whose definition is not set gives "(none)". Sorting
    // makes the result independent of the order of creation.
    std::vector<std::string> bound;
    for (QShortcut* shortcut : host->findChildren<QShortcut*>()) {
        std::string what = "other";
        if (qobject_cast<CFxPredefinedShortcut*>(shortcut))
            what = "builtin";
        else if (auto* own = qobject_cast<CFxShortcut*>(shortcut))
            what = own->GetDefinition() ? own->GetDefinition()->GetId().toUtf8() : "(none)";
        bound.push_back(shortcut->objectName().toStdString() + "=" + what);
    }
    std::sort(bound.begin(), bound.end());
    return bound;
}

// The "=" is part of the compared prefix, so asking for "F1" does not match "F10=builtin". An
// unbound key gives an empty text. If a key is bound twice only the first entry is seen, which is
// why the tests also use Count.
std::string Of(QWidget* host, const char* key) {
    for (const std::string& entry : Bound(host)) {
        if (entry.rfind(std::string(key) + "=", 0) == 0)
            return entry.substr(std::strlen(key) + 1);
    }
    return "";
}

// Shortcuts carry their key as object name, so this counts how often one key is bound on the host.
// More than one would mean that a replaced shortcut was left behind.
int Count(QWidget* host, const char* key) {
    return int(host->findChildren<QShortcut*>(QString::fromLatin1(key)).size());
}

class ShortcutsTest : public CustomizationModelTest {
protected:
    void SetUp() override {
        CustomizationModelTest::SetUp();
        // Each definition gets its id with a leading underscore as command, so a recorded run such
        // as "_ID_A on drawing" tells which definition was used.
        for (const char* id : {"ID_A", "ID_B", "ID_NEW"})
            Define(group, id, (std::string("_") + id).c_str());
        // Puts the built-in function keys on the window first, so that the tests can watch them
        // give way to customized keys and return.
        RestorePredefinedShortcuts(&window);
        // The command runner is replaced by one that notes the macro and whether a document was
        // passed. It is global and refers to this fixture, so TearDown has to take it out again.
        CFxUIContextImpl::SetCommandRunner(
            [this](bool, CFxDocument* document, const CFxExpressionParserData&, const CFxString& macro) {
                runs.push_back(macro.toUtf8() + (document ? " on drawing" : " without drawing"));
            });
    }
    // The runner goes first, since it points to this object. The databases are released last,
    // because documents hold raw pointers to them and must be through with them when the base
    // tear-down ends.
    void TearDown() override {
        CFxUIContextImpl::SetCommandRunner(nullptr);
        CustomizationModelTest::TearDown();
        drawings.clear();
    }
    // Reads the keys straight into the group's collection; the group also serves to look up the
    // definitions. The shortcuts are on the window when the call returns, without a separate
    // refresh.
    void ReadKeys(CFxUIGroupImpl* into, const std::string& keys) {
        QDomDocument document;
        EXPECT_TRUE(into->Accelerators().ReadXml(
            Parse(document, "<shortcut_keys>" + keys + "</shortcut_keys>"), into));
    }
    // Calls the shortcut's handler directly, since a real key press would need a focused window. A
    // built-in key of that name fails the cast and is reported.
    void Press(QWidget* host, const char* key) {
        auto* shortcut = qobject_cast<CFxShortcut*>(host->findChild<QShortcut*>(QString::fromLatin1(key)));
        ASSERT_NE(shortcut, nullptr) << key;
        shortcut->OnShortcut();
    }
    std::vector<std::string> runs;
    std::vector<CFxDatabaseImplPtr> drawings;
};

TEST_F(ShortcutsTest, ACustomizedF5ReplacesTheBuiltInOneUntilRemoved) {
    ReadKeys(group, "<shortcut definition_ref='ID_A' name='A' accelerator='F5'/>");
    EXPECT_EQ(Of(&window, "F5"), "ID_A");
    EXPECT_EQ(Of(&window, "F6"), "builtin");
    // The built-in F5 must be gone, not just joined by a second shortcut: Qt treats two active
    // shortcuts with one key as ambiguous and runs neither.
    EXPECT_EQ(Count(&window, "F5"), 1);

    // The pointer stays usable after Remove, which takes the accelerator out of the list and
    // releases its definition but does not delete it. DeleteAccelerator below does that.
    CFxUIAccelerator* accelerator = group->Accelerators().GetItem(0);
    EXPECT_TRUE(group->Accelerators().Remove(accelerator));
    EXPECT_FALSE(group->Accelerators().Remove(accelerator));
    EXPECT_EQ(Of(&window, "F5"), "builtin");
    EXPECT_EQ(accelerator->GetDefinition(), nullptr);
    ui.DeleteAccelerator(accelerator);
    // Deleting it takes the shortcut named after its key away, whoever put it there.
    EXPECT_EQ(Of(&window, "F5"), "");
}

TEST_F(ShortcutsTest, TheLaterOfTwoKeysWinsAndAnObsoleteOneUnbindsTheName) {
    ReadKeys(group, "<shortcut definition_ref='ID_A' accelerator='Ctrl+K'/>"
                    "<shortcut definition_ref='ID_B' accelerator='Ctrl+K'/>");
    EXPECT_EQ(Of(&window, "Ctrl+K"), "ID_B");
    EXPECT_EQ(Count(&window, "Ctrl+K"), 1);
    // Both accelerators stay in the collection although just one of them has a shortcut on the
    // window.
    EXPECT_EQ(group->Accelerators().GetCount(), 2);

    CFxUIGroupImpl* partial = AddGroup("Partial");
    Define(partial, "ID_A");
    // An obsolete key is not stored, but it still acts on the window: it unbinds Ctrl+K, which
    // came from the other group. The value is accepted in capitals and in small letters.
    ReadKeys(partial, "<shortcut definition_ref='ID_A' accelerator='Ctrl+K' obsolete='TRUE'/>"
                      "<shortcut definition_ref='ID_A' accelerator='F7' obsolete='true'/>");
    EXPECT_EQ(partial->Accelerators().GetCount(), 0);
    EXPECT_EQ(Of(&window, "Ctrl+K"), "");
    // A function key comes back as the built-in one at the end of the list.
    EXPECT_EQ(Of(&window, "F7"), "builtin");
}

// A long list of keys: each key ends with the last shortcut of it in the list, once on the window,
// whatever came between; a later group's key of the same name replaces it.
TEST_F(ShortcutsTest, EachKeyOfAListEndsWithItsLastShortcut) {
    // Traced by key: Ctrl+K is bound and then made obsolete, so nothing remains. Ctrl+J goes from
    // ID_B to ID_A. Ctrl+L is obsolete first and bound to ID_NEW afterwards, so it stays bound. F9
    // is not in the list and keeps its built-in shortcut.
    ReadKeys(group, "<shortcut definition_ref='ID_A' accelerator='Ctrl+K'/>"
                    "<shortcut definition_ref='ID_B' accelerator='Ctrl+J'/>"
                    "<shortcut definition_ref='ID_A' accelerator='Ctrl+K' obsolete='true'/>"
                    "<shortcut definition_ref='ID_A' accelerator='Ctrl+J'/>"
                    "<shortcut definition_ref='ID_B' accelerator='Ctrl+L' obsolete='true'/>"
                    "<shortcut definition_ref='ID_NEW' accelerator='Ctrl+L'/>"
                    "<shortcut definition_ref='ID_B' accelerator=''/>"
                    "<shortcut definition_ref='ID_B' accelerator='F8'/>");
    const std::pair<const char*, const char*> expected[] = {
        {"Ctrl+K", ""}, {"Ctrl+J", "ID_A"}, {"Ctrl+L", "ID_NEW"}, {"F8", "ID_B"}, {"F9", "builtin"}};
    for (const auto& [key, bound] : expected) {
        EXPECT_EQ(Of(&window, key), bound) << key;
        // An empty expected text means an unbound key, so no shortcut of that name may exist; any
        // other key has exactly one.
        EXPECT_EQ(Count(&window, key), *bound ? 1 : 0) << key;
    }
    // Eight elements less the two obsolete ones. The one with an empty key counts, although it
    // binds nothing.
    EXPECT_EQ(group->Accelerators().GetCount(), 6);

    CFxUIGroupImpl* later = AddGroup("Later");
    Define(later, "ID_B");
    ReadKeys(later, "<shortcut definition_ref='ID_B' accelerator='Ctrl+J'/>");
    EXPECT_EQ(Of(&window, "Ctrl+J"), "ID_B");
    EXPECT_EQ(Count(&window, "Ctrl+J"), 1);
}

TEST_F(ShortcutsTest, ChangingAKeyFreesTheOldOne) {
    ReadKeys(group, "<shortcut definition_ref='ID_A' accelerator='F5'/>"
                    "<shortcut definition_ref='ID_B' accelerator='Ctrl+J'/>");
    CFxUIAccelerator* accelerator = group->Accelerators().GetItem(0);
    // Moving the key from F5 to Ctrl+K binds the new name and frees the old one, and a freed
    // function key gets its built-in shortcut back.
    accelerator->SetAccelerator(QKeySequence(QStringLiteral("Ctrl+K")));
    EXPECT_EQ(Of(&window, "Ctrl+K"), "ID_A");
    EXPECT_EQ(Of(&window, "F5"), "builtin");
    // Another accelerator's key of the old name stays.
    group->Accelerators().GetItem(1)->SetAccelerator(QKeySequence(QStringLiteral("Ctrl+K")));
    // Both accelerators had Ctrl+K at this point, and the shortcut on the window belonged to ID_B.
    // Releasing a key therefore has to check whose shortcut it is; removing by name alone would
    // take away the other accelerator's key.
    accelerator->SetAccelerator(QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(Of(&window, "Ctrl+K"), "ID_B");
    EXPECT_EQ(Of(&window, "Ctrl+J"), "");
    // An empty key binds nothing and leaves the others alone.
    accelerator->SetAccelerator(QKeySequence());
    EXPECT_EQ(Of(&window, "Ctrl+K"), "ID_B");
    EXPECT_EQ(Of(&window, "Ctrl+L"), "");
}

TEST_F(ShortcutsTest, ATopLevelDocumentWindowGetsEveryKeyAndTheBuiltInsTheMainWindowHas) {
    ReadKeys(group, "<shortcut definition_ref='ID_A' accelerator='F5'/>"
                    "<shortcut definition_ref='ID_B' accelerator='Ctrl+B'/>");
    // Marked after reading, so the accelerator is still in the collection, and the new window gets
    // its key despite the mark.
    group->Accelerators().GetItem(1)->SetObsolete(true);
    // Registers what the window manager needs to put shortcuts on new frames. It has to come
    // before DocumentCreated, and the installer is taken out at the end so that later tests do not
    // use it.
    FxRegisterCustomizationParts();
    CFxDocumentWindowManager manager(&window, true);
    QWidget* documentWindow = new QWidget;
    QWidget* frame = manager.DocumentCreated(documentWindow);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Of(frame, "F5"), "ID_A");
    EXPECT_EQ(Of(frame, "Ctrl+B"), "ID_B");
    // The exact total catches a lost or doubled key that the single look-ups would not show.
    EXPECT_EQ(Bound(frame).size(), 11u);
    EXPECT_EQ(Of(frame, "F2"), "builtin");
    // The manager is told before the window is deleted, while it can still look the window up.
    manager.DocumentToBeDestroyed(documentWindow);
    delete documentWindow;
    CFxDocumentWindowManager::SetShortcutInstaller(nullptr);
}

TEST_F(ShortcutsTest, AKeyRunsItsCommandOnlyWhereADrawingAllowsIt) {
    // ID_NONE is not defined in the group, so Ctrl+Q gets a shortcut without a definition, and
    // pressing it must do nothing.
    ReadKeys(group, "<shortcut definition_ref='ID_A' accelerator='Ctrl+A'/>"
                    "<shortcut definition_ref='ID_NEW' accelerator='Ctrl+N'/>"
                    "<shortcut definition_ref='ID_NONE' accelerator='Ctrl+Q'/>");
    Press(&window, "Ctrl+A");
    Press(&window, "Ctrl+N");
    Press(&window, "Ctrl+Q");
    EXPECT_EQ(runs, (std::vector<std::string>{"_ID_NEW without drawing"}));
    // An open document alone is not enough: it has no database yet, so the count of runs stays at
    // one. Once a database is attached the same key runs.
    OpenDrawing();
    Press(&window, "Ctrl+A");
    EXPECT_EQ(runs.size(), 1u);
    drawings.push_back(NewDrawing());
    services.documents.active->AttachDatabase(drawings.back().get());
    Press(&window, "Ctrl+A");
    EXPECT_EQ(runs.back(), "_ID_A on drawing");
    // A key whose group is gone runs nothing.
    auto* stale = new CFxShortcut(Find(group, "ID_B"), QKeySequence(QStringLiteral("Ctrl+U")), &window);
    // The shortcut is a child of the window and not part of the group's collection, so it outlives
    // the unloading and its handler can still be called. The count stays at two.
    ui.UnloadAll();
    stale->OnShortcut();
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(ShortcutsTest, KeysAreWrittenInTheirPlaceAndReadBack) {
    // The second key names an unknown definition. It is kept all the same, which the written text
    // and the last check of the index range rely on.
    ReadKeys(group, "<shortcut definition_ref='ID_A' name='Alpha' accelerator='Ctrl+Shift+A'/>"
                    "<shortcut definition_ref='ID_UNKNOWN' accelerator='Ctrl+U'/>");
    const QString written = Written(*group);
    // The position of the element within the group is part of the file format checked here: after
    // the double-click actions and before the mouse clicks.
    EXPECT_LT(written.indexOf("double_click_actions"), written.indexOf("shortcut_keys"));
    EXPECT_LT(written.indexOf("shortcut_keys"), written.indexOf("mouse_clicks"));
    QDomDocument document;
    const QDomElement keys =
        Parse(document, written.toStdString()).firstChildElement("group").firstChildElement("shortcut_keys");
    std::vector<std::string> shortcuts;
    // The default "-" makes an attribute that was not written differ from an empty one. Both keys
    // show it for "obsolete", so the writer leaves that attribute out for keys in use.
    for (QDomElement e = keys.firstChildElement("shortcut"); !e.isNull();
         e = e.nextSiblingElement("shortcut"))
        shortcuts.push_back(QStringList({e.attribute("definition_ref"), e.attribute("name"),
                                         e.attribute("accelerator"), e.attribute("obsolete", "-")})
                                .join('|')
                                .toStdString());
    // The unknown id is not written back: the second key has an empty reference and name, but its
    // key text is preserved.
    EXPECT_EQ(shortcuts, (std::vector<std::string>{"ID_A|Alpha|Ctrl+Shift+A|-", "||Ctrl+U|-"}))
        << written.toStdString();
    QKeySequence key;
    // The key comes back through the second argument, and the result tells whether the definition
    // has one.
    EXPECT_TRUE(group->Accelerators().FindByDefinition(Find(group, "ID_A"), key));
    EXPECT_EQ(key, QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    EXPECT_FALSE(group->Accelerators().FindByDefinition(Find(group, "ID_B"), key));
    // The collection holds two keys, so index 2 is the first one past the end, and it throws
    // instead of giving null.
    EXPECT_THROW(group->Accelerators().GetItem(2), OdError);
}

TEST_F(ShortcutsTest, ACuiKeyComboBecomesAKeyOfTheDefinition) {
    QDomDocument document;
    const QDomElement root = Parse(document, R"(<AcceleratorRoot>
      <MenuAccelerator><Accelerator><KeyCombo accKeys="CTRL+SHIFT" AccelChar="S"/>
        <MenuItem><MacroRef MenuMacroID="ID_A"/></MenuItem></Accelerator></MenuAccelerator>
      <MenuAccelerator><Accelerator><KeyCombo accKeys="Ctrl" AccelChar="X"/>
        <MenuItem><MacroRef MenuMacroID="ID_MISSING"/></MenuItem></Accelerator></MenuAccelerator>
    </AcceleratorRoot>)");
    // The import reports false because one macro, ID_MISSING, cannot be found, yet the combination
    // before it is added. A caller must not take false to mean that nothing was imported.
    EXPECT_FALSE(group->Accelerators().ImportCui(root, group));
    ASSERT_EQ(group->Accelerators().GetCount(), 1);
    CFxUIAccelerator* accelerator = group->Accelerators().GetItem(0);
    EXPECT_EQ(accelerator->GetAccelerator(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The XML gives the key no name of its own, so it is called after the macro it refers to.
    EXPECT_EQ(accelerator->GetName().toUtf8(), "ID_A");
    EXPECT_EQ(Of(&window, "Ctrl+Shift+S"), "ID_A");
}

} // namespace
