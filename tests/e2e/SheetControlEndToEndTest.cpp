// Starts the real program offscreen with a start-up script that works on the sheets through the
// sheet-control command, the command behind the sheet tabs, and checks the saved drawing.
#include "FxProgramHome.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>

namespace {

// The layouts of a DXF drawing as "name" in tab order, the Model tab first.
QString LayoutsInTabOrder(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine().trimmed();
    std::map<int, QString> byOrder;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "100" || lines[i + 1] != "AcDbLayout")
            continue;
        QString name;
        int order = -1;
        for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0" && lines[j] != "100"; j += 2) {
            if (lines[j] == "1")
                name = lines[j + 1];
            else if (lines[j] == "71")
                order = lines[j + 1].toInt();
        }
        byOrder[order] = name;
    }
    QStringList names;
    for (const auto& entry : byOrder)
        names << entry.second;
    return names.join(' ');
}

} // namespace

TEST(SheetControlEndToEnd, ScriptMakesRenamesMovesCopiesAndDeletesSheets) {
    FxProgramHome home;
    QFile script(home.Path("sheets.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("_.SHEET_CONTROL\n_NEW\nPlan\n"
                                "_.SHEET_CONTROL\n_RENAME\nLayout1\nFront\n"
                                "_.SHEET_CONTROL\n_COPY\nFront\nFront(1)\n3\n"
                                "_.SHEET_CONTROL\n_TABORDER\nPlan\n1\n"
                                "_.SHEET_CONTROL\n_NEW\nSide\n"
                                "_.SHEET_CONTROL\n_ACTIVATE\nSide\n"
                                "_.SHEET_CONTROL\n_DELETE\nFront(1)\n"
                                "_SAVEAS\n%1\n_QUIT\n")
                     .arg(home.Path("sheets.dxf"))
                     .toUtf8());
    script.close();
    const FxProgramHome::Run run = home.Start({"-nologo", "/b", "sheets.scr"}, home.Environment());
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(LayoutsInTabOrder(home.Path("sheets.dxf")).toStdString(), "Model Plan Front Side");
    EXPECT_EQ(FxDxfHeaderValue(home.Path("sheets.dxf"), "$TILEMODE"), "0");
}

namespace {

// What another program (ezdxf) files under each layout of a DXF drawing: "name: KIND KIND" in
// tab order, the Model tab first; an "error" line when it cannot read the file.
QStringList LayoutsAsReadByEzdxf(const QString& path) {
    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start("/usr/bin/python3", {"-c",
                                      "import sys, ezdxf\n"
                                      "doc = ezdxf.readfile(sys.argv[1])\n"
                                      "for name in doc.layouts.names_in_taborder():\n"
                                      "    kinds = [e.dxftype() for e in doc.layouts.get(name)]\n"
                                      "    print((name + ': ' + ' '.join(kinds)).strip())\n",
                                      path});
    if (!reader.waitForFinished(60000))
        return {"error: ezdxf did not finish"};
    const QStringList lines = QString::fromUtf8(reader.readAll()).split('\n', Qt::SkipEmptyParts);
    return reader.exitCode() == 0 ? lines : QStringList{"error: " + lines.join(" | ")};
}

} // namespace

// A circle drawn on the first sheet and a line on a second one stay on their own sheets for
// another program, whichever layout was active when the drawing was saved, also for sheets with
// spaces, "#" and accents in their names, and through a drawing file read back and saved as DXF.
TEST(SheetControlEndToEnd, EachSheetKeepsItsObjectsWhicheverLayoutIsActiveAtTheSave) {
    FxProgramHome home;
    auto saveAs = [&home](const QString& name) {
        return QStringLiteral("_SAVEAS\n%1\n").arg(home.Path(name));
    };
    QFile script(home.Path("sheets.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write((QStringLiteral("_.SHEET_CONTROL\n_NEW\nLayout2\n"
                                 "_.SHEET_CONTROL\n_ACTIVATE\nLayout1\nCIRCLE 5,5 2\n"
                                 "_.SHEET_CONTROL\n_ACTIVATE\nLayout2\nLINE 1,1 8,6\n\n") +
                  saveAs("second.dxf") + saveAs("second.dwg") +
                  QStringLiteral("_.SHEET_CONTROL\n_ACTIVATE\nLayout1\n") + saveAs("first.dxf") +
                  QStringLiteral("TILEMODE\n1\n") + saveAs("model.dxf") +
                  QStringLiteral("(command \"_.SHEET_CONTROL\" \"_RENAME\" \"Layout1\" \"Plan #1 \u00fc\")\n"
                                 "(command \"_.SHEET_CONTROL\" \"_RENAME\" \"Layout2\" \"Sheet0\")\n"
                                 "(command \"_.SHEET_CONTROL\" \"_ACTIVATE\" \"Sheet0\")\n") +
                  saveAs("renamed.dxf") +
                  // The drawing file saved with Layout2 active, read and written as DXF again.
                  QStringLiteral("_OPEN\n%1\n").arg(home.Path("second.dwg")) + saveAs("fromdwg.dxf") +
                  QStringLiteral("_QUIT\n"))
                     .toUtf8());
    script.close();
    const FxProgramHome::Run run = home.Start({"-nologo", "/b", "sheets.scr"}, home.Environment());
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QStringList asDrawn = {"Model:", "Layout1: CIRCLE", "Layout2: LINE"};
    for (const char* name : {"second.dxf", "first.dxf", "model.dxf", "fromdwg.dxf"})
        EXPECT_EQ(LayoutsAsReadByEzdxf(home.Path(name)), asDrawn) << name << "\n" << run.output.toStdString();
    EXPECT_EQ(LayoutsAsReadByEzdxf(home.Path("renamed.dxf")),
              QStringList({"Model:", QStringLiteral("Plan #1 \u00fc: CIRCLE"), "Sheet0: LINE"}))
        << run.output.toStdString();
}

// A click on a sheet tab says in one line of the history which tab is current; the command behind
// the tabs shows neither its name nor its prompts and answers.
TEST(SheetControlEndToEnd, ATabClickEchoesOneLineOfWhatHappened) {
    FxProgramHome home;
    const FxProgramHome::Run run = home.Start(
        {"-nologo"}, home.WithTestEvents(home.Environment(),
                                         {"tab 1", "tab 0", "output " + home.Path("output.txt"), "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    QFile shown(home.Path("output.txt"));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    const QString history = QString::fromUtf8(shown.readAll());
    EXPECT_TRUE(
        history.contains("Command:\nSheet \"Layout1\" is current.\nCommand:\nThe Model tab is current.\n"))
        << history.toStdString();
    EXPECT_FALSE(history.contains("SHEET_CONTROL")) << history.toStdString();
    EXPECT_FALSE(history.contains("Enter")) << history.toStdString();
}
