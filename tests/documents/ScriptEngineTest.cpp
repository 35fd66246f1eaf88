/*
 * Feeds scripts to CFxScriptEngineImpl and compares the OdResBuf chain it builds with the expected
 * items. Some tests put bytes in a QBuffer, call ReadScript and flatten the chain with Items;
 * others give ReadScriptFile a path, and the last one runs a script through RunScript and
 * RepeatScript into the document's script input. A script that yields items ends in one item of
 * type 5000, while a refused one leaves the chain null and gives its reason in the optional
 * string.
 */
#include "DocumentFixture.h"

#include "CFxScriptEngineImpl.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

#include <sys/stat.h>

namespace {

// Flattens a chain into type and text pairs that EXPECT_EQ can compare and print. The pointer is
// taken by value, so walking it to null leaves the caller's chain in place. An item of type
// kRtNone gets an empty text without a call to getString.
std::vector<std::pair<int, std::string>> Items(OdResBufPtr chain) {
    std::vector<std::pair<int, std::string>> items;
    for (; !chain.isNull(); chain = chain->next())
        items.emplace_back(chain->restype(), chain->restype() == OdResBuf::kRtNone
                                                 ? std::string()
                                                 : CFxString(chain->getString()).toQString().toStdString());
    return items;
}

using ItemList = std::vector<std::pair<int, std::string>>;

// The items list the whole chain in order, end item included; an empty list stands for a null
// chain.
struct ScriptCase {
    const char* name;
    QByteArray text;
    ItemList items;
};

// A device that hands out its first line, then fails.
class FailingDevice : public QBuffer {
public:
    explicit FailingDevice(QByteArray* data) : QBuffer(data) {}
    // Denies the end of the data, so a reader looping on atEnd has to notice the failed read
    // itself.
    bool atEnd() const override { return false; }

protected:
    qint64 readLineData(char* data, qint64 maxSize) override {
        // The position is 0 only before the first line: reading "LINE\n" moves it to 5, and the
        // next read fails although "0,0\n" is still there.
        if (pos() > 0)
            return -1;
        return QBuffer::readLineData(data, maxSize);
    }
};

} // namespace

TEST(ScriptReaderTest, LinesBecomeItems) {
    const ScriptCase cases[] = {
        {"three lines with an empty one",
         "LINE\n0,0\n\n",
         {{1000, "LINE\n"}, {1000, "0,0\n"}, {1000, "\n"}, {5000, ""}}},
        {"comment left out, indented comment kept", ";note\n  ;kept\n", {{1000, "  ;kept\n"}, {5000, ""}}},
        {"trailing blanks and returns removed, leading kept",
         "  ZOOM  \r\nE \r\n",
         {{1000, "  ZOOM\n"}, {1000, "E\n"}, {5000, ""}}},
        {"last line without line feed", "_QUIT", {{1000, "_QUIT\n"}, {5000, ""}}},
        {"empty file", "", {}},
        {"only comments", ";a\n;b\n", {}},
    };
    for (const ScriptCase& c : cases) {
        QByteArray data = c.text;
        QBuffer device(&data);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Text));
        // The chain starts with an old item to show that ReadScript replaces it. For an empty file
        // or one of comments only, the call succeeds and the chain must still end up null.
        OdResBufPtr chain = OdResBuf::newRb(1000, "stale");
        EXPECT_TRUE(CFxScriptEngineImpl::ReadScript(device, chain)) << c.name;
        EXPECT_EQ(Items(chain), c.items) << c.name;
    }
}

// A line as long as the reader takes is one entry; a longer one refuses the script with its
// number and the limit, instead of running as pieces nobody wrote. A comment may be any length.
TEST(ScriptReaderTest, AnOverlongLineRefusesTheScript) {
    const struct {
        const char* name;
        QByteArray text;
        // Counts the end item too: "LINE", the long line and the empty line make 3, plus the end
        // item 4.
        size_t items; // with the end item; 0 when refused
    } cases[] = {
        {"a line of 8191 bytes", "LINE\n" + QByteArray(8191, 'x') + "\n\n", 4},
        {"a line of 8191 bytes ending the file", "LINE\n" + QByteArray(8191, 'x'), 3},
        {"a line of 8191 bytes and a return", "LINE\r\n" + QByteArray(8191, 'x') + "\r\n", 3},
        {"a line of 8192 bytes", "LINE\n" + QByteArray(8192, 'x') + "\n", 0},
        {"a line of 10000 bytes", "LINE\n" + QByteArray(10000, 'x') + "\nLINE\n", 0},
        {"a comment of 8192 bytes", "LINE\n;" + QByteArray(8191, 'x') + "\n0,0\n", 3},
        {"a comment of 9000 bytes", "LINE\n;" + QByteArray(8999, 'x') + "\n0,0\n", 3},
        {"a comment of 10000 bytes", "LINE\n;" + QByteArray(10000, 'x') + "\n0,0\n", 3},
    };
    for (const auto& c : cases) {
        QByteArray data = c.text;
        QBuffer device(&data);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Text));
        OdResBufPtr chain;
        QString why;
        EXPECT_EQ(CFxScriptEngineImpl::ReadScript(device, chain, CP_ANSI_1252, &why), c.items > 0) << c.name;
        if (c.items == 0) {
            // The good first line is not handed out either: a script is taken whole or not at all.
            EXPECT_TRUE(chain.isNull()) << c.name;
            EXPECT_EQ(why.toStdString(), "line 2 is longer than 8191 bytes") << c.name;
            continue;
        }
        const ItemList items = Items(chain);
        ASSERT_EQ(items.size(), c.items) << c.name;
        // A comment leaves no item, so the line after it comes second; otherwise the second item
        // is the long line in one piece, with its line feed.
        EXPECT_EQ(items[1].second, c.text.startsWith("LINE\n;") ? "0,0\n" : std::string(8191, 'x') + "\n")
            << c.name;
    }
}

TEST(ScriptReaderTest, ReadErrorOrMissingFileGivesNothing) {
    QByteArray data("LINE\n0,0\n");
    FailingDevice device(&data);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    OdResBufPtr chain;
    EXPECT_FALSE(CFxScriptEngineImpl::ReadScript(device, chain));
    // "LINE" was read before the error, yet nothing of it may reach the caller.
    EXPECT_TRUE(chain.isNull());
    EXPECT_FALSE(CFxScriptEngineImpl::ReadScriptFile(QStringLiteral("/nonexistent/x.scr"), chain));
    EXPECT_FALSE(CFxScriptEngineImpl::ReadScriptFile(QString(), chain));
}

// A UTF-8 script is read as UTF-8 whatever the locale, also in its longest lines.
TEST(ScriptReaderTest, Utf8LinesAreReadAsUtf8) {
    QTextCodec* saved = QTextCodec::codecForLocale();
    // Under a Latin-1 locale the two bytes C3 A4 would become two characters instead of one, so
    // reading by the locale would show in the items.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    // The second text line has 8189 + 2 = 8191 bytes, the longest allowed, with a two-byte
    // character at its very end, where a buffer too short by one would cut it.
    QByteArray data = QByteArray("_SAVEAS\nPl\xC3\xA4ne.dxf\n") + QByteArray(8189, 'x') + "\xC3\xBC\n";
    QBuffer device(&data);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Text));
    OdResBufPtr chain;
    ASSERT_TRUE(CFxScriptEngineImpl::ReadScript(device, chain));
    QTextCodec::setCodecForLocale(saved);
    const ItemList items = Items(chain);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].second, "Pl\xC3\xA4ne.dxf\n");
    EXPECT_EQ(items[2].second, std::string(8189, 'x') + "\xC3\xBC\n");
}

// A script that is not UTF-8 (an older editor's Latin-1 text) is read as 8-bit text of the
// drawing's code page; a byte that code page does not hold is refused with its line number,
// never read as a replacement character.
TEST(ScriptReaderTest, EightBitScriptsAreReadInTheDrawingsCodePage) {
    // The word with FC DF is split into two literals because a hex escape takes in every hex digit
    // after it, and the "e" would become part of the number. In the last case C3 opens a two-byte
    // UTF-8 sequence but a line feed follows, so the text is not UTF-8 and C3 is read alone.
    const struct {
        const char* name;
        QByteArray text;
        OdCodePageId codePage;
        std::string second; // the second item, or the reason when empty
        const char* reason;
    } cases[] = {
        {"Latin-1 in the Western code page",
         "_TEXT\nGr\xFC\xDF"
         "e\n",
         CP_ANSI_1252,
         "Gr\xC3\xBC\xC3\x9F"
         "e\n",
         ""},
        {"Cyrillic code page", "_TEXT\n\xCF\xF0\xE8\n", CP_ANSI_1251, "\xD0\x9F\xD1\x80\xD0\xB8\n", ""},
        {"a byte the code page does not hold", "_TEXT\n; comment\nab\xAA\n", CP_ANSI_1253, "", "line 3 "},
        {"a character cut at the line end", "_TEXT\n\xC3\nGr\xFC\n", CP_ANSI_1252, "\xC3\x83\n", ""},
    };
    for (const auto& c : cases) {
        QByteArray data = c.text;
        QBuffer device(&data);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Text));
        OdResBufPtr chain;
        QString why;
        const bool read = CFxScriptEngineImpl::ReadScript(device, chain, c.codePage, &why);
        if (c.second.empty()) {
            EXPECT_FALSE(read) << c.name;
            EXPECT_TRUE(why.contains(c.reason)) << why.toStdString();
            continue;
        }
        ASSERT_TRUE(read) << c.name << ": " << why.toStdString();
        const ItemList items = Items(chain);
        ASSERT_GE(items.size(), 2u) << c.name;
        EXPECT_EQ(items[1].second, c.second) << c.name;
    }
}

// Only a regular file of bounded size is read; a device, a pipe or a folder is refused at once.
TEST(ScriptReaderTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.scr");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString huge = dir.filePath("huge.scr");
    QFile sparse(huge);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // Resizing gives the file its length, one byte over the limit, without writing any content.
    ASSERT_TRUE(sparse.resize(CFxScriptEngineImpl::kMaxScriptBytes + 1));
    sparse.close();
    for (const QString& file : {QStringLiteral("/dev/zero"), fifo, dir.path(), huge}) {
        SCOPED_TRACE(file.toStdString());
        OdResBufPtr chain;
        QString why;
        EXPECT_FALSE(CFxScriptEngineImpl::ReadScriptFile(file, chain, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(chain.isNull());
    }
}

TEST_F(DocumentTest, RunScriptHandsTheLinesToTheDocument) {
    CFxDocumentImpl* d = NewDocument();
    auto* engine = static_cast<CFxScriptEngineImpl*>(d->GetFxScriptEngine());
    // With no script run so far, repeating succeeds and does nothing.
    EXPECT_TRUE(engine->RepeatScript());
    EXPECT_TRUE(d->GetScriptInput().isNull());

    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.scr");
    EXPECT_FALSE(engine->RunScript(CFxString(missing).c_str()));
    EXPECT_TRUE(d->GetScriptInput().isNull());
    // The path is remembered even though the run failed, which is why repeating now fails too
    // instead of doing nothing as before.
    EXPECT_EQ(engine->GetLastScriptFile().toQString(), missing);
    EXPECT_FALSE(engine->RepeatScript());

    const QString script = dir.filePath("main.scr");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("_LINE\r\n0,0\r\n");
    file.close();
    EXPECT_TRUE(engine->RunScript(CFxString(script).c_str()));
    EXPECT_EQ(Items(d->GetScriptInput()), (ItemList{{1000, "_LINE\n"}, {1000, "0,0\n"}, {5000, ""}}));
    // Empties the input first, so the three items found afterwards can only come from the repeat.
    d->SetScriptInput(OdResBufPtr());
    EXPECT_TRUE(engine->RepeatScript());
    EXPECT_EQ(Items(d->GetScriptInput()).size(), 3u);
    d->Uninitialize();
}
