/*
 * Evaluates LISP text: the reader turns it into forms, Eval walks each form, and functions,
 * variables and built-ins are found by name in the one table m_globals. Evaluate and LoadFile are
 * outer doors, where errors thrown further in are caught and written through the kernel. The code
 * behind them throws freely and relies on guards to put depth and bindings back. Values are shared
 * by pointer, and a counted one charges its bytes to a process-wide total, which bounds memory;
 * the bytes made also help decide when Step asks the host whether to stop.
 */
#include "QuollEngine.h"

#include "QuollArgs.h"

#include "CDaVIRIKernel.h"
#include "CFxAPI.h"
#include "QuollChains.h"
#include "QuollEntities.h"
#include "QuollReader.h"
#include "kvt_resbufW.h"
#include "FxRegularFileQt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// Evaluation deeper than this (runaway recursion) ends with an error instead of a crash.
constexpr int kMaxDepth = 1000;
// LISP files larger than this are refused.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// Evaluation steps between two questions to the host whether the user asked to stop.
constexpr std::uint32_t kStepsPerBreakCheck = 4096;
// The longest text princ writes of one value: a program may print more than an echo shows.
constexpr size_t kMaxPrintedLength = 64 * 1024;
// Bytes of values made between two questions whether the user asked to stop: a few steps that
// copy large texts take as long as many small ones, and memory new to the process costs a fault
// per page, tens of milliseconds for a string at the cap on a busy machine. Each string of a few
// megabytes made is followed by a question.
constexpr size_t kMadeBytesPerBreakCheck = 4 * 1024 * 1024;
// What a value costs besides its text and item slots: the value and its shared-pointer block.
constexpr size_t kValueOverhead = sizeof(QuollValue) + 32;

// Both totals belong to the process, so several engines share one memory bound. This one falls
// again as values die.
std::atomic<size_t> g_heldBytes{0};
// Made bytes are not given back when a value dies: the total measures work since the last
// question, so a loop that makes and drops large texts still leads to one.
std::atomic<size_t> g_madeBytes{0};

// Counts the value's bytes against the bound of all LISP values; past it the value goes again
// and the evaluation ends with the error.
QuollPtr Counted(std::shared_ptr<QuollValue> value) {
    // Capacity is charged instead of size, since that is what the buffers really hold. When Take
    // throws, nothing has been added yet, so the release of the value has nothing to give back.
    value->charge.Take(kValueOverhead + value->text.capacity() * sizeof(char16_t) +
                       value->items.capacity() * sizeof(QuollPtr));
    return value;
}

std::string Name(const std::u16string& name) {
    return quoll::Utf8(name);
}

using quoll::Arity;
using quoll::BadArgument;
using quoll::IsPoint;

const QuollValue& NumberArg(QuollEngine& engine, const QuollPtr& value) {
    if (!value->IsNumber())
        BadArgument(engine, "numberp:", value);
    return *value;
}

const std::u16string& StringArg(QuollEngine& engine, const QuollPtr& value) {
    if (value->kind != QuollValue::kString)
        BadArgument(engine, "stringp", value);
    return value->text;
}

// Integer arithmetic stays integral while the result fits 32 bits; otherwise it becomes real.
QuollPtr Arithmetic(QuollEngine& engine, const QuollArgs& args, char op) {
    if (args.empty())
        return quoll::Int(0);
    const QuollValue& first = NumberArg(engine, args[0]);
    // Two results run side by side: whole counts for as long as all operands are integers, real
    // from the start, so the switch to reals needs no second pass. (+ 1 2 0.5) keeps whole 3 and
    // real 3.0 until the 0.5 arrives, then answers 3.5.
    bool integral = first.kind == QuollValue::kInt;
    long long whole = first.integer;
    double real = first.Number();
    if (args.size() == 1 && op == '-') {
        whole = -whole;
        real = -real;
        // Negating -2147483648 gives 2147483648, more than a signed 32-bit integer holds, so the
        // answer becomes real.
        if (integral && whole > INT32_MAX) {
            integral = false;
            real = static_cast<double>(whole);
        }
    }
    for (size_t i = 1; i < args.size(); ++i) {
        const QuollValue& next = NumberArg(engine, args[i]);
        integral = integral && next.kind == QuollValue::kInt;
        if (op == '/' && next.Number() == 0.0)
            throw QuollError("divide by zero");
        switch (op) {
        case '+':
            whole += next.integer, real += next.Number();
            break;
        case '-':
            whole -= next.integer, real -= next.Number();
            break;
        case '*':
            whole *= next.integer, real *= next.Number();
            break;
        default:
            // (/ 7 2) is 3 by integer division, while (/ 7 2.0) is 3.5. The guard also keeps the
            // integer field of a real operand from being used as a divisor.
            if (integral)
                whole /= next.integer;
            real /= next.Number();
            break;
        }
        // whole is wider than 32 bits, so the sum or product of two 32-bit values is exact and can
        // be tested after the step. 2147483647 plus 1 gives 2147483648, which is copied to real
        // and ends the integer track for the remaining arguments.
        if (integral && (whole < INT32_MIN || whole > INT32_MAX)) {
            integral = false;
            real = static_cast<double>(whole);
        }
    }
    return integral ? quoll::Int(static_cast<int32_t>(whole)) : quoll::Real(real);
}

QuollPtr Plus(QuollEngine& e, const QuollArgs& a) {
    return Arithmetic(e, a, '+');
}
QuollPtr Minus(QuollEngine& e, const QuollArgs& a) {
    return Arithmetic(e, a, '-');
}
QuollPtr Times(QuollEngine& e, const QuollArgs& a) {
    return Arithmetic(e, a, '*');
}
QuollPtr Divide(QuollEngine& e, const QuollArgs& a) {
    return Arithmetic(e, a, '/');
}

// Numbers compare with numbers, strings with strings; each neighbouring pair must hold.
QuollPtr Compare(QuollEngine& engine, const QuollArgs& args, int wanted) {
    Arity(args, 1, std::numeric_limits<size_t>::max());
    for (size_t i = 1; i < args.size(); ++i) {
        const QuollPtr& a = args[i - 1];
        const QuollPtr& b = args[i];
        int order;
        if (a->kind == QuollValue::kString && b->kind == QuollValue::kString)
            order = a->text.compare(b->text);
        else
            order = NumberArg(engine, a).Number() < NumberArg(engine, b).Number()   ? -1
                    : NumberArg(engine, a).Number() > NumberArg(engine, b).Number() ? 1
                                                                                    : 0;
        // compare may return any negative or positive number, so the result is brought to -1, 0 or
        // 1 before it is matched with wanted.
        order = order < 0 ? -1 : order > 0 ? 1 : 0;
        if (order != wanted)
            return quoll::Nil();
    }
    return quoll::T();
}

QuollPtr Equal(QuollEngine& e, const QuollArgs& a) {
    return Compare(e, a, 0);
}
QuollPtr Less(QuollEngine& e, const QuollArgs& a) {
    return Compare(e, a, -1);
}
QuollPtr Greater(QuollEngine& e, const QuollArgs& a) {
    return Compare(e, a, 1);
}

QuollPtr Strcat(QuollEngine& engine, const QuollArgs& args) {
    size_t length = 0;
    // The first pass checks types and adds up the length, stopping at the first argument past the
    // cap, so no text is copied for a result that would be refused.
    for (const QuollPtr& arg : args) {
        length += StringArg(engine, arg).size();
        if (length > quoll::kMaxStringLength)
            throw QuollError("string too long");
    }
    quoll::CheckRoom(length * sizeof(char16_t));
    std::u16string text;
    text.reserve(length);
    for (const QuollPtr& arg : args)
        text += arg->text;
    return quoll::String(std::move(text));
}

QuollPtr Princ(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 0, 1);
    if (args.empty())
        return quoll::Quiet();
    if (CDaVIRIKernel* kernel = engine.Kernel())
        kernel->WriteText(engine.Show(args[0], true, kMaxPrintedLength).c_str());
    // Returning the argument means a typed (princ "a") shows a from here and then "a" with quotes
    // from the echo in Evaluate. (princ) without an argument returns the quiet value, which that
    // echo leaves out.
    return args[0];
}

QuollPtr Prompt(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    const std::u16string& text = StringArg(engine, args[0]);
    if (CDaVIRIKernel* kernel = engine.Kernel())
        kernel->WriteText(text.c_str());
    return quoll::Nil();
}

// The arguments become command input: strings, integers (16 or 32 bits), reals and points.
QuollPtr Command(QuollEngine& engine, const QuollArgs& args) {
    // Both vectors get their full size at once and do not grow: the records point at each other
    // and into the texts, and moving either would leave those pointers dangling.
    std::vector<kvt_resbufW> chain(args.size());
    std::vector<std::u16string> texts(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        kvt_resbufW& rb = chain[i];
        rb = kvt_resbufW{};
        const QuollValue& arg = *args[i];
        if (arg.kind == QuollValue::kString) {
            texts[i] = arg.text;
            rb.restype = 5005;
            rb.value.string = texts[i].data();
        } else if (arg.kind == QuollValue::kInt && arg.integer >= SHRT_MIN && arg.integer <= SHRT_MAX) {
            rb.restype = 5003;
            rb.value.shortValue = static_cast<short>(arg.integer);
        } else if (arg.kind == QuollValue::kInt) {
            rb.restype = 5010;
            rb.value.longValue = arg.integer;
        } else if (arg.kind == QuollValue::kReal) {
            rb.restype = 5001;
            rb.value.real = arg.real;
        } else if (IsPoint(args[i])) {
            rb.restype = 5009;
            for (size_t k = 0; k < arg.items.size(); ++k)
                rb.value.point[k] = arg.items[k]->Number();
        } else {
            BadArgument(engine, "command:", args[i]);
        }
        if (i > 0)
            chain[i - 1].next = &rb;
    }
    // Without a host the status is -1, which ends as "command failed". -3 passes like 0, and -1000
    // gives the same text that Step throws on a user break.
    CDaVIRIKernel* kernel = engine.Kernel();
    const int status = kernel ? kernel->ExecuteCommand(chain.empty() ? nullptr : chain.data()) : -1;
    if (status == -1000)
        throw QuollError("Function cancelled");
    if (status != 0 && status != -3)
        throw QuollError("command failed");
    return quoll::Nil();
}

// System variables by name go through the host's extension interface, which checks, converts
// and records the change; the host prints why a variable cannot be set.
QuollPtr GetVar(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    const std::u16string& name = StringArg(engine, args[0]);
    CFxAPI& api = engine.Api();
    kvt_resbufW record{};
    if (api.GetVarW(name.c_str(), &record) != 5100)
        return quoll::Nil();
    QuollPtr value;
    try {
        // Reading the record copies its text, so the host's string can be freed on both ways out.
        // The catch covers, for example, a text over the cap or a value that no longer fits the
        // memory bound.
        value = quoll::ValueOfChain(&record);
    } catch (...) {
        if (record.restype == 5005)
            api.StrFreeW(record.value.string);
        throw;
    }
    if (record.restype == 5005)
        api.StrFreeW(record.value.string);
    return value;
}

QuollPtr SetVar(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 2, 2);
    const std::u16string& name = StringArg(engine, args[0]);
    CFxAPI& api = engine.Api();
    kvt_resbufW* chain = quoll::ToChain(api, {args[1]});
    const int status = api.SetVarW(name.c_str(), chain);
    if (chain)
        api.RelRbW(chain);
    if (status == 5019)
        return quoll::Nil();
    if (status != 5100)
        throw QuollError("rejected function");
    return args[1];
}

QuollPtr Load(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    return engine.Load(StringArg(engine, args[0]));
}

// The list functions. A list made here is bounded like every other list.
const QuollValue& ListArg(QuollEngine& engine, const QuollPtr& value) {
    // nil counts as the empty list; it has no items, so the callers need no case of their own for
    // it.
    if (value->kind != QuollValue::kList && value->kind != QuollValue::kNil)
        BadArgument(engine, "listp", value);
    return *value;
}

QuollPtr Car(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    const QuollValue& list = ListArg(engine, args[0]);
    return list.items.empty() ? quoll::Nil() : list.items.front();
}

QuollPtr Cdr(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    const QuollValue& list = ListArg(engine, args[0]);
    // The rest of a one-item list is its dotted tail or nil: (cdr '(A . B)) is B. A longer list is
    // copied without its first item and keeps its tail, so (A B . C) gives (B . C), and a call
    // costs time in proportion to the length.
    if (list.items.size() <= 1)
        return list.tail ? list.tail : quoll::Nil();
    return quoll::List(QuollArgs(list.items.begin() + 1, list.items.end()), list.tail);
}

QuollPtr Cons(QuollEngine&, const QuollArgs& args) {
    Arity(args, 2, 2);
    // List joins a list tail onto the front item, so (cons 'A '(B C)) is stored as three items,
    // and (cons 'A 'B) as one item with tail B.
    return quoll::List({args[0]}, args[1]);
}

QuollPtr MakeList(QuollEngine&, const QuollArgs& args) {
    return args.empty() ? quoll::Nil() : quoll::List(args);
}

// Equal values: numbers by value, texts and names by content, lists item by item.
bool SameValue(QuollEngine& engine, const QuollPtr& a, const QuollPtr& b) {
    // Each comparison counts as a step, so the user can stop a long walk through nested lists.
    engine.Step();
    // The same object is equal to itself whatever its kind; for functions this is the sole way to
    // be equal, since the last case accepts just T.
    if (a == b)
        return true;
    if (a->IsNumber() && b->IsNumber())
        return a->Number() == b->Number();
    if (quoll::IsNil(a) || quoll::IsNil(b))
        return quoll::IsNil(a) && quoll::IsNil(b);
    if (a->kind != b->kind)
        return false;
    switch (a->kind) {
    case QuollValue::kString:
    case QuollValue::kSymbol:
        return a->text == b->text;
    case QuollValue::kEntityName:
    case QuollValue::kSelectionSet:
        return a->name[0] == b->name[0] && a->name[1] == b->name[1];
    case QuollValue::kList:
        if (a->items.size() != b->items.size() || !a->tail != !b->tail)
            return false;
        for (size_t i = 0; i < a->items.size(); ++i)
            if (!SameValue(engine, a->items[i], b->items[i]))
                return false;
        return !a->tail || SameValue(engine, a->tail, b->tail);
    default:
        return a->kind == QuollValue::kT;
    }
}

// (assoc key list): the first item of the list that is a list whose first item equals the key.
QuollPtr Assoc(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 2, 2);
    // Items that are not lists are passed over without an error. (assoc 2 '((1 . "a") (2 . "b")))
    // returns the whole pair (2 . "b"), not just its value.
    for (const QuollPtr& item : ListArg(engine, args[1]).items) {
        engine.Step();
        if (item->kind == QuollValue::kList && !item->items.empty() &&
            SameValue(engine, item->items[0], args[0]))
            return item;
    }
    return quoll::Nil();
}

// The value that the extension's initialisation set as its result, else the library's path; nil
// with a message when the initialisation refused the load.
QuollPtr LoadExt(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    QuollPtr initResult;
    std::u16string path;
    try {
        path = engine.LoadLibrary(StringArg(engine, args[0]), &initResult);
    } catch (const QuollInitRefused& refused) {
        if (CDaVIRIKernel* kernel = engine.Kernel())
            kernel->WriteMessage(0, QString::fromStdString(refused.what()).toStdU16String().c_str(), 0, 0);
        return quoll::Nil();
    }
    return initResult ? initResult : quoll::String(path);
}

QuollPtr UnloadExt(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    return quoll::String(engine.UnloadLibrary(StringArg(engine, args[0])));
}

struct BuiltinRow {
    const char16_t* name;
    QuollBuiltin function;
};

const BuiltinRow kBuiltins[] = {
    {u"+", Plus},        {u"-", Minus},         {u"*", Times},
    {u"/", Divide},      {u"=", Equal},         {u"<", Less},
    {u">", Greater},     {u"STRCAT", Strcat},   {u"PRINC", Princ},
    {u"PROMPT", Prompt}, {u"COMMAND", Command}, {u"GETVAR", GetVar},
    {u"SETVAR", SetVar}, {u"LOAD", Load},       {u"CAR", Car},
    {u"CDR", Cdr},       {u"CONS", Cons},       {u"LIST", MakeList},
    {u"ASSOC", Assoc},   {u"LOADEXT", LoadExt}, {u"UNLOADEXT", UnloadExt},
};

QuollPtr MakeBuiltin(const BuiltinRow& row) {
    auto value = std::make_shared<QuollValue>();
    value->kind = QuollValue::kBuiltin;
    value->text = row.name;
    value->builtin = row.function;
    return value;
}

// The text in double quotes with its escapes; at most about limit characters of it.
std::u16string Quoted(const std::u16string& text, size_t limit = std::u16string::npos) {
    std::u16string out = u"\"";
    for (char16_t c : text) {
        if (out.size() > limit)
            break;
        switch (c) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\t':
            out += u"\\t";
            break;
        case u'\r':
            out += u"\\r";
            break;
        default:
            out += c;
        }
    }
    return out + u"\"";
}

} // namespace

// Counts the depth of evaluation for the span of one step, also when an error leaves it.
class QuollDepthGuard {
public:
    explicit QuollDepthGuard(QuollEngine& engine) : m_engine(engine) {
        if (++m_engine.m_depth > kMaxDepth) {
            // A constructor that throws gets no destructor call, so the count must be taken back
            // by hand; without this each overflow would leave the depth one too high.
            --m_engine.m_depth;
            throw QuollError("stack overflow");
        }
    }
    ~QuollDepthGuard() { --m_engine.m_depth; }
    QuollDepthGuard(const QuollDepthGuard&) = delete;
    QuollDepthGuard& operator=(const QuollDepthGuard&) = delete;

private:
    QuollEngine& m_engine;
};

QuollEngine::QuollEngine() {
    // The tables go in one after another, so a name in a later table replaces the same name from
    // an earlier one. The entries are ordinary symbols afterwards, which SETQ and DEFUN can
    // replace.
    for (const BuiltinRow& row : kBuiltins)
        m_globals[row.name] = MakeBuiltin(row);
    for (const quoll::BuiltinEntry& row : quoll::EntityBuiltins())
        m_globals[row.name] = MakeBuiltin(BuiltinRow{row.name, row.function});
    for (const quoll::BuiltinEntry& row : quoll::SelectionBuiltins())
        m_globals[row.name] = MakeBuiltin(BuiltinRow{row.name, row.function});
}

void QuollEngine::Evaluate(const CFxString& expression, OdResBufPtr& result, int flag) {
    try {
        // All forms are read before the first one runs, so a syntax error has no partial effect.
        // Text without a form leaves result as it came in.
        const QuollArgs forms = quoll::ReadForms(expression.str());
        if (forms.empty())
            return;
        QuollPtr value = quoll::Nil();
        for (const QuollPtr& form : forms)
            value = Eval(form);
        switch (value->kind) {
        case QuollValue::kInt:
            result = value->integer >= SHRT_MIN && value->integer <= SHRT_MAX
                         ? OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<OdInt16>(value->integer))
                         : OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(value->integer));
            break;
        case QuollValue::kReal:
            result = OdResBuf::newRb(OdResBuf::kRtDouble, value->real);
            break;
        case QuollValue::kString:
            result = OdResBuf::newRb(OdResBuf::kRtString, OdString(value->text.c_str()));
            break;
        case QuollValue::kT:
            result = OdResBuf::newRb(OdResBuf::kRtT);
            break;
        default:
            // What is left after nil and points, such as a longer list, an entity name or a
            // function, comes back as kRtNone. A point of two numbers gets z 0.
            if (quoll::IsNil(value)) {
                result = OdResBuf::newRb(OdResBuf::kRtNil);
            } else if (IsPoint(value)) {
                const auto& p = value->items;
                result =
                    OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(p[0]->Number(), p[1]->Number(),
                                                                      p.size() > 2 ? p[2]->Number() : 0.0));
            } else {
                result = OdResBuf::newRb(OdResBuf::kRtNone);
            }
        }
        // The quiet value of (princ) is kept out of the echo. The result is set before this, so
        // the caller gets it whatever the flag.
        if (flag == 0 && value->kind != QuollValue::kQuiet && m_kernel)
            m_kernel->WriteMessage(0, Show(value, false).c_str(), 0, 0);
    } catch (const QuollError& error) {
        Report(error.what());
        result = OdResBuf::newRb(OdResBuf::kRtError);
    } catch (...) {
        // The interface promises that no operation throws, so exceptions of other types end here
        // too, under a text that names no cause.
        Report("internal error");
        result = OdResBuf::newRb(OdResBuf::kRtError);
    }
}

bool QuollEngine::LoadFile(const CFxString& file) {
    try {
        Load(file.str());
        return true;
    } catch (const QuollError& error) {
        Report(error.what());
    } catch (...) {
        Report("internal error");
    }
    return false;
}

QuollPtr QuollEngine::Load(const std::u16string& file) {
    const QString name = QString::fromStdU16String(file);
    QString path = QFileInfo(name).isFile() ? name : QString();
    if (path.isEmpty() && m_kernel && !name.isEmpty()) {
        CFxString found;
        if (m_kernel->FindFile(CFxString(file), found, 0) == 0)
            path = QString::fromStdU16String(found.str());
    }
    // Only a regular file is read, and at most the cap: a device or a pipe could hand out input
    // without end, or none, and hold the program in the read.
    QByteArray bytes;
    if (path.isEmpty() || FxReadRegularFile(path, kMaxFileSize, bytes) != FxFileReadStatus::kRead)
        throw QuollError("LOAD failed: " + Name(Quoted(file)));
    // An error names the file and the line where its form begins: a file that cannot be read
    // runs none of its forms, and one whose form fails has run the forms before it.
    const std::string shown = QDir::toNativeSeparators(path).toStdString();
    std::vector<int> lines;
    int failedLine = 0;
    QuollArgs forms;
    try {
        forms = quoll::ReadForms(QString::fromUtf8(bytes).toStdU16String(), &lines, &failedLine);
    } catch (QuollError& error) {
        error.PlaceIn(shown, failedLine);
        throw;
    }
    QuollPtr value = quoll::Nil();
    for (size_t i = 0; i < forms.size(); ++i) {
        try {
            value = Eval(forms[i]);
        } catch (QuollError& error) {
            // With nested loads the innermost file is named: PlaceIn acts once for an error, so
            // the outer LOAD that catches the same error adds nothing.
            error.PlaceIn(shown, lines[i]);
            throw;
        }
    }
    return value;
}

void QuollEngine::Step() {
    const bool due = ++m_steps % kStepsPerBreakCheck == 0 || quoll::TakeMadeWork();
    if (due && m_kernel && m_kernel->IsUserBreak())
        throw QuollError("Function cancelled");
}

QuollPtr QuollEngine::Eval(const QuollPtr& form) {
    // The guard comes first, so the depth falls again on each way out, the break thrown by Step
    // included.
    QuollDepthGuard depth(*this);
    Step();
    switch (form->kind) {
    case QuollValue::kSymbol:
        return Lookup(form->text);
    case QuollValue::kList:
        return EvalList(form);
    default:
        return form;
    }
}

QuollPtr QuollEngine::EvalList(const QuollPtr& form) {
    const QuollArgs& items = form->items;
    const QuollPtr& head = items[0];
    // These five names are matched before the table is asked, so a variable or function of the
    // same name cannot replace them. They get their items unevaluated, which is why QUOTE can
    // return its item and IF can leave one branch alone.
    if (head->kind == QuollValue::kSymbol) {
        const std::u16string& name = head->text;
        if (name == u"QUOTE") {
            Arity(items, 2, 2);
            return items[1];
        }
        if (name == u"PROGN")
            return EvalBody(items, 1);
        if (name == u"IF") {
            Arity(items, 3, 4);
            if (!quoll::IsNil(Eval(items[1])))
                return Eval(items[2]);
            return items.size() > 3 ? Eval(items[3]) : quoll::Nil();
        }
        if (name == u"SETQ")
            return Setq(items);
        if (name == u"DEFUN")
            return Defun(items);
    }
    // The local pointer keeps the function alive during the call, even when its body redefines its
    // own name in m_globals.
    const QuollPtr function = head->kind == QuollValue::kSymbol ? Lookup(head->text) : Eval(head);
    if (!function->IsFunction()) {
        if (head->kind == QuollValue::kSymbol)
            throw QuollError("no function definition: " + Name(head->text));
        throw QuollError("bad function: " + Name(Show(function, false)));
    }
    QuollArgs args;
    // Arguments are evaluated from left to right, before Call binds any parameter, so they still
    // see the caller's values.
    args.reserve(items.size() - 1);
    for (size_t i = 1; i < items.size(); ++i)
        args.push_back(Eval(items[i]));
    return Call(function, args, function->text);
}

QuollPtr QuollEngine::Call(const QuollPtr& function, const QuollArgs& args, const std::u16string&) {
    if (function->kind == QuollValue::kBuiltin)
        return function->builtin(*this, args);
    if (function->kind == QuollValue::kExternal)
        return CallExternal(function, args);
    Arity(args, function->parameters.size(), function->parameters.size());
    // The parameters and locals are bound for the span of the call; the old values come back
    // afterwards, also when an error leaves the call.
    struct Binding {
        QuollEngine& engine;
        std::vector<std::pair<std::u16string, QuollPtr>> saved;
        ~Binding() {
            // Going backwards matters when a name is bound twice, as in (X / X): the value saved
            // last is the argument, the one saved first is the caller's, and that one has to be
            // set last.
            for (auto it = saved.rbegin(); it != saved.rend(); ++it)
                engine.Set(it->first, it->second);
        }
    } binding{*this, {}};
    // Bindings are dynamic: they overwrite entries of the one global table, so a function called
    // from the body sees these values too.
    for (size_t i = 0; i < args.size(); ++i) {
        binding.saved.emplace_back(function->parameters[i], Lookup(function->parameters[i]));
        Set(function->parameters[i], args[i]);
    }
    for (const std::u16string& local : function->locals) {
        binding.saved.emplace_back(local, Lookup(local));
        Set(local, quoll::Nil());
    }
    return EvalBody(function->items, 0);
}

QuollPtr QuollEngine::EvalBody(const QuollArgs& body, size_t from) {
    QuollPtr value = quoll::Nil();
    for (size_t i = from; i < body.size(); ++i)
        value = Eval(body[i]);
    return value;
}

// (defun NAME (parameters / locals) body...): a function named C:X also becomes the command X.
QuollPtr QuollEngine::Defun(const QuollArgs& form) {
    Arity(form, 3, std::numeric_limits<size_t>::max());
    if (form[1]->kind != QuollValue::kSymbol)
        BadArgument(*this, "symbolp", form[1]);
    if (!quoll::IsNil(form[2]) && form[2]->kind != QuollValue::kList)
        BadArgument(*this, "listp", form[2]);
    auto function = std::make_shared<QuollValue>();
    function->kind = QuollValue::kFunction;
    function->text = form[1]->text;
    bool locals = false;
    for (const QuollPtr& item : form[2]->items) {
        if (item->kind != QuollValue::kSymbol)
            BadArgument(*this, "symbolp", item);
        // The slash switches from parameters to locals: (A B / C) gives parameters A and B and
        // local C.
        if (item->text == u"/" && !locals)
            locals = true;
        else
            (locals ? function->locals : function->parameters).push_back(item->text);
    }
    function->items.assign(form.begin() + 3, form.end());
    // The function lands in the same table as variables, so if a running call holds the name as a
    // local, the definition goes when that call ends.
    m_globals[function->text] = function;
    const std::u16string& name = function->text;
    if (name.size() > 2 && name.compare(0, 2, u"C:") == 0 && m_kernel)
        m_kernel->DefineCommand(name.substr(2).c_str(), 0);
    return quoll::Symbol(name);
}

QuollPtr QuollEngine::Setq(const QuollArgs& form) {
    // The word SETQ and whole pairs make an odd count, so (setq A 1 B), with four items, is
    // refused before anything is set.
    if (form.size() < 3 || form.size() % 2 == 0)
        throw QuollError("too few arguments");
    QuollPtr value = quoll::Nil();
    for (size_t i = 1; i + 1 < form.size(); i += 2) {
        if (form[i]->kind != QuollValue::kSymbol)
            BadArgument(*this, "symbolp", form[i]);
        // Each value is set before the next is evaluated, so (setq A 1 B A) makes B 1. An error in
        // a later pair leaves the earlier ones set.
        value = Eval(form[i + 1]);
        Set(form[i]->text, value);
    }
    return value;
}

QuollPtr QuollEngine::Lookup(const std::u16string& name) const {
    const auto it = m_globals.find(name);
    return it == m_globals.end() ? quoll::Nil() : it->second;
}

void QuollEngine::Set(const std::u16string& name, QuollPtr value) {
    // nil is stored by absence: erasing the name keeps the table small, and Lookup answers nil for
    // a missing name, so the two look the same to a program.
    if (quoll::IsNil(value))
        m_globals.erase(name);
    else
        m_globals[name] = std::move(value);
}

void QuollEngine::Report(const std::string& reason) {
    if (!m_kernel)
        return;
    const std::u16string text = QString::fromStdString("; error: " + reason).toStdU16String();
    m_kernel->WriteMessage(0, text.c_str(), 0, 0);
}

std::u16string QuollEngine::Show(const QuollPtr& value, bool plainStrings, size_t limit) {
    std::u16string text;
    ShowInto(text, value, plainStrings, limit);
    // ShowInto goes at least one character past the limit when it has more to say, which is how a
    // cut is noticed; a text of exactly limit characters gets no ellipsis.
    if (text.size() > limit) {
        text.resize(limit);
        text += u"\u2026";
    }
    return text;
}

// Appends the value's text, stopping once the text passes the limit: a value of many large
// strings is never written out whole only to be cut.
void QuollEngine::ShowInto(std::u16string& text, const QuollPtr& value, bool plainStrings, size_t limit) {
    if (text.size() > limit)
        return;
    switch (value->kind) {
    case QuollValue::kNil:
        text += u"nil";
        return;
    case QuollValue::kT:
        text += u"T";
        return;
    case QuollValue::kInt:
        text += QString::number(value->integer).toStdU16String();
        return;
    case QuollValue::kReal:
        text += ShowReal(value->real);
        return;
    case QuollValue::kString:
        // The size is at most limit here, so the subtraction cannot wrap. With limit 10 and 8
        // characters written, up to 3 more are taken, and Show cuts the 11 to 10.
        if (plainStrings)
            text.append(value->text, 0, limit + 1 - text.size());
        else
            text += Quoted(value->text, limit + 1 - text.size());
        return;
    case QuollValue::kSymbol:
        text += value->text;
        return;
    case QuollValue::kBuiltin:
        text += u"#<SUBR " + value->text + u">";
        return;
    case QuollValue::kFunction:
        text += u"#<USUBR " + value->text + u">";
        return;
    case QuollValue::kExternal:
        text += u"#<EXTSUBR " + value->text + u">";
        return;
    case QuollValue::kQuiet:
        return;
    case QuollValue::kEntityName:
        text += u"<Entity name: " + QString::number(value->name[1], 16).toUpper().toStdU16String() + u">";
        return;
    case QuollValue::kSelectionSet:
        text += u"<Selection set: " + QString::number(value->name[1], 16).toUpper().toStdU16String() + u">";
        return;
    case QuollValue::kList:
        break;
    }
    if (value->items.empty()) {
        text += u"nil";
        return;
    }
    text += u"(";
    for (size_t i = 0; i < value->items.size() && text.size() <= limit; ++i) {
        if (i)
            text += u" ";
        // plainStrings holds for the outermost value alone: inside a list strings keep their
        // quotes, so (princ '("a")) writes ("a").
        ShowInto(text, value->items[i], false, limit);
    }
    if (value->tail && text.size() <= limit) {
        text += u" . ";
        ShowInto(text, value->tail, false, limit);
    }
    text += u")";
}

// Reals are shown as the drawing's units show them; without a host, with six significant digits.
std::u16string QuollEngine::ShowReal(double value) {
    char16_t buffer[64] = {};
    // A status of 0 means the buffer can be used; another one falls back to the six digits, so
    // 0.1234567 shows as 0.123457.
    if (m_kernel && m_kernel->RealToString(value, buffer, 64) == 0)
        return buffer;
    return QString::number(value, 'g', 6).toStdU16String();
}

void QuollCharge::Take(size_t bytes) {
    // CheckRoom throws before any counter moves, so a refused charge needs no undoing. The three
    // counters move together, and the destructor later gives back m_bytes, the sum of what this
    // object took.
    quoll::CheckRoom(bytes);
    g_heldBytes += bytes;
    g_madeBytes += bytes;
    m_bytes += bytes;
}

QuollCharge::~QuollCharge() {
    g_heldBytes -= m_bytes;
}

void QuollError::PlaceIn(const std::string& file, int line) {
    if (m_placed)
        return;
    m_placed = true;
    m_text += " (in " + file;
    if (line > 0)
        m_text += ", the form that begins on line " + std::to_string(line);
    m_text += ")";
}

namespace quoll {

void Arity(const QuollArgs& args, std::size_t least, std::size_t most) {
    if (args.size() < least)
        throw QuollError("too few arguments");
    if (args.size() > most)
        throw QuollError("too many arguments");
}

[[noreturn]] void BadArgument(QuollEngine& engine, const char* check, const QuollPtr& value) {
    // (+ "1" 2) ends as: bad argument type: numberp: "1". The value is shown quoted, which tells
    // the string from the number.
    throw QuollError(std::string("bad argument type: ") + check + " " + Utf8(engine.Show(value, false)));
}

bool IsPoint(const QuollPtr& value) {
    if (value->kind != QuollValue::kList || value->tail || value->items.size() < 2 || value->items.size() > 3)
        return false;
    for (const QuollPtr& item : value->items)
        if (!item->IsNumber())
            return false;
    return true;
}

QuollPtr Nil() {
    // One shared object serves as nil, made on first use and not charged, so later calls cannot
    // fail for lack of LISP memory. A change to it would show wherever it is held.
    static const QuollPtr nil = std::make_shared<QuollValue>();
    return nil;
}

QuollPtr T() {
    static const QuollPtr t = [] {
        auto value = std::make_shared<QuollValue>();
        value->kind = QuollValue::kT;
        return value;
    }();
    return t;
}

QuollPtr Quiet() {
    static const QuollPtr quiet = [] {
        auto value = std::make_shared<QuollValue>();
        value->kind = QuollValue::kQuiet;
        return value;
    }();
    return quiet;
}

QuollPtr Int(int32_t integer) {
    auto value = std::make_shared<QuollValue>();
    value->kind = QuollValue::kInt;
    value->integer = integer;
    return Counted(std::move(value));
}

QuollPtr Real(double real) {
    auto value = std::make_shared<QuollValue>();
    value->kind = QuollValue::kReal;
    value->real = real;
    return Counted(std::move(value));
}

QuollPtr String(std::u16string text) {
    auto value = std::make_shared<QuollValue>();
    value->kind = QuollValue::kString;
    value->text = std::move(text);
    return Counted(std::move(value));
}

QuollPtr Symbol(std::u16string name) {
    auto value = std::make_shared<QuollValue>();
    value->kind = QuollValue::kSymbol;
    value->text = std::move(name);
    return Counted(std::move(value));
}

QuollPtr List(QuollArgs items) {
    auto value = std::make_shared<QuollValue>();
    value->kind = QuollValue::kList;
    value->items = std::move(items);
    return Counted(std::move(value));
}

QuollPtr List(QuollArgs items, QuollPtr tail) {
    // A nil tail ends a proper list, so it is dropped: (cons 'A nil) is the list (A).
    if (!tail || IsNil(tail))
        return List(std::move(items));
    auto value = std::make_shared<QuollValue>();
    value->kind = QuollValue::kList;
    value->items = std::move(items);
    if (tail->kind == QuollValue::kList) {
        // A list tail is joined on, so (A . (B C)) is held as three items and the tail field keeps
        // just a value that is not a list. The length is tested before the copy.
        if (value->items.size() + tail->items.size() > kMaxListLength)
            throw QuollError("list too long");
        value->items.insert(value->items.end(), tail->items.begin(), tail->items.end());
        value->tail = tail->tail;
    } else {
        value->tail = std::move(tail);
    }
    return Counted(std::move(value));
}

QuollPtr Name(QuollValue::Kind kind, const int64_t* name) {
    auto value = std::make_shared<QuollValue>();
    value->kind = kind;
    value->name[0] = name[0];
    value->name[1] = name[1];
    return Counted(std::move(value));
}

std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

size_t HeldBytes() {
    return g_heldBytes;
}

void CheckRoom(size_t bytes) {
    // The test is turned round so that nothing can overflow: the first half makes the subtraction
    // valid, the second compares without adding. With a bound of 100 and 90 held, 10 more pass and
    // 11 do not.
    if (bytes > kMaxHeldBytes || g_heldBytes > kMaxHeldBytes - bytes)
        throw QuollError("out of memory for LISP");
}

bool TakeMadeWork() {
    if (g_madeBytes < kMadeBytesPerBreakCheck)
        return false;
    // Setting the total to 0 starts a new count, so the next question on this ground waits until
    // another 4 MiB have been made.
    g_madeBytes = 0;
    return true;
}

} // namespace quoll
