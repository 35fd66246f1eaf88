// The real program erasing objects of house.dxf that the user selects: by a click, by a typed
// window and, with PICKDRAG on, by one press, drag and release. The saved drawing shows what is gone.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The entities of a DXF drawing's ENTITIES section as "KIND y" with the first point's y (group
// 20), for telling the objects of the drawing apart.
QStringList Entities(const QString& path) {
    QFile file(path);
    QStringList entities;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entities;
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine().trimmed();
    const int start = lines.indexOf("ENTITIES");
    if (start < 0)
        return entities;
    for (int i = start + 1; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0")
            continue;
        if (lines[i + 1] == "ENDSEC")
            break;
        QString y;
        for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2)
            if (lines[j] == "20") {
                y = QString::number(lines[j + 1].toDouble());
                break;
            }
        entities << lines[i + 1] + " " + y;
    }
    return entities;
}

class EraseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::copy(FX_SOURCE_DIR "/tests/e2e/data/house.dxf", home.Path("house.dxf")));
    }
    // Opens house.dxf, shows all of it with a margin, plays the events, saves and quits; the
    // saved entities.
    QStringList Run(const QStringList& events) {
        QStringList lines = {"type ZOOM", "key Return", "type E",    "key Return",
                             "type ZOOM", "key Return", "type 0.5x", "key Return"};
        lines << events << "save " + home.Path("saved.dxf") << "output " + home.Path("output.txt") << "close";
        run = home.Start({"-nologo", "house.dxf"}, home.WithTestEvents(home.Environment(), lines));
        return Entities(home.Path("saved.dxf"));
    }
    QString Output() const {
        QFile file(home.Path("output.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    FxProgramHome home;
    FxProgramHome::Run run;
};

const QString kCircle = "CIRCLE 10";
const QString kBottomLine = "LINE -20";

// The pixels of the upper part of two grabs (the drawing view, above the command window) that
// differ.
int ChangedViewPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int changed = 0;
    for (int y = 0; y < a.height() * 3 / 4; ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

TEST_F(EraseEndToEnd, ClickOnTheCircleThenEnterErasesTheCircle) {
    const QStringList entities =
        Run({"type ERASE", "key Return", "move 26,10", "grab " + home.Path("asking.png"), "click 26,10",
             "grab " + home.Path("selected.png"), "key Return"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    ASSERT_FALSE(entities.isEmpty()) << run.output.toStdString();
    EXPECT_FALSE(entities.contains(kCircle)) << entities.join(", ").toStdString();
    EXPECT_TRUE(entities.contains(kBottomLine));
    EXPECT_TRUE(Output().contains("1 found")) << Output().toStdString();
    // The circle shows highlighted (dashed) while the selection waits for Enter; the cursor is at
    // the same place in both grabs.
    const int changed = ChangedViewPixels(QImage(home.Path("asking.png")), QImage(home.Path("selected.png")));
    EXPECT_GT(changed, 20) << "pixels of the view that changed with the pick: " << changed;
}

// Noun-verb editing: with PICKFIRST 1 the circle clicked at the idle prompt is erased by ERASE
// without a question; with PICKFIRST 0 ERASE asks, and Escape keeps the circle.
TEST_F(EraseEndToEnd, ASelectionMadeBeforeEraseIsTakenOnlyWithPickfirstOn) {
    struct Case {
        const char* pickfirst;
        bool erased;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(std::string("PICKFIRST ") + c.pickfirst);
        const QStringList entities =
            Run({"type PICKFIRST", "key Return", QString("type ") + c.pickfirst, "key Return", "click 26,10",
                 "type ERASE", "key Return", "key Escape"});
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        ASSERT_FALSE(entities.isEmpty()) << run.output.toStdString();
        EXPECT_EQ(!entities.contains(kCircle), c.erased) << entities.join(", ").toStdString();
        EXPECT_TRUE(entities.contains(kBottomLine));
        const QString shown = Output();
        const QString afterErase = shown.mid(shown.lastIndexOf("ERASE"));
        EXPECT_EQ(afterErase.contains("Specify entities"), !c.erased) << shown.toStdString();
        // The selection taken over is counted as what it is.
        EXPECT_EQ(afterErase.contains("1 found"), c.erased) << shown.toStdString();
        EXPECT_FALSE(afterErase.contains("0 found")) << shown.toStdString();
    }
}

TEST_F(EraseEndToEnd, TypedWindowAroundTheLineErasesOnlyTheLine) {
    const QStringList entities = Run(
        {"type ERASE", "key Return", "type W", "key Return", "click -45,-25", "click 45,-18", "key Return"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    ASSERT_FALSE(entities.isEmpty()) << run.output.toStdString();
    EXPECT_FALSE(entities.contains(kBottomLine)) << entities.join(", ").toStdString();
    EXPECT_TRUE(entities.contains(kCircle));
    EXPECT_TRUE(Output().contains("Specify first corner")) << Output().toStdString();
}

TEST_F(EraseEndToEnd, PressDragReleaseInEmptySpaceSelectsByBoxWithPickDragOn) {
    const QString profile = home.Path(kFxDefaultProfileFile);
    QDir().mkpath(QFileInfo(profile).path());
    QFile seeded(profile);
    ASSERT_TRUE(seeded.open(QIODevice::WriteOnly));
    seeded.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="variables">
        <setting name="firstrun" type="QString" value=""/>
        <setting name="PICKDRAG" type="int" value="1"/>
    </group>
</settings>
)");
    seeded.close();
    const QStringList entities = Run({"type ERASE", "key Return", "press -45,-25", "move 0,-20",
                                      "move 45,-18", "release 45,-18", "key Return"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    ASSERT_FALSE(entities.isEmpty()) << run.output.toStdString();
    EXPECT_FALSE(entities.contains(kBottomLine)) << entities.join(", ").toStdString();
    EXPECT_TRUE(entities.contains(kCircle));
}

} // namespace

namespace {

// A drawing of that many lines, a row of a thousand after another.
void WriteLines(const QString& path, int lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < lines; ++i)
        text += "0\nLINE\n8\n0\n10\n" + QByteArray::number(i % 1000) + "\n20\n" +
                QByteArray::number(i / 1000) + "\n30\n0\n11\n" + QByteArray::number(i % 1000 + 0.5) +
                "\n21\n" + QByteArray::number(i / 1000 + 0.5) + "\n31\n0\n";
    file.write(text + "0\nENDSEC\n0\nEOF\n");
}

// ERASE of 200,000 objects answers while it erases: Escape pressed then stops it and puts back
// what it erased (the drawing holds them all), also one typed at once with the Enter that ends
// the selection, which the request takes before the command goes on; without Escape it erases
// them all.
TEST(EraseManyEndToEnd, EscapeDuringTheEraseOfManyObjectsPutsThemBack) {
    const FxProgramHome home;
    WriteLines(home.Path("lines.dxf"), 200000);
    const struct {
        const char* name;
        QStringList keys;
        bool escape;
        const char* left;
    } rows[] = {
        {"escaped", {"key Return", "key Return", "key Escape"}, true, "200000"},
        {"escape typed with the last Enter", {"keys Return Return Escape"}, true, "200000"},
        {"erased", {"key Return", "key Return"}, false, "nil"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList events = {"wait idle idle 1", "type ERASE", "key Return", "type ALL"};
        events << row.keys << "wait idle idle 1"
               << "type (setq s (ssget \"X\")) (if s (sslength s) nil)"
               << "key Return"
               << "wait idle idle 1"
               << "output " + home.Path("output.txt") << "quit";
        const FxProgramHome::Run run = home.Start({"-nologo", home.Path("lines.dxf")},
                                                  home.WithTestEvents(home.Environment(), events), 300000);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        QFile file(home.Path("output.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.trimmed().endsWith(QString(row.left) + "\nCommand:")) << text.toStdString();
        EXPECT_EQ(text.contains("*Cancel*"), row.escape) << text.toStdString();
    }
}

} // namespace
