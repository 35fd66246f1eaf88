// A history line with the prompts' own markup goes in as formatted text that reads and looks as
// the same line parsed as HTML; any other markup or spacing is left to the HTML parser.
#include "FxHistoryLine.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

// The text of each run of the document with what its format shows.
QString Described(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            text +=
                QStringLiteral("[%1|b%2 i%3 u%4 %5]")
                    .arg(it.fragment().text())
                    .arg(f.fontWeight() > QFont::Normal)
                    .arg(f.fontItalic())
                    .arg(f.fontUnderline())
                    .arg(f.foreground().style() == Qt::NoBrush ? QString() : f.foreground().color().name());
        }
    return text;
}

TEST(HistoryLineTest, PromptMarkupReadsAndLooksAsItsHtml) {
    const char* const lines[] = {
        "Command: _LINE",
        "<b>Specify first point&raquo;</b> 0,0",
        "<b>Specify next point or [Undo] (U)&raquo;</b> 10,20",
        "Default: <font color=\"#F89828\"><b>1.0000</b></font> and <i>more</i> <u>U</u>ndo",
        "a &lt;tag&gt; &amp; &quot;quoted&quot; &#8364; sign",
        "<b></b>empty bold",
        "Options: [Undo] or<br><b>Specify next point&raquo;</b> 22,10",
        "<b>two</b><br><br>breaks",
    };
    for (const char* line : lines) {
        QTextDocument html, marked;
        QTextCursor(&html).insertHtml(QString::fromUtf8(line));
        QTextCursor cursor(&marked);
        ASSERT_TRUE(FxInsertMarkedLine(cursor, QString::fromUtf8(line))) << line;
        EXPECT_EQ(marked.toPlainText(), html.toPlainText()) << line;
        EXPECT_EQ(Described(marked), Described(html)) << line;
    }
}

TEST(HistoryLineTest, OtherMarkupAndFoldedBlanksAreLeftToHtml) {
    const char* const lines[] = {
        "two  blanks", " leading blank", "trailing blank ",
        "a\ttab",      "<b>unclosed",    "</b>stray close",
        "<b>a</i>",    "<br>break",      "<p>paragraph</p>",
        "&nbsp;space", "&unknown; name", "a < b",
        "a &amp b",    "<b>a </b> b",    "<font color=\"nocolor\">x</font>",
        "or <br>b",    "a<br> b",        "a<br>",
    };
    for (const char* line : lines) {
        QTextDocument document;
        QTextCursor cursor(&document);
        EXPECT_FALSE(FxInsertMarkedLine(cursor, QString::fromUtf8(line))) << line;
        EXPECT_TRUE(document.isEmpty()) << line;
    }
}

} // namespace
