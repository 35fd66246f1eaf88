// Unit conversion by a units file: the file's lines read into unit records, the direct and chained
// conversions between them, the load through the support search on first use, and numbers turned
// into text and back through the drawing's units formatter.
#include "CKVTUnitTable.h"
#include "CFxUnitsFormatter.h"
#include "FxApiTestFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;

// A table loaded from the text, with the messages it gave.
struct Loaded {
    // The records read before a failing line stay in the table, so tests can look at it even when
    // status is -5001.
    CKVTUnitTable table;
    int status = 0;
    std::vector<std::string> messages;
};

// Runs the loader on text in memory. The name test.unt matters only for messages that quote the
// file. Messages are collected in the order given, while Load runs.
Loaded Load(const std::string& text) {
    Loaded loaded;
    std::istringstream in(text);
    const CFxUnitsFormatter formatter;
    loaded.status = loaded.table.Load(in, CFxString("test.unt"), formatter, [&](const CFxString& message) {
        loaded.messages.push_back(message.toUtf8());
    });
    return loaded;
}

// The conversion's status and, on 5100, its result.
struct Converted {
    int status;
    double value;
};

// The result starts at -1, a value the tests do not expect from a successful conversion, so an
// output left unwritten would show up.
Converted Convert(const CKVTUnitTable& table, double value, const char* from, const char* to) {
    double result = -1.0;
    const int status = table.Convert(value, CFxString(from), CFxString(to), result);
    return {status, result};
}

// Each unit is defined by the one before it: a yard is 3 feet, a foot 12 inches, an inch 2.54 cm.
// Yard and cm have no relation of their own, so converting between them needs a chain.
const char kLengths[] = "$inch\n=2.54 cm\n$foot\n=12 inch\n$yard\n=3 foot\n";

TEST(UnitTable, ReadsSynonymsRelationsFactorsAndOffsets) {
    const Loaded loaded = Load("; a comment\n"
                               "%inch,in inches   \n"
                               "\n"
                               "$inch\n"
                               "= 2.54   cm centimeter\n"
                               "$celsius\n"
                               "=1.8 fahrenheit\n"
                               ">32 ignored\n"
                               "$plain\n"
                               "=meter\n"
                               "? an unknown line\n");
    ASSERT_EQ(loaded.status, 5100);
    EXPECT_TRUE(loaded.messages.empty());
    const auto& records = loaded.table.GetRecords();
    // One synonym record and three relations. The offset line fills in the celsius record instead
    // of adding one, and the comment, the empty line and the unknown line add nothing and give no
    // message.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, 'V');
    // Names are stored in capitals with one blank between them and at both ends; commas and extra
    // blanks are folded. The outer blanks allow a whole-word search: " INCH " is not found in "
    // INCHES ".
    EXPECT_EQ(records[0].names.toUtf8(), " INCH IN INCHES ");
    EXPECT_EQ(records[1].kind, 'F');
    EXPECT_EQ(records[1].names.toUtf8(), " INCH ");
    EXPECT_EQ(records[1].baseNames.toUtf8(), " CM CENTIMETER ");
    EXPECT_DOUBLE_EQ(records[1].factor, 2.54);
    EXPECT_DOUBLE_EQ(records[1].offset, 0.0);
    EXPECT_DOUBLE_EQ(records[2].factor, 1.8);
    // The word after the offset's number is dropped.
    EXPECT_DOUBLE_EQ(records[2].offset, 32.0);
    EXPECT_DOUBLE_EQ(records[3].factor, 1.0) << "no number is a factor of 1";
    EXPECT_EQ(records[3].baseNames.toUtf8(), " METER ");
}

TEST(UnitTable, AFactorRunIntoTheNameLeavesItsLastDigitToTheName) {
    const Loaded loaded = Load("$inch\n=2.54cm\n");
    ASSERT_EQ(loaded.status, 5100);
    // The number gives up its last digit when no blank follows it, so the base name starts at the
    // 4. A units file therefore needs a blank between factor and name, or "cm" stays unknown, as
    // the last check shows.
    EXPECT_EQ(loaded.table.GetRecords().at(0).baseNames.toUtf8(), " 4CM ");
    EXPECT_EQ(Convert(loaded.table, 1, "inch", "4cm").status, 5100);
    EXPECT_EQ(Convert(loaded.table, 1, "inch", "cm").status, -5001);
}

// A long line is read in pieces of 80 characters: the rest is a line of its own.
TEST(UnitTable, LinesAreReadInPiecesOfEightyCharacters) {
    // The semicolon and 79 letters fill one piece of exactly 80 characters. The next piece starts
    // at "%late" and is read as a synonym line, although in the text it belongs to the comment.
    const Loaded loaded = Load(";" + std::string(79, 'x') + "%late\n%early\n");
    ASSERT_EQ(loaded.status, 5100);
    ASSERT_EQ(loaded.table.GetRecords().size(), 2u);
    EXPECT_EQ(loaded.table.GetRecords()[0].names.toUtf8(), " LATE ");
}

TEST(UnitTable, RefusedLinesGiveTheirMessageAndKeepWhatCameBefore) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
        std::size_t kept;
    };
    const Case cases[] = {
        {"factor 0", "%a b\n$x\n=0 y\n$z\n=1 y\n", "Invalid relation in line 4.", 1},
        {"no factor line", "$x\n$z\n=1 y\n", "Invalid relation in line 2.", 0},
        {"no base at the end", "$w\n=2 v\n$x\n=\n", "Invalid relation in line 4.", 1},
        {"factor without relation", "%a\n=2 y\n", "Error in file test.unt (line: 2).", 1},
        {"offset without relation", "$x\n=2 y\n%a\n>5\n", "Error in file test.unt (line: 4).", 2},
    };
    for (const Case& c : cases) {
        const Loaded loaded = Load(c.text);
        EXPECT_EQ(loaded.status, -5001) << c.name;
        ASSERT_EQ(loaded.messages.size(), 1u) << c.name;
        EXPECT_EQ(loaded.messages[0], c.message) << c.name;
        EXPECT_EQ(loaded.table.GetRecords().size(), c.kept) << c.name;
    }
    // This failure comes from reading the number, not from the file's structure, so it gives a
    // status but no message.
    const Loaded unreadable = Load("$x\n=1..2 y\n");
    EXPECT_EQ(unreadable.status, -5001) << "a number the formatter refuses";
    EXPECT_TRUE(unreadable.messages.empty());
}

TEST(UnitTable, DirectRelationsConvertBothWaysAsWholeWordsInAnyCase) {
    const Loaded loaded = Load("%inch in\n$inch\n=2.54 cm\n$celsius\n=1.8 fahrenheit\n>32\n");
    // Forward multiplies and then adds the offset: 0 * 1.8 + 32 = 32. Backward undoes this in
    // reverse order: (212 - 32) / 1.8 = 100. Synonyms of one unit leave the value as it is, and
    // "inc" or "c" must not match as the beginning of a longer name.
    const struct {
        double value;
        const char* from;
        const char* to;
        int status;
        double result;
    } cases[] = {
        {1, "INCH", "CM", 5100, 2.54},
        {2.54, "cm", "inch", 5100, 1},
        {1, "In", "Cm", 5100, 2.54},
        {0, "celsius", "fahrenheit", 5100, 32},
        {212, "fahrenheit", "celsius", 5100, 100},
        {7, "inch", "inch", 5100, 7},
        {7, "in", "inch", 5100, 7},
        {1, "inc", "cm", -5001, 0},
        {1, "inch", "c", -5001, 0},
    };
    for (const auto& c : cases) {
        const Converted converted = Convert(loaded.table, c.value, c.from, c.to);
        EXPECT_EQ(converted.status, c.status) << c.from << " to " << c.to;
        // A refused conversion has no result to compare; the 0 in those rows is a filler.
        if (c.status == 5100) {
            EXPECT_NEAR(converted.value, c.result, 1e-12) << c.from << " to " << c.to;
        }
    }
}

TEST(UnitTable, ChainsGoForwardByFactorsAndBackwardThroughTheRelations) {
    const Loaded loaded = Load(kLengths);
    // Forward the factors multiply along the chain, 3 * 12 = 36. Backward they divide, 36 / 12 / 3
    // = 1.
    EXPECT_NEAR(Convert(loaded.table, 1, "yard", "inch").value, 36, 1e-12);
    EXPECT_NEAR(Convert(loaded.table, 36, "inch", "yard").value, 1, 1e-12);
    // The longest chain here goes through all three relations: 3 * 12 * 2.54 = 91.44.
    EXPECT_NEAR(Convert(loaded.table, 1, "yard", "cm").value, 91.44, 1e-12);
    EXPECT_NEAR(Convert(loaded.table, 91.44, "cm", "yard").value, 1, 1e-12);
    EXPECT_EQ(Convert(loaded.table, 1, "yard", "mile").status, -5001);
}

TEST(UnitTable, ChainsUseNoOffsetsForward) {
    const Loaded loaded = Load("$celsius\n=1.8 fahrenheit\n>32\n$kelvin\n=1 celsius\n>-273.15\n");
    // Two relations forward use the factors alone, 10 * 1 * 1.8 = 18; neither -273.15 nor 32 is
    // added.
    EXPECT_NEAR(Convert(loaded.table, 10, "kelvin", "fahrenheit").value, 18, 1e-12);
    // A single relation taken backward does use its offset: (10 + 273.15) / 1 = 283.15.
    EXPECT_NEAR(Convert(loaded.table, 10, "celsius", "kelvin").value, 283.15, 1e-12);
}

// Once a relation reaches the target the conversion ends: a later relation of the same unit does
// not multiply the result again.
TEST(UnitTable, ForwardChainStopsAtTheFirstRelationThatReachesTheTarget) {
    // From a the chain gives 1 * 2 * 3 = 6 at c. If the search went on to the second relation of
    // b, the result would be 42.
    const Loaded loaded = Load("$a\n=2 b\n$b\n=3 c\n$b\n=7 d\n");
    const Converted converted = Convert(loaded.table, 1, "a", "c");
    EXPECT_EQ(converted.status, 5100);
    EXPECT_DOUBLE_EQ(converted.value, 6);
}

TEST(UnitTable, ACycleOfRelationsEndsTheSearch) {
    const Loaded loaded = Load("$a\n=2 b\n$b\n=3 a\n");
    // Following a leads to b and back to a without meeting c, so the search has to notice the loop
    // and fail instead of running on. The second check starts from the unknown unit.
    EXPECT_EQ(Convert(loaded.table, 1, "a", "c").status, -5001);
    EXPECT_EQ(Convert(loaded.table, 1, "c", "a").status, -5001);
    // The loop does not harm a relation that reaches its target directly.
    EXPECT_DOUBLE_EQ(Convert(loaded.table, 1, "a", "b").value, 2);
}

// The shipped file reads without a message and covers every kind of unit it names.
TEST(UnitTable, TheShippedFileLoadsAndConverts) {
    // The macro is a string literal joined to the path at compile time, so the test reads the file
    // from the source tree.
    QFile file(QStringLiteral(FX_SOURCE_DIR "/data/Support/vesk.unt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Loaded loaded = Load(file.readAll().toStdString());
    ASSERT_EQ(loaded.status, 5100);
    EXPECT_TRUE(loaded.messages.empty());
    // The temperature rows exercise offsets in both directions, for example 32 + 459.67 = 491.67
    // from degf to rankine.
    const struct {
        double value;
        const char* from;
        const char* to;
        double result;
    } cases[] = {
        {1, "inch", "cm", 2.54},
        {1, "mile", "km", 1.609344},
        {1, "m", "inch", 39.37007874015748},
        {1, "acre", "sqm", 4046.8564224},
        {1, "gallon", "liter", 3.785411784},
        {180, "degree", "radian", M_PI},
        {1, "day", "s", 86400},
        {1, "lb", "g", 453.59237},
        {0, "celsius", "fahrenheit", 32},
        {0, "kelvin", "celsius", -273.15},
        {100, "celsius", "kelvin", 373.15},
        {0, "rankine", "kelvin", 0},
        {32, "degf", "rankine", 491.67},
    };
    for (const auto& c : cases) {
        const Converted converted = Convert(loaded.table, c.value, c.from, c.to);
        EXPECT_EQ(converted.status, 5100) << c.from << " to " << c.to;
        // The tolerance grows with the expected value, 8.64e-5 for 86400, but never falls below
        // 1e-9, so results of 0 can be compared too.
        EXPECT_NEAR(converted.value, c.result, 1e-9 * std::max(1.0, std::fabs(c.result)))
            << c.from << " to " << c.to;
    }
}

// Through the API object: the file found by name, read once per object, a missing one looked for
// again; its messages in a warning box.
class UnitsApiTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Replaces the support search with a look into the test's own folder and counts the calls.
        // An empty string means not found. The count lets a test tell a kept table from one that
        // is loaded again.
        services.findFile = [this](const CFxString& name) {
            ++searches;
            const QString path = QDir(folder.path()).filePath(name.toQString());
            return QFile::exists(path) ? CFxString(path) : CFxString();
        };
    }
    void Write(const char* text) {
        QFile file(QDir(folder.path()).filePath("vesk.unt"));
        // Truncate makes a second call replace the file's content instead of leaving the end of a
        // longer one behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    int Cv(double value, const char16_t* from, const char16_t* to, double& result) {
        return api->CvUnitW(value, from, to, &result);
    }
    QTemporaryDir folder;
    int searches = 0;
};

TEST_F(UnitsApiTest, TheFileIsReadOnFirstUseAndAMissingOneIsLookedForAgain) {
    double result = 5;
    // Converting a unit to itself would need no relation, but the table is loaded before the names
    // are compared, so a missing file fails this too. The result is set to 0 on failure.
    EXPECT_EQ(Cv(1, u"inch", u"inch", result), -5001) << "the file comes first";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(services.boxText, "") << "no message for a missing file";
    Write(kLengths);
    EXPECT_EQ(Cv(1, u"inch", u"cm", result), 5100);
    EXPECT_DOUBLE_EQ(result, 2.54);
    double ansi = 0;
    // The narrow version works on the same loaded table: 3 * 12 = 36.
    EXPECT_EQ(api->CvUnitA(1, "Yard", "INCH", &ansi), 5100);
    EXPECT_DOUBLE_EQ(ansi, 36);
    // One search for the missing file and one that found it. The narrow call did not search again.
    EXPECT_EQ(searches, 2) << "read once, then kept";
    EXPECT_EQ(Cv(1, u"inch", u"parsec", result), -5001);
}

TEST_F(UnitsApiTest, ASyntaxErrorIsShownAndWhatCameBeforeIsKept) {
    Write("$inch\n=2.54 cm\n$bad\n=0 cm\n");
    double result = 0;
    // The inch relation was already read, but the call that loads the file reports the load's
    // failure instead of converting.
    EXPECT_EQ(Cv(1, u"inch", u"cm", result), -5001);
    EXPECT_EQ(services.boxText, "Invalid relation in line 4.");
    // The faulty file is not read again, as that would fail once more; the table left by the first
    // attempt is used.
    EXPECT_EQ(Cv(1, u"inch", u"cm", result), 5100) << "the kept relation serves from now on";
    EXPECT_DOUBLE_EQ(result, 2.54);
}

TEST_F(UnitsApiTest, WithoutADrawingNothingLoadsOrFormats) {
    Write(kLengths);
    CKVTWrapper detached(nullptr);
    double result = 0;
    // The starting text shows at the end that the refused calls did not write to the buffer.
    char16_t text[8] = u"x";
    EXPECT_EQ(detached.CvUnitW(1, u"inch", u"cm", &result), -5001);
    EXPECT_EQ(detached.RToSW(1.5, 2, 3, text, 8), -5001);
    EXPECT_EQ(detached.AngToSW(1.5, 0, 3, text, 8), -5001);
    EXPECT_EQ(detached.DistOfW(u"1", 2, &result), -5001);
    EXPECT_EQ(detached.AngToFW(u"1", 0, &result), -5001);
    EXPECT_EQ(detached.ReadRealW(u"1", &result), -5001);
    EXPECT_EQ(std::u16string(text), u"x");
}

// A value that is not finite, or a result that overflows, has no converted form.
TEST_F(UnitsApiTest, NonFiniteValuesAndResultsAreRefused) {
    Write("$inch\n=2.54 cm\n");
    double result = 7;
    // Shows first that the relation works, so the refusals below come from the values.
    EXPECT_EQ(Cv(1, u"inch", u"cm", result), 5100);
    // The last value is finite itself, but 1e308 * 2.54 is beyond the largest double, about
    // 1.8e308, so the result overflows.
    for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), 1e308}) {
        // Set again for each value, so that the 0 found afterwards must have been written by that
        // call.
        result = 7;
        EXPECT_EQ(Cv(value, u"inch", u"cm", result), -5001) << value;
        EXPECT_EQ(result, 0.0) << value;
    }
}

TEST_F(UnitsApiTest, NumbersBecomeTextAndTextNumbers) {
    char16_t wide[16] = {};
    EXPECT_EQ(api->RToSW(1.5, 2, 3, wide, 16), 5100);
    EXPECT_EQ(std::u16string(wide), u"1.500");
    char ansi[16] = {};
    // The last argument is the buffer's size with the terminator: a size of 4 keeps three
    // characters of "1.500". Cutting the text still counts as success.
    EXPECT_EQ(api->RToSA(1.5, 2, 3, ansi, 4), 5100);
    EXPECT_STREQ(ansi, "1.5") << "cut to size-1 characters";
    // The buffer still holds the earlier text, so a known first character shows that the
    // terminator is really written.
    wide[0] = u'x';
    EXPECT_EQ(api->RToSW(1.5, 2, 3, wide, 1), 5100);
    EXPECT_EQ(wide[0], u'\0') << "a buffer of one gets the terminator";
    // Angles are passed in radians; mode 0 writes them in degrees, here with two decimals.
    EXPECT_EQ(api->AngToSW(M_PI / 2, 0, 2, wide, 16), 5100);
    EXPECT_EQ(std::u16string(wide), u"90.00");
    EXPECT_EQ(api->AngToSA(M_PI / 2, 0, 2, ansi, 16), 5100);
    EXPECT_STREQ(ansi, "90.00");
    EXPECT_EQ(api->RToSW(std::nan(""), 2, 3, wide, 16), -5001) << "the formatter's status";

    double value = 0;
    EXPECT_EQ(api->DistOfW(u"1'6\"", 2, &value), 5100) << "every linear form, whatever the mode";
    // One foot six inches is 12 + 6 = 18, although mode 2 was given.
    EXPECT_DOUBLE_EQ(value, 18);
    EXPECT_EQ(api->DistOfA("abc", 2, &value), -5001);
    EXPECT_EQ(api->AngToFW(u"90", 0, &value), 5100);
    EXPECT_DOUBLE_EQ(value, M_PI / 2);
    EXPECT_EQ(api->AngToFA("100g", 2, &value), 5100);
    // The letter g marks grads, 400 to the full circle, so 100 of them are a quarter turn.
    EXPECT_DOUBLE_EQ(value, M_PI / 2);
    // Reads the number at the start and ignores what follows. Text without a number gives 0 with
    // success, where DistOfA refuses the same text.
    EXPECT_EQ(api->ReadRealW(u"12.5abc", &value), 5100);
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_EQ(api->ReadRealA("abc", &value), 5100);
    EXPECT_DOUBLE_EQ(value, 0);
}

} // namespace
