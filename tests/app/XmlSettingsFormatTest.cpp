// The "xml" settings format's read and write callbacks, on in-memory devices.
#include "CFxXmlSettingsReader.h"
#include "FxXmlSettingsFormat.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Runs the write callback on an in-memory buffer and returns the bytes it produced. Success is
// checked with EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
// that returns a value; after a failed write the test goes on with whatever bytes reached the
// buffer.
QByteArray Write(const QSettings::SettingsMap& map) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteXmlSettings(buffer, map));
    return buffer.data();
}

// Hands back the callback's own result instead of checking it, so that accepting and refusing
// tests can share it. The data is set before the buffer is opened because QBuffer ignores setData
// while it is open.
bool Read(const QByteArray& text, QSettings::SettingsMap& map) {
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return ReadXmlSettings(buffer, map);
}

// For documents that have to be accepted. On a refusal the document is printed as a C string, so
// the message ends at the first NUL byte, and the map is returned as the callback left it.
QSettings::SettingsMap ReadOk(const QByteArray& text) {
    QSettings::SettingsMap map;
    EXPECT_TRUE(Read(text, map)) << text.constData();
    return map;
}

// Puts the body straight under the root element, so its names start a key at the top level.
// Callers that build the body as a QByteArray rely on its implicit conversion to const char*; such
// a body would end at its first NUL byte.
QByteArray Document(const char* body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n") + body + "</settings>\n";
}

// Shows the type beside the text, because two variants can print alike and still differ: the int 5
// gives "int(5)" and the text 5 gives "QString(5)".
QString Describe(const QVariant& value) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(value.typeName()), value.toString());
}

} // namespace

// Compares key by key instead of map against map, since the map read back holds extra keys for the
// list items, one key is spelled differently, and doubles come back rounded.
TEST(XmlSettingsFormat, EveryTypeAndTextRoundTrips) {
    // Covers the 256 byte values, among them NUL and bytes that are not valid UTF-8, which could
    // not stand in an attribute as plain text.
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    // The smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int; negating
    // that literal would give a wider type and so another variant type. The empty text and the
    // empty byte array check that an empty value still comes back with its own type.
    const QSettings::SettingsMap map{
        {"ints/negative", -2147483647 - 1},
        {"ints/positive", 42},
        {"big", QVariant::fromValue<qulonglong>(std::numeric_limits<qulonglong>::max())},
        {"doubles/third", 1.0 / 3.0},
        {"doubles/tiny", 1e-300},
        {"doubles/negative", -2.5},
        {"text/special",
         QStringLiteral("line\nbreak\ttab\rcr <tag> & \"quoted\" 'single' \u00e9\u4e2d\U0001F600")},
        {"text/empty", QString()},
        {"bytes/all", allBytes},
        {"bytes/empty", QByteArray()},
        {"list", QVariantList{5, QStringLiteral("x"), QVariantList{1.5}}},
        {"a//b/", QStringLiteral("slashes dropped")},
    };
    const QSettings::SettingsMap read = ReadOk(Write(map));
    // The tolerance for doubles is relative, so each is judged at its own scale. One third is
    // written as 0.333333333333333, about 3.3e-16 off, while 1e-14 times the value allows about
    // 3.3e-15. A fixed tolerance of 1e-14 would accept zero in place of 1e-300.
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Empty components between and after slashes are dropped, so this key comes back as "a/b".
        const QString key = it.key() == "a//b/" ? QStringLiteral("a/b") : it.key();
        ASSERT_TRUE(read.contains(key)) << qPrintable(key);
        // The map is const, so operator[] yields a copy instead of inserting a missing key, and
        // the const reference keeps that temporary alive for the rest of the loop body.
        const QVariant& back = read[key];
        // Checked apart from the value, because comparing two QVariants may convert one to the
        // type of the other and so hide a changed type.
        EXPECT_EQ(back.type(), it.value().type()) << qPrintable(key);
        // doubles keep 15 significant digits
        if (back.type() == QVariant::Double)
            EXPECT_NEAR(back.toDouble(), it.value().toDouble(), 1e-14 * std::abs(it.value().toDouble()))
                << qPrintable(key);
        else
            EXPECT_EQ(back, it.value()) << qPrintable(key) << " " << qPrintable(Describe(back));
    }
    // list items are also readable under their own keys
    EXPECT_EQ(read.value("list/list_element_1"), QVariant(QStringLiteral("x")));
    // The third item is itself a list, so its item's key carries an element name for both levels.
    // The exact comparison is fine here, as 1.5 has a short decimal form.
    EXPECT_EQ(read.value("list/list_element_2/list_element_0").toDouble(), 1.5);
}

TEST(XmlSettingsFormat, WritesTheDocumentLayout) {
    // The entries are given out of order, but the map sorts its keys, so "b" is written before "d"
    // and the output is the same on each run. The bytes "hi" become the Base64 text aGk=. The line
    // break must be written as a character reference, since a parser turns a raw one in an
    // attribute into a space.
    const QByteArray text = Write({{"g/d", 0.1},
                                   {"g/third", 2.0 / 3.0},
                                   {"g/huge", 1e20},
                                   {"g/b", QByteArray("hi")},
                                   {"g/e", QByteArray()},
                                   {"g/t", QStringLiteral("a\nb")},
                                   {"l", QVariantList{7}}});
    // Pins the exact bytes, indentation and attribute order included. A list carries no value
    // attribute; its items are nested settings named by their index.
    EXPECT_EQ(text.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<settings>\n"
              "    <group name=\"g\">\n"
              "        <setting name=\"b\" type=\"QByteArray\" value=\"aGk=\"/>\n"
              "        <setting name=\"d\" type=\"double\" value=\"0.1\"/>\n"
              "        <setting name=\"e\" type=\"QByteArray\" value=\"\"/>\n"
              "        <setting name=\"huge\" type=\"double\" value=\"1e+20\"/>\n"
              "        <setting name=\"t\" type=\"QString\" value=\"a&#10;b\"/>\n"
              "        <setting name=\"third\" type=\"double\" value=\"0.666666666666667\"/>\n"
              "    </group>\n"
              "    <setting name=\"l\" type=\"QVariantList\">\n"
              "        <setting name=\"list_element_0\" type=\"int\" value=\"7\"/>\n"
              "    </setting>\n"
              "</settings>\n");
}

// Names differing only in case share the first element; a key holding a value and keys
// below it keeps both.
TEST(XmlSettingsFormat, CaseVariantsShareOneElementAndValuesKeepSubKeys) {
    // Upper case sorts first, so the writer meets "Grp/Key", then "grp/key", then "grp/key/sub".
    // The first fixes the spelling, the second replaces the value 1 with 2, and the third goes
    // below the same setting.
    const QByteArray text = Write({{"Grp/Key", 1}, {"grp/key", 2}, {"grp/key/sub", QStringLiteral("s")}});
    // Counts opening tags alone, because a closing tag starts with "</group".
    EXPECT_EQ(text.count("<group"), 1);
    EXPECT_TRUE(text.contains("name=\"Grp\""));
    const QSettings::SettingsMap read = ReadOk(text);
    EXPECT_EQ(read.keys(), (QStringList{"Grp/Key", "Grp/Key/sub"}));
    EXPECT_EQ(read.value("Grp/Key"), QVariant(2));
    EXPECT_EQ(read.value("Grp/Key/sub"), QVariant(QStringLiteral("s")));
}

TEST(XmlSettingsFormat, ReadsTheCasesOfAWellFormedFile) {
    struct Case {
        const char* name;
        QByteArray text;
        QSettings::SettingsMap expected;
    };
    // In the case with the missing item, list_element_0 is first 1 and then 0, so the later value
    // stands. The group named list_element_1 gives no value, but the setting after it gives 3.
    // Index 2 is missing, so the list ends as {0, 3}, and list_element_5 survives just as a key of
    // its own. In the Base64 case the space and the "!" are skipped, leaving aGk=, which decodes
    // to "hi".
    const Case cases[] = {
        {"another root name and tag names are ignored",
         "<root><anything name=\"g\"><x name=\"k\" type=\"int\" value=\"3\"/></anything></root>",
         {{"g/k", 3}}},
        {"list of an int and a text",
         Document("<setting name=\"l\" type=\"QVariantList\">"
                  "<setting name=\"list_element_0\" type=\"int\" value=\"5\"/>"
                  "<setting name=\"list_element_1\" type=\"QString\" value=\"x\"/></setting>"),
         {{"l", QVariantList{5, QStringLiteral("x")}},
          {"l/list_element_0", 5},
          {"l/list_element_1", QStringLiteral("x")}}},
        {"a list's items are its keys list_element_0, 1... up to the first missing one",
         Document("<setting name=\"l\" type=\"QVariantList\">"
                  "<setting name=\"list_element_0\" type=\"int\" value=\"1\"/>"
                  "<setting name=\"list_element_5\" type=\"int\" value=\"5\"/>"
                  "<setting name=\"list_element_0\" type=\"int\" value=\"0\"/>"
                  "<setting name=\"other\" type=\"int\" value=\"2\"/>"
                  "<group name=\"list_element_1\"/>"
                  "<setting name=\"list_element_1\" type=\"int\" value=\"3\"/></setting>"),
         {{"l", QVariantList{0, 3}},
          {"l/list_element_0", 0},
          {"l/list_element_1", 3},
          {"l/list_element_5", 5},
          {"l/other", 2}}},
        {"unknown type exists without a value",
         Document("<setting name=\"k\" type=\"NoSuchType\" value=\"1\"/>"),
         {{"k", QVariant()}}},
        {"empty type exists without a value",
         Document("<setting name=\"k\" type=\"\" value=\"\"/>"),
         {{"k", QVariant()}}},
        {"pointer type exists without a value",
         Document("<setting name=\"k\" type=\"QObject*\" value=\"1\"/>"),
         {{"k", QVariant()}}},
        {"text that is no number reads as zero of its type",
         Document("<setting name=\"i\" type=\"int\" value=\"abc\"/><setting name=\"d\" type=\"double\" "
                  "value=\"1e999\"/>"),
         {{"i", 0}, {"d", 0.0}}},
        {"other variant types convert",
         Document("<setting name=\"b\" type=\"bool\" value=\"true\"/><setting name=\"u\" type=\"uint\" "
                  "value=\"7\"/>"
                  "<setting name=\"q\" type=\"qlonglong\" value=\"-9000000000\"/>"
                  "<setting name=\"s\" type=\"QStringList\" value=\"one\"/>"),
         {{"b", true}, {"u", 7u}, {"q", qlonglong(-9000000000LL)}, {"s", QStringList{"one"}}}},
        {"missing value attribute reads as zero", Document("<setting name=\"i\" type=\"int\"/>"), {{"i", 0}}},
        {"Base64 skips characters outside its alphabet",
         Document("<setting name=\"b\" type=\"QByteArray\" value=\"a G!k=\"/>"),
         {{"b", QByteArray("hi")}}},
        {"case variants take the first spelling and the later value",
         Document("<group name=\"Win\"><setting name=\"Key\" type=\"int\" value=\"1\"/></group>"
                  "<group name=\"WIN\"><setting name=\"KEY\" type=\"int\" value=\"2\"/>"
                  "<setting name=\"other\" type=\"int\" value=\"3\"/></group>"),
         {{"Win/Key", 2}, {"Win/other", 3}}},
        {"text, comments and instructions between elements are ignored",
         Document("text<!-- c --><?pi x?><setting name=\"k\" type=\"int\" value=\"1\">inner</setting>"),
         {{"k", 1}}},
        {"elements without a name add no key level",
         Document("<group><setting name=\"k\" type=\"int\" value=\"1\"/></group><setting type=\"int\" "
                  "value=\"2\"/>"),
         {{"k", 1}}},
        {"no document element", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", {}},
        {"empty device", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSettings::SettingsMap read = ReadOk(c.text);
        // Comparing the key lists first catches extra and missing keys. It also gives the "exists
        // without a value" cases their meaning, since value() returns the same invalid QVariant
        // for a key that is not there.
        EXPECT_EQ(read.keys(), c.expected.keys());
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            EXPECT_EQ(read.value(it.key()).type(), it.value().type()) << qPrintable(it.key());
            EXPECT_EQ(read.value(it.key()), it.value())
                << qPrintable(it.key()) << " " << qPrintable(Describe(read.value(it.key())));
        }
    }
}

TEST(XmlSettingsFormat, RefusesMalformedDocumentsWithoutTouchingTheMap) {
    // A complete document to which several cases append something after the root, so that the
    // addition is what gets them refused.
    const QByteArray valid =
        Document("<group name=\"g\"><setting name=\"k\" type=\"int\" value=\"1\"/></group>");
    QByteArray deep;
    // Both ends of the loop count, which makes kMaxDepth + 2 nested opening tags. Building from
    // the reader's constants keeps these cases beyond the limits if the limits change.
    for (int i = 0; i <= CFxXmlSettingsReader::kMaxDepth + 1; ++i)
        deep += "<g name=\"a\">";
    // Groups of names just under the length limit, nested until the key is too long.
    const QByteArray longName(CFxXmlSettingsReader::kMaxNameLength, 'n');
    QByteArray longKey;
    // Adds groups until their names together exceed the key limit. With names of 100 characters
    // and a limit of 250, i would run through 0, 1 and 2, giving three groups and 300 characters.
    for (int i = 0; i * longName.size() <= CFxXmlSettingsReader::kMaxKeyLength; ++i)
        longKey += "<group name=\"" + longName + "\">";
    // The depth limit is tried on nested elements and also on one name with many slashes, because
    // each component of a name adds a key level just as an element does. The "name too long" case
    // goes one character past kMaxNameLength.
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"truncated", valid.left(valid.size() / 2)},
        {"junk after the document element", valid + "<more/>"},
        {"text after the document element", valid + "  x"},
        {"NUL bytes after the document element", valid + "  " + QByteArray(100, '\0') + " F-8\"?>\n<s"},
        {"declaration after the document element", valid + "<?xml version=\"1.0\"?>"},
        {"document type declaration", "<!DOCTYPE settings [<!ENTITY e \"x\">]><settings/>"},
        {"undefined entity", Document("<setting name=\"k\" type=\"QString\" value=\"&e;\"/>")},
        {"nesting too deep", deep},
        {"key names nested too deep",
         Document("<setting name=\"" + QByteArray("a/").repeated(CFxXmlSettingsReader::kMaxDepth + 1) +
                  "\" type=\"int\" value=\"1\"/>")},
        {"200 KB name of 100,000 components",
         Document("<setting name=\"" + QByteArray("a/").repeated(100000) + "k\" type=\"int\" value=\"1\"/>")},
        {"name too long", Document("<setting name=\"" + longName + "x\" type=\"int\" value=\"1\"/>")},
        {"key too long", Document(longKey)},
        {"not XML", "key=value\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The map starts with an entry because an empty one could not show that a refused read had
        // cleared it. Comparing the whole map afterwards also catches entries added before the
        // error was met.
        QSettings::SettingsMap map{{"kept", 1}};
        EXPECT_FALSE(Read(c.text, map));
        EXPECT_EQ(map, (QSettings::SettingsMap{{"kept", 1}}));
    }
}

TEST(XmlSettingsFormat, RefusesTenMegabytesOfRandomBytes) {
    // Left uninitialised because the generator overwrites it completely: 10,485,760 bytes are
    // exactly 2,621,440 words of four bytes. The fixed seed gives the same noise on each run.
    QByteArray noise(10 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(20261212);
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QSettings::SettingsMap map;
    EXPECT_FALSE(Read(noise, map));
    EXPECT_TRUE(map.isEmpty());
}

TEST(XmlSettingsFormat, CharactersXmlCannotCarryAreReplacedSoTheFileStaysReadable) {
    // XML 1.0 allows none of these three: a control character, a lone surrogate and U+FFFF. They
    // are appended as QChar values because a string literal cannot name a lone surrogate.
    const QString text =
        QStringLiteral("a") + QChar(0x1) + QChar(0xD800) + QStringLiteral("b") + QChar(0xFFFF);
    const QSettings::SettingsMap read = ReadOk(Write({{"k\x02", text}}));
    const QString replacement(QChar::ReplacementCharacter);
    // One replacement stands for each bad character, so five characters go in and five come out.
    // The name is treated like the value, so the key ends in a replacement too.
    EXPECT_EQ(read.value("k" + replacement).toString(), "a" + replacement + replacement + "b" + replacement);
}

TEST(XmlSettingsFormat, WriterReportsDeviceErrors) {
    QTemporaryDir dir;
    // The file is created first, since opening a missing file for reading fails. It is declared
    // after the directory and therefore closed before the directory is removed.
    QFile readOnly(dir.filePath("x.xml"));
    ASSERT_TRUE(readOnly.open(QIODevice::WriteOnly));
    readOnly.close();
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    EXPECT_FALSE(WriteXmlSettings(readOnly, {{"k", 1}}));
}

// Plain documents are read by a fast scanner, any other by the full XML reader; both must read
// every document alike, the plain ones and those the scanner leaves to the full reader.
TEST(XmlSettingsFormat, TheFastScannerReadsAsTheFullReaderDoes) {
    // "G/Other" sorts before the "g/" keys, so the shared group is written as "G". The byte array
    // is given its length because its leading NUL would otherwise end it.
    QSettings::SettingsMap tricky{
        {"g/text", QStringLiteral("<a> & \"b\" 'c'\n\t\r end")},
        {"g/wide", QString::fromUtf8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80")},
        {"g/real", 2.5},
        {"g/int", -7},
        {"g/bytes", QByteArray("\x00\xff", 2)},
        {"G/Other", 1},
        {"l", QVariantList{1, QStringLiteral("x")}},
    };
    const QByteArray written = Write(tricky);
    // Mixes documents to accept with documents to refuse. Cutting 12 bytes from the written text
    // removes exactly the closing root tag and its line break, so what is left is complete except
    // for its end.
    const QByteArray documents[] = {
        written,
        Document("<setting name='single' type='int' value='3'/>"),
        Document("<setting value=\"4\" type=\"int\" name=\"order\" extra=\"x\"/>"),
        Document("<setting name=\"refs\" type=\"QString\" value=\"&#65;&#x42;&lt;&apos;\"/>"),
        Document("<setting name=\"a/b//c\" type=\"int\" value=\"5\"/><group name=\"A\"><setting name=\"B/C\" "
                 "type=\"int\" value=\"6\"/></group>"),
        Document("<setting name=\"lf\" type=\"QString\" value=\"a\nb\"/>"), // normalised by the full reader
        Document("<!-- comment --><setting name=\"k\" type=\"int\" value=\"1\"/>"),
        Document("<setting name=\"k\" type=\"int\" value=\"1\" name=\"twice\"/>"),
        Document("<setting name=\"k\" type=\"int\" value=\"&bogus;\"/>"),
        Document("<setting name=\"k\" type=\"int\" value=\"&#0;\"/>"),
        Document("<group name=\"g\"><setting name=\"k\" type=\"int\" value=\"1\"/></grup>"),
        "\xef\xbb\xbf" + Document("<setting name=\"bom\" type=\"int\" value=\"1\"/>"),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><settings><setting name=\"\xe9\" type=\"int\" "
        "value=\"1\"/></settings>",
        written.left(written.size() - 12),
        "",
        "<settings/>",
        // A declaration, an empty root, then spaces, NUL bytes and part of a second declaration.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings namCP949e=\"\"/>\n   " +
            QByteArray(100, '\0') + " F-8\"?>\n<settings na\n",
        "<settings/>\n<!-- a comment after the document element -->\n",
    };
    for (const QByteArray& document : documents) {
        SCOPED_TRACE(document.toStdString());
        QSettings::SettingsMap fast, full;
        const bool readFast = Read(document, fast);
        // The switch is static and outlives this test, so it is set back before anything is
        // checked. An early return between the two calls would leave later reads on the full
        // reader.
        CFxXmlSettingsReader::SetFastPath(false);
        const bool readFully = Read(document, full);
        CFxXmlSettingsReader::SetFastPath(true);
        // Two refusals count as agreement; the maps are then compared as well, so neither reader
        // may leave entries behind that the other does not.
        EXPECT_EQ(readFast, readFully);
        EXPECT_EQ(fast, full);
    }
    EXPECT_EQ(ReadOk(written).value("G/text"), tricky.value("g/text"))
        << "the group takes the first spelling";
}
