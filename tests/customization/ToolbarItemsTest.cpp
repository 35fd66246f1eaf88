#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIToolbarItemImpl.h"

#include <QAction>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ToolbarItemsTest, AGroupsToolbarsTakeItsIdInTheirAliasAndPassTheGroupOn) {
    CFxUIGroupImpl group(CFxString("Main"));
    group.SetId(CFxString("Main"));
    auto* toolbar = new CFxUIToolbarItemImpl;
    toolbar->SetUID(CFxString("ID_Draw"));
    auto* early = new CFxUIToolbarItemImpl;
    toolbar->GetSubItems()->Add(early);
    ASSERT_TRUE(group.GetToolbars()->Add(toolbar));
    auto* late = new CFxUIToolbarItemImpl;
    toolbar->GetSubItems()->Add(late);

    EXPECT_EQ(toolbar->GetAlias().toUtf8(), "Main_ID_Draw");
    EXPECT_EQ(toolbar->GetGroup(), &group);
    EXPECT_EQ(early->GetGroup(), &group);
    EXPECT_EQ(late->GetGroup(), &group);
    EXPECT_EQ(group.GetToolbarsInline()->FindByUID(CFxString("ID_Draw")), toolbar);
    EXPECT_EQ(group.GetToolbars()->FindByUID(CFxString("id_draw")), nullptr);
}

TEST(ToolbarItemsTest, CollectionsRefuseNullAndDoublesAndAnswerNullOutsideTheirRange) {
    CFxUIToolbarItemImpl item;
    CFxUIToolbarItemCollectionImpl workspace(false, nullptr);
    EXPECT_FALSE(workspace.Add(nullptr));
    EXPECT_TRUE(workspace.Add(&item));
    EXPECT_FALSE(workspace.Add(&item));
    EXPECT_EQ(workspace.GetCount(), 1);
    EXPECT_EQ(workspace.GetItem(1), nullptr);
    EXPECT_EQ(workspace.GetItem(-1), nullptr);
    EXPECT_TRUE(workspace.Remove(&item));
    EXPECT_FALSE(workspace.Remove(&item));
    EXPECT_EQ(workspace.GetCount(), 0);
}

TEST(ToolbarItemsTest, KindsOfSubItems) {
    CFxUIItemDefinitionImpl line(CFxString("ID_Line"), nullptr);
    CFxUIToolbarItemImpl separator, button, flyout, unnamed;
    button.SetDefinition(&line);
    flyout.SetDefinitionRef(CFxString("ID_Draw"));
    unnamed.SetName(CFxString("Name only"));
    EXPECT_TRUE(separator.IsSeparator());
    EXPECT_FALSE(button.IsSeparator());
    EXPECT_FALSE(unnamed.IsSeparator());
    EXPECT_FALSE(flyout.IsSeparator());
    EXPECT_EQ(flyout.GetType(), CFxUIToolbarItem::kFlyout);
    EXPECT_EQ(button.GetType(), CFxUIToolbarItem::kCommand);
    EXPECT_TRUE(button.IsExpandedInMatrix());
    EXPECT_EQ(button.GetMatrixIndex(), -1);
    // Without a main window, showing changes nothing and nothing is taken out of a matrix.
    button.SetVisible(true);
    EXPECT_FALSE(button.IsVisible());
    button.SetInMatrix(true);
    EXPECT_FALSE(button.DetachFromMatrix());
    EXPECT_TRUE(button.IsInMatrix());
}

// A button's action shows the definition's icon for the size: a large icon even when missing, a
// small one falling back to the large one.
TEST(ToolbarItemsTest, UpdateActionIconRefreshesTheButtonsAction) {
    CFxUIItemDefinitionImpl line(CFxString("ID_Line"), nullptr);
    line.SetName(CFxString("Line"));
    line.SetDescription(CFxString("Draws lines"));
    QTemporaryDir folder;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QString redFile = folder.filePath("red.png");
    ASSERT_TRUE(red.save(redFile));
    line.SetLargeIcon(CFxString(redFile), CFxString());
    CFxUIToolbarItemImpl button;
    button.SetDefinition(&line);
    EXPECT_EQ(button.UpdateActionIcon(false), nullptr);

    QAction action("Line");
    button.SetName(CFxString("My line"));
    button.SetAction(&action);
    EXPECT_EQ(action.toolTip(), "My line");
    EXPECT_EQ(button.UpdateActionIcon(false), &action);
    EXPECT_FALSE(action.icon().isNull());
    EXPECT_EQ(action.toolTip(), "Line");
    EXPECT_EQ(action.statusTip(), "Draws lines");

    CFxUIToolbarItemImpl flyout;
    flyout.SetDefinitionRef(CFxString("ID_Draw"));
    flyout.SetAction(&action);
    EXPECT_EQ(flyout.UpdateActionIcon(true), nullptr);
}

} // namespace
