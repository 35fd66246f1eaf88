// The customization files' XML reader reads what Qt's stream reader reads, token for token, with
// the same errors at the same places, whether its own scanner reads a document or hands it on.
#include "FxXmlReaderComparison.h"

#include <gtest/gtest.h>

#include <random>

using fxxml::Alike;
using fxxml::OwnTokens;
using fxxml::QtTokens;

namespace {

// Holds named entities and two-byte and four-byte UTF-8 sequences inside nested elements, so that
// random edits can split each of them. The scanner reads the undamaged text to its end by itself.
const char kMenuFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui>\n    <group id=\"{1}\" name=\"B&amp;G\">\n"
    "        <menus>\n            <menu UID=\"ID_1\" name=\"M &quot;1&quot;\">\n"
    "                <menu definition_ref=\"ID_E1\"/>\n"
    "                <menu name=\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80\"/>\n"
    "            </menu>\n        </menus>\n    </group>\n</ui>\n";

// Prints the bytes and both token lists on failure, because a randomly damaged document has no
// name to find it by.
void ExpectAlike(const QByteArray& bytes, int chunk) {
    const QStringList qt = QtTokens(bytes);
    const QStringList own = OwnTokens(bytes, chunk);
    EXPECT_TRUE(Alike(qt, own)) << bytes.toStdString() << "\nQt:\n"
                                << qt.join('\n').toStdString() << "\nown:\n"
                                << own.join('\n').toStdString();
}

} // namespace

TEST(XmlReader, ReadsWhatQtReadsAndHandsOnWhatItDoesNotRead) {
    // The reference 4294967306 is 2^32 + 10, so a 32-bit sum would wrap to 10 and pass as a line
    // feed. The bytes C0 80 are an overlong zero, and ED A0 80 encode a surrogate; neither is
    // valid UTF-8.
    const struct {
        const char* text;
        // True when the scanner must finish the document alone, false when it must hand it on to
        // Qt, as for every faulty document below.
        bool byItself;
    } cases[] = {
        {kMenuFile, true},
        {"<ui/>", true},
        {"  <ui/>\n\n", true},
        {"\xEF\xBB\xBF<ui a='1\"' b=\"x&#10;y&#x41;&lt;&gt;&apos;\"/>", true},
        {"<?xml version=\"1.0\" standalone=\"yes\"?><ui><a>text \xc3\xa9</a><b></b ></ui>", true},
        {"<?xml version='1.0'?><ui/>", false},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ui a=\"\xe9\"/>", false},
        {"<!DOCTYPE ui><ui/>", false},
        {"<ui><!-- a comment --></ui>", false},
        {"<ui><![CDATA[x]]></ui>", false},
        {"<ui><?pi x?></ui>", false},
        {"<ui>a &amp; b</ui>", false},
        {"<ui>\r\n</ui>", false},
        {"<ui a=\"\t\"/>", false},
        {"<a:ui xmlns:a=\"urn:x\"/>", false},
        {"<ui xmlns=\"urn:x\"/>", false},
        // Faults, each with Qt's message and place.
        {"", false},
        {"<ui>", false},
        {"<ui><a></b></ui>", false},
        {"<ui a=\"1\" a=\"2\"/>", false},
        {"<ui a=\"1\"b=\"2\"/>", false},
        {"<ui/><ui/>", false},
        {"<ui/>text", false},
        {"<ui a=\"<\"/>", false},
        {"<ui a=\"&bogus;\"/>", false},
        {"<ui a=\"&#0;\"/>", false},
        {"<ui a=\"&#4294967306;\"/>", false},
        {"<ui a=\"\xC0\x80\"/>", false},
        {"<ui a=\"\xED\xA0\x80\"/>", false},
        {"<ui>]]></ui>", false},
        {"<ui>\x01</ui>", false},
        {"<?XML version=\"1.0\"?><ui/>", false},
        {"<?xml VERSION=\"1.0\"?><ui/>", false},
    };
    for (const auto& test : cases) {
        // The conversion stops at the first zero byte, so no case can hold one.
        const QByteArray bytes(test.text);
        // Chunks of one byte put a chunk edge inside every name, entity and multi-byte character.
        for (int chunk : {1, 5, FxXmlReader::kChunk}) {
            bool byItself = false;
            const QStringList own = OwnTokens(bytes, chunk, &byItself);
            EXPECT_TRUE(Alike(QtTokens(bytes), own)) << test.text << " in chunks of " << chunk;
            // Who reads the document must depend on its content alone, so the answer is the same
            // for each chunk size.
            EXPECT_EQ(byItself, test.byItself) << test.text << " in chunks of " << chunk;
        }
    }
}

TEST(XmlReader, ChangedBytesReadAlikeWhereverTheChangeFalls) {
    const QByteArray file(kMenuFile);
    const char alphabet[] = "<>/&;\"'= \n\r\tab#x1:!-?]\xc3\xa9\x80";
    // A fixed seed gives the same 4000 documents in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes = file;
        for (int change = 1 + int(random() % 3); change > 0; --change) {
            // At most three changes remove at most three bytes each, so the size cannot fall to
            // zero and break the remainder.
            const int at = int(random() % unsigned(bytes.size()));
            // The subtraction leaves out the string's closing zero.
            const char byte = alphabet[random() % (sizeof alphabet - 1)];
            switch (random() % 3) {
            case 0:
                bytes[at] = byte;
                break;
            case 1:
                // Near the end fewer bytes may remain than are asked for; remove then cuts off
                // what there is.
                bytes.remove(at, 1 + int(random() % 3));
                break;
            default:
                bytes.insert(at, byte);
            }
        }
        ExpectAlike(bytes, round % 2 ? 3 : FxXmlReader::kChunk);
    }
}

// Past the first chunk of the device: the same tokens, and a fault there has Qt's place.
TEST(XmlReader, ALargeDocumentReadsAlikeAcrossChunks) {
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui>\n";
    // The root element stays open, so that each fault below can be put in before its end tag, past
    // the third chunk. Every %1 of a row gets the same number.
    for (int i = 0; bytes.size() < 3 * FxXmlReader::kChunk; ++i)
        bytes += QStringLiteral(
                     "  <definition id=\"ID_%1\" name=\"&amp;Entry %1 \u00e9\" command=\"^C^C_CMD%1\"/>\n")
                     .arg(i)
                     .toUtf8();
    bool byItself = false;
    EXPECT_TRUE(
        Alike(QtTokens(bytes + "</ui>\n"), OwnTokens(bytes + "</ui>\n", FxXmlReader::kChunk, &byItself)));
    EXPECT_TRUE(byItself);
    // The comment is well-formed, but the scanner does not read comments, so it forces a hand-over
    // deep in the document.
    for (const QByteArray& fault : {QByteArray("<b></c>"), QByteArray("\xff"), QByteArray("<!-- x -->")}) {
        const QByteArray damaged = bytes + fault + "</ui>\n";
        EXPECT_TRUE(Alike(QtTokens(damaged), OwnTokens(damaged, FxXmlReader::kChunk))) << fault.toStdString();
        EXPECT_TRUE(Alike(QtTokens(damaged), OwnTokens(damaged, 4096))) << fault.toStdString();
    }
}

TEST(XmlReader, AnErrorRaisedByTheCallerHasQtsPlace) {
    const QByteArray bytes(kMenuFile);
    QXmlStreamReader qt(bytes);
    FxXmlReader own(bytes);
    for (int i = 0; i < 6; ++i) {
        qt.readNext();
        own.readNext();
    }
    // Without this check the comparison could pass with Qt's reader on both sides.
    ASSERT_TRUE(own.ReadsByItself());
    qt.raiseError(QStringLiteral("too deep"));
    own.raiseError(QStringLiteral("too deep"));
    EXPECT_TRUE(own.hasError());
    EXPECT_EQ(own.errorString(), qt.errorString());
    EXPECT_EQ(own.lineNumber(), qt.lineNumber());
    EXPECT_EQ(own.columnNumber(), qt.columnNumber());
    EXPECT_EQ(own.readNext(), QXmlStreamReader::Invalid);
}

// The tag the scanner stands on, closed again, reads back to the same element.
TEST(XmlReader, AnOpenTagsTextReadsBackToTheSameElement) {
    // The tag spans two lines, mixes both quote styles and holds a named and a numeric entity;
    // &#x42; is the letter B.
    const QByteArray bytes = "<ui>\n <menu UID=\"ID_1\"\n  name='a &amp; &#x42;'/>\n</ui>";
    FxXmlReader reader(bytes);
    ASSERT_TRUE(reader.readNextStartElement() && reader.readNextStartElement());
    const QByteArray tag = reader.OpenTagText();
    ASSERT_FALSE(tag.isEmpty());
    // The text comes without its closing, so the test adds it. Item 0 is the start of the
    // document, which makes the element item 1.
    const QStringList again = QtTokens(tag + "/>");
    ASSERT_GE(again.size(), 2);
    EXPECT_EQ(again[1], QStringLiteral("StartElement|menu||0|UID=ID_1|name=a & B"));
}
