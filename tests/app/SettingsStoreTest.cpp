// The settings store over files in a temporary folder; the real home folder is never used.
#include "CFxSettingsImpl.h"
#include "CFxXmlSettingsReader.h"
#include "FxOwnFiles.h"
#include "FxReadOnlyFolder.h"
#include "FxWholeFile.h"
#include "FxUnprivileged.h"
#include "FxWaitFor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList& Notices() {
    static QStringList notices;
    return notices;
}

class SettingsStore : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        Notices().clear();
        CFxSettingsImpl::SetNoticeSink([](const QString& text) { Notices() << text; });
    }
    void TearDown() override {
        CFxSettingsImpl::SetPathRule(nullptr);
        CFxSettingsImpl::SetNoticeSink(nullptr);
        CFxSettingsImpl::SetValueRule(nullptr);
    }

    QString Path(const char* name = "profile.xml") const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Runs body on a freshly opened store of the file, then closes it (which writes the file).
    void WithStore(const std::function<void(CFxSettingsImpl&)>& body, const char* name = "profile.xml",
                   std::int32_t kind = 1) {
        CFxSettingsImpl store(kind, Path(name), false);
        store.Open();
        body(store);
        store.Close();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SettingsStore, WritesTheExampleProfileAsTheGoldenFile) {
    WithStore([](CFxSettingsImpl& s) { s.SetInt("preferences_system", "BeepOnError", 1); });
    EXPECT_EQ(FileBytes(Path()), FileBytes(FX_SOURCE_DIR "/tests/app/golden/settings_example.xml"));
}

TEST_F(SettingsStore, AProfileWrittenAndReadBackKeepsKeysTypesAndValues) {
    const QByteArray bytes("\x00\xff geometry", 11);
    WithStore([&](CFxSettingsImpl& s) {
        s.SetInt("variables", "Int", -7);
        s.SetLong("variables", "Long", 2147483647);
        s.SetBool("variables", "Bool", 2);
        s.SetUInt64("variables", "Big", 18446744073709551615ULL);
        s.SetDouble("variables", "Real", -1234.5678901234);
        s.SetString("files", "Path", "C:\\Program Files\\<x> & \"y\"\n\t");
        s.SetBytes("window", "geometry", bytes);
        s.SetStrings("recent", {"f0", "f1"}, {"a.dwg", "b.dwg"});
        s.SetInt("deep/er/still", "k", 3);
    });
    CFxSettingsImpl s(1, Path(), false);
    s.Open();
    EXPECT_EQ(s.GetInt("variables", "Int"), -7);
    EXPECT_EQ(s.GetInt("variables", "Long"), 2147483647);
    EXPECT_EQ(s.GetInt("variables", "Bool"), 2);
    EXPECT_EQ(s.GetUInt64("variables", "Big"), 18446744073709551615ULL);
    EXPECT_DOUBLE_EQ(s.GetDouble("variables", "Real"), -1234.5678901234);
    EXPECT_EQ(s.GetString("files", "Path"), "C:\\Program Files\\<x> & \"y\"\n\t");
    EXPECT_EQ(s.GetBytes("window", "geometry"), bytes);
    EXPECT_EQ(s.GetStrings("recent", {"f1", "f0", "f9"}), (std::vector<CFxString>{"b.dwg", "a.dwg", ""}));
    EXPECT_EQ(s.GetInt("deep/er/still", "k"), 3);
    EXPECT_EQ(s.GetChildGroups(""),
              (std::vector<CFxString>{"deep", "files", "recent", "variables", "window"}));
    EXPECT_EQ(s.GetChildKeys("variables"), (std::vector<CFxString>{"Big", "Bool", "Int", "Long", "Real"}));
    EXPECT_TRUE(s.HasGroup("deep/er/still"));
    EXPECT_TRUE(s.HasChildGroup("deep", "ER"));
    EXPECT_FALSE(s.HasGroup("deep/er/still/k"));
    EXPECT_FALSE(s.HasChildGroup("deep", "er/still")) << "a child is one name";
    // The groups follow the keys as they are set and removed.
    s.SetInt("new/one", "k", 1);
    EXPECT_TRUE(s.HasChildGroup("NEW", "one"));
    s.RemoveGroup("deep/er");
    EXPECT_FALSE(s.HasGroup("deep/er/still"));
    EXPECT_FALSE(s.HasGroup("deep"));
    EXPECT_TRUE(s.HasGroup("new"));
    s.Close();
    const QByteArray text = FileBytes(Path());
    EXPECT_TRUE(text.contains("<setting name=\"Big\" type=\"qulonglong\" value=\"18446744073709551615\"/>"));
    EXPECT_TRUE(text.contains("<setting name=\"Real\" type=\"double\" value=\"-1234.5678901234\"/>"));
}

TEST_F(SettingsStore, MissingKeysGiveEachGettersDefault) {
    WithStore([](CFxSettingsImpl& s) {
        EXPECT_FALSE(s.Contains("g", "k"));
        EXPECT_EQ(s.GetInt("g", "k"), 0);
        EXPECT_EQ(s.GetDouble("g", "k"), 0.0);
        EXPECT_TRUE(s.GetString("g", "k").isEmpty());
        EXPECT_TRUE(s.GetBytes("g", "k").isEmpty());
        EXPECT_FALSE(s.GetBool("g", "k"));
        EXPECT_EQ(s.GetUInt64("g", "k"), 0u);
        EXPECT_TRUE(s.GetChildKeys("g").empty());
        EXPECT_TRUE(s.IsEmpty());
    });
    EXPECT_FALSE(QFile::exists(Path())) << "nothing to write";
}

TEST_F(SettingsStore, ConvertsBetweenStoredAndRequestedTypes) {
    WithStore([](CFxSettingsImpl& s) {
        s.SetString("g", "numberText", "12");
        s.SetString("g", "realText", "2.5");
        s.SetString("g", "word", "abc");
        s.SetDouble("g", "real", 2.6);
        s.SetInt("g", "minusOne", -1);
        s.SetInt("g", "wide", 0x12345);
        EXPECT_EQ(s.GetInt("g", "numberText"), 12);
        EXPECT_EQ(s.GetDouble("g", "realText"), 2.5);
        EXPECT_EQ(s.GetInt("g", "word"), 0);
        EXPECT_EQ(s.GetDouble("g", "word"), 0.0);
        EXPECT_EQ(s.GetInt("g", "real"), 3);
        EXPECT_EQ(s.GetString("g", "minusOne"), "-1");
        EXPECT_EQ(s.GetUInt("g", "minusOne"), 0xFFFFFFFFu);
        EXPECT_EQ(s.GetShort("g", "wide"), 0x2345);
        EXPECT_EQ(s.GetChar("g", "wide"), 0x45);
        EXPECT_TRUE(s.GetBool("g", "minusOne"));
    });
}

// The edge cases of everyday use, each on a fresh store.
TEST_F(SettingsStore, EdgeCases) {
    const struct {
        const char* name;
        std::function<void(SettingsStore&)> run;
    } cases[] = {
        {"names ignore case and keep the first spelling",
         [](SettingsStore& t) {
             t.WithStore([](CFxSettingsImpl& s) {
                 s.SetInt("preferences_system", "BeepOnError", 1);
                 EXPECT_EQ(s.GetInt("PREFERENCES_SYSTEM", "BEEPONERROR"), 1);
                 s.SetInt("Preferences_System", "beeponerror", 2);
                 s.SetInt("PREFERENCES_SYSTEM", "Other", 3);
                 EXPECT_EQ(s.GetChildKeys("preferences_SYSTEM"),
                           (std::vector<CFxString>{"BeepOnError", "Other"}));
                 EXPECT_EQ(s.GetChildGroups(""), (std::vector<CFxString>{"preferences_system"}));
             });
             t.WithStore(
                 [](CFxSettingsImpl& s) { EXPECT_EQ(s.GetInt("preferences_system", "BeepOnError"), 2); });
         }},
        {"Open, Open, Close keeps the store open and writes nothing yet",
         [](SettingsStore& t) {
             CFxSettingsImpl s(1, t.Path(), false);
             s.Open();
             s.Open();
             s.SetInt("g", "k", 1);
             s.Close();
             EXPECT_TRUE(s.IsOpen());
             EXPECT_FALSE(QFile::exists(t.Path()));
             s.Close();
             EXPECT_FALSE(s.IsOpen());
             EXPECT_TRUE(FileBytes(t.Path()).contains("name=\"k\""));
             s.Open(); // and it opens again
             EXPECT_EQ(s.GetInt("g", "k"), 1);
             s.Close();
         }},
        {"IsEmpty and HasGroup on a closed store",
         [](SettingsStore& t) {
             CFxSettingsImpl s(1, t.Path(), false);
             EXPECT_TRUE(s.IsEmpty());
             EXPECT_FALSE(s.IsOpen());
             t.WithStore([](CFxSettingsImpl& w) { w.SetInt("preferences_matrixtoolbar/toolbars", "a", 1); });
             EXPECT_FALSE(s.IsEmpty());
             EXPECT_FALSE(s.IsOpen());
             EXPECT_FALSE(s.HasGroup("preferences_matrixtoolbar"));
             s.Open();
             EXPECT_TRUE(s.HasGroup("preferences_matrixtoolbar/toolbars"));
             EXPECT_TRUE(s.HasGroup("Preferences_MatrixToolbar"));
             EXPECT_FALSE(s.HasGroup("preferences_matrixtoolbar/toolbars/a"));
             s.Close();
         }},
        {"RemoveKey with an empty group and key empties the store",
         [](SettingsStore& t) {
             t.WithStore([](CFxSettingsImpl& s) {
                 s.SetInt("a", "k", 1);
                 s.SetInt("", "top", 2);
             });
             t.WithStore([](CFxSettingsImpl& s) { s.RemoveKey("", ""); });
             CFxSettingsImpl s(1, t.Path(), false);
             EXPECT_TRUE(s.IsEmpty());
         }},
        {"RemoveKey of a group with an empty key removes it with everything below",
         [](SettingsStore& t) {
             t.WithStore([](CFxSettingsImpl& s) {
                 s.SetBytes("window", "geometry", "g");
                 s.SetInt("window/docks", "n", 1);
                 s.SetInt("windows", "k", 1);
                 s.RemoveKey("WINDOW", "");
                 s.RemoveKey("windows", "missing");
                 EXPECT_EQ(s.GetChildGroups(""), (std::vector<CFxString>{"windows"}));
             });
         }},
        {"RemoveGroup removes what is inside at any depth",
         [](SettingsStore& t) {
             t.WithStore([](CFxSettingsImpl& s) {
                 s.SetInt("p", "k", 1);
                 s.SetInt("p/q/r", "k", 1);
                 s.SetInt("keep", "k", 1);
                 s.RemoveGroup("P");
                 EXPECT_FALSE(s.HasGroup("p"));
                 EXPECT_TRUE(s.Contains("keep", "k"));
             });
         }},
        {"SetBytes with no bytes",
         [](SettingsStore& t) {
             t.WithStore([](CFxSettingsImpl& s) { s.SetBytes("g", "b", QByteArray()); });
             EXPECT_TRUE(
                 FileBytes(t.Path()).contains("<setting name=\"b\" type=\"QByteArray\" value=\"\"/>"));
             t.WithStore([](CFxSettingsImpl& s) {
                 EXPECT_TRUE(s.Contains("g", "b"));
                 EXPECT_TRUE(s.GetBytes("g", "b").isEmpty());
             });
         }},
        {"SetStrings with fewer values stores empty text",
         [](SettingsStore& t) {
             t.WithStore([](CFxSettingsImpl& s) {
                 s.SetStrings("g", {"a", "b"}, {"x"});
                 EXPECT_TRUE(s.Contains("g", "b"));
                 EXPECT_EQ(s.GetStrings("g", {"a", "b"}), (std::vector<CFxString>{"x", ""}));
             });
         }},
        {"a key holding a value and keys below it keeps both",
         [](SettingsStore& t) {
             t.WithStore([](CFxSettingsImpl& s) {
                 s.SetInt("", "a", 1);
                 s.SetInt("a", "b", 2);
             });
             t.WithStore([](CFxSettingsImpl& s) {
                 EXPECT_EQ(s.GetInt("", "a"), 1);
                 EXPECT_EQ(s.GetInt("a", "b"), 2);
             });
         }},
        {"a file with a list and another root name; a value of no known type is left out",
         [](SettingsStore& t) {
             WriteFile(t.Path(), "<other><setting name=\"l\" type=\"QVariantList\">"
                                 "<setting name=\"list_element_0\" type=\"int\" value=\"5\"/>"
                                 "<setting name=\"list_element_1\" type=\"QString\" value=\"x\"/></setting>"
                                 "<setting name=\"u\" type=\"NoSuchType\" value=\"9\"/></other>");
             t.WithStore([](CFxSettingsImpl& s) {
                 EXPECT_EQ(s.GetInt("l", "list_element_0"), 5);
                 EXPECT_EQ(s.GetString("l", "list_element_1"), "x");
                 EXPECT_FALSE(s.Contains("", "u"));
                 s.SetInt("", "n", 1);
             });
             const QByteArray text = FileBytes(t.Path());
             EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"));
             EXPECT_TRUE(text.contains("<setting name=\"l\" type=\"QVariantList\">"));
             EXPECT_FALSE(text.contains("name=\"u\""));
         }},
        {"points read x and y of a point's text and the origin otherwise",
         [](SettingsStore& t) {
             t.WithStore([](CFxSettingsImpl& s) {
                 s.SetString("p", "xyz", "1.5,-2,7");
                 s.SetString("p", "xy", " 3 , 4 ");
                 s.SetString("p", "word", "abc");
                 s.SetString("p", "four", "1,2,3,4");
                 EXPECT_EQ(s.GetPoint("p", "xyz"), OdGePoint2d(1.5, -2));
                 EXPECT_EQ(s.GetPoint("p", "xy"), OdGePoint2d(3, 4));
                 for (const char* key : {"word", "four", "missing"})
                     EXPECT_EQ(s.GetPoint("p", key), OdGePoint2d(0, 0)) << key;
                 EXPECT_EQ(s.GetOdString("p", "xyz"), OdString("1.5,-2,7"));
             });
         }},
        {"operations on a closed store do nothing",
         [](SettingsStore& t) {
             CFxSettingsImpl s(1, t.Path(), false);
             s.SetInt("g", "k", 1);
             s.RemoveGroup("g");
             s.Close();
             EXPECT_EQ(s.GetInt("g", "k"), 0);
             EXPECT_FALSE(s.Contains("g", "k"));
             EXPECT_TRUE(s.GetChildGroups("").empty());
             EXPECT_FALSE(QFile::exists(t.Path()));
         }},
        {"a store destroyed while open still writes its changes",
         [](SettingsStore& t) {
             {
                 CFxSettingsImpl s(1, t.Path(), false);
                 s.Open();
                 s.SetInt("g", "k", 4);
             }
             t.WithStore([](CFxSettingsImpl& s) { EXPECT_EQ(s.GetInt("g", "k"), 4); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path());
        c.run(*this);
    }
}

TEST_F(SettingsStore, ThePathRuleNamesTheFileAndAnEmptyAnswerUsesTheProfileName) {
    static QString s_folder;
    s_folder = m_dir.path();
    CFxSettingsImpl::SetPathRule([](std::int32_t kind, const CFxString& name, bool copy) {
        if (name.isEmpty())
            return QString();
        return QStringLiteral("%1/%2_%3%4.xml")
            .arg(s_folder, name.toQString())
            .arg(kind)
            .arg(copy ? "_copy" : "");
    });
    CFxSettingsImpl named(0, "Drafting", true);
    EXPECT_EQ(named.GetKind(), 0);
    EXPECT_EQ(named.GetProfileName(), "Drafting");
    EXPECT_TRUE(named.IsCopy());
    named.Open();
    named.SetInt("g", "k", 1);
    named.Close();
    EXPECT_TRUE(QFile::exists(Path("Drafting_0_copy.xml")));
}

TEST_F(SettingsStore, AMalformedFileReadsAsEmptyAndIsKeptUntilAWriteSucceeds) {
    QByteArray noise(10 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QByteArray truncated = "<?xml version=\"1.0\"?>\n<settings>\n    <group name=\"g\">\n        <sett";
    for (const QByteArray& bad : {truncated, noise}) {
        SCOPED_TRACE(bad.size());
        // Without a last good copy (what one gives back is tested below).
        QFile::remove(CFxSettingsImpl::LastGoodCopyPath(Path()));
        WriteFile(Path(), bad);
        CFxSettingsImpl s(1, Path(), false);
        s.Open();
        EXPECT_EQ(s.GetStatus(), QSettings::FormatError);
        EXPECT_FALSE(s.Contains("g", "k"));
        s.Close();
        EXPECT_EQ(FileBytes(Path()), bad) << "reading alone does not overwrite";
        EXPECT_EQ(FileBytes(Path() + ".bad"), bad);

        s.Open();
        s.SetInt("g", "k", 1);
        s.Close();
        EXPECT_EQ(FileBytes(Path() + ".bad"), bad);
        s.Open();
        EXPECT_EQ(s.GetStatus(), QSettings::NoError);
        EXPECT_EQ(s.GetInt("g", "k"), 1);
        s.Close();
    }
}

// Two stores of one file: each write takes in what the other wrote since, so neither loses the
// other's settings or removals.
TEST_F(SettingsStore, TwoStoresOfOneFileKeepEachOthersChanges) {
    WithStore([](CFxSettingsImpl& s) {
        s.SetInt("g", "old", 1);
        s.SetInt("g", "gone", 2);
    });
    CFxSettingsImpl first(1, Path(), false);
    CFxSettingsImpl second(1, Path(), false);
    first.Open();
    second.Open();
    first.SetInt("g", "first", 3);
    first.RemoveKey("g", "gone");
    first.Close();
    second.SetInt("G", "Second", 4);
    second.Close();
    WithStore([](CFxSettingsImpl& s) {
        EXPECT_EQ(s.GetChildKeys("g"), (std::vector<CFxString>{"Second", "first", "old"}));
        EXPECT_EQ(s.GetInt("g", "second"), 4);
    });
}

// A store opened again keeps what it last read or wrote unless the file changed since: then it reads
// the file again, also when another store wrote it.
TEST_F(SettingsStore, OpenedAgainItReadsTheFileOnlyWhenItChanged) {
    CFxSettingsImpl store(1, Path(), false);
    store.Open();
    store.SetInt("g", "k", 1);
    store.Close();
    store.Open();
    EXPECT_EQ(store.GetInt("g", "k"), 1);
    store.Close();
    WithStore([](CFxSettingsImpl& s) { s.SetInt("g", "k", 22); });
    store.Open();
    EXPECT_EQ(store.GetInt("g", "k"), 22);
    EXPECT_TRUE(store.HasGroup("g"));
    store.Close();
    QFile::remove(Path());
    store.Open();
    EXPECT_FALSE(store.Contains("g", "k")) << "a file removed since reads as empty";
    EXPECT_FALSE(store.HasGroup("g"));
    store.Close();
}

// While the event loop runs, a change reaches the file without waiting for the last Close.
TEST_F(SettingsStore, AChangeIsWrittenSoonWhileTheEventLoopRuns) {
    CFxSettingsImpl s(1, Path(), false);
    s.Open();
    s.SetInt("g", "k", 5);
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(FxWaitFor([&] { return FileBytes(Path()).contains("name=\"k\" type=\"int\" value=\"5\""); }));
    s.Close();
}

TEST_F(SettingsStore, AFileThatCannotBeWrittenIsReported) {
    WriteFile(Path("plain"), "not a folder");
    CFxSettingsImpl s(1, Path("plain") + "/profile.xml", false);
    s.Open();
    s.SetInt("g", "k", 1);
    s.Close();
    EXPECT_EQ(s.GetStatus(), QSettings::AccessError);
}

// A profile of 400 keys whose text is damaged after key 300 in several ways: the keys read
// before the damage stay, the damaged file is kept as ".bad", and the next write leaves a
// clean file with those keys.
// Damage of every kind, with and without the last good copy the store keeps beside the file:
// with it, every setting comes back; without it, what the damaged file still gives (all but the
// damaged line, or all before a cut) stays. The file is kept as "<file>.bad" and the next write
// repairs it.
TEST_F(SettingsStore, ADamagedFileKeepsWhatItGivesAndTakesTheRestFromItsLastGoodCopy) {
    WithStore([](CFxSettingsImpl& s) {
        for (int i = 0; i < 400; ++i)
            s.SetInt("g", QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')), i);
    });
    const QByteArray good = FileBytes(Path());
    ASSERT_EQ(FileBytes(CFxSettingsImpl::LastGoodCopyPath(Path())), good) << "written with the file";
    const int cut = good.indexOf("name=\"k300\"");
    ASSERT_GT(cut, 8192) << "the damage lies beyond the reader's first block";
    const struct {
        const char* name;
        QByteArray text;
        int keptWithoutCopy;
    } cases[] = {
        {"truncated", good.left(cut), 300},
        {"invalid UTF-8 byte", good.left(cut) + "\xff" + good.mid(cut), 399},
        {"invalid byte in an element name", QByteArray(good).replace(cut - 5, 1, "\xff"), 399},
        {"control character", good.left(cut) + "\x01" + good.mid(cut), 399},
        {"unbalanced tag", good.left(cut) + "</group>" + good.mid(cut), 399},
    };
    for (bool withCopy : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withCopy ? " with" : " without") + " a good copy");
            if (withCopy)
                WriteFile(CFxSettingsImpl::LastGoodCopyPath(Path()), good);
            else
                QFile::remove(CFxSettingsImpl::LastGoodCopyPath(Path()));
            WriteFile(Path(), c.text);
            CFxSettingsImpl s(1, Path(), false);
            s.Open();
            EXPECT_EQ(s.GetStatus(), QSettings::FormatError);
            EXPECT_EQ(s.GetInt("g", "k001"), 1);
            EXPECT_EQ(s.GetInt("g", "k299"), 299);
            EXPECT_EQ(s.GetChildKeys("g").size(), withCopy ? 400u : unsigned(c.keptWithoutCopy));
            s.Close();
            EXPECT_EQ(FileBytes(Path() + ".bad"), c.text);
            s.Open();
            EXPECT_EQ(s.GetStatus(), QSettings::NoError) << "the write repaired the file";
            EXPECT_EQ(s.GetChildKeys("g").size(), withCopy ? 400u : unsigned(c.keptWithoutCopy));
            EXPECT_EQ(s.Contains("g", "k300"), withCopy);
            s.Close();
        }
    }
}

// The reader names the place of the damage as an editor shows it, also for a byte that is not
// UTF-8 text, which the XML reader alone places at the start of the block around it.
TEST_F(SettingsStore, TheDamageIsNamedWithItsLineAndColumn) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n    <group name=\"g\">\n";
    for (int i = 0; i < 60; ++i)
        text += "        <setting name=\"k" + QByteArray::number(i) + "\" type=\"int\" value=\"1\"/>\n";
    text += "    </group>\n</settings>\n";
    const int line57 = text.indexOf("k53\"") - QByteArray("<setting name=\"").size();
    const struct {
        const char* name;
        QByteArray text;
        const char* place;
    } cases[] = {
        {"byte not UTF-8 in an element name", QByteArray(text).replace(line57 + 4, 1, "\xff"),
         "line 57, column 13"},
        {"character not allowed", QByteArray(text).replace(line57 + 4, 1, "!"), "line 57, column 13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFxXmlSettingsReader reader;
        EXPECT_FALSE(reader.Read(c.text));
        EXPECT_TRUE(reader.ErrorString().startsWith(c.place)) << reader.ErrorString().toStdString();
    }
}

// A profile's main file that is gone comes back from its last good copy, or else from its
// restore point (the "_copy" twin the path rule names), and is written again. Other stores start
// empty without their file.
TEST_F(SettingsStore, AMissingProfileFileIsRebuiltFromItsLastGoodCopyOrItsRestorePoint) {
    CFxSettingsImpl::SetPathRule([](std::int32_t, const CFxString& name, bool copy) {
        return copy ? name.toQString() + QStringLiteral("_copy") : QString();
    });
    constexpr std::int32_t kProfile = 0;
    WithStore([](CFxSettingsImpl& s) { s.SetInt("variables", "APERTURE", 17); }, "profile.xml", kProfile);
    QFile::remove(Path());
    WithStore([](CFxSettingsImpl& s) { EXPECT_EQ(s.GetInt("variables", "APERTURE"), 17); }, "profile.xml",
              kProfile);
    EXPECT_TRUE(QFile::exists(Path())) << "written back at the close";

    QFile::remove(Path());
    QFile::remove(CFxSettingsImpl::LastGoodCopyPath(Path()));
    WriteFile(Path("profile.xml_copy"),
              "<settings><group name=\"display\"><setting name=\"TextWinTextColor\" "
              "type=\"int\" value=\"16777215\"/></group></settings>");
    WithStore(
        [](CFxSettingsImpl& s) {
            EXPECT_EQ(s.GetInt("display", "TextWinTextColor"), 16777215);
            EXPECT_FALSE(s.Contains("variables", "APERTURE"));
        },
        "profile.xml", kProfile);

    QFile::remove(Path());
    WithStore([](CFxSettingsImpl& s) { EXPECT_TRUE(s.IsEmpty()); }, "profile.xml", 1);
}

// The file is the user's alone, in a folder that is too; a companion left by a write that was
// killed, which the record of the program's own files names, is removed at the next write once it
// is old, while the user's files that only look like companions stay, however old.
TEST_F(SettingsStore, TheFileIsPrivateAndOnlyRecordedCompanionsOfKilledWritesGo) {
    const QString folder = m_dir.filePath("profiles/new");
    const QString file = folder + "/profile.xml";
    QDir().mkpath(m_dir.filePath("profiles"));
    const auto plant = [&](const QString& name, int ageSeconds) {
        WriteFile(name, "left");
        QFile planted(name);
        ASSERT_TRUE(planted.open(QIODevice::ReadWrite));
        ASSERT_TRUE(planted.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                                        QFileDevice::FileModificationTime));
    };
    {
        CFxSettingsImpl store(1, file, false);
        store.Open();
        store.SetInt("variables", "PICKBOX", 5);
        store.Close();
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(file).permissions() & others, 0);
    EXPECT_EQ(QFileInfo(folder).permissions() & others, 0);

    // A write killed before its commit left its companion, recorded as the program's own; the
    // user's files beside the settings look like companions but were never recorded.
    const std::string previousRecord = FxOwnFilesRecord();
    FxSetOwnFilesRecord(QFile::encodeName(m_dir.filePath("own-files")).toStdString());
    FxResetLeftCompanionsSweep();
    const QString kept = m_dir.filePath("profiles/profile.xml");
    std::string left;
    const int fd = FxCreateCompanion(QFile::encodeName(kept).toStdString(), left);
    ASSERT_GE(fd, 0);
    ::close(fd);
    plant(QFile::decodeName(left.c_str()), 2 * 3600);
    const QStringList theirs = {kept + ".aB3dE9", kept + ".Ab3dEf.tmp", kept + ".backup", kept + ".orig12",
                                kept + ".bak"};
    for (const QString& name : theirs)
        plant(name, 2 * 3600);
    CFxSettingsImpl store(1, kept, false);
    store.Open();
    store.SetInt("variables", "PICKBOX", 6);
    store.Close();
    FxSetOwnFilesRecord(previousRecord);
    FxResetLeftCompanionsSweep();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(left.c_str())));
    for (const QString& name : theirs)
        EXPECT_TRUE(QFile::exists(name)) << name.toStdString();
}

namespace {
// A profile as a session keeps it: a few dozen settings, the command window's text colour and
// the aperture among them, each read at the start and set again at the end as a save does.
void WriteProfile(CFxSettingsImpl& s, int aperture) {
    for (int i = 0; i < 40; ++i)
        s.SetInt("preferences_system", QStringLiteral("Option%1").arg(i), i);
    s.SetInt("preferences_display", "TextWinTextColor", 16777215);
    s.SetInt("variables", "APERTURE", aperture);
    s.SetInt("variables", "PICKBOX", 3);
    s.SetString("Recent Files", "File 1", "/d/a.dwg");
}

// What a session reads at its start and writes back at its end, with its own changes.
struct Session {
    QMap<QString, QVariant> values;
    void Load(CFxSettingsImpl& s) {
        for (const char* key : {"APERTURE", "PICKBOX"})
            values[key] = s.GetInt("variables", key);
        values["recent"] = s.GetString("Recent Files", "File 1").toQString();
    }
    void Save(CFxSettingsImpl& s) const {
        for (const char* key : {"APERTURE", "PICKBOX"})
            s.SetInt("variables", key, values[key].toInt());
        s.RemoveGroup("Recent Files");
        s.SetString("Recent Files", "File 1", values["recent"].toString());
    }
};
} // namespace

// Damage of every kind a profile meets (emptied, cut, flooded, a value changed) is named with the
// file and what is wrong, the settings come from the last good copy, and neither the file written
// back nor the good copy loses them.
TEST_F(SettingsStore, DamageOfEveryKindIsNamedAndTheLastGoodCopyServes) {
    WithStore([](CFxSettingsImpl& s) { WriteProfile(s, 17); });
    const QByteArray good = FileBytes(Path());
    const QString goodPath = CFxSettingsImpl::LastGoodCopyPath(Path());
    ASSERT_EQ(FileBytes(goodPath), good);
    const int colour = good.indexOf("16777215");
    const int aperture = good.indexOf("name=\"APERTURE\" type=\"int\" value=\"17\"") + 34;
    ASSERT_GT(colour, 0);
    const struct {
        const char* name;
        QByteArray text;
        const char* said;
    } cases[] = {
        {"zero bytes", "", "is damaged: it is empty"},
        {"cut after its declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
         "holds no settings element"},
        {"cut to a few bytes", "<?xm", "holds no settings element"},
        {"cut in half", good.left(good.size() / 2), "is damaged at line"},
        {"20 MB of <", QByteArray(20 * 1024 * 1024, '<'), "is damaged at line 1, column"},
        {"one character of the colour changed", QByteArray(good).replace(colour + 7, 1, "x"),
         "the value \"1677721x\" of preferences_display/TextWinTextColor does not convert to int"},
        {"the colour's type misspelt",
         QByteArray(good).replace(good.lastIndexOf("type=\"int\"", colour) + 8, 1, "x"),
         "of preferences_display/TextWinTextColor has no known type (\"inx\")"},
        {"NUL bytes in a value", QByteArray(good).replace(aperture, 2, QByteArray("1\0\0", 3)),
         "is damaged at line"},
        {"a byte that is not UTF-8 in a value", QByteArray(good).replace(aperture, 2, "1\xff"),
         "is damaged at line"},
        {"a number 32 bits cannot hold", QByteArray(good).replace(aperture, 2, "99999999999"),
         "of variables/APERTURE does not convert to int"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notices().clear();
        WriteFile(Path(), c.text);
        CFxSettingsImpl s(1, Path(), false);
        s.Open();
        EXPECT_EQ(s.GetStatus(), QSettings::FormatError);
        EXPECT_EQ(s.GetInt("variables", "APERTURE"), 17);
        EXPECT_EQ(s.GetInt("preferences_display", "TextWinTextColor"), 16777215);
        EXPECT_EQ(s.GetInt("preferences_system", "Option39"), 39);
        s.Close();
        ASSERT_EQ(Notices().size(), 1);
        EXPECT_TRUE(Notices()[0].startsWith("Settings file " + QDir::toNativeSeparators(Path())))
            << Notices()[0].toStdString();
        EXPECT_TRUE(Notices()[0].contains(c.said)) << Notices()[0].toStdString();
        EXPECT_TRUE(Notices()[0].contains("taken from its last good copy")) << Notices()[0].toStdString();
        EXPECT_EQ(FileBytes(Path()), good) << "the file is repaired";
        EXPECT_EQ(FileBytes(goodPath), good) << "the good copy keeps the settings";
    }
}

// Without a good copy a damaged file serves what it still gives; a good copy that is there but
// damaged too is not replaced by a file made of defaults.
TEST_F(SettingsStore, AGoodCopyIsNeverReplacedByAFileOfDefaults) {
    const QString goodPath = CFxSettingsImpl::LastGoodCopyPath(Path());
    WriteFile(goodPath,
              "<?xml version=\"1.0\"?>\n<settings><group name=\"variables\"><setting name=\"APERTURE\"");
    WriteFile(Path(), "");
    WithStore([](CFxSettingsImpl& s) {
        EXPECT_FALSE(s.Contains("variables", "APERTURE"));
        s.SetInt("variables", "PICKBOX", 3);
    });
    EXPECT_TRUE(FileBytes(Path()).contains("PICKBOX"));
    EXPECT_FALSE(FileBytes(goodPath).contains("PICKBOX"));
    ASSERT_EQ(Notices().size(), 1);
    EXPECT_TRUE(Notices()[0].contains("there is no last good copy")) << Notices()[0].toStdString();
}

// A file that is there but cannot be read is named with the real reason, and the session runs on
// its last good copy instead of the defaults. What cannot be written over stays as it is: a session
// that changed nothing writes nothing and says no failure, one that changed a setting says why the
// file could not be written.
TEST_F(SettingsStore, AnUnreadableFileIsNamedWithItsReasonAndTheGoodCopyServes) {
    WithStore([](CFxSettingsImpl& s) { WriteProfile(s, 17); });
    const QByteArray good = FileBytes(Path());
    const QString path = Path();
    struct Case {
        const char* name;
        std::function<bool()> make;
        const char* reason;
        bool repaired;
        QString unwritten;
    };
    const Case cases[] = {
        {"a folder", [&] { return QDir().mkdir(path); }, "it is a folder, not a file", false,
         path + " is not a regular file."},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         "it is a FIFO, not a regular file", false, path + " is not a regular file."},
        {"a link loop", [&] { return QFile::link(path, path); }, "Too many levels of symbolic links", false,
         "Cannot write " + path + ": too many levels of symbolic links."},
        {"mode 000",
         [&] {
             WriteFile(path, good);
             return QFile::setPermissions(path, {});
         },
         "Permission denied", true, path + " is read-only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path).removeRecursively();
        QFile::remove(path);
        ASSERT_TRUE(c.make());
        // Run as an ordinary user, whom a mode stops, also when the tests run as root.
        ASSERT_TRUE(FxHandToUnprivileged(m_dir.path()));
        bool failed = false;
        const QStringList seen =
            QString::fromStdString(
                FxRunUnprivileged(
                    [&] {
                        Notices().clear();
                        CFxSettingsImpl s(1, path, false);
                        s.Open();
                        const QStringList read = {QString::number(s.GetStatus()),
                                                  QString::number(s.GetInt("variables", "APERTURE"))};
                        s.Close();
                        const QString unchanged = s.WriteFailure();
                        s.Open();
                        s.SetInt("variables", "APERTURE", 18);
                        s.Close();
                        return (read + QStringList{unchanged, s.WriteFailure()} + Notices())
                            .join('\n')
                            .toStdString();
                    },
                    &failed))
                .split('\n');
        ASSERT_FALSE(failed);
        ASSERT_EQ(seen.size(), 6) << seen.join('\n').toStdString();
        EXPECT_EQ(seen[0], QString::number(QSettings::AccessError));
        EXPECT_EQ(seen[1], "17");
        EXPECT_EQ(seen[2], "") << "nothing changed, nothing written";
        EXPECT_EQ(seen[3].toStdString(), c.unwritten.toStdString());
        EXPECT_EQ(seen[5].toStdString(), ("The settings could not be saved: " + c.unwritten).toStdString());
        EXPECT_EQ(seen[4], QStringLiteral("Settings file %1 cannot be read (%2); its settings are taken "
                                          "from its last good copy %3.")
                               .arg(QDir::toNativeSeparators(path), c.reason,
                                    QDir::toNativeSeparators(CFxSettingsImpl::LastGoodCopyPath(path))));
        EXPECT_EQ(FileBytes(CFxSettingsImpl::LastGoodCopyPath(path)), good);
        if (c.repaired) {
            EXPECT_EQ(FileBytes(path), good);
        }
    }
}

// Two sessions on one file, each reading every setting at its start and writing every one at its
// end as a profile save does: only what each changed reaches the file, in either order of ending,
// and a list one session never touched keeps what the other put in it.
TEST_F(SettingsStore, TwoSessionsOnOneFileKeepEachOthersChangesInEitherOrder) {
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
        QFile::remove(Path());
        WithStore([](CFxSettingsImpl& s) { WriteProfile(s, 10); });
        CFxSettingsImpl first(1, Path(), false);
        CFxSettingsImpl second(1, Path(), false);
        Session a, b;
        first.Open();
        a.Load(first);
        first.Close();
        second.Open();
        b.Load(second);
        second.Close();
        a.values["APERTURE"] = 20;
        a.values["recent"] = "/d/new.dwg";
        b.values["PICKBOX"] = 9;
        for (int round = 0; round < 2; ++round) {
            const bool firstNow = (round == 0) == firstEndsFirst;
            CFxSettingsImpl& store = firstNow ? first : second;
            store.Open();
            (firstNow ? a : b).Save(store);
            store.Close();
        }
        WithStore([](CFxSettingsImpl& s) {
            EXPECT_EQ(s.GetInt("variables", "APERTURE"), 20);
            EXPECT_EQ(s.GetInt("variables", "PICKBOX"), 9);
            EXPECT_EQ(s.GetString("Recent Files", "File 1"), "/d/new.dwg");
            EXPECT_EQ(s.GetInt("preferences_system", "Option7"), 7);
        });
    }
}

// A write refused by a read-only folder is said once, and the change is written at the next write
// that can be made, also when the session sets the same value again.
TEST_F(SettingsStore, AFailedWriteIsSaidAndTriedAgain) {
    const QString folder = m_dir.filePath("locked");
    const QString path = folder + "/profile.xml";
    QDir().mkpath(folder);
    CFxSettingsImpl s(1, path, false);
    {
        ReadOnlyFolder locked(folder);
        if (!locked.Held())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        s.Open();
        EXPECT_FALSE(s.Contains("variables", "APERTURE"));
        s.SetInt("variables", "APERTURE", 17);
        s.Close();
        EXPECT_TRUE(s.WriteFailure().contains(path)) << s.WriteFailure().toStdString();
        s.Open();
        s.SetInt("variables", "APERTURE", 17);
        s.Close();
        ASSERT_EQ(Notices().size(), 1);
        EXPECT_TRUE(Notices()[0].startsWith("The settings could not be saved: "))
            << Notices()[0].toStdString();
    }
    s.Open();
    s.SetInt("variables", "APERTURE", 17);
    s.Close();
    EXPECT_TRUE(s.WriteFailure().isEmpty());
    WithStore([](CFxSettingsImpl& r) { EXPECT_EQ(r.GetInt("variables", "APERTURE"), 17); },
              "locked/profile.xml");
}

// A store of an installation file only reads it: nothing is written beside it, also when it is
// damaged, and what is set is dropped.
TEST_F(SettingsStore, AReadOnlyStoreWritesNothingBesideItsFile) {
    const QString path = Path("version.xml");
    for (const QByteArray& text :
         {QByteArray("<settings><group name=\"Product\"><setting name=\"version\" type=\"QString\" "
                     "value=\"1.0.0\"/></group></settings>"),
          QByteArray("<settings><group name=\"Product\"><setting name=\"version\" type=\"QStr")}) {
        SCOPED_TRACE(text.size());
        WriteFile(path, text);
        CFxSettingsImpl s(1, path, false);
        s.SetReadOnly(true);
        s.Open();
        s.SetInt("Product", "build", 7);
        s.Close();
        EXPECT_EQ(FileBytes(path), text);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"version.xml"});
    }
}

namespace {
// The rule of the aperture as SETVAR applies it: 1 to 50.
QString ApertureRule(const QString& key, const QVariant& value) {
    if (key.compare("variables/APERTURE", Qt::CaseInsensitive) != 0)
        return QString();
    bool converted = false;
    const int aperture = value.toInt(&converted);
    return converted && aperture >= 1 && aperture <= 50 ? QString() : "is out of its range, 1 to 50";
}
} // namespace

// A value that its rule refuses (the aperture 0, 500, the least 32-bit integer) is damage: named
// with the file, the key and why, served from the last good copy, and never written into it; where
// the good copy's value is refused too, the default serves.
TEST_F(SettingsStore, AValueItsRuleRefusesIsDamageServedFromTheGoodCopyOrTheDefault) {
    CFxSettingsImpl::SetValueRule(&ApertureRule);
    WithStore([](CFxSettingsImpl& s) { WriteProfile(s, 17); });
    const QByteArray good = FileBytes(Path());
    const QString goodPath = CFxSettingsImpl::LastGoodCopyPath(Path());
    const QByteArray aperture = "name=\"APERTURE\" type=\"int\" value=\"17\"";
    ASSERT_TRUE(good.contains(aperture));
    for (const char* refused : {"0", "500", "-2147483648"}) {
        SCOPED_TRACE(refused);
        Notices().clear();
        WriteFile(Path(), QByteArray(good).replace(aperture, "name=\"APERTURE\" type=\"int\" value=\"" +
                                                                 QByteArray(refused) + "\""));
        CFxSettingsImpl s(1, Path(), false);
        s.Open();
        EXPECT_EQ(s.GetStatus(), QSettings::FormatError);
        EXPECT_EQ(s.GetInt("variables", "APERTURE"), 17);
        s.Close();
        ASSERT_EQ(Notices().size(), 1);
        EXPECT_TRUE(Notices()[0].startsWith(
            QStringLiteral(
                "Settings file %1 is damaged: the value \"%2\" of variables/APERTURE is out of its "
                "range, 1 to 50; it is kept as")
                .arg(QDir::toNativeSeparators(Path()), refused)))
            << Notices()[0].toStdString();
        EXPECT_EQ(FileBytes(Path()), good) << "the file is repaired";
        EXPECT_EQ(FileBytes(goodPath), good) << "the good copy keeps the value";
    }
    WriteFile(goodPath, QByteArray(good).replace(aperture, "name=\"APERTURE\" type=\"int\" value=\"99\""));
    WriteFile(Path(), QByteArray(good).replace(aperture, "name=\"APERTURE\" type=\"int\" value=\"0\""));
    WithStore([](CFxSettingsImpl& s) {
        EXPECT_FALSE(s.Contains("variables", "APERTURE")) << "the default serves";
        EXPECT_EQ(s.GetInt("variables", "PICKBOX"), 3);
    });
}

// A byte that is not UTF-8 spoils the text of a value or the name of a key: neither is taken, and
// what the last good copy holds serves; a salvaged value that names nothing known is taken from
// the good copy when asked.
TEST_F(SettingsStore, ATextOrANameSpoiltByABadByteIsTakenFromTheGoodCopy) {
    WithStore([](CFxSettingsImpl& s) {
        s.SetString("profile_names", "Work", "Work");
        s.SetString("variables", "CPROFILE", "Work");
    });
    const QByteArray good = FileBytes(Path());
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"in the value", QByteArray(good).replace("value=\"Work\"/>\n    </group>\n</settings>",
                                                  "value=\"W\xc3(rk\"/>\n    </group>\n</settings>")},
        {"in every name and value", QByteArray(good).replace("Work", "W\xffrk")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.text, good);
        WriteFile(Path(), c.text);
        WithStore([](CFxSettingsImpl& s) {
            EXPECT_EQ(s.GetStatus(), QSettings::FormatError);
            EXPECT_EQ(s.GetString("variables", "CPROFILE"), "Work");
            std::vector<CFxString> names = s.GetChildKeys("profile_names");
            EXPECT_EQ(names, std::vector<CFxString>{CFxString("Work")});
        });
        EXPECT_EQ(FileBytes(Path()), good);
    }
    WriteFile(Path(), QByteArray(good).replace("value=\"Work\"/>\n    </group>\n</settings>",
                                               "value=\"W<rk\"/>\n    </group>\n</settings>"));
    WithStore([](CFxSettingsImpl& s) {
        EXPECT_FALSE(s.TakeFromLastGoodCopy("variables", "CPROFILE")) << "the salvage took it from there";
        EXPECT_EQ(s.GetString("variables", "CPROFILE"), "Work");
    });
    // A salvage that reads the name whole where a line elsewhere is damaged: the caller that finds
    // it names nothing takes the good copy's.
    WriteFile(Path(),
              QByteArray(good)
                  .replace("value=\"Work\"/>\n    </group>\n</settings>",
                           "value=\"Wark\"/>\n    </group>\n</settings>")
                  .replace("<group name=\"variables\">", "<broken \x01/>\n<group name=\"variables\">"));
    WithStore([](CFxSettingsImpl& s) {
        EXPECT_EQ(s.GetStatus(), QSettings::FormatError);
        EXPECT_EQ(s.GetString("variables", "CPROFILE"), "Wark");
        EXPECT_TRUE(s.TakeFromLastGoodCopy("variables", "CPROFILE"));
        EXPECT_EQ(s.GetString("variables", "CPROFILE"), "Work");
    });
    EXPECT_EQ(FileBytes(Path()), good);
}

// A value set again as a change (the person typed back the value the session read) is kept over
// what another session wrote meanwhile; without it, the other session's value stays.
TEST_F(SettingsStore, AValueSetAgainAsAChangeIsKeptOverAnotherSessionsWrite) {
    for (const bool asChange : {true, false}) {
        SCOPED_TRACE(asChange ? "as a change" : "as no change");
        WithStore([](CFxSettingsImpl& s) { s.SetInt("variables", "APERTURE", 23); });
        CFxSettingsImpl later(1, Path(), false);
        later.Open();
        EXPECT_EQ(later.GetInt("variables", "APERTURE"), 23);
        later.Close();
        WithStore([](CFxSettingsImpl& s) { s.SetInt("variables", "APERTURE", 31); });
        later.Open();
        if (asChange)
            later.TakeAsChange("variables", "APERTURE");
        later.SetInt("variables", "APERTURE", 23);
        later.Close();
        WithStore(
            [&](CFxSettingsImpl& s) { EXPECT_EQ(s.GetInt("variables", "APERTURE"), asChange ? 23 : 31); });
    }
}
