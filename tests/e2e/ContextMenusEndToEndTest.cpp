// Right clicks and double clicks in the real program on the house drawing: the shipped context
// menus for the idle prompt, a selection and a running command with keywords, Enter at a prompt
// without keywords, and with a partial customization a Shift+right binding, a line's double-click
// action and a menu entry that pops another menu up.
#include "FxProgramHome.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/");
const QString kAppData = QStringLiteral("config/TARVEKQT/1.0.0/");

// The "popup" probe reports of the run, one block per probe, entries joined by "|".
QStringList Popups(const QString& output) {
    QStringList blocks;
    for (const QString& line : output.split('\n')) {
        const int at = line.indexOf("probe popup: ");
        if (at < 0)
            continue;
        const QString text = line.mid(at + 13);
        if (text.startsWith("title ") || text == "none" || blocks.isEmpty())
            blocks << text;
        else
            blocks.last() += "|" + text.mid(6);
    }
    return blocks;
}

int CountOf(const QString& path, const QString& kind) {
    int count = 0;
    for (const FxDxfEntity& entity : FxDxfEntities(path))
        count += entity.kind == kind ? 1 : 0;
    return count;
}

class ContextMenusEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QFile::copy(kData + "house.dxf", home.Path("house.dxf"))); }
    FxProgramHome::Run Play(const QStringList& events) {
        return home.Start({"/nologo", "house.dxf"}, home.WithTestEvents(home.Environment(), events));
    }
    FxProgramHome home;
};

} // namespace

TEST_F(ContextMenusEndToEnd, RightClicksShowTheMenuOfTheStateOrEnter) {
    const FxProgramHome::Run run = Play({
        "click 0,0 right",
        "probe popup",
        "popup Zoom Extents",
        "probe popup",
        "click 0,-20",
        "click 0,-20 right",
        "probe popup",
        "key Escape",
        "key Escape",
        // At a prompt without keywords a right click is Enter, or enters the typed text.
        "type LINE",
        "key Return",
        "click 5,5 right",
        "type LINE",
        "key Return",
        "type 0,0",
        "click 5,5 right",
        "click 10,0",
        "probe toolbars",
        // With keywords it shows the command menu, which ends with them.
        "click 12,5 right",
        "probe popup",
        "popup Undo",
        // The keyword goes in as typed text, from the event loop, before the next click.
        "probe idle",
        "probe idle",
        "click 20,0",
        "key Return",
        "save " + home.Path("after.dxf"),
        "output " + home.Path("output.txt"),
        "click 5,5 right",
        "probe popup",
        "quit",
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList popups = Popups(run.output);
    ASSERT_EQ(popups.size(), 5) << run.output.toStdString();
    EXPECT_TRUE(popups[0].startsWith("title |")) << popups[0].toStdString();
    EXPECT_TRUE(popups[0].endsWith("|Undo (disabled)|Redo (disabled)|-|Zoom Extents"))
        << popups[0].toStdString();
    EXPECT_EQ(popups[1], "none") << "an entry closes the menu";
    EXPECT_TRUE(popups[2].endsWith("|-|Erase|Explode|-|Draw Line"))
        << "the edit menu, then the line's: " << popups[2].toStdString();
    EXPECT_TRUE(popups[3].startsWith("title |Zoom Extents|") && popups[3].endsWith("|-|Undo"))
        << "the command menu ends with the keywords: " << popups[3].toStdString();
    EXPECT_TRUE(popups[4].contains("Recent Input >")) << popups[4].toStdString();
    // The option toolbar (no title, in its palette) shows the keyword button.
    EXPECT_TRUE(
        run.output.contains("probe toolbars: toolbar  title  area none visible 1 icon 25x25 buttons 0/1"))
        << run.output.toStdString();
    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(output.readAll());
    EXPECT_TRUE(text.contains("_ZOOM")) << text.toStdString();
    EXPECT_EQ(text.count("Command: LINE"), 2) << text.toStdString();
    // The first segment was undone by the keyword entry; the second runs from the typed point.
    QStringList lines;
    for (const FxDxfEntity& entity : FxDxfEntities(home.Path("after.dxf"))) {
        QStringList values;
        for (const auto& group : entity.groups)
            if (entity.kind == "LINE" && QStringList({"10", "20", "11", "21"}).contains(group.first))
                values << QString::number(group.second.toDouble());
        if (!values.isEmpty())
            lines << values.join(',');
    }
    const QStringList fromTyped = lines.filter(QRegularExpression("^0,0,"));
    ASSERT_EQ(fromTyped.size(), 1) << lines.join(" | ").toStdString() << "\n" << text.toStdString();
    EXPECT_NEAR(fromTyped[0].section(',', 2, 2).toDouble(), 20.0, 0.25) << fromTyped[0].toStdString();
}

TEST_F(ContextMenusEndToEnd, ACustomizationBindsShiftRightADoubleClickAndAMenuSwap) {
    // The first start writes the user's customization; the second loads a partial file with it.
    ASSERT_TRUE(home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"quit"})).finished);
    const QString mainFile = home.Path(kAppData + "UI/tarvekqt.xml");
    QFile main(mainFile);
    ASSERT_TRUE(main.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(main.readAll());
    main.close();
    text.replace("<partial_file_list/>",
                 "<partial_file_list><partial_file file_name=\"extra.xml\"/></partial_file_list>");
    ASSERT_TRUE(main.open(QIODevice::WriteOnly | QIODevice::Truncate));
    main.write(text.toUtf8());
    main.close();
    QFile extra(home.Path(kAppData + "UI/extra.xml"));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write(R"(<ui><group name="EXTRA" id="{extra}">
        <context_menus>
            <menu UID="ID_XDefault" name="Extra" type="2"><menu name="Swap" definition_ref="ID_SWAP"/></menu>
            <menu UID="ID_XPop" name="Swapped" type="0"><aliases><alias Alias="EXTRA_POP"/></aliases>
                <menu name="Circle Here" definition_ref="ID_CIRCLE"/></menu>
        </context_menus>
        <double_click_actions><action name="Erase Line" class="OdDbLine" definition_ref="ID_ERASE"/></double_click_actions>
        <mouse_shift_clicks><click name="Circle" definition_ref="ID_CIRCLE" button_num="2"/></mouse_shift_clicks>
        <definitions>
            <definition id="ID_SWAP" name="Swap" command="$P0=EXTRA_POP $P0=*"/>
            <definition id="ID_CIRCLE" name="Circle" command="^C^C_CIRCLE 0,0 3"/>
            <definition id="ID_ERASE" name="Erase" command="^C^C_ERASE"/>
        </definitions>
    </group></ui>)");
    extra.close();

    const FxProgramHome::Run run = Play({
        "click 0,0 right shift",
        "dblclick 0,-20",
        "save " + home.Path("after.dxf"),
        "click 0,0 right",
        "probe popup",
        "popup Swap",
        "probe popup",
        "quit",
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(CountOf(home.Path("after.dxf"), "CIRCLE"), CountOf(kData + "house.dxf", "CIRCLE") + 1)
        << run.output.toStdString();
    EXPECT_EQ(CountOf(home.Path("after.dxf"), "LINE"), CountOf(kData + "house.dxf", "LINE") - 1)
        << "the double click erased the line";
    const QStringList popups = Popups(run.output);
    ASSERT_EQ(popups.size(), 2) << run.output.toStdString();
    EXPECT_TRUE(popups[0].startsWith("title |Swap|"))
        << "the partial group sorts first: " << popups[0].toStdString();
    EXPECT_EQ(popups[1], "title Swapped|Circle Here");
}
