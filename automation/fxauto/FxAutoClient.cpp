/*
 * Runs typed automation statements against an application on the session bus and prints the
 * answers or the events it fires. Attach must succeed first, because Run and Listen both start
 * from the application object it stores. Run parses one statement at a time and lets RunOne walk
 * its path, each member's value becoming the object for the next. Listen subscribes printing sinks
 * that share one counter and waits in the Qt event loop until enough events have come or the
 * server goes. Failures travel as HRESULTs, which FxAutoErrorText puts into words.
 */
#include "FxAutoClient.h"

#include "FxAutoStatement.h"
#include "FxAtlCom.h"
#include "FxBusProxyDispatch.h"
#include "FxClassObjects.h"
#include "FxComBus.h"
#include "FxGuid.h"
#include "FxRunningObjects.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

#include <map>

namespace {

const char kApplicationClsid[] = "{723232FD-862B-46A4-8DCB-E44DC33CCE0D}";
const char kApplicationEventsIid[] = "{93E291E9-BB72-429B-B4DE-DF76B88603EB}";

// The application events with the dispatch ids of their interface.
const std::map<DISPID, const char*> kEventNames = {
    {1, "SysVarChanged"},
    {2, "NewDrawing"},
    {3, "AppActivate"},
    {4, "AppDeactivate"},
    {5, "WindowMovedOrResized"},
    {6, "BeginModal"},
    {7, "EndModal"},
    {8, "BeginQuit"},
    {10, "BeginFileDrop"},
    {11, "ARXLoaded"},
    {12, "ARXUnloaded"},
    {13, "BeginPlot"},
    {14, "EndPlot"},
    {15, "BeginLisp"},
    {16, "EndLisp"},
    {17, "BeginCommand"},
    {18, "EndCommand"},
    {19, "BeginSave"},
    {20, "EndSave"},
    {21, "BeginOpen"},
    {22, "EndOpen"},
    {24, "LispCancelled"},
    {25, "WindowChanged"},
};

// The document events a document fires, printed with "Document" before their names.
const char kDocumentEventsIid[] = "{63A90E32-CB8B-4A3B-ADFF-EF94A35278B2}";
// Dispatch ids count per interface: 1 is SysVarChanged for the application but BeginSave here. A
// sink must therefore get the map that belongs to its event interface.
const std::map<DISPID, const char*> kDocumentEventNames = {
    {1, "Document BeginSave"},
    {2, "Document EndSave"},
    {6, "Document BeginCommand"},
    {7, "Document EndCommand"},
};

// The events heard so far by every sink of one listen.
struct HeardEvents {
    // The number is a total over all sinks: with 3 expected, two application events and one
    // document event end the wait.
    int expected = 0;
    int heard = 0;
};

// Prints each event it hears as its name and its arguments, and ends the
// event loop after the expected number.
class PrintingSink : public CComObjectRootEx<CComMultiThreadModel>, public IDispatch {
public:
    HRESULT _InternalQueryInterface(REFIID iid, void** object) {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // The event interface is answered with the plain IDispatch pointer, since events arrive
        // through Invoke. `events` must be set before the sink is advised, or this test compares
        // with the default interface.
        if (iid != IID_IUnknown && iid != uuidof<IDispatch>() && iid != FxGuid(events))
            return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Events arrive by id, so no names need to be looked up on the sink.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, REFIID, LCID, uint16_t, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   UINT*) override {
        if (count->heard >= count->expected)
            return S_OK; // the loop is ending; later events are not asked for
        // An id missing from the map is printed as its number, so an unlisted event is still shown
        // and counted.
        auto name = names->find(id);
        QString line = name != names->end() ? QLatin1String(name->second) : QString::number(id);
        // DISPPARAMS holds arguments last first. Counting down restores their order: with two,
        // rgvarg[1] is printed and then rgvarg[0].
        for (UINT i = params ? params->cArgs : 0; i > 0; --i)
            line += QLatin1Char(' ') + FxAutoFormat(params->rgvarg[i - 1]);
        *out << line << Qt::endl;
        // Exit code 0 tells Listen that the count was reached; the watcher there uses 1 for a lost
        // server.
        if (++count->heard >= count->expected)
            QCoreApplication::exit(0);
        return S_OK;
    }

    // Borrowed, like `count`: both belong to the listening side and must outlast every event
    // delivered to this sink.
    QTextStream* out = nullptr;
    // The event interface heard and the names of its events.
    const char* events = kApplicationEventsIid;
    const std::map<DISPID, const char*>* names = &kEventNames;
    HeardEvents* count = nullptr;
};

// Advises a new printing sink on the object for the event interface; `held` keeps it for as
// long as the listen lasts.
HRESULT AdviseSink(FxBusProxyDispatch* proxy, const char* events, const std::map<DISPID, const char*>* names,
                   QTextStream* out, HeardEvents* count, DWORD* cookie, CComPtr<IDispatch>& held) {
    CComObject<PrintingSink>* sink = nullptr;
    HRESULT hr = CComObject<PrintingSink>::CreateInstance(&sink);
    if (FAILED(hr))
        return hr;
    // CreateInstance returns an object with a reference count of zero. Taking this reference first
    // keeps a passing AddRef and Release during Advise from deleting the sink.
    held = static_cast<IDispatch*>(sink);
    // All fields are filled before Advise, which may query the sink for its event interface, and
    // after which events can arrive.
    sink->out = out;
    sink->events = events;
    sink->names = names;
    sink->count = count;
    return proxy->Advise(FxGuid(events), static_cast<IDispatch*>(sink), cookie);
}

} // namespace

HRESULT FxAutoClient::Attach(bool create) {
    const CLSID clsid = FxGuid(kApplicationClsid);
    // The pointer is written directly into the smart pointer's field, which releases nothing, so
    // m_application has to be empty when Attach is called.
    if (create)
        return CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, uuidof<IDispatch>(),
                                reinterpret_cast<void**>(&m_application.p));
    CComPtr<IUnknown> running;
    // The running object comes back as IUnknown, so IDispatch has to be asked for separately.
    const HRESULT hr = GetActiveObject(clsid, nullptr, &running.p);
    if (FAILED(hr))
        return hr;
    return running->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&m_application.p));
}

// Prefers the program's own description, then the table, then the bare code. Without a description
// 0x80020006 gives "error 0x80020006: no member of that name on this object".
QString FxAutoErrorText(HRESULT hr, const QString& description) {
    // What each code that a run can end with means to the person who typed the statement.
    static const std::map<uint, const char*> kWords = {
        {0x800401e3, "no running TARVEKQT on this session bus (start it, or use --new)"},
        {0x80010108, "no session bus, or the program stopped"},
        {0x8001010a, "the command line is busy with another request (try again when it has ended)"},
        {0x8002801c,
         "the type library could not be read from the registry (the program says why on its command line)"},
        {0x8002801d, "run TARVEKQT /RegServer first"},
        {0x80040154, "the program is not registered (start TARVEKQT once, or run TARVEKQT /RegServer)"},
        {0x80080005, "the program did not start or did not come on the session bus in time"},
        {0x80020006, "no member of that name on this object"},
        {0x80020003, "the object has no such member"},
        {0x80020005, "a value of the wrong type, or no such item"},
        {0x80020004, "an argument is missing"},
        {0x8002000f, "an argument that must be given was left out"},
        {0x8002000e, "wrong number of arguments"},
        {0x8002000a, "a number is out of range"},
        {0x8002000b, "no item with that index, name or handle"},
        {0x80020007, "named arguments are not taken"},
        {0x80020008, "a value of a type that cannot be passed"},
        {0x80020009, "the member failed"},
        {0x80070057, "invalid argument (a wrong value, array length or a deleted object)"},
        {0x80004001, "not served by this program"},
        {0x80004002, "the object does not serve that interface"},
        {0x80004003, "a needed value was not given"},
        {0x80004004, "cancelled by the user"},
        {0x80004005, "the program could not do it"},
        {0x80070005, "refused: the object is read-only or busy"},
        {0x8007000e, "out of memory"},
        {0x8000ffff, "the program was not ready for this (try again when it is idle)"},
        {0x800401f0, "automation is not initialised"},
    };
    // Failure HRESULTs are negative as signed numbers; the cast makes them match the table's
    // unsigned keys and print as eight hex digits.
    const auto found = kWords.find(uint(hr));
    const QString code = QStringLiteral("error 0x%1").arg(uint(hr), 8, 16, QLatin1Char('0'));
    // The program's own words on one line: a line break in them would read as a second answer.
    const QString words = description.simplified();
    if (!words.isEmpty())
        return code + QStringLiteral(": ") + words;
    return found == kWords.end() ? code : code + QStringLiteral(": ") + QLatin1String(found->second);
}

void FxAutoClient::PrintError(HRESULT hr, const QString& description) {
    m_out << FxAutoErrorText(hr, description) << Qt::endl;
}

// A statement that does not parse is reported by what the parser expected, and nothing of it
// is sent; its failure ends the run like a failing call.
HRESULT FxAutoClient::Run(const QStringList& statements) {
    // Statements are parsed and run in turn, so a syntax error in the third is found after the
    // first two have taken effect. The first failure skips the rest.
    for (const QString& text : statements) {
        FxAutoStatement statement;
        QString error;
        if (!FxAutoStatement::Parse(text, &statement, &error)) {
            m_out << "error: " << error << Qt::endl;
            return E_INVALIDARG;
        }
        CComVariant result;
        QString description;
        const HRESULT hr = RunOne(statement, &result, &description);
        // S_FALSE is a success code and passes this test, which is why it is checked separately
        // below.
        if (FAILED(hr)) {
            PrintError(hr, description);
            return hr;
        }
        // A request answered with Enter alone (or a keyword) gives no value: what was printed
        // would not be one.
        if (hr == S_FALSE) {
            m_out << "no value: the request was answered without one (Enter alone, or a keyword that "
                     "Utility.GetInput reads)"
                  << Qt::endl;
            // Ends the run as well: the statements that follow are not sent, and the caller sees
            // S_FALSE.
            return hr;
        }
        m_out << FxAutoFormat(result) << Qt::endl;
    }
    return S_OK;
}

// Walks the path from the application object. For ActiveDocument.Name the first step yields the
// document and the second asks that document for its name. `description` receives the server's
// error text when it sends one.
HRESULT FxAutoClient::RunOne(const FxAutoStatement& statement, VARIANT* result, QString* description) {
    CComPtr<IDispatch> current = m_application;
    for (size_t i = 0; i < statement.path.size(); ++i) {
        const FxAutoMember& member = statement.path[i];
        const bool last = i + 1 == statement.path.size();
        // GetIDsOfNames takes a pointer to non-const characters, so the name is copied into a
        // buffer of its own.
        std::u16string name(reinterpret_cast<const char16_t*>(member.name.utf16()), member.name.size());
        LPOLESTR names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        HRESULT hr = current->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id);
        if (FAILED(hr))
            return hr;
        // Arguments given as paths are walked first, each to its value.
        std::vector<CComVariant> given = member.arguments;
        // A nested path starts again at the application, not at `current`. Its value goes into the
        // local copy at its recorded position, leaving the statement itself unchanged.
        for (size_t p = 0; p < member.paths.size(); ++p) {
            hr = RunOne(member.paths[p], &given[member.pathPositions[p]], description);
            if (FAILED(hr))
                return hr;
        }
        // Reversed because DISPPARAMS wants the last argument first. These are shallow copies;
        // `given` owns the values and must stay alive until Invoke returns.
        std::vector<VARIANT> arguments(given.rbegin(), given.rend());
        DISPID named = -3; // the value of a property put
        DISPPARAMS params;
        // A statement does not say whether a member is a method or a property, so both are allowed
        // and the object decides.
        uint16_t flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
        if (last && statement.assigns) {
            // Named arguments come first in the array, so the new value goes to the front: Item(2)
            // = 5 sends {5, 2} with one named argument.
            arguments.insert(arguments.begin(), statement.value);
            params.rgdispidNamedArgs = &named;
            params.cNamedArgs = 1;
            flags = DISPATCH_PROPERTYPUT;
        }
        params.rgvarg = arguments.empty() ? nullptr : arguments.data();
        params.cArgs = static_cast<UINT>(arguments.size());
        CComVariant value;
        EXCEPINFO failure;
        hr = current->Invoke(id, IID_NULL, 0x409, flags, &params, &value, &failure, nullptr);
        // Read before the HRESULT is tested, so the text survives the early return. The caller of
        // Invoke owns these strings and has to free them.
        if (failure.bstrDescription) {
            *description = QString::fromUtf16(failure.bstrDescription,
                                              static_cast<int>(SysStringLen(failure.bstrDescription)));
            SysFreeString(failure.bstrDescription);
        }
        SysFreeString(failure.bstrSource);
        if (FAILED(hr))
            return hr;
        if (last) {
            // A real copy is needed because `value` is cleared when this step ends. Returning hr
            // rather than S_OK lets S_FALSE reach Run.
            VariantCopy(result, &value);
            return hr;
        }
        // Every step but the last must yield an object; a path that goes on after a number or a
        // text stops here.
        if (value.vt != VT_DISPATCH || !value.pdispVal)
            return DISP_E_TYPEMISMATCH;
        // Takes its own reference before `value` lets go of the object at the end of the pass.
        current = value.pdispVal;
    }
    return S_OK;
}

HRESULT FxAutoClient::Listen(int count) {
    // Subscribing goes through the bus proxy's Advise, so an application object of another class
    // cannot be listened to.
    auto* proxy = dynamic_cast<FxBusProxyDispatch*>(m_application.p);
    if (!proxy)
        return E_NOINTERFACE;
    HeardEvents heard;
    // Both sinks point at this local, which makes the count common to them.
    heard.expected = count;
    DWORD cookie = 0;
    CComPtr<IDispatch> applicationSink, documentSink;
    HRESULT hr =
        AdviseSink(proxy, kApplicationEventsIid, &kEventNames, &m_out, &heard, &cookie, applicationSink);
    // The active document's events too, when there is one.
    CComVariant active;
    CComPtr<IDispatch> document;
    DWORD documentCookie = 0;
    FxAutoStatement activeDocument;
    FxAutoStatement::Parse(QStringLiteral("ActiveDocument"), &activeDocument, nullptr);
    QString ignored;
    // Having no active document is not an error: hr keeps the first subscription's result and only
    // application events are heard.
    if (SUCCEEDED(hr) && SUCCEEDED(RunOne(activeDocument, &active, &ignored)) && active.vt == VT_DISPATCH &&
        active.pdispVal) {
        document = active.pdispVal;
        if (auto* documentProxy = dynamic_cast<FxBusProxyDispatch*>(document.p))
            hr = AdviseSink(documentProxy, kDocumentEventsIid, &kDocumentEventNames, &m_out, &heard,
                            &documentCookie, documentSink);
    }
    if (SUCCEEDED(hr)) {
        // Printed after the subscriptions are in place, so whoever waits for this line can trigger
        // events from then on.
        m_out << "ready" << Qt::endl;
        // The server leaving the bus ends the wait too.
        QDBusServiceWatcher watcher(proxy->Ref().busName, QDBusConnection::sessionBus(),
                                    QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered,
                         [] { QCoreApplication::exit(1); });
        // A non-zero code means the server left the bus. There is then nobody to unsubscribe from,
        // so only the error is returned.
        if (count > 0 && QCoreApplication::exec() != 0)
            hr = RPC_E_DISCONNECTED;
        else if (count > 0) {
            proxy->Unadvise(FxGuid(kApplicationEventsIid), cookie);
            // The cookie stays 0 when no document sink was advised. A set cookie implies that the
            // same cast succeeded earlier.
            if (documentCookie)
                dynamic_cast<FxBusProxyDispatch*>(document.p)
                    ->Unadvise(FxGuid(kDocumentEventsIid), documentCookie);
        }
    }
    return hr;
}
