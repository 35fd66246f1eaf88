// Starts the real program offscreen, loads the test extension and selects with ssget by filter,
// then watches entities being drawn and erased through a database hook and clicks through the
// mouse hook; checks what the command window showed.
#include "FxProgramHome.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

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

} // namespace

TEST(SelectionHooksEndToEnd, SsgetFiltersAndHooksReport) {
    const FxProgramHome home;
    const QString circles = "(ssget \"X\" '((0 . \"CIRCLE\")))";
    const QString none = "(ssget \"X\" '((8 . \"NONE\")))";
    const QString onLayer = "(entmake '((0 . \"LINE\") (8 . \"L1\") (10 0.0 5.0 0.0) (11 10.0 5.0 0.0)))";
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
                                         onLayer,
                                         circles,
                                         none,
                                         "(kvthooks)",
                                         "LINE",
                                         "0,9",
                                         "10,9",
                                         "",
                                         "ERASE",
                                         "L",
                                         "",
                                         "(setvar \"PICKFIRST\" 0)",
                                         "(kvtmouse 1)"});
    events << "click 3,4";
    events << FxTypedEntries({"(kvtmouse 2)"});
    events << "click 6,4";
    events << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(AnswerTo(text, circles).startsWith("<Selection set: ")) << text.toStdString();
    EXPECT_EQ(AnswerTo(text, none), "nil") << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("hook 4 [0-9A-F]+"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("hook 2 [0-9A-F]+"))) << text.toStdString();
    // The hook gets the picked point in world coordinates, to the pixel.
    const QRegularExpressionMatch mouse =
        QRegularExpression("mouse 1 ([-0-9.e]+),([-0-9.e]+),0 ").match(text);
    ASSERT_TRUE(mouse.hasMatch()) << text.toStdString();
    EXPECT_NEAR(mouse.captured(1).toDouble(), 3.0, 0.1);
    EXPECT_NEAR(mouse.captured(2).toDouble(), 4.0, 0.1);
    EXPECT_EQ(text.count("\nmouse "), 1) << "mask 2 lets no left click through";
}
