// The XML files the program keeps: a document nested up to the depth cap is built, one past it
// is refused with the place of the first element too deep, before any node is made, and a
// document far past it (which would exhaust the stack when its tree is built or freed) is refused
// the same way; every reader names a fault in words a person can read.
#include "CFxXmlSettingsReader.h"
#include "FxXmlDocument.h"

#include <QBuffer>
#include <QDomDocument>

#include <functional>

#include <gtest/gtest.h>

namespace {

QByteArray Nested(int depth) {
    QByteArray text = "<?xml version=\"1.0\"?>\n";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

bool Parse(const QByteArray& text, QString& message, int& line, int& column) {
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    QDomDocument document;
    return FxParseXmlDocument(buffer, document, message, line, column);
}

} // namespace

TEST(XmlDocument, ElementsNestedPastTheCapAreRefusedWithThePlace) {
    const struct {
        const char* name;
        int depth;
        bool read;
        int column;
    } cases[] = {
        {"at the cap", kFxMaxXmlDepth, true, 0},
        {"one past it", kFxMaxXmlDepth + 1, false, 3 * (kFxMaxXmlDepth + 1)},
        {"a million levels", 1000000, false, 3 * (kFxMaxXmlDepth + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString message;
        int line = 0;
        int column = 0;
        EXPECT_EQ(Parse(Nested(c.depth), message, line, column), c.read);
        if (c.read)
            continue;
        EXPECT_EQ(message.toStdString(), "elements are nested more than 256 levels deep");
        EXPECT_EQ(line, 2);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(FxXmlProblemText(message, line, column).toStdString(),
                  "line 2, column " + std::to_string(c.column) + ": " + message.toStdString());
    }
}

TEST(XmlDocument, AMalformedDocumentGivesTheParsersPlace) {
    QString message;
    int line = 0;
    int column = 0;
    EXPECT_FALSE(Parse("<workspace>\n  <name workspace_name=\"x\"/\n</workspace>\n", message, line, column));
    EXPECT_EQ(line, 3) << "where the missing \">\" shows";
    EXPECT_FALSE(message.isEmpty());
}

// A NUL byte or another control character where the reader did not expect it is named in words in
// every reader's message, never put in the line as it is (where it showed as nothing, "Unexpected
// ''.", or cut the line short): the document parser, the depth check before it and the settings
// reader.
TEST(XmlDocument, AControlCharacterInTheTextIsNamedInWords) {
    const struct {
        const char* name;
        QByteArray text;
        const char* named;
    } texts[] = {
        {"a run of NUL bytes over an element",
         QByteArray("<?xml version=\"1.0\"?>\n<settings>\n") + QByteArray(8, '\0') +
             "<group/>\n</settings>\n",
         "a NUL byte (U+0000)"},
        {"a control character in an element name",
         "<?xml version=\"1.0\"?>\n<settings><gr\x01oup/></settings>\n", "the control character U+0001"},
    };
    const struct {
        const char* name;
        std::function<QString(const QByteArray&)> message;
    } readers[] = {
        {"the depth check",
         [](const QByteArray& text) {
             QString message;
             int line = 0, column = 0;
             return FxCheckXmlNesting(text, message, line, column) ? QString() : message;
         }},
        {"the document parser",
         [](const QByteArray& text) {
             QString message;
             int line = 0, column = 0;
             return Parse(text, message, line, column) ? QString() : message;
         }},
        {"the settings reader",
         [](const QByteArray& text) {
             CFxXmlSettingsReader reader;
             return reader.Read(text) ? QString() : reader.ErrorString();
         }},
    };
    for (const auto& reader : readers) {
        for (const auto& text : texts) {
            SCOPED_TRACE(std::string(reader.name) + ", " + text.name);
            const QString message = reader.message(text.text);
            ASSERT_FALSE(message.isEmpty()) << "the text is refused";
            EXPECT_TRUE(message.contains(QLatin1String(text.named))) << message.toStdString();
            for (const QChar c : message)
                EXPECT_FALSE(c.category() == QChar::Other_Control) << "U+" << std::hex << c.unicode();
        }
    }
    EXPECT_EQ(FxReadableXmlMessage("Unexpected ''.", QByteArray("<a>\n<b>\0", 8), 2, 4).toStdString(),
              "Unexpected character: a NUL byte (U+0000).");
    EXPECT_EQ(FxReadableXmlMessage("Invalid XML name.",
                                   "<a>\n<b\x01"
                                   "cd/>",
                                   2, 6)
                  .toStdString(),
              "Invalid XML name (the control character U+0001).");
    EXPECT_EQ(FxReadableXmlMessage("Opening and ending tag mismatch.", "<a>\n</b>", 2, 4).toStdString(),
              "Opening and ending tag mismatch.");
}
