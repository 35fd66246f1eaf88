/*
 * Checks how records of dockable windows are read from an XML element, looked up and written back,
 * and which orientations a record accepts. The first test reads a small document into a collection
 * and writes the same collection out again, so its later checks rest on the values read at the
 * start. The second test works on one record built directly. Orientations are bit values, and an
 * available set is the sum of those allowed.
 */
#include "CFxUIDockableWindowCollectionImpl.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

namespace {

// Without a main window the records stay unbound, so reading shows the file's values alone.
TEST(DockableWindowsTest, ReadingKeepsEveryWindowAndDropsOrientationsOutsideTheAvailableSet) {
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArray(R"(<dockable_windows>
        <window object_name="PropertyWindow" name="Properties" available_orientations="24"
                orientation="1" dockable="1" visible="1"/>
        <window object_name="PropertyWindow" available_orientations="3" orientation="2"/>
        <window/>
      </dockable_windows>)")));
    CFxUIDockableWindowCollectionImpl windows;
    ASSERT_TRUE(windows.ReadXml(document.documentElement()));
    ASSERT_EQ(windows.GetCount(), 3);
    // Indexes run from 0 to 2; one past the last gives null.
    EXPECT_EQ(windows.GetItem(3), nullptr);
    const CFxUIDockableWindowImpl* first = windows.GetItem(0);
    EXPECT_EQ(first->GetName().toUtf8(), "Properties");
    EXPECT_EQ(first->GetAvailableOrientations(), 24);
    // 24 is 16 + 8 and shares no bit with the given 1, so the record floats; that is written as 16
    // below.
    EXPECT_EQ(first->GetOrientation(), CFxUIDockableWindowImpl::kFloating);
    EXPECT_TRUE(first->IsDockable());
    EXPECT_TRUE(first->IsVisible());
    const CFxUIDockableWindowImpl* second = windows.GetItem(1);
    EXPECT_EQ(second->GetObjectName().toUtf8(), "PropertyWindow");
    EXPECT_EQ(second->GetOrientation(), 2);
    // Missing flags read as false.
    EXPECT_FALSE(second->IsVisible());
    EXPECT_FALSE(second->IsDockable());
    EXPECT_EQ(windows.GetItem(2)->GetObjectName().toUtf8(), "");
    EXPECT_EQ(windows.GetItem(2)->GetAvailableOrientations(), CFxUIDockableWindowImpl::kAll);
    // Two records have this name; the earlier one is found.
    EXPECT_EQ(windows.FindByObjectName(CFxString("PropertyWindow")), first);
    EXPECT_EQ(first->GetPalette(), nullptr);

    QDomDocument written;
    QDomElement root = written.createElement("dockable_windows");
    written.appendChild(root);
    ASSERT_TRUE(windows.WriteXml(root));
    const QDomElement window = root.firstChildElement("window");
    EXPECT_EQ(window.attribute("object_name"), "PropertyWindow");
    EXPECT_EQ(window.attribute("available_orientations"), "24");
    EXPECT_EQ(window.attribute("orientation"), "16");
    EXPECT_EQ(window.attribute("visible"), "1");
    EXPECT_EQ(window.nextSiblingElement("window").attribute("visible"), "0");
}

TEST(DockableWindowsTest, OrientationsMustShareABitWithTheAvailableSet) {
    CFxUIDockableWindowImpl command(CFxString("CommandWindow"), 24);
    EXPECT_FALSE(command.SetOrientation(CFxUIDockableWindowImpl::kLeft));
    EXPECT_EQ(command.GetOrientation(), 16);
    EXPECT_TRUE(command.SetOrientation(CFxUIDockableWindowImpl::kBottom));
    EXPECT_EQ(command.GetOrientation(), 8);
    // A record built directly starts visible and dockable, unlike one read without these flags.
    EXPECT_TRUE(command.IsVisible());
    EXPECT_TRUE(command.IsDockable());
}

} // namespace
