// The toolbar's layer box in the real program, picked by real clicks: with a line selected the
// choice moves the line onto the layer as one undo step and the current layer stays; with nothing
// selected it makes the layer current. The same holds at the end of a list of many layers.
#include "FxPrivateBus.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Layers "0" and "Walls" after the given number of other layers, "0" current, and one line on
// "0" along the x axis, in view.
QByteArray Drawing(int otherLayers) {
    QByteArray layers;
    for (int i = 0; i < otherLayers; ++i)
        layers += "0\nLAYER\n2\nL" + QByteArray::number(i) + "\n70\n0\n62\n3\n6\nCONTINUOUS\n";
    return R"(0
SECTION
2
HEADER
9
$ACADVER
1
AC1015
9
$CLAYER
8
0
0
ENDSEC
0
SECTION
2
TABLES
0
TABLE
2
VPORT
70
1
0
VPORT
2
*ACTIVE
70
0
12
50.0
22
0.0
40
150.0
41
1.5
0
ENDTAB
0
TABLE
2
LAYER
70
2
)" + layers +
           R"(0
LAYER
2
0
70
0
62
7
6
CONTINUOUS
0
LAYER
2
Walls
70
0
62
1
6
CONTINUOUS
0
ENDTAB
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
0
10
0.0
20
0.0
11
100.0
21
0.0
0
ENDSEC
0
EOF
)";
}

// The layer of the drawing's one line; empty when there is none.
QString LineLayer(const QString& path) {
    for (const FxDxfEntity& entity : FxDxfEntities(path))
        if (entity.kind == "LINE")
            for (const auto& group : entity.groups)
                if (group.first == "8")
                    return group.second;
    return QString();
}

} // namespace

// The number of layers listed before "Walls": none, and so many that the list holds far more
// entries than it shows and scrolls to reach it.
class LayerBoxEndToEnd : public testing::TestWithParam<int> {};

TEST_P(LayerBoxEndToEnd, ASelectionTakesTheLayerAndNothingSelectedMakesItCurrent) {
    const FxProgramHome home;
    QFile drawing(home.Path("plan.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write(Drawing(GetParam()));
    drawing.close();

    const QStringList events = {"click 50,0",
                                "toolbar Standard Layer=Walls",
                                "save " + home.Path("moved.dxf"),
                                "menu Edit/Undo",
                                "save " + home.Path("undone.dxf"),
                                "toolbar Standard Layer=Walls",
                                "save " + home.Path("current.dxf"),
                                "quit"};
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("plan.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("no toolbar")) << run.output.toStdString();

    // The selected line moved; the current layer stayed.
    EXPECT_EQ(LineLayer(home.Path("moved.dxf")), "Walls") << run.output.toStdString();
    EXPECT_EQ(FxDxfHeaderValue(home.Path("moved.dxf"), "$CLAYER"), "0");
    // One undo takes the move back, and the selection with it.
    EXPECT_EQ(LineLayer(home.Path("undone.dxf")), "0");
    // Nothing selected: the layer becomes current and the line stays where it is.
    EXPECT_EQ(FxDxfHeaderValue(home.Path("current.dxf"), "$CLAYER"), "Walls");
    EXPECT_EQ(LineLayer(home.Path("current.dxf")), "0");
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerBoxEndToEnd, testing::Values(0, 100000),
                         [](const testing::TestParamInfo<int>& info) {
                             return "others" + std::to_string(info.param);
                         });

// A layer an automation client makes while the drawing is open is in the box at once: the box,
// filled before, lists it, and choosing it makes it current.
TEST(LayerBoxEndToEndWithClient, ALayerAddedByAClientIsListedAtOnce) {
    FxPrivateBus bus;
    if (!bus.IsRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started here";
    const FxProgramHome home;
    QFile drawing(home.Path("plan.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write(Drawing(0));
    drawing.close();
    QProcessEnvironment env = home.Environment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    const QString ready = home.Path("layer-added");
    // The box is filled (its list opened, "0" chosen) before the client adds the layer.
    QProcess program;
    program.setProcessEnvironment(home.WithTestEvents(env, {"toolbar Standard Layer=0", "waitfor " + ready,
                                                            "toolbar Standard Layer=ROOF",
                                                            "save " + home.Path("current.dxf"), "quit"}));
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"-nologo", home.Path("plan.dxf")});
    const auto fxauto = [&env](const QStringList& statements) {
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(QStringLiteral(FX_BIN_DIR "/fxauto"), statements);
        if (!client.waitForFinished(30000)) {
            client.kill();
            client.waitForFinished(5000);
            return QString("no answer");
        }
        return QString::fromLocal8Bit(client.readAllStandardOutput()).trimmed();
    };
    ASSERT_TRUE(FxWaitFor([&] { return fxauto({"ActiveDocument.Name"}) == "plan.dxf"; }, 30000));
    EXPECT_EQ(fxauto({"ActiveDocument.Layers.Add(\"ROOF\").Name"}), "ROOF");
    QFile(ready).open(QIODevice::WriteOnly);
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString output =
        QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    EXPECT_FALSE(output.contains("no toolbar")) << output.toStdString();
    EXPECT_EQ(FxDxfHeaderValue(home.Path("current.dxf"), "$CLAYER"), "ROOF") << output.toStdString();
}
