// What the menu-group and toolbar automation tests share: the real customization model read from a
// main file ("Alpha") with a partial file ("Beta"), a main window for the toolbar widgets, and a
// menu groups collection over it.
#pragma once

#include "CFxAcadMenuGroups.h"
#include "CFxSystemFiles.h"
#include "CFxUIWorkspaceImpl.h"
#include "ToolbarFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace fxmenutest {

// Alpha's toolbars: 0 Standard, 1 Draw, 2 "-1", 3 Modify, 4 "3", 5 "70000", 6 Draw again. The two
// "Line" buttons share one definition.
inline const char* const kAlphaFile = R"(<ui>
 <partial_file_list><partial_file file_name="beta.xml"/></partial_file_list>
 <group name="Alpha" id="{alpha}">
  <menus><menu UID="ID_MnDraw" name="&amp;Draw" definition_ref=""><menu name="Line" definition_ref="ID_LINE"/></menu></menus>
  <toolbars>
   <toolbar UID="TB_Standard" name="Standard"><toolbar name="New" definition_ref="ID_NEW"/><toolbar name="Line" definition_ref="ID_LINE"/></toolbar>
   <toolbar UID="TB_Draw" name="Draw"><toolbar name="Line" definition_ref="ID_LINE"/><toolbar name="" definition_ref=""/><toolbar name="Circle" definition_ref="ID_CIRCLE"/><toolbar name="Arc" definition_ref="ID_ARC"/><toolbar name="Erase" definition_ref="ID_ERASE"/></toolbar>
   <toolbar UID="TB_Minus" name="-1"/>
   <toolbar UID="TB_Modify" name="Modify"/>
   <toolbar UID="TB_Three" name="3"/>
   <toolbar UID="TB_Big" name="70000"/>
   <toolbar UID="TB_Draw2" name="Draw"/>
  </toolbars>
  <definitions>
   <definition id="ID_NEW" name="New" command="_NEW" description="New drawing"/>
   <definition id="ID_LINE" name="Line" command="_LINE" description="Draws lines"/>
   <definition id="ID_CIRCLE" name="Circle" command="_CIRCLE"/>
   <definition id="ID_ARC" name="Arc" command="_ARC"/>
   <definition id="ID_ERASE" name="Erase" command="_ERASE"/>
  </definitions>
 </group>
</ui>)";

// Alpha names this file without a folder, so it is found only through the profile's menu folders.
// Its Line button has a definition of its own, ID_BLINE, with the same command as Alpha's.
inline const char* const kBetaFile = R"(<ui><group name="Beta" id="{beta}">
 <toolbars><toolbar UID="TB_Beta" name="Beta tools"><toolbar name="Line" definition_ref="ID_BLINE"/></toolbar></toolbars>
 <definitions><definition id="ID_BLINE" name="Line" command="_LINE"/></definitions>
</group></ui>)";

// A group without menus, toolbars or definitions. SetUp does not write it, so a test that needs it
// must do so.
inline const char* const kGammaFile = R"(<ui><group name="Gamma" id="{gamma}"/></ui>)";

// Addresses an element by number, where Text addresses it by name. The two must stay distinct: in
// Alpha the position 3 is Modify, while the toolbar named "3" is at position 4.
inline VARIANT Position(LONG position) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = position;
    return value;
}

// A text VARIANT that frees itself.
struct Text : CComVariant {
    explicit Text(const char* text) : CComVariant(CFxString(text).c_str()) {}
};

// A null BSTR counts as the empty text. The length comes from the string itself, so a null
// character inside does not cut it short.
inline std::string Str(BSTR text) {
    return text ? CFxString(text, int(SysStringLen(text))).toUtf8() : std::string();
}

inline CComBSTR Bstr(const char* text) {
    return CComBSTR(CFxString(text).c_str());
}

// COM promises one IUnknown pointer per object, so two interface pointers belong to the same
// object exactly when these results are equal. Null gives null.
inline CComPtr<IUnknown> IdentityOf(IUnknown* object) {
    CComPtr<IUnknown> identity;
    if (object)
        object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity.p));
    return identity;
}

// The number of elements an enumerator yields.
inline int Enumerated(IUnknown* enumerator) {
    CComQIPtr<IEnumVARIANT> elements(enumerator);
    // -1 keeps an object that is no enumerator apart from an enumerator with 0 elements.
    if (!elements)
        return -1;
    int count = 0;
    VARIANT element;
    VariantInit(&element);
    // Each element is cleared before the next is fetched, as the caller owns what Next hands out.
    while (elements->Next(1, &element, nullptr) == S_OK) {
        VariantClear(&element);
        ++count;
    }
    return count;
}

// The profile's menu folders: where the model finds files named without a folder.
class MenuFolders : public CFxSystemFiles {
public:
    std::vector<CFxString> GetMenusPaths() const override { return menus; }
    std::vector<CFxString> menus;
};

// Loads Alpha, and through it Beta, into the real model and opens the menu groups collection. The
// helpers below record a failed call as a test failure and go on.
class MenuAutomationTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        files.menus = {CFxString(QDir::toNativeSeparators(temp.filePath("UI/")))};
        // The folders must be in place before the load below, which looks for beta.xml in them.
        services.profile.systemFiles = &files;
        // Beta is written first because loading Alpha reads it.
        Write("UI/beta.xml", kBetaFile);
        mainFile = Write("UI/alpha.xml", kAlphaFile);
        ASSERT_TRUE(ui.LoadCustomizationFile(CFxString(mainFile), true));
        CComPtr<IDispatch> made;
        ASSERT_EQ(CFxAcadMenuGroups::Create(&made.p), S_OK);
        ASSERT_EQ(made->QueryInterface(IID_IAcadMenuGroups, reinterpret_cast<void**>(&groups.p)), S_OK);
    }
    void TearDown() override {
        // Lets go of the collection while the base fixture is still set up, and takes the pointer
        // to files out of the profile, since files goes away with this fixture.
        groups.Release();
        services.profile.systemFiles = nullptr;
        ToolbarTest::TearDown();
    }

    // Creates the missing folders and replaces an existing file. The text is on disk when the path
    // is returned, because the file closes as it leaves scope.
    QString Write(const QString& name, const char* text) {
        const QString path = temp.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    CComPtr<IAcadMenuGroup> Group(LONG position) {
        CComPtr<IAcadMenuGroup> group;
        EXPECT_EQ(groups->Item(Position(position), &group.p), S_OK);
        return group;
    }
    CComPtr<IAcadToolbars> Toolbars(LONG position = 0) {
        CComPtr<IAcadToolbars> toolbars;
        // Without a group the result is a null collection, after Group has already recorded the
        // failure.
        if (CComPtr<IAcadMenuGroup> group = Group(position)) {
            EXPECT_EQ(group->get_Toolbars(&toolbars.p), S_OK);
        }
        return toolbars;
    }
    CComPtr<IAcadToolbar> Toolbar(const char* name, LONG group = 0) {
        CComPtr<IAcadToolbar> toolbar;
        EXPECT_EQ(Toolbars(group)->Item(Text(name), &toolbar.p), S_OK) << name;
        return toolbar;
    }
    CComPtr<IAcadToolbarItem> Entry(IAcadToolbar* toolbar, LONG position) {
        CComPtr<IAcadToolbarItem> entry;
        EXPECT_EQ(toolbar->Item(Position(position), &entry.p), S_OK);
        return entry;
    }
    static LONG CountOf(IAcadToolbar* toolbar) {
        // Starts at a value no real count can have, so a call that writes nothing is not mistaken
        // for an empty toolbar.
        LONG count = -1;
        EXPECT_EQ(toolbar->get_Count(&count), S_OK);
        return count;
    }
    static LONG CountOf(IAcadToolbars* toolbars) {
        LONG count = -1;
        EXPECT_EQ(toolbars->get_Count(&count), S_OK);
        return count;
    }
    template <class Object> static std::string NameOf(Object* object) {
        CComBSTR name;
        EXPECT_EQ(object->get_Name(&name), S_OK);
        return Str(name);
    }
    // Reaches past automation to the model itself, so a test can change or compare what lies
    // behind the automation objects.
    CFxUIToolbarItemCollection* AlphaToolbars() { return ui.FindGroup(CFxString("Alpha"))->GetToolbars(); }

    QTemporaryDir temp;
    MenuFolders files;
    QString mainFile;
    CComPtr<IAcadMenuGroups> groups;
};

} // namespace fxmenutest
