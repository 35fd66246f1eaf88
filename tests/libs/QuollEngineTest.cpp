// The LISP engine library through its exports and its host interface: a table of readings and
// evaluations, errors that end in "; error: " and RTERROR, commands defined and run through the
// host, and files loaded as named or found by the host.

#include "CQuollEngine.h"
#include "FxQuietLispKernel.h"
#include "kvt_resbufW.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <map>
#include <string>
#include <vector>

namespace {

QString Q(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A host that records what the engine asks of it.
class RecordingKernel : public FxQuietLispKernel {
public:
    // Writes four fixed decimals, so 1.5 shows as 1.5000 in the expected texts below. Text that
    // does not fit is cut to size - 1 characters to leave room for the closing zero; only a buffer
    // without room for that zero is refused.
    int RealToString(double value, char16_t* buffer, int size) override {
        const std::u16string text = QString::number(value, 'f', 4).toStdU16String();
        if (size < 1)
            return -1;
        const int n = std::min<int>(size - 1, static_cast<int>(text.size()));
        std::copy(text.begin(), text.begin() + n, buffer);
        buffer[n] = 0;
        return 0;
    }
    // Knows just the names a test has put into files. For another name it returns -1 and leaves
    // path as it was, which is how the tests stage a file that cannot be found.
    int FindFile(const CFxString& name, CFxString& path, int) override {
        const auto it = files.find(QString::fromStdU16String(name.str()));
        if (it == files.end())
            return -1;
        path = CFxString(it->second.toStdU16String());
        return 0;
    }
    int DefineCommand(const char16_t* name, short) override {
        defined.push_back(Q(name));
        return 0;
    }
    // Each call is recorded as "type:value" items joined by blanks.
    int ExecuteCommand(kvt_resbufW* chain) override {
        QStringList items;
        for (const kvt_resbufW* rb = chain; rb; rb = rb->next) {
            QString value;
            // The value is a union, so restype decides which member may be read. A type without a
            // case here is recorded with its number and an empty value.
            switch (rb->restype) {
            case 5005:
                value = Q(rb->value.string);
                break;
            case 5003:
                value = QString::number(rb->value.shortValue);
                break;
            case 5010:
                value = QString::number(rb->value.longValue);
                break;
            case 5001:
                value = QString::number(rb->value.real);
                break;
            case 5009:
                value = QStringLiteral("%1,%2,%3")
                            .arg(rb->value.point[0])
                            .arg(rb->value.point[1])
                            .arg(rb->value.point[2]);
                break;
            }
            items << QStringLiteral("%1:%2").arg(rb->restype).arg(value);
        }
        commands << items.join(' ');
        // The call is recorded before this result goes back, so a test can make the command fail
        // and still see what was asked for.
        return commandResult;
    }
    int WriteMessage(int, const char16_t* text, int, int) override {
        messages << Q(text);
        return -1;
    }
    int WriteText(const char16_t* text) override {
        texts << Q(text);
        return 0;
    }
    // The user asks to stop from the breakAfter-th question on (never with -1).
    bool IsUserBreak() override {
        // breakAsks counts each question, while breakChecks moves only when breakAfter is not
        // negative, because the && stops early. With breakAfter at 3, the first two questions get
        // no and the third gets yes, as does each later one until the test resets the fields.
        ++breakAsks;
        return breakAfter >= 0 && ++breakChecks >= breakAfter;
    }

    int breakAsks = 0;
    int breakAfter = -1;
    int breakChecks = 0;
    std::map<QString, QString> files;
    // What a program prints arrives in texts through WriteText; echoed values and errors arrive in
    // messages through WriteMessage. Tests compare the two apart.
    QStringList defined, commands, messages, texts;
    int commandResult = 0;
};

class QuollEngineTest : public ::testing::Test {
protected:
    // The engine is reached only through the two exported functions, as a host program would reach
    // it. A failed assertion leaves this method at once, so no null function pointer is called.
    void SetUp() override {
        ASSERT_TRUE(m_library.load()) << m_library.errorString().toStdString();
        m_create = reinterpret_cast<CreateQuollFunc>(m_library.resolve("CreateQuoll"));
        m_delete = reinterpret_cast<DeleteQuollFunc>(m_library.resolve("DeleteQuoll"));
        ASSERT_TRUE(m_create && m_delete);
        engine = m_create();
        ASSERT_NE(engine, nullptr);
        // The engine works with this fixture's kernel from here on. TearDown deletes the engine
        // before the fixture's members are destroyed, so the kernel outlives it.
        engine->Attach(&kernel);
    }
    // GoogleTest calls this even after SetUp has failed, when there may be no engine. The engine
    // is handed back to the library that made it rather than deleted here, since the two sides
    // need not share an allocator.
    void TearDown() override {
        if (engine)
            m_delete(engine);
    }

    // Evaluates as a request's value (no echo).
    OdResBufPtr Eval(const char* text, int flag = 1) {
        // Starts as a null pointer, so an evaluation that sets no result can be told from one that
        // gives nil: Describe shows the first as "null" and the second as "5019".
        OdResBufPtr result;
        // A flag of 1 returns the value silently; 0 treats the text as typed at the prompt and
        // also echoes its value through WriteMessage.
        engine->Evaluate(CFxString(text), result, flag);
        return result;
    }

    RecordingKernel kernel;
    CQuollEngine* engine = nullptr;

private:
    QLibrary m_library{QString::fromLocal8Bit(FX_LIB_QUOLL)};
    CreateQuollFunc m_create = nullptr;
    DeleteQuollFunc m_delete = nullptr;
};

// The result as "type value".
std::string Describe(const OdResBufPtr& rb) {
    if (rb.isNull())
        return "null";
    QString value;
    // The type number stays in front of the value, so the tables check the kind of a number as
    // well as its size: "5003 3" is a short integer, "5010 100000" a long one and "5001 3.5" a
    // real.
    switch (rb->restype()) {
    case OdResBuf::kRtInt16:
    case OdResBuf::kRtInt32:
        value = QString::number(rb->getInt32());
        break;
    case OdResBuf::kRtDouble:
        // Twelve significant digits keep 10000000000 out of exponent form and still hide the
        // rounding noise of a double.
        value = QString::number(rb->getDouble(), 'g', 12);
        break;
    case OdResBuf::kRtString:
        value = QString::fromStdU16String(std::u16string(rb->getString().c_str()));
        break;
    case OdResBuf::kRtPoint3d: {
        const OdGePoint3d p = rb->getPoint3d();
        value = QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z);
        break;
    }
    default:
        break;
    }
    // Types without a case above, such as nil and T, have no value text. Trimming removes the
    // blank left behind, so they read "5019" and "5021".
    return (QString::number(rb->restype()) + ' ' + value).trimmed().toStdString();
}

struct EvalCase {
    const char* name;
    const char* input;
    const char* result;
};

// Each row runs in a fixture of its own, so symbols set in one are unknown in the next. The
// integer rows walk along the limits: 100000 no longer fits 16 bits and is long, and 100000 *
// 100000 passes 2147483647 and turns real. Negating -2147483648, or dividing it by -1, would give
// 2147483648, one more than 32 bits hold, so these turn real as well.
const EvalCase kEvalCases[] = {
    {"integer sum", "(+ 1 2)", "5003 3"},
    {"mixed sum is real", "(+ 1 2.5)", "5001 3.5"},
    {"negation", "(- 5)", "5003 -5"},
    {"integer division truncates", "(/ 7 2)", "5003 3"},
    {"real division", "(/ 7 2.0)", "5001 3.5"},
    {"overflow becomes real", "(* 100000 100000)", "5001 10000000000"},
    {"long integer", "100000", "5010 100000"},
    {"negating the least integer becomes real", "(- -2147483648)", "5001 2147483648"},
    {"negating the largest integer stays integral", "(- 2147483647)", "5010 -2147483647"},
    {"dividing the least integer by -1 becomes real", "(/ -2147483648 -1)", "5001 2147483648"},
    {"beyond 32 bits reads as real", "3000000000", "5001 3000000000"},
    {"reals in every form", "(+ .5 1. 1e1 -2.5E-1)", "5001 11.25"},
    {"strcat with escapes", R"((strcat "a" "b\"c" "\\" "\101"))", "5005 ab\"c\\A"},
    {"if then", R"((if (< 1 2) "yes" "no"))", "5005 yes"},
    {"if without else", "(if (> 1 2) 1)", "5019"},
    {"numbers compare across kinds", "(= 1 1.0)", "5021"},
    {"chains compare pairwise", "(< 1 2 2)", "5019"},
    {"strings compare", R"((= "ab" "ab"))", "5021"},
    {"several forms give the last", "(setq a 1 b (+ a 1)) b", "5003 2"},
    {"progn", "(progn 1 2 3)", "5003 3"},
    {"quoted list of three numbers is a point", "'(1 2 3)", "5009 1,2,3"},
    {"two numbers are a point in the plane", "(quote (1 2.5))", "5009 1,2.5,0"},
    {"comments", "; leading\n(+ 1 1) ; trailing", "5003 2"},
    {"nil and T", "nil t", "5021"},
    {"nil", "NIL", "5019"},
    {"unbound symbol is nil", "nothing-here", "5019"},
    {"defun with locals", "(defun f (x / y) (setq y (* x 2)) y) (f 21)", "5003 42"},
    {"symbols ignore case", "(DeFun g () 5) (G)", "5003 5"},
    {"locals come back after the call", "(setq y 7) (defun h (/ y) (setq y 1)) (h) y", "5003 7"},
};

// GoogleTest finds this by the argument's namespace and prints the row's name in place of the raw
// bytes of the struct.
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << c.name;
}

class QuollEvalTable : public QuollEngineTest, public ::testing::WithParamInterface<EvalCase> {};

TEST_P(QuollEvalTable, Evaluates) {
    EXPECT_EQ(Describe(Eval(GetParam().input)), GetParam().result);
    // An empty list shows two things: no error was reported on the way, and a request's value was
    // not echoed.
    EXPECT_TRUE(kernel.messages.isEmpty()) << kernel.messages.join('|').toStdString();
}

// GoogleTest accepts only letters, digits and underscores in the name of a case, so "nil and T"
// becomes nil_and_T. Two rows whose names become equal this way would be refused as duplicates.
INSTANTIATE_TEST_SUITE_P(Cases, QuollEvalTable, ::testing::ValuesIn(kEvalCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// The input is a std::string, unlike in EvalCase, because some rows build their text at run time.
struct ErrorCase {
    const char* name;
    std::string input;
    const char* message;
};

const std::vector<ErrorCase>& ErrorCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<ErrorCase> cases = {
        {"open list", "(+ 1", "; error: malformed list on input"},
        {"extra paren", ")", "; error: extra right paren on input"},
        {"open string", "\"abc", "; error: malformed string on input"},
        {"unknown function", "(foo 1)", "; error: no function definition: FOO"},
        {"not a number", R"((+ 1 "a"))", "; error: bad argument type: numberp: \"a\""},
        {"divide by zero", "(/ 1 0)", "; error: divide by zero"},
        {"too few arguments", "(defun f (x) x) (f)", "; error: too few arguments"},
        {"too many arguments", "(defun f (x) x) (f 1 2)", "; error: too many arguments"},
        {"runaway recursion", "(defun r () (r)) (r)", "; error: stack overflow"},
        {"nesting beyond the bound", std::string(5000, '(') + std::string(5000, ')'),
         "; error: nesting too deep on input"},
        {"a number is no function", "(1 2)", "; error: bad function: 1"},
        {"strcat of a number", "(strcat \"a\" 1)", "; error: bad argument type: stringp 1"},
        {"a string doubled without end", "(setq s \"x\") (defun d () (setq s (strcat s s)) (d)) (d)",
         "; error: string too long"},
        {"a list read beyond the bound",
         "'(" +
             [] {
                 std::string items;
                 // Makes 262145 items, one more than 256 * 1024, so that the reader's bound on the
                 // length of a list is passed by a single item.
                 for (int i = 0; i < 256 * 1024 + 1; ++i)
                     items += "1 ";
                 return items;
             }() +
             ")",
         "; error: list too long"},
    };
    return cases;
}

TEST_F(QuollEngineTest, ErrorsAreReportedAndGiveRtError) {
    // The rows share one engine, so a function defined in one row is still there in the next and
    // is simply redefined. The messages are cleared for each row, and the comparison then demands
    // exactly one message.
    for (const ErrorCase& c : ErrorCases()) {
        SCOPED_TRACE(c.name);
        kernel.messages.clear();
        EXPECT_EQ(Describe(Eval(c.input.c_str())), "-5001");
        EXPECT_EQ(kernel.messages, QStringList{QString::fromUtf8(c.message)});
    }
    // The engine is still usable after every error.
    EXPECT_EQ(Describe(Eval("(+ 2 2)")), "5003 4");
}

TEST_F(QuollEngineTest, AnEmptyTextLeavesTheResultAlone) {
    // The preset type 5000 is the marker: were the engine to write nil or to clear the pointer for
    // a text without forms, Describe would give "5019" or "null".
    OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
    engine->Evaluate(CFxString(" ; only a comment"), result, 1);
    EXPECT_EQ(Describe(result), "5000");
}

TEST_F(QuollEngineTest, DefiningCommandFunctionsDefinesCommandsAndRedefinitionReplaces) {
    Eval("(defun C:hello () 1) (defun helper () 2)");
    // The prefix C: makes a function a command, and the host hears the name in capitals without
    // the prefix. A plain function such as helper is not reported.
    EXPECT_EQ(kernel.defined, QStringList{"HELLO"});
    Eval("(defun c:HELLO () 3)");
    // The host is told again when a command is redefined, even with the same name in other case,
    // and the later body is the one that runs.
    EXPECT_EQ(kernel.defined, (QStringList{"HELLO", "HELLO"}));
    EXPECT_EQ(Describe(Eval("(C:HELLO)")), "5003 3");
}

TEST_F(QuollEngineTest, PrincAndPromptWriteTextAndTypedValuesAreEchoed) {
    Eval(R"((princ "a<b") (princ 12) (princ 1.5) (prompt "\nnext"))");
    // Printed text is raw: strings come without quotes, and the real went through the host's
    // RealToString. The echo further down shows a string in quotes instead.
    EXPECT_EQ(kernel.texts, (QStringList{"a<b", "12", "1.5000", "\nnext"}));
    // A typed expression shows its value; (princ) shows nothing; a request's value is not shown.
    Eval("(+ 1 2)", 0);
    Eval("(princ)", 0);
    Eval(R"((strcat "x" "y"))", 0);
    Eval("(+ 5 5)", 1);
    EXPECT_EQ(kernel.messages, (QStringList{"3", "\"xy\""}));
}

// Dotted lists read and show as written, and the list functions keep their tails.
TEST_F(QuollEngineTest, ListsAndDottedPairsShowAsWritten) {
    // These rows are evaluated with flag 0 and compared by their echo, since a dotted pair has no
    // value text in Describe. A tail that is itself a list merges into it, so (1 . (2 3)) shows as
    // (1 2 3), and a nil tail vanishes. The assoc rows show that keys match by value: 2.0 finds 2,
    // and a list finds an equal list.
    const struct {
        const char* input;
        const char* shown;
    } cases[] = {
        {"'(1 . 2)", "(1 . 2)"},
        {"'(1 2 . \"a\")", "(1 2 . \"a\")"},
        {"'(1 . (2 3))", "(1 2 3)"},
        {"'(1 . nil)", "(1)"},
        {"(car '(1 2))", "1"},
        {"(car nil)", "nil"},
        {"(cdr '(1 2 3))", "(2 3)"},
        {"(cdr '(1 . 2))", "2"},
        {"(cdr '(1 2 . 3))", "(2 . 3)"},
        {"(cdr '(1))", "nil"},
        {"(cons 1 2)", "(1 . 2)"},
        {"(cons 1 '(2 . 3))", "(1 2 . 3)"},
        {"(cons 1 nil)", "(1)"},
        {"(list 1 \"a\" (list) 2.5)", "(1 \"a\" nil 2.5000)"},
        {"(assoc 2 '((1 . \"a\") (2 . \"b\")))", "(2 . \"b\")"},
        {"(assoc 2.0 '((1 . \"a\") (2 . \"b\")))", "(2 . \"b\")"},
        {"(assoc \"x\" '(3 (\"x\" 1)))", "(\"x\" 1)"},
        {"(assoc '(1 . 2) '(((1 . 2) . 3)))", "((1 . 2) . 3)"},
        {"(assoc 9 '((1 . 2)))", "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        kernel.messages.clear();
        Eval(c.input, 0);
        EXPECT_EQ(kernel.messages, QStringList{QString::fromUtf8(c.shown)});
    }
    // A dot needs at least one item before it and exactly one after it. The first three rows fail
    // as they run, the last three while they are read; both kinds give the same error type.
    const struct {
        const char* input;
        const char* message;
    } errors[] = {
        {"(car 1)", "; error: bad argument type: listp 1"},
        {"(cdr \"a\")", "; error: bad argument type: listp \"a\""},
        {"(cons 1)", "; error: too few arguments"},
        {"'(. 1)", "; error: malformed dotted pair on input"},
        {"'(1 . 2 3)", "; error: malformed dotted pair on input"},
        {"'(1 .)", "; error: malformed dotted pair on input"},
    };
    for (const auto& c : errors) {
        SCOPED_TRACE(c.input);
        kernel.messages.clear();
        EXPECT_EQ(Describe(Eval(c.input)), "-5001");
        EXPECT_EQ(kernel.messages, QStringList{QString::fromUtf8(c.message)});
    }
    // A dotted pair is no point and no command input.
    EXPECT_EQ(Describe(Eval("'(1 . 2)")), "5000");
    EXPECT_EQ(Describe(Eval("(command '(1 . 2))")), "-5001");
}

TEST_F(QuollEngineTest, CommandArgumentsBecomeTypedCommandInput) {
    // Each argument picks its type by value: 1 fits a short integer but 70000 needs a long one,
    // and a list of two numbers becomes a point with z = 0. The empty string is passed on as an
    // item of its own and not dropped.
    const OdResBufPtr result = Eval(R"((command "_LINE" 1 70000 2.5 '(1 2) '(1 2 3) ""))");
    EXPECT_EQ(Describe(result), "5019");
    EXPECT_EQ(kernel.commands,
              QStringList{"5005:_LINE 5003:1 5010:70000 5001:2.5 5009:1,2,0 5009:1,2,3 5005:"});
    // Without arguments the host is still called, with an empty chain, which the kernel records as
    // an empty string.
    Eval("(command)");
    EXPECT_EQ(kernel.commands.last(), "");
}

TEST_F(QuollEngineTest, CommandCancelledOrFailedEndsTheEvaluation) {
    // With -1000 the command counts as cancelled: the error is reported and the princ after it
    // never runs. The result -1 ends the evaluation too, but -3 does not, and command then returns
    // nil.
    kernel.commandResult = -1000;
    EXPECT_EQ(Describe(Eval(R"((command "_LINE") (princ "after"))")), "-5001");
    EXPECT_EQ(kernel.messages, QStringList{"; error: Function cancelled"});
    EXPECT_TRUE(kernel.texts.isEmpty());
    kernel.commandResult = -1;
    EXPECT_EQ(Describe(Eval(R"((command "_LINE"))")), "-5001");
    kernel.commandResult = -3;
    EXPECT_EQ(Describe(Eval(R"((command "_LINE"))")), "5019");
    // The host's result is still -3, which was accepted just before, so this error comes from the
    // argument: a symbol cannot be turned into command input.
    EXPECT_EQ(Describe(Eval(R"((command 'x))")), "-5001");
}

// Work that would run for hours asks the host now and then whether the user asked to stop.
TEST_F(QuollEngineTest, ALongEvaluationEndsWhenTheUserAsksToStop) {
    kernel.breakAfter = 3;
    // Each call makes two more, so a depth of 40 means about 2^41 calls, far more than a test
    // could wait for. Only the break can end it.
    EXPECT_EQ(Describe(Eval("(defun h (n) (if (= n 0) 0 (progn (h (- n 1)) (h (- n 1))))) (h 40)")), "-5001");
    EXPECT_EQ(kernel.messages, QStringList{"; error: Function cancelled"});
    // Exactly three questions means that the engine takes the first yes as final and does not ask
    // again while it unwinds.
    EXPECT_EQ(kernel.breakChecks, 3);
    kernel.breakAfter = -1;
    // The definition made before the break has survived, and with a small depth the same function
    // runs to its end.
    EXPECT_EQ(Describe(Eval("(h 3)")), "5003 0");
}

// Only regular files are read: a device or a pipe would hold the program in the read.
TEST_F(QuollEngineTest, LoadRefusesWhatIsNotARegularFile) {
    QTemporaryDir folder;
    const QString fifo = folder.filePath("pipe.lsp");
    // Nobody ever writes to this pipe. Simply opening it for reading would block, so a loader that
    // opens first and checks later would hang here instead of failing.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& name : {QStringLiteral("/dev/zero"), fifo, folder.path()}) {
        SCOPED_TRACE(name.toStdString());
        // The host's file search finds whatever exists under the name.
        kernel.files[name] = name;
        kernel.messages.clear();
        EXPECT_FALSE(engine->LoadFile(CFxString(name.toStdU16String())));
        EXPECT_EQ(kernel.messages, QStringList{QStringLiteral("; error: LOAD failed: \"%1\"").arg(name)});
    }
}

TEST_F(QuollEngineTest, FilesLoadAsNamedOrThroughTheHostSearch) {
    QTemporaryDir folder;
    const QString file = folder.filePath("tools.lsp");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The file defines a command and sets a variable, so a load can be checked both by what the
    // host hears and by a value the engine keeps.
    out.write("; tools\n(defun C:TOOL () (princ \"tool\") (princ))\n(setq loaded 5)\n");
    out.close();

    // The kernel's files map is still empty, so this load succeeds by the full path alone.
    EXPECT_TRUE(engine->LoadFile(CFxString(file.toStdU16String())));
    EXPECT_EQ(kernel.defined, QStringList{"TOOL"});
    EXPECT_EQ(Describe(Eval("loaded")), "5003 5");

    kernel.files["tools.lsp"] = file;
    // The variable is set to 0 first, so reading 5 afterwards proves that the file ran again, this
    // time found through the host's search.
    EXPECT_EQ(Describe(Eval(R"((setq loaded 0) (load "tools.lsp") loaded)")), "5003 5");

    EXPECT_FALSE(engine->LoadFile(CFxString("missing.lsp")));
    EXPECT_EQ(kernel.messages, QStringList{"; error: LOAD failed: \"missing.lsp\""});
    // Inside LISP a failed load is an error that ends the evaluation, while LoadFile reports the
    // same failure by returning false.
    EXPECT_EQ(Describe(Eval(R"((load "missing.lsp"))")), "-5001");
}

// A loaded file's error names the file and the line where the failing form begins: a form that
// fails as it runs stops the file there, and one that cannot be read runs none of the file.
TEST_F(QuollEngineTest, AFileWithAnErrorStopsThereAndNamesTheFileAndLine) {
    QTemporaryDir folder;
    // Returning destroys the QFile, which flushes and closes it, so the text is complete on disk
    // before the engine reads it.
    const auto write = [&](const char* name, const char* text) {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return out.fileName();
    };
    const QString runs =
        write("runs.lsp", "(setq first 1)\n\n(setq x\n  (undefined-call))\n(setq second 2)\n");
    EXPECT_FALSE(engine->LoadFile(CFxString(runs.toStdU16String())));
    EXPECT_EQ(kernel.messages, QStringList{"; error: no function definition: UNDEFINED-CALL (in " + runs +
                                           ", the form that begins on line 3)"});
    // Forms before the failing one keep their effect and those after it never run, so second is
    // still unbound and gives nil.
    EXPECT_EQ(Describe(Eval("first")), "5003 1");
    EXPECT_EQ(Describe(Eval("second")), "5019");

    const QString open = write("open.lsp", "(setq third 3)\n; a comment (\n(defun f ()\n  (princ \"x\")\n");
    kernel.messages.clear();
    EXPECT_FALSE(engine->LoadFile(CFxString(open.toStdU16String())));
    EXPECT_EQ(kernel.messages, QStringList{"; error: malformed list on input (in " + open +
                                           ", the form that begins on line 3)"});
    EXPECT_EQ(Describe(Eval("third")), "5019") << "no form of an unreadable file ran";

    // A file loaded from a loaded file: the innermost one is named.
    const QString outer =
        write("outer.lsp", QStringLiteral("(load \"%1\")\n").arg(open).toUtf8().constData());
    kernel.messages.clear();
    EXPECT_EQ(Describe(Eval(QStringLiteral("(load \"%1\")").arg(outer).toUtf8().constData())), "-5001");
    // The place is added once, by the file in which the error arose; outer.lsp adds nothing as the
    // error passes through it.
    EXPECT_EQ(kernel.messages, QStringList{"; error: malformed list on input (in " + open +
                                           ", the form that begins on line 3)"});
}

TEST_F(QuollEngineTest, WithoutAHostNothingIsWrittenAndNothingThrows) {
    engine->Attach(nullptr);
    // The first two forms would each call the host, to print and to define a command. Both are
    // passed over quietly, and the third still gives its error as a result although there is
    // nobody to report it to.
    EXPECT_EQ(Describe(Eval(R"((princ "x") (defun C:X () 1) (+ 1 "a"))")), "-5001");
    EXPECT_FALSE(engine->LoadFile(CFxString("nowhere.lsp")));
}

// The engine keeps a record of the dialogs of extensions and hands it out for the dialog library.
TEST_F(QuollEngineTest, DialogsOfExtensionsAreRecorded) {
    // The engine hands the record out untyped, so the cast is unchecked and both sides must agree
    // on QuollDialogRecord. The pointer stays valid through the calls below and shows their
    // effects directly.
    auto* record = static_cast<QuollDialogRecord*>(engine->GetDialogData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(engine->DialogCreated(3), 5100);
    EXPECT_EQ(engine->DialogCreated(4), 5100);
    EXPECT_EQ(engine->DialogStarted(), 5100);
    EXPECT_EQ(record->open, (std::vector<int>{3, 4}));
    EXPECT_EQ(record->started, 1);
    EXPECT_EQ(engine->DialogsTerminated(), 5100);
    EXPECT_TRUE(record->open.empty());
    // Two dialogs were open, but the count is 1: it counts the calls that end dialogs, not the
    // dialogs ended.
    EXPECT_EQ(record->terminated, 1);
}

TEST_F(QuollEngineTest, StartAndStopKeepTheState) {
    EXPECT_FALSE(engine->IsStarted());
    engine->Start();
    EXPECT_TRUE(engine->IsStarted());
    engine->Stop();
    EXPECT_FALSE(engine->IsStarted());
}

} // namespace

// Hostile LISP input, one row each: what it does, the message it ends with, whether the user
// presses Escape (at the given question) and how often Escape is asked at least. Memory is bounded
// for all values together, the evaluation asks for Escape after every string of megabytes it makes
// (each a few tens of milliseconds of page faults on a busy machine), and afterwards the memory is
// given back and the engine works on.
struct HostileLispCase {
    const char* kind;
    const char* input;
    const char* message;
    int escapeAt;
    int asks;
};

// A string of 2^21 characters (4 MB), then copies of it gathered into a list without end.
constexpr const char* kDoubling = "(setq s \"x\") (defun d (n) (if (= n 0) s (progn (setq s (strcat s s)) "
                                  "(d (- n 1))))) (d 21) ";

TEST_F(QuollEngineTest, HostileInputEndsWithAMessageWithinBoundsAndEscapeIsAsked) {
    // Adding an empty string makes strcat build a new copy each time, where s alone could be
    // shared. At 4 MB each, 200 copies would need 800 MB. They hang on unfinished cons calls, so
    // the bound must count values that no variable holds yet. This string must outlive the table,
    // which keeps only its c_str().
    const std::string doubleIntoList =
        std::string(kDoubling) + "(defun g (n) (if (= n 0) nil (cons (strcat s \"\") (g (- n 1))))) (g 200)";
    // Here the copies are reachable through the variable l, and the recursion has no end of its
    // own, so only the memory bound stops it.
    const std::string listOfLists =
        std::string(kDoubling) + "(setq l nil) (defun f () (setq l (cons (strcat s \"\") l)) (f)) (f)";
    const HostileLispCase cases[] = {
        {"copies of a capped string gathered into a list", doubleIntoList.c_str(),
         "; error: out of memory for LISP", -1, 60},
        {"copies kept in a variable", listOfLists.c_str(), "; error: out of memory for LISP", -1, 60},
        {"Escape while the list grows", doubleIntoList.c_str(), "; error: Function cancelled", 3, 3},
        {"a string doubled without end", "(setq s \"x\") (defun d () (setq s (strcat s s)) (d)) (d)",
         "; error: string too long", -1, 2},
        {"exponential recursion with Escape",
         "(defun h (n) (if (= n 0) 0 (progn (h (- n 1)) (h (- n 1))))) (h 40)", "; error: Function cancelled",
         2, 2},
    };
    for (const HostileLispCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Frees what the row before left in the variables, so that each row starts with the same
        // amount of memory in use.
        Eval("(setq s nil l nil)");
        kernel.messages.clear();
        kernel.breakAsks = 0;
        // breakChecks must start from zero, or questions counted in an earlier row would bring the
        // Escape too soon.
        kernel.breakChecks = 0;
        kernel.breakAfter = c.escapeAt;
        EXPECT_EQ(Describe(Eval(c.input)), "-5001");
        // Switched off before the engine is used again: the counter has already reached its mark,
        // so each further question would be answered yes and the clean-up itself would be
        // cancelled.
        kernel.breakAfter = -1;
        EXPECT_EQ(kernel.messages, QStringList{QString::fromUtf8(c.message)});
        // Escape is asked after each copy of the 4 MB string (256 MB hold 64 of them), and answered
        // where it is pressed; how much work passes between two asks is bench_lisp_escape's figure.
        EXPECT_GE(kernel.breakAsks, c.asks);
        Eval("(setq s nil l nil)");
        EXPECT_EQ(Describe(Eval("(+ 2 2)")), "5003 4");
    }
}

// A value is shown only up to the echo's length: a list of large strings is not written out whole.
TEST_F(QuollEngineTest, AnEchoedValueIsCutAtTheEchoLength) {
    // Sixteen doublings of one character make 65536. Three of these in a list would be about
    // 196000 characters if written out in full.
    Eval("(setq s \"x\") (defun d (n) (if (= n 0) s (progn (setq s (strcat s s)) (d (- n 1))))) (d 16)");
    kernel.messages.clear();
    Eval("(list s s s)", 0);
    ASSERT_EQ(kernel.messages.size(), 1);
    EXPECT_TRUE(kernel.messages[0].startsWith("(\"xxx"));
    // The one character beyond 4096 is the ellipsis that marks the cut.
    EXPECT_LE(kernel.messages[0].size(), 4096 + 1);
    EXPECT_TRUE(kernel.messages[0].endsWith(QChar(0x2026)));
    kernel.texts.clear();
    Eval("(princ s)");
    // value(0) gives an empty string when nothing was written, so a failure shows as a wrong size
    // and not as a crash.
    EXPECT_EQ(kernel.texts.value(0).size(), 65536) << "princ writes what a program prints, to its own bound";
    kernel.messages.clear();
    Eval("'(1 \"a\" (2 . 3))", 0);
    EXPECT_EQ(kernel.messages, QStringList{"(1 \"a\" (2 . 3))"});
}
