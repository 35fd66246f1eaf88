// Starts the real program offscreen with three circles and a line, counts and names the entities
// of a set from LISP, picks the line with entsel, lets the test extension draw temporary vectors
// (and take them away again), drag the line to a clicked point and print the drawing's box;
// checks the command window, two grabs and the saved drawing.
#include "FxProgramHome.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>

namespace {

const QString kProbe = QFileInfo(QStringLiteral(FX_KVTPROBE)).absoluteFilePath();

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines of the command window that follow the typed line, up to the next prompt.
QString AnswerTo(const QString& text, const QString& typed) {
    const int at = text.indexOf(typed);
    if (at < 0)
        return QString();
    const int start = text.indexOf('\n', at) + 1;
    const int end = text.indexOf(QStringLiteral("Command:"), start);
    return text.mid(start, end < 0 ? -1 : end - start).trimmed();
}

// The groups of the first LINE of a DXF file.
std::map<QString, double> FirstLine(const QString& path) {
    QStringList lines = ReadText(path).split('\n');
    for (QString& line : lines)
        line = line.trimmed();
    std::map<QString, double> values;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0" || lines[i + 1] != "LINE")
            continue;
        for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2)
            values[lines[j]] = lines[j + 1].toDouble();
        break;
    }
    return values;
}

int RedPixels(const QString& path) {
    const QImage image(path);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0))
                ++count;
    return count;
}

} // namespace

TEST(SetOperationsEndToEnd, CountPickDrawDragAndMeasure) {
    const FxProgramHome home;
    const QString length = "(sslength (ssget \"X\"))";
    const QString first = "(ssname (ssget \"X\") 0)";
    QStringList events = FxTypedEntries({"(loadext \"" + kProbe + "\")",
                                         "CIRCLE",
                                         "0,0",
                                         "1",
                                         "CIRCLE",
                                         "5,0",
                                         "1",
                                         "CIRCLE",
                                         "10,0",
                                         "1",
                                         "LINE",
                                         "0,5",
                                         "10,5",
                                         "",
                                         "ZOOM",
                                         "E",
                                         length,
                                         first,
                                         "(setq s (ssadd))",
                                         "(ssadd (entlast) s)",
                                         "(sslength s)",
                                         "(ssmemb (entlast) s)",
                                         "(ssdel (entlast) s)",
                                         "(list (sslength s) (ssmemb (entlast) s))",
                                         "(entsel)"});
    events << "click 5,5";
    events << FxTypedEntries({"(kvtbbox)", "KVTVEC"});
    events << "grab " + home.Path("vectors.png");
    events << FxTypedEntries({"KVTCLEAR"});
    events << "grab " + home.Path("cleared.png");
    events << FxTypedEntries({"KVTVEC", "(setvar \"DEVOPTIONS\" 0)", "(kvtredraw)"});
    events << "grab " + home.Path("redrawn.png");
    events << FxTypedEntries({"KVTDRAG"});
    events << "move 3,2"
           << "click 3,2";
    events << "save " + home.Path("dragged.dxf") << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_EQ(AnswerTo(text, length), "4") << text.toStdString();
    EXPECT_TRUE(AnswerTo(text, first).startsWith("<Entity name: ")) << text.toStdString();
    // A set made empty, the line added, found and taken out again.
    EXPECT_EQ(AnswerTo(text, "(sslength s)"), "1") << text.toStdString();
    EXPECT_TRUE(AnswerTo(text, "(ssmemb (entlast) s)").startsWith("<Entity name: ")) << text.toStdString();
    EXPECT_TRUE(AnswerTo(text, "(ssdel (entlast) s)").startsWith("<Selection set: ")) << text.toStdString();
    EXPECT_EQ(AnswerTo(text, "(list (sslength s) (ssmemb (entlast) s))"), "(0 nil)") << text.toStdString();
    const QRegularExpressionMatch picked =
        QRegularExpression("\\(<Entity name: [0-9A-Fa-f]+> \\(([-0-9.e]+) ([-0-9.e]+) ([-0-9.e]+)\\)\\)")
            .match(text);
    ASSERT_TRUE(picked.hasMatch()) << text.toStdString();
    EXPECT_NEAR(picked.captured(1).toDouble(), 5.0, 0.2);
    EXPECT_NEAR(picked.captured(2).toDouble(), 5.0, 0.2);
    EXPECT_TRUE(text.contains("KVTBBOX -1 -1 0 11 5 0")) << text.toStdString();
    EXPECT_TRUE(text.contains("KVTVEC 5100")) << text.toStdString();
    EXPECT_TRUE(text.contains("KVTCLEAR 5100")) << text.toStdString();

    // The crossing red vectors, and none of their red once they are taken away or redrawn.
    const int cleared = RedPixels(home.Path("cleared.png"));
    EXPECT_GT(RedPixels(home.Path("vectors.png")), cleared + 100);
    EXPECT_EQ(RedPixels(home.Path("redrawn.png")), cleared);

    // The line's low corner went where the click was.
    const QRegularExpressionMatch drag =
        QRegularExpression("KVTDRAG 5100 ([-0-9.e]+) ([-0-9.e]+)").match(text);
    ASSERT_TRUE(drag.hasMatch()) << text.toStdString();
    const std::map<QString, double> line = FirstLine(home.Path("dragged.dxf"));
    ASSERT_FALSE(line.empty());
    EXPECT_NEAR(line.at("10"), drag.captured(1).toDouble(), 1e-4) << "as printed";
    EXPECT_NEAR(line.at("20"), drag.captured(2).toDouble(), 1e-4);
    EXPECT_NEAR(line.at("10"), 3.0, 0.2);
    EXPECT_NEAR(line.at("20"), 2.0, 0.2);
    EXPECT_NEAR(line.at("11") - line.at("10"), 10.0, 1e-9);
}
