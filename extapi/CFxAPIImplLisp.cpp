// The LISP operations of CFxAPIImpl: registering application names and functions, exchanging
// arguments and values with the LISP engine, evaluating, loading LISP files, extension libraries
// and add-on applications. The engine itself is reached through the Engine* operations.

#include "CFxAPIImpl.h"
#include "FxEntityChainCheck.h"

#include "CFxAppInfo.h"
#include "CFxApplications.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CQuollEngine.h"
#include "OdDbSymbolTables.h"
#include "OdError.h"
#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"
#include "kvt_resbufW.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr int kRtCancel = -5002;
constexpr int kRtNoMemory = -5000;
// ERRNO values of RegAppW.
constexpr short kErrnoLibraryError = 1;
constexpr short kErrnoDuplicate = 35;
constexpr short kErrnoNoMemory = 52;
constexpr short kErrnoNotAdded = 73;
// A chain an extension hands over is walked at most this far: one that loops is refused.
constexpr int kMaxChainRecords = 1 << 22;

// The evaluations in progress in the process; they do not nest.
short g_evaluating = 0;

// A status as the 16-bit value the engine gives, sign-extended.
int Status16(int status) {
    // Keeps the low 16 bits and reads them as signed. An engine answer of 60535 becomes -5001 and
    // 65516 becomes -20, while 5100 passes unchanged, so callers can compare the result with the
    // kRt constants.
    return static_cast<short>(status);
}

bool IsListValueType(int restype) {
    // Decides which records RetListW copies. 5016 and 5017, which open and close a list there, are
    // accepted, so nested lists keep their structure. 5011 to 5015 and 5020 fall in the gaps,
    // among them the 5014 that RetVoid sends.
    return (restype >= 5001 && restype <= 5010) || (restype >= 5016 && restype <= 5019) || restype == 5021;
}

// Counts an evaluation for its span, also when an error leaves it.
class FxEvaluationScope {
public:
    // Sets the flag instead of counting up, which is right only because EvaluateLispW refuses to
    // start while it is nonzero. A nested scope would bring it back to 0 while the outer
    // evaluation was still running.
    FxEvaluationScope() { g_evaluating = 1; }
    ~FxEvaluationScope() { --g_evaluating; }
    // A copy would run the destructor twice and leave the flag at -1. IsEvaluatingLisp tests for
    // nonzero, so it would then report an evaluation that has ended, and EvaluateLispW would
    // refuse to run.
    FxEvaluationScope(const FxEvaluationScope&) = delete;
    FxEvaluationScope& operator=(const FxEvaluationScope&) = delete;
};

// Null when the system services are not there, so callers test the result before using it.
CFxApplications* Applications() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetApplications() : nullptr;
}

} // namespace

bool CFxAPIImpl::IsEvaluatingLisp() {
    return g_evaluating != 0;
}

// ---------------------------------------------------------------------------------------------
// Application names and functions

int CFxAPIImpl::RegAppA(const char* name) {
    return name ? RegAppW(AnsiArgToString(name).c_str()) : RefuseNull();
}

int CFxAPIImpl::RegAppW(const char16_t* name) {
    if (!name)
        return RefuseNull();
    // From here on, a return without SetErrno, such as the one for no open drawing, leaves the
    // error state cleared and reports through the status alone.
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing)
        return kRtError;
    // The name is tested and stored in upper case, so "MyApp" and "MYAPP" are the same
    // registration.
    const OdString upper = CFxString(name).makeUpper().toOdString();
    try {
        OdDbRegAppTablePtr table =
            OdDbRegAppTable::cast(drawing->getRegAppTableId().openObject(OdDb::kForWrite));
        if (table.isNull())
            return kRtError;
        // A name already in the table is a failure for the caller, with its own ERRNO of 35. An
        // extension that registers its name at each start can tell this case from a real error by
        // that value.
        if (table->has(upper)) {
            SetErrno(kErrnoDuplicate);
            return kRtError;
        }
        OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
        if (record.isNull()) {
            SetErrno(kErrnoNoMemory);
            return kRtNoMemory;
        }
        try {
            // The name is set before the record joins the table, so a name the library rejects
            // ends here with the drawing unchanged and no undo group started.
            record->setName(upper);
        } catch (const OdError&) {
            SetErrno(kErrnoLibraryError);
            return kRtError;
        }
        // Started only now, when the remaining step is the add itself. Duplicates and rejected
        // names have already returned, so they open no undo group.
        StartUndoGroup();
        OdDbObjectId id;
        try {
            id = table->add(record.get());
        } catch (const OdError&) {
            // A raised error is turned into a null id, so that it and an add that merely returns
            // null are reported alike, as ERRNO 73.
            id = OdDbObjectId();
        }
        if (id.isNull()) {
            SetErrno(kErrnoNotAdded);
            return kRtError;
        }
        return kRtNorm;
    } catch (...) {
        // Nothing raised in the drawing goes back into the extension.
        SetErrno(kErrnoLibraryError);
        return kRtError;
    }
}

int CFxAPIImpl::RegisterFunctionA(const char* lispName, const char* exportName) {
    if (!lispName || !exportName)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    return RegisterFunctionW(AnsiArgToString(lispName).c_str(), AnsiArgToString(exportName).c_str());
}

int CFxAPIImpl::RegisterFunctionW(const char16_t* lispName, const char16_t* exportName) {
    if (!lispName || !exportName)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    ClearError();
    // The null pointer tells the engine that no value comes with the function. RegisterFunctionExW
    // passes an address instead, which keeps a value of 0 distinct from no value.
    return Status16(EngineRegisterFunction(lispName, exportName, nullptr));
}

int CFxAPIImpl::RegisterFunctionExA(const char* lispName, const char* exportName, int value) {
    if (!lispName || !exportName)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    return RegisterFunctionExW(AnsiArgToString(lispName).c_str(), AnsiArgToString(exportName).c_str(), value);
}

int CFxAPIImpl::RegisterFunctionExW(const char16_t* lispName, const char16_t* exportName, int value) {
    if (!lispName || !exportName)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    ClearError();
    // This is the address of the parameter, so it is good only until this call returns.
    return Status16(EngineRegisterFunction(lispName, exportName, &value));
}

int CFxAPIImpl::LispRequestNameIntA(const char* name, int value) {
    return LispRequestNameIntW(AnsiArgToString(name).c_str(), value);
}

int CFxAPIImpl::LispRequestNameIntW(const char16_t* name, int value) {
    ClearError();
    return Status16(EngineNameInt(name, value));
}

int CFxAPIImpl::LispRequestNameA(const char* name) {
    return LispRequestNameW(AnsiArgToString(name).c_str());
}

int CFxAPIImpl::LispRequestNameW(const char16_t* name) {
    ClearError();
    return Status16(EngineName(name));
}

// ---------------------------------------------------------------------------------------------
// Files and libraries

int CFxAPIImpl::LoadLispFileA(const char* file) {
    return LoadLispFileW(AnsiArgToString(file).c_str());
}

int CFxAPIImpl::LoadLispFileW(const char16_t* file) {
    ClearError();
    return Status16(EngineLoadLisp(file));
}

int CFxAPIImpl::LoadExtensionA(const char* path) {
    return LoadExtensionW(AnsiArgToString(path).c_str());
}

int CFxAPIImpl::LoadExtensionW(const char16_t* path) {
    ClearError();
    // Loading and unloading share one engine operation. The second argument chooses: 1 loads, 0
    // unloads.
    return Status16(EngineExtension(path, 1));
}

int CFxAPIImpl::UnloadExtensionA(const char* path) {
    return UnloadExtensionW(AnsiArgToString(path).c_str());
}

int CFxAPIImpl::UnloadExtensionW(const char16_t* path) {
    ClearError();
    return Status16(EngineExtension(path, 0));
}

int CFxAPIImpl::LoadApplicationA(const char* file) {
    return LoadApplicationW(AnsiArgToString(file).c_str());
}

int CFxAPIImpl::LoadApplicationW(const char16_t* file) {
    ClearError();
    CFxApplications* applications = Applications();
    // A null file name is passed on as an empty one. Missing services and a load that yields no
    // record both leave this pointer null and end in -5001.
    CFxAppInfo* record =
        applications ? applications->LoadApplication(GetDocument(), CFxString(file ? file : u"")) : nullptr;
    if (!record)
        return kRtError;
    const int state = record->GetState();
    // Getting a record back is not yet success, since one can exist for an application that did
    // not load. Its state decides, and the two states tested here count as failure.
    return state == 3 || state == CFxAppInfo::kLoadFailed ? kRtError : kRtNorm;
}

int CFxAPIImpl::UnloadApplicationA(const char* file) {
    return UnloadApplicationW(AnsiArgToString(file).c_str());
}

int CFxAPIImpl::UnloadApplicationW(const char16_t* file) {
    ClearError();
    CFxApplications* applications = Applications();
    return applications && applications->UnloadApplication(GetDocument(), CFxString(file ? file : u""))
               ? kRtNorm
               : kRtError;
}

// ---------------------------------------------------------------------------------------------
// Arguments and values

kvt_resbufA* CFxAPIImpl::GetArgsA() {
    // The wide chain belongs to this method: it is converted and then freed, and the caller
    // receives only the ANSI copy. The other A methods that return chains follow the same pattern.
    kvt_resbufW* wide = GetArgsW();
    kvt_resbufA* ansi = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return ansi;
}

kvt_resbufW* CFxAPIImpl::GetArgsW() {
    ClearError();
    return EngineGetArgs();
}

namespace {

// One record of the restype, handed to the engine as the value of the call in progress.
template <class Fill> int Ret(CFxAPIImpl& api, int restype, Fill fill) {
    // The RetXxx methods for single values meet here: allocate a record, let fill set its value,
    // hand it to the engine. A fill that returns false means its own allocation failed, so the
    // record is freed and -5000 returned. After EngineSetResult the record is no longer touched or
    // freed here.
    kvt_resbufW* record = api.NewRbW(restype);
    if (!record)
        return kRtNoMemory;
    if (!fill(*record)) {
        api.FreeResbufChainW(record);
        return kRtNoMemory;
    }
    return Status16(api.EngineSetResult(record));
}

bool NoValue(kvt_resbufW&) {
    return true;
}

} // namespace

int CFxAPIImpl::RetInt(int value) {
    ClearError();
    // The value is a short: a number it cannot hold would come back wrapped.
    if (value < -32768 || value > 32767)
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    return Ret(*this, 5003, [value](kvt_resbufW& rb) {
        rb.value.shortValue = static_cast<short>(value);
        return true;
    });
}

int CFxAPIImpl::RetReal(double value) {
    ClearError();
    return Ret(*this, 5001, [value](kvt_resbufW& rb) {
        rb.value.real = value;
        return true;
    });
}

int CFxAPIImpl::RetPoint(const double* point) {
    ClearError();
    if (!point)
        return kRtError;
    return Ret(*this, 5009, [point](kvt_resbufW& rb) {
        // Copies a whole kvt_point, so the caller must pass an array of at least that size; a
        // shorter one would be read past its end. The caller's array is not kept.
        std::memcpy(rb.value.point, point, sizeof(kvt_point));
        return true;
    });
}

int CFxAPIImpl::RetNil() {
    ClearError();
    return Ret(*this, 5019, NoValue);
}

int CFxAPIImpl::RetT() {
    ClearError();
    return Ret(*this, 5021, NoValue);
}

int CFxAPIImpl::RetVoid() {
    ClearError();
    return Ret(*this, 5014, NoValue);
}

int CFxAPIImpl::RetStrA(const char* text) {
    ClearError();
    // Null text is returned as an empty string, whereas RetPoint and RetName treat null as an
    // error. The local variable keeps the converted text alive while RetStrW copies it.
    const CFxString wide = CFxString::from_ansi_str(text ? text : "");
    return RetStrW(wide.c_str());
}

int CFxAPIImpl::RetStrW(const char16_t* text) {
    ClearError();
    return Ret(*this, 5005, [this, text](kvt_resbufW& rb) {
        // The record gets its own copy, so the caller may release the text as soon as the call
        // returns. A failed copy leaves null here, which Ret reports as -5000.
        rb.value.string = StrDupW(text ? text : u"");
        return rb.value.string != nullptr;
    });
}

int CFxAPIImpl::RetName(const int64_t* name) {
    ClearError();
    if (!name)
        return kRtError;
    return Ret(*this, 5006, [name](kvt_resbufW& rb) {
        rb.value.name[0] = name[0];
        rb.value.name[1] = name[1];
        return true;
    });
}

int CFxAPIImpl::RetListA(const kvt_resbufA* chain) {
    // A null chain means nil, not an error. It is separated before the conversion so that a null
    // from ConvertToW can be read as out of memory.
    if (!chain)
        return RetListW(nullptr);
    kvt_resbufW* wide = ConvertToW(chain);
    if (!wide) {
        ClearError();
        return kRtNoMemory;
    }
    const int status = RetListW(wide);
    // Can be freed whatever the status, because RetListW hands the engine its own copies of the
    // records and strings.
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::RetListW(const kvt_resbufW* chain) {
    ClearError();
    if (!chain)
        return RetNil();
    // Checked before the first allocation, so a refusal here has nothing to free.
    if (FxChainHoldsNonFinite(chain, kMaxChainRecords))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    // The result is built as 5016, the accepted records, 5017. A chain of 5003 and 5005 therefore
    // becomes 5016, 5003, 5005, 5017, and one whose records are all skipped becomes an empty list,
    // 5016 followed by 5017.
    kvt_resbufW* first = NewRbW(5016);
    if (!first)
        return kRtNoMemory;
    kvt_resbufW* last = first;
    int walked = 0;
    for (const kvt_resbufW* from = chain; from; from = from->next) {
        // Counts skipped records too, so a looping chain made only of types that are not copied
        // still ends, after 4194304 records.
        if (++walked > kMaxChainRecords) {
            FreeResbufChainW(first);
            return kRtError;
        }
        if (!IsListValueType(from->restype))
            continue;
        kvt_resbufW* copy = NewRbW(from->restype);
        if (copy) {
            // Linked before its value is filled in, so that freeing from the first record also
            // releases this one if its string cannot be copied.
            last->next = copy;
            last = copy;
            // For a 5005 record this briefly holds the caller's string pointer. It must be
            // replaced by a copy before the chain can be freed, or the caller's text would be
            // freed with it.
            copy->value = from->value;
            if (from->restype == 5005 && from->value.string)
                copy->value.string = StrDupW(from->value.string);
        }
        // A string that is null in the source stays null in the copy and is no failure. Only a
        // missing record or a failed copy of existing text gives up the whole list.
        if (!copy || (from->restype == 5005 && from->value.string && !copy->value.string)) {
            if (copy)
                copy->value.string = nullptr;
            FreeResbufChainW(first);
            return kRtNoMemory;
        }
    }
    last->next = NewRbW(5017);
    if (!last->next) {
        FreeResbufChainW(first);
        return kRtNoMemory;
    }
    return Status16(EngineSetResult(first));
}

int CFxAPIImpl::RetValA(const kvt_resbufA* chain) {
    // Unlike in RetListA, a null chain is an error here, because there is no value to return.
    if (!chain) {
        ClearError();
        return kRtError;
    }
    kvt_resbufW* wide = ConvertToW(chain);
    if (!wide) {
        ClearError();
        return kRtNoMemory;
    }
    const int status = RetValW(wide);
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::RetValW(const kvt_resbufW* chain) {
    ClearError();
    if (!chain)
        return kRtError;
    if (FxChainHoldsNonFinite(chain, kMaxChainRecords))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    kvt_resbufW* copy = nullptr;
    // The chain is copied as it stands, with no enclosing 5016 and 5017 and no filtering by type;
    // that is the difference from RetListW. A failure of the copy is reported as -5000 whatever
    // its cause.
    if (CopyResbufW(chain, &copy) != kRtNorm || !copy)
        return kRtNoMemory;
    return Status16(EngineSetResult(copy));
}

// ---------------------------------------------------------------------------------------------
// Evaluation, symbols and requests

int CFxAPIImpl::InvokeA(const kvt_resbufA* arguments, kvt_resbufA** result) {
    if (!arguments || !result)
        return RefuseNull();
    kvt_resbufW* wideArguments = arguments ? ConvertToW(arguments) : nullptr;
    kvt_resbufW* wideResult = nullptr;
    // The result pointer starts as null, so when InvokeW refuses the arguments the caller of the A
    // form receives a null result with the status.
    const int status = InvokeW(wideArguments, &wideResult);
    if (result)
        *result = wideResult ? ConvertToA(wideResult) : nullptr;
    FreeResbufChainW(wideArguments);
    FreeResbufChainW(wideResult);
    return status;
}

int CFxAPIImpl::InvokeW(const kvt_resbufW* arguments, kvt_resbufW** result) {
    if (!arguments || !result)
        return RefuseNull();
    ClearError();
    if (FxChainHoldsNonFinite(arguments, kMaxChainRecords))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    return Status16(EngineInvoke(arguments, result));
}

int CFxAPIImpl::EvaluateLispA(const char* expression, kvt_resbufA** result) {
    if (!result)
        return RefuseNull();
    kvt_resbufW* wide = nullptr;
    // A null expression is passed on as null instead of being converted, so EvaluateLispW can
    // answer it with its own null-argument error.
    const int status = EvaluateLispW(expression ? AnsiArgToString(expression).c_str() : nullptr, &wide);
    if (result)
        *result = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return status;
}

namespace {
// A LISP symbol's name: one word without the characters that end or quote one.
bool IsSymbolName(const QString& text) {
    static const QString kBreaks = QStringLiteral(" \t\r\n()'\";");
    // Empty text is not a name, which is what makes a lone "!" fail. "!a b" fails on the space
    // inside it.
    return !text.isEmpty() &&
           std::none_of(text.begin(), text.end(), [](QChar c) { return kBreaks.contains(c); });
}
} // namespace

int CFxAPIImpl::EvaluateLispW(const char16_t* expression, kvt_resbufW** result) {
    if (!result)
        return RefuseNull();
    ClearError();
    *result = nullptr;
    // The text runs as the command line would run it: only a form or a symbol's value ("!name") is
    // evaluated there, while an empty text repeats the last command and a word starts a command,
    // both waiting for the person at the screen. Neither is an expression.
    if (!expression)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    QString text = QString::fromUtf16(expression).trimmed();
    // "!name" gives the symbol's value (nil when unbound) and "!(form)" the form's, as the command
    // line does; neither runs as a command nor prints anything.
    const bool bang = text.startsWith(QLatin1Char('!'));
    // Trimmed a second time, so blanks after the mark are allowed and "!  name" reads the same
    // symbol as "!name".
    if (bang)
        text = text.mid(1).trimmed();
    // Looks at the first character only. Whether the parentheses balance is left to the engine.
    const bool form = text.startsWith(QLatin1Char('('));
    // "(+ 1 2)", "!(+ 1 2)" and "!x" pass. "x" alone is refused because it lacks the mark, and so
    // are "LINE" and an empty text.
    if (!form && !(bang && IsSymbolName(text)))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    // Must come before the scope below, which relies on the flag being 0. The call made during an
    // evaluation gets -5001, with the error state left as cleared above and the result null.
    if (g_evaluating != 0)
        return kRtError;
    int status;
    {
        // The braces end the scope as soon as the engine returns, also when it throws, so the flag
        // is down before the status is translated.
        const FxEvaluationScope evaluating;
        const std::u16string shown = text.toStdU16String();
        // A form is evaluated; a bare name, which can only get here with the mark, is looked up as
        // a symbol. The two calls report success differently, hence the double test below.
        status = Status16(form ? EngineEvaluate(shown.c_str(), result) : EngineGetSym(shown.c_str(), result));
    }
    // The evaluation answers 0 when it worked, the symbol's lookup RTNORM.
    if (status == 0 || status == kRtNorm)
        return kRtNorm;
    // Two values mean cancelled, -20 and -5002, and both are given to the caller as -5002. Other
    // failures are merged into -5001, so the engine's own code is not passed on.
    return status == -20 || status == kRtCancel ? kRtCancel : kRtError;
}

kvt_resbufA* CFxAPIImpl::LispRequestListA() {
    kvt_resbufW* wide = LispRequestListW();
    kvt_resbufA* ansi = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return ansi;
}

kvt_resbufW* CFxAPIImpl::LispRequestListW() {
    ClearError();
    return EngineListRequest();
}

int CFxAPIImpl::GetSymA(const char* name, kvt_resbufA** result) {
    if (!result)
        return RefuseNull();
    kvt_resbufW* wide = nullptr;
    const int status = GetSymW(AnsiArgToString(name).c_str(), &wide);
    if (result)
        *result = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::GetSymW(const char16_t* name, kvt_resbufW** result) {
    if (!result)
        return RefuseNull();
    ClearError();
    return Status16(EngineGetSym(name, result));
}

int CFxAPIImpl::PutSymA(const char* name, const kvt_resbufA* value) {
    kvt_resbufW* wide = value ? ConvertToW(value) : nullptr;
    const int status = PutSymW(AnsiArgToString(name).c_str(), wide);
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::PutSymW(const char16_t* name, const kvt_resbufW* value) {
    ClearError();
    if (FxChainHoldsNonFinite(value, kMaxChainRecords))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    return Status16(EnginePutSym(name, value));
}

int CFxAPIImpl::GetLoadedAppsA(int flags, kvt_resbufA** result) {
    if (!result)
        return RefuseNull();
    kvt_resbufW* wide = nullptr;
    const int status = GetLoadedAppsW(flags, &wide);
    if (result)
        *result = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::GetLoadedAppsW(int flags, kvt_resbufW** result) {
    if (!result)
        return RefuseNull();
    ClearError();
    // The low three bits choose the sources and 0x100 asks for file names without folders; other
    // bits are dropped. With no source chosen all three are used, so 0 becomes 7 and 0x100 becomes
    // 0x107.
    flags &= 0x107;
    if ((flags & 7) == 0)
        flags |= 7;
    // Names are gathered in a fixed order: the LISP engine's, the linker's modules, then the
    // untyped applications. A name that occurs in two sources is listed twice. Only the last group
    // is put in upper case here.
    std::vector<CFxString> names;
    if (flags & 1) {
        CFxDocument* document = GetDocument();
        if (CQuollEngine* engine = document ? document->GetLISPEngine() : nullptr)
            engine->GetLoadedApplications(&names);
    }
    if (flags & 2) {
        OdRxDynamicLinker* linker = odrxDynamicLinker();
        for (OdUInt32 i = 0; linker && i < linker->numModules(); ++i)
            if (OdRxModulePtr module = linker->getModuleAt(i))
                names.push_back(CFxString(module->moduleName()));
    }
    if (flags & 4) {
        std::vector<CFxAppInfo*> records;
        if (CFxApplications* applications = Applications())
            applications->GetUntypedApplications(records);
        for (CFxAppInfo* record : records)
            if (record->GetType() == CFxAppInfo::kUntyped)
                names.push_back(record->GetFile().makeUpper());
    }
    kvt_resbufW* first = nullptr;
    kvt_resbufW* last = nullptr;
    for (const CFxString& name : names) {
        // With 0x100 set, "C:/apps/TOOL.DLL" is listed as "TOOL.DLL"; without it the name stays as
        // its source gave it.
        const QString text = (flags & 0x100) ? QFileInfo(name.toQString()).fileName() : name.toQString();
        kvt_resbufW* record = NewRbW(5005);
        if (record)
            record->value.string = StrDupW(CFxString(text).c_str());
        if (!record || !record->value.string) {
            // This record is not linked into the chain yet, so it has to be freed separately.
            // Clearing first afterwards keeps the freed chain from reaching the caller.
            FreeResbufChainW(record);
            FreeResbufChainW(first);
            first = nullptr;
            break;
        }
        (last ? last->next : first) = record;
        last = record;
    }
    // The chain passes to the caller, who must free it, as GetLoadedAppsA does after converting
    // it. When there are no names the result is null and the status is still 5100.
    if (result)
        *result = first;
    else
        FreeResbufChainW(first);
    return kRtNorm;
}
