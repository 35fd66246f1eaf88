// The entries of a toolbar: what they read from their model item and its command definition,
// their kind and position, and their removal.
#include "MenuAutomationFixture.h"

namespace fxmenutest {
namespace {

using ToolbarItemsTest = MenuAutomationTest;

// The two buttons sit in different toolbars but share one command definition. Macro, help string
// and bitmaps belong to the definition, so a change made through one button is read through the
// other; the name belongs to the single item.
TEST_F(ToolbarItemsTest, AnEntryReadsAndChangesItsItemAndItsSharedDefinition) {
    CComPtr<IAcadToolbar> draw = Toolbar("Draw"), standard = Toolbar("Standard");
    CComPtr<IAcadToolbarItem> line = Entry(draw, 0), otherLine = Entry(standard, 1);
    EXPECT_EQ(NameOf(line.p), "Line");
    CComBSTR text;
    ASSERT_EQ(line->get_HelpString(&text), S_OK);
    EXPECT_EQ(Str(text), "Draws lines");

    // One definition behind both buttons; the model trims the macro's end.
    ASSERT_EQ(line->put_Macro(Bstr("_CIRCLE 0,0 5 ")), S_OK);
    ASSERT_EQ(otherLine->get_Macro(&text), S_OK);
    EXPECT_EQ(Str(text), "_CIRCLE 0,0 5");
    ASSERT_EQ(line->put_HelpString(Bstr("Circles")), S_OK);
    ASSERT_EQ(otherLine->get_HelpString(&text), S_OK);
    EXPECT_EQ(Str(text), "Circles");

    // Renaming touches the item alone: the other button keeps "Line" although both run the same
    // macro.
    ASSERT_EQ(line->put_Name(Bstr("Ring")), S_OK);
    EXPECT_EQ(NameOf(line.p), "Ring");
    EXPECT_EQ(NameOf(otherLine.p), "Line");
    // A tag need not differ from the uids of toolbars: TB_Draw is already the uid of the toolbar
    // that holds this entry.
    for (const char* tag : {"", "TB_Draw"}) {
        ASSERT_EQ(line->put_TagString(Bstr(tag)), S_OK);
        ASSERT_EQ(line->get_TagString(&text), S_OK);
        EXPECT_EQ(Str(text), tag);
    }

    ASSERT_EQ(line->SetBitmaps(Bstr("small.png"), Bstr("large.png")), S_OK);
    CComBSTR small, large;
    ASSERT_EQ(otherLine->GetBitmaps(&small, &large), S_OK);
    EXPECT_EQ(Str(small), "small.png");
    EXPECT_EQ(Str(large), "large.png");
    CComBSTR untouched;
    // Both out pointers are checked before either is written, so a failed call leaves no string
    // that the caller would have to free.
    EXPECT_EQ(line->GetBitmaps(&untouched, nullptr), E_INVALIDARG);
    EXPECT_EQ(untouched.m_str, nullptr) << "neither is filled";
    EXPECT_EQ(line->GetBitmaps(nullptr, &untouched), E_INVALIDARG);

    CComPtr<IAcadToolbar> parent, flyout;
    ASSERT_EQ(line->get_Parent(&parent.p), S_OK);
    // For a plain button get_Flyout does not fail or return null; it gives the toolbar that holds
    // the button, the same object as get_Parent.
    ASSERT_EQ(line->get_Flyout(&flyout.p), S_OK);
    EXPECT_EQ(IdentityOf(parent), IdentityOf(draw));
    EXPECT_EQ(IdentityOf(flyout), IdentityOf(draw));
    EXPECT_EQ(line->AttachToolbarToFlyout(Bstr("Alpha"), Bstr("Draw")), E_NOTIMPL);
    EXPECT_EQ(line->get_Name(nullptr), E_INVALIDARG);
    EXPECT_EQ(line->get_Index(nullptr), E_INVALIDARG);
}

// A separator is told apart before the empty item list makes everything a button.
TEST_F(ToolbarItemsTest, TypeTellsSeparatorsButtonsControlsAndFlyouts) {
    CComPtr<IAcadToolbar> draw = Toolbar("Draw");
    CComPtr<IAcadToolbarItem> separator;
    // A new entry goes behind the one at the given index, so index 0 puts the separator at
    // position 1 and the separator from the file moves from 1 to 2.
    ASSERT_EQ(draw->AddSeparator(Position(0), &separator.p), S_OK);
    // Item 1 of the model's list is Draw. Its five entries and the new separator fill positions 0
    // to 5, so the two holders added below land at 6 and 7.
    auto* toolbar = static_cast<CFxUIToolbarItemImpl*>(AlphaToolbars()->GetItem(1));
    for (int kind : {CFxUIToolbarItem::kControl, CFxUIToolbarItem::kFlyout}) {
        auto* holder = new CFxUIToolbarItemImpl(kind);
        holder->SetName(CFxString("Holder"));
        holder->GetSubItems()->Add(new CFxUIToolbarItemImpl);
        toolbar->GetSubItems()->Add(holder);
    }
    struct Case {
        const char* name;
        LONG position;
        AcToolbarItemType type;
    } const cases[] = {
        {"button", 0, acToolbarButton},
        {"run-time separator", 1, acToolbarSeparator},
        {"file separator", 2, acToolbarSeparator},
        {"control with entries", 6, acToolbarControl},
        {"flyout", 7, acToolbarFlyout},
    };
    for (const Case& c : cases) {
        AcToolbarItemType type = acToolbarButton;
        ASSERT_EQ(Entry(draw, c.position)->get_Type(&type), S_OK) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    EXPECT_EQ(NameOf(separator.p), "");
    CComBSTR macro, help, small, large;
    ASSERT_EQ(separator->get_Macro(&macro), S_OK);
    ASSERT_EQ(separator->get_HelpString(&help), S_OK);
    ASSERT_EQ(separator->GetBitmaps(&small, &large), S_OK);
    // The joined text equals "" only if all four parts are empty, so one comparison covers them.
    EXPECT_EQ(Str(macro) + Str(help) + Str(small) + Str(large), "");
    // Writing to an entry without a definition reports success and stores nothing, so S_OK alone
    // does not tell a caller that the macro was taken.
    EXPECT_EQ(separator->put_Macro(Bstr("_LINE")), S_OK);
    ASSERT_EQ(separator->get_Macro(&macro), S_OK);
    EXPECT_EQ(Str(macro), "") << "no definition, nothing set";
}

TEST_F(ToolbarItemsTest, DeleteLeavesTheEntryOutsideItsToolbar) {
    CComPtr<IAcadToolbar> draw = Toolbar("Draw");
    CComPtr<IAcadToolbarItem> circle = Entry(draw, 2);
    int index = -1;
    ASSERT_EQ(circle->get_Index(&index), S_OK);
    EXPECT_EQ(index, 2);
    ASSERT_EQ(circle->Delete(), S_OK);
    EXPECT_EQ(CountOf(draw), 4);
    ASSERT_EQ(circle->get_Index(&index), S_OK);
    // An entry that is not in the list gets the list's count as its index, with S_OK: five entries
    // less one is 4. A caller must compare the index with the count before using it as a position.
    EXPECT_EQ(index, 4) << "the count once it left the list";
    EXPECT_EQ(circle->Delete(), S_OK) << "again: nothing to take out";
    CComBSTR macro;
    // A removed entry still answers with S_OK and an empty macro, unlike an entry whose group was
    // unloaded, which answers E_FAIL.
    ASSERT_EQ(circle->get_Macro(&macro), S_OK);
    EXPECT_EQ(Str(macro), "") << "the entry lost its definition";
}

} // namespace
} // namespace fxmenutest
