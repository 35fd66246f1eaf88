// The system services hand these operations to their helpers; each kind must
// reach its own remembered folder.
#include "CFxDatabase.h"
#include "CFxFileData.h"
#include "CFxSystemServicesImpl.h"
#include "CFxUserInterfaceLock.h"
#include "FxRunningHost.h"

#include "OdSmartPtr.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using Getter = void (CFxSystemServices::*)(CFxString&);
using Setter = void (CFxSystemServices::*)(const CFxString&);

// Pairs the getter and setter of one kind with the host variable that both must reach. The
// pointers are to members of the interface, so the calls go through virtual dispatch to the
// implementation.
const struct {
    Getter get;
    Setter set;
    const char* variable;
} kKinds[] = {
    {&CFxSystemServices::GetLastOpenFolder, &CFxSystemServices::SetLastOpenFolder, "LASTOPENFOLDER"},
    {&CFxSystemServices::GetLastAttachFolder, &CFxSystemServices::SetLastAttachFolder, "LASTATTACHFOLDER"},
    {&CFxSystemServices::GetLastInsertFolder, &CFxSystemServices::SetLastInsertFolder, "LASTINSERTFOLDER"},
    {&CFxSystemServices::GetLastShapeFolder, &CFxSystemServices::SetLastShapeFolder, "LASTSHAPEFOLDER"},
    {&CFxSystemServices::GetLastScriptFolder, &CFxSystemServices::SetLastScriptFolder, "LASTSCRIPTFOLDER"},
    {&CFxSystemServices::GetLastLispFolder, &CFxSystemServices::SetLastLispFolder, "LASTLISPFOLDER"},
};

} // namespace

TEST(SystemServices, EachKindOfFolderReachesItsOwnVariable) {
    FxRunningHost running;
    CFxSystemServicesImpl services;
    CFxSystemServices& api = services;
    int index = 0;
    for (const auto& kind : kKinds) {
        // The index makes the folders differ, /kind0/ to /kind5/, so a setter or getter wired to
        // another kind's variable shows up as a wrong folder.
        const QString folder = QStringLiteral("/kind%1/").arg(index++);
        (api.*kind.set)(CFxString(folder + "file.dwg"));
        CFxString got;
        (api.*kind.get)(got);
        // The getter alone could agree with a setter that shares the same mistake, so the variable
        // is also read by name.
        EXPECT_EQ(got.toQString(), folder) << kind.variable;
        EXPECT_EQ(CFxString(services.GetRememberedFolders().GetHostVariables().GetString(kind.variable))
                      .toQString(),
                  folder);
    }

    // The save folder of a new drawing follows the last saved file, so this one call must carry
    // through to GetDefaultSaveFolder.
    api.SetLastSaveFile("/saved/b.dwg");
    CFxString saveFolder;
    CFxFileData newDrawing;
    api.GetDefaultSaveFolder(saveFolder, &newDrawing);
    EXPECT_EQ(saveFolder.toQString(), "/saved/");
}

TEST(SystemServices, VersionLockAndClipboardAnswerThroughTheServices) {
    // No FxRunningHost is made here, so the filter index has no host value behind it and the
    // extension is .dwg.
    CFxSystemServicesImpl services;
    CFxSystemServices& api = services;
    int major = -1;
    EXPECT_TRUE(api.GetProductVersionNumbers(&major, nullptr, nullptr));
    EXPECT_GE(major, 0);
    EXPECT_EQ(api.GetOpenFilterExtension().toQString(), ".dwg");

    // No main window yet: only the count moves.
    api.DisableUserInterface(true, true);
    // The count is read through the class, not through the services object, so it must be back at
    // 0 before the test ends or later tests would start locked.
    EXPECT_EQ(CFxUserInterfaceLock::GetLockCount(), 1);
    api.DisableUserInterface(false, true);
    EXPECT_EQ(CFxUserInterfaceLock::GetLockCount(), 0);

    EXPECT_EQ(services.GetOleServer(), nullptr);
    // With a null pointer and an empty database pointer the copy reports failure.
    EXPECT_FALSE(api.CopySelectionToClipboard(nullptr, OdSmartPtr<CFxDatabase>(), 0, 0));
}
