// A title block of another program whose paragraphs use a font that exists (shipped with the
// program), one that is missing (named by two styles in different letter case) and the default
// style's font: the drawing opens with the missing font substituted once, announced once on the
// command line, and with no paragraph running into its neighbour.
#include "FxProgramHome.h"

#include <QFile>
#include <QRectF>
#include <gtest/gtest.h>

namespace {
// The boxes of "probe texts: text <handle> <x0>,<y0> <x1>,<y1>" lines.
std::vector<std::pair<QString, QRectF>> TextBoxes(const QString& output) {
    std::vector<std::pair<QString, QRectF>> boxes;
    for (const QString& line : output.split('\n')) {
        const int at = line.indexOf(QStringLiteral("probe texts: text "));
        if (at < 0)
            continue;
        const QStringList words = line.mid(at + 18).split(' ');
        if (words.size() != 3)
            continue;
        const QStringList low = words[1].split(','), high = words[2].split(',');
        boxes.emplace_back(words[0], QRectF(QPointF(low[0].toDouble(), low[1].toDouble()),
                                            QPointF(high[0].toDouble(), high[1].toDouble())));
    }
    return boxes;
}
} // namespace

TEST(TitleBlockFontsEndToEnd, OpensWithOneSubstitutionAndNoOverlappingTexts) {
    FxProgramHome home;
    ASSERT_TRUE(QFile::copy(FX_SOURCE_DIR "/tests/e2e/data/title-block.dxf", home.Path("title.dxf")));
    const QString commandText = home.Path("commands.txt");
    const FxProgramHome::Run run = home.Start(
        {"-nologo", "title.dxf"},
        home.WithTestEvents(home.Environment(), {"probe texts", "output " + commandText, "close"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    QFile file(commandText);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString commands = QString::fromUtf8(file.readAll());
    EXPECT_EQ(commands.count(QStringLiteral("Substituting")), 1) << commands.toStdString();
    EXPECT_TRUE(commands.contains(QStringLiteral("Substituting [simplex.shx] for [titlefont.shx]")))
        << commands.toStdString();

    const auto boxes = TextBoxes(run.output);
    ASSERT_EQ(boxes.size(), 4u) << run.output.toStdString();
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Each paragraph stays inside the frame of the title block.
        EXPECT_TRUE(QRectF(0, 0, 240, 60).contains(boxes[i].second)) << boxes[i].first.toStdString();
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
                << boxes[i].first.toStdString() << " and " << boxes[j].first.toStdString();
    }
}
