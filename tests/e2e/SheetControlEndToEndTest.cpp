// Starts the real program offscreen with a start-up script that works on the sheets through the
// sheet-control command, the command behind the sheet tabs, and checks the saved drawing.
#include "FxProgramHome.h"

#include <QFile>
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
