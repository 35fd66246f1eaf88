// Working in model space through a sheet's viewports: CVPORT, MODELMODE and SHEETMODE choose the
// viewport worked in or the paper, and a double click enters a viewport or leaves it. The drawing
// (tests/e2e/data/sheet-viewports.dxf) has a sheet with viewports 2 and 4 on and 3 off, over a
// circle of radius 40 about (50, 50) in model space; it opens on the sheet's paper.
#include "FxShownDrawing.h"

#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const char* const kGetViewport = "(getvar \"CVPORT\")";

// The values the typed (getvar "CVPORT") lines answered, in order.
QStringList ViewportsAnswered(const QString& shown) {
    QStringList values;
    static const QRegularExpression answer("Command: \\(getvar \"CVPORT\"\\)\\n(\\d+)");
    for (auto it = answer.globalMatch(shown); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The view height (group 45) of the viewport of that number (group 69) in a DXF drawing.
double ViewHeightOf(const QString& path, int number) {
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        if (entity.kind != "VIEWPORT")
            continue;
        QString height, id;
        for (const auto& group : entity.groups) {
            if (group.first == "45")
                height = group.second;
            else if (group.first == "69")
                id = group.second;
        }
        if (id.toInt() == number)
            return height.toDouble();
    }
    return -1.0;
}

} // namespace

// Each row is typed in turn, in one session, and CVPORT read after it: the sheet opens on its
// paper (1); MODELMODE enters the first viewport that is on, CVPORT names another, one that is
// off or that the sheet does not have is refused and changes nothing, SHEETMODE and CVPORT 1 go
// back to the paper. On the Model tab MODELMODE and SHEETMODE change nothing.
TEST(SheetViewportsEndToEnd, CvportModelmodeAndSheetmodeChooseWhereTheSheetIsWorkedIn) {
    const struct {
        QStringList typed;
        const char* viewport;
    } rows[] = {
        {{}, "1"},
        {{"MODELMODE"}, "2"},
        {{"CVPORT", "4"}, "4"},
        {{"MODELMODE"}, "4"},
        {{"CVPORT", "3"}, "4"},
        {{"CVPORT", "7"}, "4"},
        {{"CVPORT", "2"}, "2"},
        {{"SHEETMODE"}, "1"},
        {{"SHEETMODE"}, "1"},
        {{"CVPORT", "4"}, "4"},
        {{"CVPORT", "1"}, "1"},
    };
    FxProgramHome home;
    ASSERT_TRUE(QFile::copy(FxTestData("sheet-viewports.dxf"), home.Path("sheet.dxf")));
    QStringList events;
    for (const auto& row : rows)
        events << FxTypedEntries(row.typed) << FxTypedEntries({kGetViewport});
    // The Model tab: its tile stays current.
    events << "tab 0" << FxTypedEntries({kGetViewport, "MODELMODE", kGetViewport, "SHEETMODE", kGetViewport})
           << "output " + home.Path("shown.txt") << "quit";
    const FxProgramHome::Run run =
        home.Start({"/nologo", "sheet.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    const QString shown = ReadAll(home.Path("shown.txt"));
    const QStringList answered = ViewportsAnswered(shown);
    ASSERT_EQ(answered.size(), int(std::size(rows)) + 3) << shown.toStdString();
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(answered[int(i)].toStdString(), rows[i].viewport)
            << "after " << rows[i].typed.join(' ').toStdString() << "\n"
            << shown.toStdString();
    EXPECT_EQ(answered.mid(int(std::size(rows))), QStringList({"2", "2", "2"})) << shown.toStdString();
}

// A double click inside a viewport of the sheet enters it: its frame is drawn bold, a wheel step
// there zooms its view and leaves the paper where it was, a click picks what the model shows
// through it, and a line drawn with clicks goes into model space where the clicks were. A double click on the
// paper outside goes back to the paper, where a click on the viewport's frame picks the viewport. The saved
// drawing keeps the zoomed view of the viewport.
TEST(SheetViewportsEndToEnd, DoubleClicksEnterAndLeaveAViewportWhereZoomAndPicksAct) {
    FxProgramHome home;
    ASSERT_TRUE(QFile::copy(FxTestData("sheet-viewports.dxf"), home.Path("sheet.dxf")));
    // Viewport 4 shows model (50, 50) at the paper's (220, 140), 100 high in a frame 80 high; after
    // the wheel step about that point, one to one: a paper point is then the model point plus
    // (170, 90). Each look waits for the double click's commands to have run.
    QStringList events = {"probe view", "grab " + home.Path("paper.png"), "dblclick 220,140",
                          "wait viewport viewport 4 model"};
    events << FxTypedEntries({kGetViewport}) << "probe view"
           << "grab " + home.Path("inside.png") << "click 50,90"
           << "probe palette"
           << "key Escape" << FxTypedEntries({"LINE"}) << "click 0,80"
           << "click 100,95" << FxTypedEntries({""})
           << "wheel 120 50,50"
           // The paper at (150, 30), outside every viewport.
           << "dblclick -20,-60"
           << "wait viewport viewport 1 paper" << FxTypedEntries({kGetViewport}) << "probe view"
           << "click 270,140"
           << "probe palette"
           << "key Escape" << FxTypedEntries({"SETVAR", "FILEDIA", "0", "SAVEAS", home.Path("saved.dxf")})
           << "output " + home.Path("shown.txt") << "quit";
    const FxProgramHome::Run run =
        home.Start({"/nologo", "sheet.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    const QString shown = ReadAll(home.Path("shown.txt"));
    EXPECT_EQ(ViewportsAnswered(shown), QStringList({"4", "1"})) << shown.toStdString();

    // The left edge of viewport 4's frame at paper x 170: one pixel wide on the paper, three
    // while the viewport is worked in.
    const QStringList views = FxReports(run.output, "view");
    ASSERT_EQ(views.size(), 3) << run.output.toStdString();
    const FxViewMap paper = FxLastView("probe view: " + views[0]);
    const QImage before(home.Path("paper.png")), inside(home.Path("inside.png"));
    ASSERT_TRUE(paper.valid && !before.isNull() && !inside.isNull());
    const QPoint edge = paper.Pixel(170, 120);
    auto wide = [edge](const QImage& image) {
        int drawn = 0;
        for (int dx = -3; dx <= 3; ++dx)
            drawn += FxDrawn(image.pixel(edge.x() + dx, edge.y()));
        return drawn;
    };
    EXPECT_LE(wide(before), 2);
    EXPECT_GE(wide(inside), 3);

    // The wheel zoomed the viewport's view; the paper stayed where it was.
    EXPECT_NE(views[1], views[0]) << "the view worked in is the viewport's";
    EXPECT_EQ(views[2], views[0]) << "the paper moved";
    EXPECT_NEAR(ViewHeightOf(home.Path("saved.dxf"), 4), 80.0, 1e-6);
    EXPECT_NEAR(ViewHeightOf(home.Path("saved.dxf"), 2), 120.0, 1e-6);

    // The line's ends are where the clicks were in model space, within a pixel of the viewport.
    int lines = 0;
    for (const FxDxfEntity& entity : FxDxfEntities(home.Path("saved.dxf"))) {
        if (entity.kind != "LINE")
            continue;
        QMap<QString, double> at;
        for (const auto& group : entity.groups)
            at[group.first] = group.second.toDouble();
        if (std::abs(at.value("21") - 95.0) > 2.0)
            continue; // the drawing's own line
        ++lines;
        EXPECT_EQ(at.value("67"), 0.0) << "in paper space";
        EXPECT_NEAR(at.value("10"), 0.0, 1.5);
        EXPECT_NEAR(at.value("20"), 80.0, 1.5);
        EXPECT_NEAR(at.value("11"), 100.0, 1.5);
    }
    EXPECT_EQ(lines, 1);

    QStringList named;
    for (const QString& line : FxReports(run.output, "palette"))
        if (line.startsWith("filter "))
            named << line.mid(7);
    EXPECT_EQ(named, QStringList({"Circle (1)", "Viewport (1)"})) << run.output.toStdString();
}
