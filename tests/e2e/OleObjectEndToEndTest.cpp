// The real program opening an OLE object placed in a drawing: the drawing, written here, holds one
// OLE frame whose compound document names a class that no server on this machine serves. OLEOPEN
// with a pick, or a double click on the frame, warns that the server cannot be launched; saving
// afterwards keeps the frame's compound document byte for byte.
#include "FxOleFrameDrawing.h"
#include "FxProgramHome.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The compound document of the first OLE frame of a DXF drawing.
QByteArray FrameDocument(const QString& path) {
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        if (entity.kind != "OLE2FRAME")
            continue;
        QByteArray document;
        for (const auto& group : entity.groups)
            if (group.first == "310")
                document += QByteArray::fromHex(group.second.toLatin1());
        return document;
    }
    return QByteArray();
}

class OleObjectEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        QFile file(home.Path("frame.dxf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(FxDrawingWithOleFrame(document));
    }
    // Opens the drawing, shows all of it with a margin, plays the events, saves it over itself
    // and quits.
    FxProgramHome::Run Run(const QStringList& events) {
        QStringList lines = {"type ZOOM", "key Return", "type E",    "key Return",
                             "type ZOOM", "key Return", "type 0.8x", "key Return"};
        lines << events << "type _QSAVE"
              << "key Return"
              << "output " + home.Path("output.txt") << "quit";
        return home.Start({"-nologo", "frame.dxf"}, home.WithTestEvents(home.Environment(), lines));
    }

    const QByteArray document = FxOleCompoundDocument();
    FxProgramHome home;
};

const char kWarning[] = "box TARVEKQT: Failed to launch server application.";

} // namespace

TEST_F(OleObjectEndToEnd, OleOpenOnAFrameOfAnUnservedClassWarnsAndKeepsTheDocument) {
    const FxProgramHome::Run run =
        Run({"type OLEOPEN", "key Return", "click 0,5", "key Return", "key Return"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.output.count(kWarning), 1) << run.output.toStdString();
    EXPECT_EQ(FrameDocument(home.Path("frame.dxf")), document);
}

TEST_F(OleObjectEndToEnd, ADoubleClickOnTheFrameOpensItsObject) {
    const FxProgramHome::Run run = Run({"click 0,5", "dblclick 0,5", "key Return"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.output.count(kWarning), 1) << run.output.toStdString();
    EXPECT_EQ(FrameDocument(home.Path("frame.dxf")), document);
}

TEST_F(OleObjectEndToEnd, OleOpenOnAnythingElseSaysSo) {
    const FxProgramHome::Run run = Run({"type OLEOPEN", "key Return", "click 35,0", "key Return"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(kWarning)) << run.output.toStdString();
    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(output.readAll()).contains("holds no OLE object"));
}
