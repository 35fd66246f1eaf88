// The depth cap of the XML files the program keeps: a document nested up to the cap is built, one
// past it is refused with the place of the first element too deep, before any node is made, and
// a document far past it (which would exhaust the stack when its tree is built or freed) is
// refused the same way.
#include "FxXmlDocument.h"

#include <QBuffer>
#include <QDomDocument>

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
