// The extension libraries of the LISP engine and the operations through which the extension-API
// host reaches the engine. An extension is a shared library with the export "kvt_app_init";
// functions it registers while that runs belong to it, as do those it registers later from one
// of its own functions. Calling such a function hands the LISP arguments over as a chain and
// takes back the chain the function sets as its value.

#include "QuollEngine.h"

#include "CDaVIRIKernel.h"
#include "CFxAPI.h"
#include "QuollChains.h"
#include "kvt_resbufW.h"

#include <QFileInfo>
#include <QString>

#include <QFile>

#include <atomic>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
// ERRNO of an unload refused because the library is not loaded.
constexpr int kErrnoNotLoaded = 51;
// Extension calls nested deeper than this (an extension that invokes itself without end) end
// with an error instead of exhausting the stack.
constexpr size_t kMaxExtensionCalls = 100;

class NotLoaded : public QuollError {
public:
    explicit NotLoaded(const std::string& reason) : QuollError(reason) {}
};

// Device and inode of the file; false when it cannot be read.
bool FileIdentity(const std::u16string& path, unsigned long long& device, unsigned long long& inode) {
    struct stat info {};
    if (::stat(QFile::encodeName(QString::fromStdU16String(path)).constData(), &info) != 0)
        return false;
    device = static_cast<unsigned long long>(info.st_dev);
    inode = static_cast<unsigned long long>(info.st_ino);
    return true;
}

std::u16string Upper(const char16_t* name) {
    return QString::fromStdU16String(name ? std::u16string(name) : std::u16string())
        .toUpper()
        .toStdU16String();
}

std::string Quoted(const std::u16string& text) {
    return "\"" + quoll::Utf8(text) + "\"";
}

QuollValue::External EntryPoint(void* handle, const char* name) {
    return handle ? reinterpret_cast<QuollValue::External>(dlsym(handle, name)) : nullptr;
}

} // namespace

// An extension call for its span: pushed on entry, and the program told whose code runs; its
// chains released and popped on exit, also when an error leaves it.
class QuollFrameScope {
public:
    QuollFrameScope(QuollEngine& engine, kvt_resbufW* arguments, QuollLibrary* library) : m_engine(engine) {
        QuollEngine::Frame frame;
        frame.arguments = arguments;
        frame.library = library;
        m_engine.m_frames.push_back(frame);
        if (m_engine.m_kernel)
            m_engine.m_kernel->EnterExtension(library ? library->handle : nullptr);
    }
    ~QuollFrameScope() {
        if (m_engine.m_kernel)
            m_engine.m_kernel->LeaveExtension();
        const QuollEngine::Frame frame = m_engine.m_frames.back();
        m_engine.m_frames.pop_back();
        m_engine.Release(frame.arguments);
        m_engine.Release(frame.result);
    }
    QuollFrameScope(const QuollFrameScope&) = delete;
    QuollFrameScope& operator=(const QuollFrameScope&) = delete;

    const kvt_resbufW* Result() const { return m_engine.m_frames.back().result; }

private:
    QuollEngine& m_engine;
};

// The libraries stay mapped while the engine lives; its exit entries are not called from here, as
// the document that owns the engine is going away and an extension could no longer reach it. What
// they registered with the program is taken away before they close.
QuollEngine::~QuollEngine() {
    for (const auto& library : m_libraries)
        if (library->handle && m_kernel)
            m_kernel->CloseExtensionLibrary(library->handle);
}

CFxAPI& QuollEngine::Api() const {
    CFxAPI* api = m_kernel ? m_kernel->GetFxAPI() : nullptr;
    if (!api)
        throw QuollError("no extension interface");
    return *api;
}

void QuollEngine::Release(kvt_resbufW* chain) const {
    CFxAPI* api = m_kernel ? m_kernel->GetFxAPI() : nullptr;
    if (chain && api)
        api->RelRbW(chain);
}

QuollLibrary* QuollEngine::FindLibrary(const std::u16string& path) const {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    const bool identified = FileIdentity(path, device, inode);
    for (const auto& library : m_libraries)
        if (library->handle &&
            (library->path == path || (identified && library->device == device && library->inode == inode)))
            return library.get();
    return nullptr;
}

std::u16string QuollEngine::ResolveLibrary(const std::u16string& file) const {
    const QString name = QString::fromStdU16String(file);
    if (QFileInfo(name).isFile())
        return QFileInfo(name).absoluteFilePath().toStdU16String();
    CFxString found;
    if (!m_kernel || name.isEmpty() || m_kernel->FindFile(CFxString(file), found, 0) != 0)
        return std::u16string();
    const QFileInfo foundFile(QString::fromStdU16String(found.str()));
    if (foundFile.isFile())
        return foundFile.absoluteFilePath().toStdU16String();
    return std::u16string();
}

QuollLibrary* QuollEngine::RegisteringLibrary() const {
    return m_frames.empty() ? nullptr : m_frames.back().library;
}

std::u16string QuollEngine::LoadLibrary(const std::u16string& file, QuollPtr* initResult) {
    const std::u16string path = ResolveLibrary(file);
    if (path.empty())
        throw QuollError("LOADEXT failed, file not found: " + Quoted(file));
    // A library already loaded, under this name or another one of the same file, is not
    // initialised again.
    if (const QuollLibrary* loaded = FindLibrary(path))
        return loaded->path;
    void* handle = m_kernel ? m_kernel->LoadExtensionLibrary(path.c_str()) : nullptr;
    if (!handle)
        throw QuollError("LOADEXT failed, not a library: " + Quoted(file));
    // The loader may know the file as one already loaded (by its shared-object name).
    for (const auto& loaded : m_libraries)
        if (loaded->handle == handle)
            return loaded->path;
    if (!EntryPoint(handle, "kvt_app_init")) {
        m_kernel->CloseExtensionLibrary(handle);
        throw QuollError("LOADEXT failed, no kvt_app_init: " + Quoted(file));
    }
    m_libraries.push_back(std::make_unique<QuollLibrary>());
    QuollLibrary& library = *m_libraries.back();
    library.path = path;
    library.handle = handle;
    m_librariesRevision = NextLibrariesRevision();
    FileIdentity(path, library.device, library.inode);
    int status = 0;
    QuollPtr result;
    try {
        result = CallEntry(library, "kvt_app_init", &status);
    } catch (...) {
        CloseLibrary(library);
        throw;
    }
    // An initialisation that answers 0 refused the load: what it registered goes with it.
    if (status == 0) {
        CloseLibrary(library);
        throw QuollInitRefused("LOADEXT failed, kvt_app_init refused: " + Quoted(file));
    }
    if (initResult)
        *initResult = result;
    return path;
}

std::u16string QuollEngine::UnloadLibrary(const std::u16string& file) {
    const QString name = QString::fromStdU16String(file);
    const QString absolute = name.isEmpty() ? QString() : QFileInfo(name).absoluteFilePath();
    const std::u16string resolved = ResolveLibrary(file);
    QuollLibrary* found = nullptr;
    for (const auto& library : m_libraries) {
        const QString path = QString::fromStdU16String(library->path);
        if (library->handle && (library->path == resolved || path == absolute ||
                                (!name.contains(QLatin1Char('/')) && QFileInfo(path).fileName() == name)))
            found = library.get();
    }
    if (!found)
        throw NotLoaded("UNLOADEXT failed, not loaded: " + Quoted(file));
    // Asked from inside one of its own functions or callbacks (a hook, a notification, a dialog
    // action), the library stays: closing it would pull away the code that is to return.
    bool running = m_kernel && m_kernel->IsExtensionRunning(found->handle);
    for (const Frame& frame : m_frames)
        running = running || frame.library == found;
    if (running)
        throw QuollError("UNLOADEXT failed, the extension is running: " + Quoted(file));
    try {
        CallEntry(*found, "kvt_app_exit");
    } catch (...) {
        CloseLibrary(*found);
        throw;
    }
    const std::u16string path = found->path;
    CloseLibrary(*found);
    return path;
}

void QuollEngine::CloseLibrary(QuollLibrary& library) {
    DropFunctions(library);
    void* handle = library.handle;
    library.handle = nullptr;
    m_librariesRevision = NextLibrariesRevision();
    if (m_kernel && handle)
        m_kernel->CloseExtensionLibrary(handle);
}

QuollPtr QuollEngine::CallEntry(QuollLibrary& library, const char* entry, int* status) {
    const QuollValue::External function = EntryPoint(library.handle, entry);
    if (!function)
        return nullptr;
    QuollFrameScope frame(*this, nullptr, &library);
    const int answer = function();
    if (status)
        *status = answer;
    return frame.Result() ? quoll::ValueOfChain(frame.Result()) : nullptr;
}

void QuollEngine::DropFunctions(const QuollLibrary& library) {
    for (auto it = m_globals.begin(); it != m_globals.end();) {
        const QuollValue& value = *it->second;
        // A variable that holds the function keeps it; calling it then fails.
        if (value.kind != QuollValue::kExternal || value.library != &library || value.text != it->first) {
            ++it;
            continue;
        }
        if (m_kernel && it->first.compare(0, 2, u"C:") == 0 && it->first.size() > 2)
            m_kernel->RemoveCommand(it->first.substr(2).c_str());
        it = m_globals.erase(it);
    }
}

QuollPtr QuollEngine::CallExternal(const QuollPtr& function, const QuollArgs& args) {
    auto* library = static_cast<QuollLibrary*>(const_cast<void*>(function->library));
    if (!library || !library->handle)
        throw QuollError("extension unloaded: " + quoll::Utf8(function->text));
    if (m_frames.size() >= kMaxExtensionCalls)
        throw QuollError("stack overflow");
    QuollFrameScope frame(*this, quoll::ToChain(Api(), args), library);
    function->external();
    return frame.Result() ? quoll::ValueOfChain(frame.Result()) : quoll::Nil();
}

int QuollEngine::Register(const char16_t* lispName, const char16_t* exportName, int value) {
    QuollLibrary* library = RegisteringLibrary();
    const std::u16string name = Upper(lispName);
    if (!library || !library->handle || name.empty() || !exportName || !*exportName)
        return kRtError;
    const QuollValue::External entry =
        EntryPoint(library->handle, QString::fromStdU16String(exportName).toUtf8().constData());
    if (!entry)
        return kRtError;
    auto function = std::make_shared<QuollValue>();
    function->kind = QuollValue::kExternal;
    function->text = name;
    function->external = entry;
    function->library = library;
    function->integer = value;
    m_globals[name] = function;
    if (m_kernel && name.size() > 2 && name.compare(0, 2, u"C:") == 0)
        m_kernel->DefineCommand(name.substr(2).c_str(), 0);
    return kRtNorm;
}

// The operations below are called by the host, also from inside an extension's function: none
// lets an error out.

int QuollEngine::RequestInt(int) {
    return kRtNorm;
}

int QuollEngine::ListExtensions(kvt_resbufW** result) {
    if (!result)
        return kRtError;
    *result = nullptr;
    try {
        QuollArgs paths;
        for (const auto& library : m_libraries)
            if (library->handle)
                paths.push_back(quoll::String(library->path));
        *result = quoll::ToChain(Api(), paths);
        return kRtNorm;
    } catch (...) {
        return kRtError;
    }
}

kvt_resbufW* QuollEngine::GetArguments() {
    if (m_frames.empty() || !m_frames.back().arguments)
        return nullptr;
    try {
        kvt_resbufW* copy = nullptr;
        return Api().CopyResbufW(m_frames.back().arguments, &copy) == kRtNorm ? copy : nullptr;
    } catch (...) {
        return nullptr;
    }
}

int QuollEngine::GetSymbol(const char16_t* name, kvt_resbufW** result) {
    if (!result)
        return kRtError;
    *result = nullptr;
    const std::u16string symbol = Upper(name);
    if (symbol.empty())
        return kRtError;
    try {
        *result = quoll::ToChain(Api(), {Lookup(symbol)});
        return kRtNorm;
    } catch (...) {
        return kRtError;
    }
}

int QuollEngine::Invoke(const kvt_resbufW* arguments, kvt_resbufW** result) {
    if (!result)
        return kRtError;
    *result = nullptr;
    try {
        QuollArgs values = quoll::FromChain(arguments);
        if (values.empty() || values[0]->kind != QuollValue::kString)
            return kRtError;
        const std::u16string name = QString::fromStdU16String(values[0]->text).toUpper().toStdU16String();
        const QuollPtr function = Lookup(name);
        if (!function->IsFunction())
            throw QuollError("no function definition: " + quoll::Utf8(name));
        const QuollPtr value = Call(function, QuollArgs(values.begin() + 1, values.end()), name);
        *result = quoll::ToChain(Api(), {value});
        return kRtNorm;
    } catch (const QuollError& error) {
        Report(error.what());
    } catch (...) {
        Report("internal error");
    }
    return kRtError;
}

int QuollEngine::LoadLisp(const char16_t* file) {
    return file && LoadFile(CFxString(file)) ? kRtNorm : kRtError;
}

int QuollEngine::LoadExtension(const char16_t* path) {
    try {
        LoadLibrary(path ? std::u16string(path) : std::u16string());
        return kRtNorm;
    } catch (...) {
        return kRtError;
    }
}

int QuollEngine::UnloadExtension(const char16_t* path) {
    try {
        UnloadLibrary(path ? std::u16string(path) : std::u16string());
        return kRtNorm;
    } catch (const NotLoaded&) {
        if (m_kernel)
            m_kernel->SetErrno(kErrnoNotLoaded);
    } catch (...) {
    }
    return kRtError;
}

int QuollEngine::SetResult(kvt_resbufW* chain) {
    if (m_frames.empty()) {
        Release(chain);
        return kRtError;
    }
    Frame& frame = m_frames.back();
    Release(frame.result);
    frame.result = chain;
    return kRtNorm;
}

kvt_resbufW* QuollEngine::ListRequest() {
    if (m_frames.empty() || !m_frames.back().result)
        return nullptr;
    try {
        kvt_resbufW* copy = nullptr;
        return Api().CopyResbufW(m_frames.back().result, &copy) == kRtNorm ? copy : nullptr;
    } catch (...) {
        return nullptr;
    }
}

int QuollEngine::PutSymbol(const char16_t* name, const kvt_resbufW* value) {
    const std::u16string symbol = Upper(name);
    if (symbol.empty())
        return kRtError;
    try {
        Set(symbol, quoll::ValueOfChain(value));
        return kRtNorm;
    } catch (...) {
        return kRtError;
    }
}

int QuollEngine::RegisterFunction(const char16_t* lispName, const char16_t* exportName) {
    try {
        return Register(lispName, exportName, 0);
    } catch (...) {
        return kRtError;
    }
}

int QuollEngine::RegisterFunctionEx(const char16_t* lispName, const char16_t* exportName, int value) {
    try {
        return Register(lispName, exportName, value);
    } catch (...) {
        return kRtError;
    }
}

int QuollEngine::RequestName(const char16_t* name) {
    return Lookup(Upper(name))->IsFunction() ? kRtNorm : kRtError;
}

int QuollEngine::RequestNameInt(const char16_t* name, int) {
    return RequestName(name);
}

// The dialogs of extensions: recorded, so that the engine knows which are open.
int QuollEngine::DialogCreated(int handle) {
    m_dialogs.open.push_back(handle);
    return kRtNorm;
}

int QuollEngine::DialogStarted() {
    ++m_dialogs.started;
    return kRtNorm;
}

int QuollEngine::DialogsTerminated() {
    ++m_dialogs.terminated;
    m_dialogs.open.clear();
    return kRtNorm;
}

std::uint64_t QuollEngine::NextLibrariesRevision() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void QuollEngine::GetLoadedApplications(std::vector<CFxString>* names) {
    if (!names)
        return;
    for (const auto& library : m_libraries)
        if (library->handle)
            names->push_back(CFxString(library->path));
}
