// The command history's layout: a history shown again keeps its lines laid out, also after lines
// were added while another one was shown, and is painted whole; a new width or font lays it out
// again.
#include "FxHistoryLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kLines = 300;

// Two long histories and the edit that shows one of them, as the command window's output does.
struct Histories {
    Histories() {
        for (QTextDocument* history : {&a, &b}) {
            FxInstallHistoryLayout(history);
            QTextCursor cursor(history);
            for (int line = 0; line < kLines; ++line) {
                cursor.insertText(QStringLiteral("Command: line %1 of the history").arg(line));
                cursor.insertBlock();
            }
        }
        edit.resize(400, 200);
        edit.show();
        Show(&a);
    }
    // Attaches the history to the edit and lets it lay out all of it.
    void Show(QTextDocument* history) {
        edit.setDocument(history);
        history->documentLayout()->documentSize();
    }

    QTextDocument a, b;
    QTextEdit edit;
};

int Lines(const QTextBlock& block) {
    return block.layout() ? block.layout()->lineCount() : 0;
}

qreal Height(const QTextBlock& block) {
    return block.layout() ? block.layout()->boundingRect().height() : 0;
}

TEST(HistoryLayoutTest, AHistoryShownAgainKeepsItsLines) {
    Histories histories;
    const QTextBlock far = histories.a.findBlockByNumber(kLines - 1);
    ASSERT_GT(Lines(far), 0);
    histories.Show(&histories.b);
    // A line arrives in the history not shown.
    QTextCursor(&histories.a).insertText(QStringLiteral("Command: "));
    histories.edit.setDocument(&histories.a);
    EXPECT_GT(Lines(far), 0) << "the lines far below the top were laid out again";
    EXPECT_GT(Lines(histories.a.firstBlock()), 0);
}

// The edit shows what it painted of the other history until its layout asks for a paint: a history
// shown again that keeps its lines still asks for all of it to be painted, else the rows nothing
// else repaints go on showing the other drawing's lines.
TEST(HistoryLayoutTest, AHistoryShownAgainIsPaintedWhole) {
    Histories histories;
    histories.Show(&histories.b);
    QRectF asked;
    QObject::connect(histories.a.documentLayout(), &QAbstractTextDocumentLayout::update,
                     [&asked](const QRectF& rect) { asked |= rect; });
    histories.edit.setDocument(&histories.a);
    const QRectF shown(QPointF(0, 0), histories.a.documentLayout()->documentSize());
    EXPECT_TRUE(asked.contains(shown)) << "asked to paint " << asked.width() << " x " << asked.height();
}

TEST(HistoryLayoutTest, ANewWidthOrFontLaysTheHistoryOutAgain) {
    const struct {
        const char* name;
        std::function<void(Histories&)> change;
        bool moreLines;
    } cases[] = {
        {"narrower", [](Histories& h) { h.edit.resize(100, 200); }, true},
        {"larger font",
         [](Histories& h) {
             QFont font = h.a.defaultFont();
             font.setPointSizeF(font.pointSizeF() * 3);
             h.a.setDefaultFont(font);
         },
         false},
    };
    for (const auto& c : cases) {
        Histories histories;
        const QTextBlock block = histories.a.firstBlock();
        const int lines = Lines(block);
        const qreal height = Height(block);
        histories.Show(&histories.b);
        c.change(histories);
        histories.Show(&histories.a);
        if (c.moreLines) {
            EXPECT_GT(Lines(block), lines) << c.name;
        }
        EXPECT_GT(Height(block), height) << c.name;
    }
}

} // namespace
