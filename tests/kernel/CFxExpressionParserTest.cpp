/*
 * Checks how command input is cut into tokens, first on plain strings through the two forms of
 * ExtractToken, then on chains of result buffers read through a parser object. Tokenize and Drain
 * collect all tokens of a string or a parser into a vector, so that a test compares one list.
 * Further tests cover the unread rest of a parser, parsers linked behind one another, option flags
 * and the static current parser. The last ones check how a command token sheds its prefixes and
 * how a string is written as HTML.
 */
#include "CFxCommandToken.h"
#include "CFxExpressionParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The flags are in the order the rows spell them out. Macro symbols are ignored by default, so a
// row that wants them split must give all four flags.
struct TokenizeCase {
    const char* name;
    const char* input;
    std::vector<std::string> tokens;
    bool whiteSpaceIgnored = false;
    bool doubleQuotesIgnored = false;
    bool lispIgnored = false;
    bool macroSymbolsIgnored = true;
};

// ExtractToken moves position past what it consumed, and the loop relies on that to end. The body
// runs before the test so that empty input still gives its one empty token. A trailing blank must
// be consumed along with the token before it, or "  LINE   0,0 " would give a third, empty token.
std::vector<std::string> Tokenize(const TokenizeCase& c) {
    const CFxString input(c.input);
    std::vector<std::string> tokens;
    int position = 0;
    do {
        tokens.push_back(CFxExpressionParser::ExtractToken(input, position, c.whiteSpaceIgnored,
                                                           c.macroSymbolsIgnored, c.doubleQuotesIgnored, true,
                                                           c.lispIgnored)
                             .toUtf8());
    } while (position < input.length());
    return tokens;
}

TEST(CFxExpressionParser, ExtractTokenTable) {
    // In the macro row the C++ literal "\\" is a single backslash, which is a token like ";" and
    // "^C". The blank before it only separates and gives no token.
    const TokenizeCase cases[] = {
        {"blanks separate", "CIRCLERAD 5", {"CIRCLERAD", "5"}},
        {"runs of blanks and a trailing blank", "  LINE   0,0 ", {"LINE", "0,0"}},
        {"line feed separates", "A\nB", {"A", "B"}},
        {"empty input is one empty token", "", {""}},
        {"quotes group and are dropped", "_LAYOUT \"My sheet 1\" x", {"_LAYOUT", "My sheet 1", "x"}},
        {"quotes kept when ignored", "\"a b\"", {"\"a", "b\""}, false, true},
        {"nested parentheses stay one token",
         "(setq a (+ 1 (* 2 3))) next",
         {"(setq a (+ 1 (* 2 3)))", "next"}},
        {"parenthesis inside a LISP string", "(princ \"a ) b\") x", {"(princ \"a ) b\")", "x"}},
        {"unbalanced expression takes the rest", "(+ 1 2", {"(+ 1 2"}},
        {"LISP ignored splits at blanks", "(+ 1 2)", {"(+", "1", "2)"}, false, false, true},
        {"prefixes belong to the token", "'_.ZOOM _W", {"'_.ZOOM", "_W"}},
        {"white space ignored keeps blanks", "Some text here\nnext", {"Some text here", "next"}, true},
        {"a quoted name ends at its quote where blanks are text",
         "\"/tmp/my plan.dxf\" _SAVEAS",
         {"/tmp/my plan.dxf", "_SAVEAS"},
         true},
        {"macro symbols are plain text when ignored", "^C^C_LINE;", {"^C^C_LINE;"}},
        {"macro symbols are tokens of their own",
         "*^C^C_LINE;0,0 \\;^p'_ZOOM",
         {"*", "^C", "^C", "_LINE", ";", "0,0", "\\", ";", "^p", "'_ZOOM"},
         false,
         false,
         false,
         false},
        {"a caret at the end is plain text", "A^", {"A^"}, false, false, false, false},
        {"macro symbols inside quotes and LISP stay",
         "\"a;b\" (c ^C)",
         {"a;b", "(c ^C)"},
         false,
         false,
         false,
         false},
    };
    for (const TokenizeCase& c : cases)
        EXPECT_EQ(Tokenize(c), c.tokens) << c.name;
}

// A typed entry runs once its first token is complete; until then the complete-token form gives
// nothing.
TEST(CFxExpressionParser, CompleteTokenOfATypedEntry) {
    // A closing parenthesis alone does not complete an expression: "(+ 1 2)" gives nothing until a
    // line feed follows. With white space ignored a blank is text, so "Some text " still waits
    // while "Some text\n" is complete. An entry of nothing but a line feed, or of empty quotes and
    // a line feed, gives the line feed itself.
    struct Case {
        const char* input;
        const char* token;
        bool whiteSpaceIgnored = false;
        bool doubleQuotesIgnored = false;
        bool lispIgnored = false;
    } const cases[] = {
        {"LIN", ""},
        {"LINE ", "LINE"},
        {"LINE\n", "LINE"},
        {"\n", "\n"},
        {"", ""},
        {"  ", ""},
        {"\"a b", ""},
        {"\"a b\" ", "a b"},
        {"\"\"\n", "\n"},
        {"(+ 1\n", ""},
        {"(+ 1 2)", ""},
        {"(+ 1 2)\n", "(+ 1 2)"},
        {"(+ 1 ", "(+", false, false, true},
        {"\"a ", "\"a", false, true},
        {"Some text ", "", true},
        {"Some text\n", "Some text", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFxExpressionParser::ExtractToken(CFxString(c.input), c.whiteSpaceIgnored, true,
                                                    c.doubleQuotesIgnored, true, c.lispIgnored)
                      .toUtf8(),
                  c.token)
            << c.input;
    }
}

// Reads the parser until it is empty, so a second call on it finds nothing. Items that are not
// strings are written as "#" and their type code, for example "#5003", to keep their place in the
// order visible.
std::vector<std::string> Drain(CFxExpressionParser& parser) {
    std::vector<std::string> out;
    OdResBufPtr token;
    while (parser.GetToken(token)) {
        if (token->restype() == OdResBuf::kRtString)
            out.push_back(CFxString(token->getString()).toUtf8());
        else
            out.push_back("#" + std::to_string(token->restype()));
    }
    return out;
}

// Each item is appended after last(), so an item that is itself a chain would be joined whole. An
// empty list gives a null pointer.
OdResBufPtr Chain(std::initializer_list<OdResBufPtr> items) {
    OdResBufPtr head;
    for (const OdResBufPtr& item : items) {
        if (head.isNull())
            head = item;
        else
            head->last()->setNext(item.get());
    }
    return head;
}

TEST(CFxExpressionParser, LinesSplitWordsStayWholeOtherItemsPassThrough) {
    // Text of code 1000 is split at blanks, while 5005 is one token whatever it contains. The
    // empty line at the end still counts as a token.
    CFxExpressionParser parser(
        nullptr, Chain({OdResBuf::newRb(1000, "LINE 0,0"), OdResBuf::newRb(5005, "a name with blanks"),
                        OdResBuf::newRb(5003, OdInt16(7)), OdResBuf::newRb(1000, "")}));
    EXPECT_EQ(Drain(parser), (std::vector<std::string>{"LINE", "0,0", "a name with blanks", "#5003", ""}));
    EXPECT_TRUE(parser.IsEmpty());
}

TEST(CFxExpressionParser, BufferHoldsTheUnreadRestAndClears) {
    CFxExpressionParser parser(nullptr, Chain({OdResBuf::newRb(1000, "A B C"), OdResBuf::newRb(5005, "D")}));
    OdResBufPtr token;
    ASSERT_TRUE(parser.GetToken(token));
    // Only "A" has been taken, so the buffer starts with the rest of that line, "B C", as one
    // unsplit item, followed by the untouched "D".
    const OdResBufPtr rest = parser.GetBuffer();
    ASSERT_FALSE(rest.isNull());
    EXPECT_EQ(CFxString(rest->getString()).toUtf8(), "B C");
    ASSERT_FALSE(rest->next().isNull());
    EXPECT_EQ(CFxString(rest->next()->getString()).toUtf8(), "D");
    // The copy is the caller's: reading on is unaffected.
    EXPECT_EQ(Drain(parser), (std::vector<std::string>{"B", "C", "D"}));

    CFxExpressionParser cleared(nullptr, OdResBuf::newRb(1000, "X Y"));
    ASSERT_TRUE(cleared.GetToken(token));
    cleared.ClearBuffer();
    EXPECT_TRUE(cleared.GetBuffer().isNull());
    EXPECT_FALSE(cleared.GetToken(token));
}

TEST(CFxExpressionParser, LinkedParsersAreReadInTheOrderTheyWereLinked) {
    CFxExpressionParser waiting(nullptr, OdResBuf::newRb(1000, "own"));
    waiting.SetNextParser(new CFxExpressionParser(nullptr, OdResBuf::newRb(1000, "first")));
    // The second call must not replace the first link: the new parser goes to the end of the line.
    waiting.SetNextParser(new CFxExpressionParser(nullptr, OdResBuf::newRb(1000, "second")));
    EXPECT_EQ(Drain(waiting), (std::vector<std::string>{"own", "first", "second"}));
}

TEST(CFxExpressionParser, OptionsSwitchSettingsOnAndTheCurrentParserNeverOutlivesItsObject) {
    CFxExpressionParserData options;
    options.Set(CFxExpressionParserData::kSuppressCommandOutput, true);
    options.Set(CFxExpressionParserData::kIgnoreLisp, true);
    {
        CFxExpressionParser parser(nullptr, OdResBufPtr(), &options);
        EXPECT_TRUE(parser.IsCommandOutputSuppressed());
        EXPECT_TRUE(parser.IsLISPIgnored());
        EXPECT_FALSE(parser.IsWhiteSpaceIgnored());
        // The parser is registered just before its block ends, so its destruction has to reset the
        // static pointer, which would otherwise dangle.
        CFxExpressionParser::SetStaticExpressionParser(&parser);
    }
    EXPECT_EQ(CFxExpressionParser::GetStaticExpressionParser(), nullptr);
}

TEST(CFxCommandToken, KindsAndNameWithoutPrefixes) {
    struct Case {
        const char* text;
        const char* name;
        bool quoted;
        bool lisp;
    } const cases[] = {
        {"LINE", "LINE", false, false},      {"_LINE", "LINE", false, false},
        {"'_.ZOOM", "ZOOM", true, false},    {"._DOCINIT", "DOCINIT", false, false},
        {"(+ 1 2)", "(+ 1 2)", false, true}, {"'(setq a 1)", "(setq a 1)", true, true},
    };
    // The leading quote sets IsQuoted and is dropped, and "_" and "." are dropped in either order.
    // A LISP expression loses only its quote.
    for (const Case& c : cases) {
        const CFxCommandToken token(CFxString(c.text), static_cast<CFxExpressionParser*>(nullptr));
        EXPECT_EQ(token.GetCommandName().toUtf8(), c.name) << c.text;
        EXPECT_EQ(token.IsQuoted(), c.quoted) << c.text;
        EXPECT_EQ(token.IsLISP(), c.lisp) << c.text;
    }
}

TEST(CFxString, EncodeHTMLWritesMarkupAsEntities) {
    // The "&" of an entity just written must not be encoded again, or "<" would end up as
    // "&amp;lt;".
    EXPECT_EQ(CFxString("a<b> & \"c\"").EncodeHTML().toUtf8(), "a&lt;b&gt; &amp; &quot;c&quot;");
}

} // namespace
