/*
 * Implements the default system services on POSIX calls: file access, message texts, GUIDs, and
 * finding, loading and unloading modules. A load request is reduced to a base name, checked
 * against the absent and built-in tables, and otherwise resolved to a file that is opened as a
 * shared object. The tables and the search folders are process-wide settings behind one mutex,
 * shared by all instances. loadModule returns a module without calling initApp, and unloadModule
 * closes the library once the last reference has gone.
 */
#include "OdRxSystemServices.h"

#include "OdFileStreamBuf.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdRxSystemServices, OdRxObject,
                                 OdRxObjectImpl<OdRxSystemServices>::createObject())

namespace {

struct ModuleSettings {
    std::mutex mutex;
    // Tells a folder list that was set to empty from one that was never set; the default is filled
    // in for the latter.
    bool foldersSet = false;
    std::vector<OdString> folders;
    // Keys here and in absent are base names compared without letter case, so "merrion.tx" and
    // "Merrion" meet at one entry.
    std::map<OdString, OdRxCreateModuleObjectFunc, OdStringLessNoCase> builtIn;
    std::set<OdString, OdStringLessNoCase> absent;
};

ModuleSettings& settings() {
    static ModuleSettings s;
    return s;
}

// readlink adds no terminator, so the string is built from the returned length. A program directly
// under the root gives an empty string, which still makes a valid path once "/" and a file name
// are appended.
OdString programFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return OdString(".");
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return OdString(slash == std::string::npos ? std::string(".") : path.substr(0, slash));
}

// Folders and other special files do not count; a symbolic link counts when its target is a
// regular file.
bool fileExists(const OdString& path) {
    struct stat st;
    return ::stat(path.toUtf8().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

OdString fileNameOf(const OdString& path) {
    return path.mid(path.reverseFind(u'/') + 1);
}

// The dot may be neither the first nor the last character of the file name: ".tx" and "Merrion."
// have no extension. Dots in folder names are ignored.
bool hasExtension(const OdString& name) {
    OdString file = fileNameOf(name);
    int dot = file.reverseFind(u'.');
    return dot > 0 && dot < file.getLength() - 1;
}

} // namespace

OdString odrxModuleBaseName(const OdString& name) {
    OdString base = fileNameOf(name);
    // At most one extension is removed, and before the suffix, which is matched only at the end:
    // "Merrion_3.05_9.tx" becomes "Merrion_3.05_9" and then "Merrion". The strict length tests
    // keep the result from becoming empty, so a bare ".tx" stays as it is.
    for (const char* ext : {".tx", ".so", ".dll", ".drx"}) {
        OdString e(ext);
        if (base.getLength() > e.getLength() && base.right(e.getLength()).iCompare(e) == 0) {
            base = base.left(base.getLength() - e.getLength());
            break;
        }
    }
    OdString suffix(OD_MODULE_SUFFIX);
    if (base.getLength() > suffix.getLength() && base.right(suffix.getLength()).iCompare(suffix) == 0)
        base = base.left(base.getLength() - suffix.getLength());
    return base;
}

namespace {

// Selector 0 gives the status-change time, which on POSIX is not the creation time; 1 gives the
// modification time and other values the size. A failed stat gives -1, so an empty file's 0 stays
// distinct from a missing one.
OdInt64 statField(const OdString& fileName, int which) {
    struct stat st;
    if (::stat(fileName.toUtf8().c_str(), &st) != 0)
        return -1;
    return which == 0   ? static_cast<OdInt64>(st.st_ctime)
           : which == 1 ? static_cast<OdInt64>(st.st_mtime)
                        : static_cast<OdInt64>(st.st_size);
}

} // namespace

// The share mode is ignored. An empty name and a file that cannot be opened raise different
// errors, so the result is an opened stream.
OdStreamBufPtr OdRxSystemServices::createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                                              Oda::FileShareMode, Oda::FileCreationDisposition disposition) {
    if (fileName.isEmpty())
        throw OdError(eNoFileName);
    OdFileStreamBufPtr file = OdRxObjectImpl<OdFileStreamBuf>::createObject();
    if (!file->open(fileName, accessMode, disposition))
        throw OdError(eCantOpenFile);
    return OdStreamBufPtr(file);
}

bool OdRxSystemServices::accessFile(const OdString& fileName, int accessMode) {
    int mode = ((accessMode & Oda::kFileRead) ? R_OK : 0) | ((accessMode & Oda::kFileWrite) ? W_OK : 0);
    // Mode 0 would make access test mere existence, so a request for neither reading nor writing
    // is refused first.
    return mode != 0 && fileExists(fileName) && ::access(fileName.toUtf8().c_str(), mode) == 0;
}

OdInt64 OdRxSystemServices::getFileCTime(const OdString& fileName) {
    return statField(fileName, 0);
}

OdInt64 OdRxSystemServices::getFileMTime(const OdString& fileName) {
    return statField(fileName, 1);
}

OdInt64 OdRxSystemServices::getFileSize(const OdString& fileName) {
    return statField(fileName, 2);
}

OdString OdRxSystemServices::formatMessage(unsigned int code, va_list* args) {
    return odFormatBuiltInMessage(code, args);
}

OdString OdRxSystemServices::formatMsg(unsigned int code, ...) {
    va_list args;
    va_start(args, code);
    OdString text = formatMessage(code, &args);
    va_end(args);
    return text;
}

OdString OdRxSystemServices::createGuid() {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    OdUInt64 hi, lo;
    {
        // One lock covers both draws, because the engine is shared and changes state with each
        // call.
        std::lock_guard<std::mutex> lock(mutex);
        hi = engine();
        lo = engine();
    }
    // Clears bits 12 to 15 and sets them to 4, so low bits of FFFF become 4FFF and the third group
    // starts with 4.
    hi = (hi & ~0xF000ull) | 0x4000ull;                 // version 4
    // Forces the top two bits to binary 10: a leading FFFF becomes BFFF, so the fourth group
    // starts with 8, 9, A or B.
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48); // variant 1
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return OdString(buf);
}

OdString OdRxSystemServices::findModule(const OdString& moduleFileName) {
    return findModuleFile(moduleFileName);
}

OdString OdRxSystemServices::findModuleFile(const OdString& moduleFileName) {
    if (moduleFileName.isEmpty())
        return OdString();
    std::vector<OdString> candidates;
    // A name with an extension is tried exactly as given. "Merrion" is tried with the module
    // suffix and ".tx", then as "Merrion.tx", then as "libMerrion.so".
    if (hasExtension(moduleFileName)) {
        candidates.push_back(moduleFileName);
    } else {
        candidates.push_back(moduleFileName + OdString(OD_MODULE_SUFFIX ".tx"));
        candidates.push_back(moduleFileName + OdString(".tx"));
        OdString file = fileNameOf(moduleFileName);
        // The prefix belongs before the file name, not the path: "/opt/app/Merrion" becomes
        // "/opt/app/libMerrion.so".
        candidates.push_back(moduleFileName.left(moduleFileName.getLength() - file.getLength()) +
                             OdString("lib") + file + OdString(".so"));
    }
    // A name that contains a slash is checked where it points, and the module folders are not
    // searched.
    if (moduleFileName.find(u'/') >= 0) {
        for (const OdString& c : candidates)
            if (fileExists(c))
                return c;
        return OdString();
    }
    // Folders form the outer loop, so any candidate in an earlier folder wins over a better-ranked
    // name in a later one.
    for (const OdString& folder : moduleFolders())
        for (const OdString& c : candidates) {
            OdString path = folder + OdString("/") + c;
            if (fileExists(path))
                return path;
        }
    return OdString();
}

OdRxModulePtr OdRxSystemServices::loadModule(const OdString& moduleFileName, bool silent) {
    const OdString base = odrxModuleBaseName(moduleFileName);
    OdString reason("not found");
    OdRxCreateModuleObjectFunc builtIn = nullptr;
    bool absent;
    {
        // The lock covers only the table lookups. findModule takes the same non-recursive mutex
        // through moduleFolders, so holding it further would deadlock, and module code would run
        // under it.
        ModuleSettings& s = settings();
        std::lock_guard<std::mutex> lock(s.mutex);
        absent = s.absent.count(base) != 0;
        auto it = s.builtIn.find(base);
        if (it != s.builtIn.end())
            builtIn = it->second;
    }
    // A built-in module takes precedence over a file. When its create function returns null, the
    // load fails without looking for a file.
    if (!absent && builtIn) {
        OdRxModulePtr module(builtIn(), kOdRxObjAttach);
        if (!module.isNull()) {
            module->setModuleName(base);
            return module;
        }
        reason = OdString("could not be created");
    } else if (!absent) {
        const OdString path = findModule(moduleFileName);
        if (!path.isEmpty()) {
            // RTLD_NOW makes unresolved functions fail here rather than at a later call.
            // RTLD_LOCAL keeps a module's symbols, including the entry point that modules have in
            // common, out of the lookup for libraries loaded later.
            void* handle = ::dlopen(path.toUtf8().c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* err = ::dlerror();
                reason = OdString(err ? err : "could not be opened");
            } else {
                auto create =
                    reinterpret_cast<OdRxCreateModuleObjectFunc>(::dlsym(handle, ODRX_MODULE_ENTRY_POINT));
                OdRxModule* raw = create ? create() : nullptr;
                if (raw) {
                    // Attaching takes over the one reference the entry point returned, without
                    // adding another.
                    OdRxModulePtr module(raw, kOdRxObjAttach);
                    // Named after the file actually found, so a request for "Merrion" may yield
                    // "Merrion_3.05_9.tx".
                    module->setModuleName(fileNameOf(path));
                    module->setLibraryHandle(handle);
                    return module;
                }
                reason = OdString("is not a module");
                ::dlclose(handle);
            }
        }
    }
    if (silent)
        return OdRxModulePtr();
    throw OdError(eModuleNotFound,
                  OdString("Module ") + moduleFileName + OdString(" could not be loaded: ") + reason);
}

// Uses up one reference of the caller, who must not touch the pointer afterwards unless holding
// another.
void OdRxSystemServices::unloadModule(OdRxModule* module) {
    if (!module)
        return;
    // Read before the release, which may destroy the object. It is null for a built-in module,
    // which has no library to close.
    void* handle = module->libraryHandle();
    // The object's code lives in the shared object: it must be gone before the library is closed.
    const bool lastReference = module->numRefs() == 1;
    module->release();
    // While other references remain the library stays open, since their object still runs code
    // from it.
    if (handle && lastReference)
        ::dlclose(handle);
}

void OdRxSystemServices::warning(const OdString& message) {
    std::fprintf(stderr, "%s\n", message.toUtf8().c_str());
}

void OdRxSystemServices::setModuleFolders(const std::vector<OdString>& folders) {
    ModuleSettings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.folders = folders;
    s.foldersSet = true;
}

// The program's own folder becomes the default on first use. The list is returned by value, so
// callers can walk it without the lock.
std::vector<OdString> OdRxSystemServices::moduleFolders() {
    ModuleSettings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.foldersSet) {
        s.folders = {programFolder()};
        s.foldersSet = true;
    }
    return s.folders;
}

// Registering a name again replaces the earlier create function.
void OdRxSystemServices::registerBuiltInModule(const OdString& name, OdRxCreateModuleObjectFunc create) {
    ModuleSettings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.builtIn[odrxModuleBaseName(name)] = create;
}

void OdRxSystemServices::unregisterBuiltInModule(const OdString& name) {
    ModuleSettings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.builtIn.erase(odrxModuleBaseName(name));
}

// An absent name hides both a built-in module and a file from loadModule. findModule does not
// consult this set, and modules already loaded are not affected.
void OdRxSystemServices::setModuleAbsent(const OdString& name, bool absent) {
    ModuleSettings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (absent)
        s.absent.insert(odrxModuleBaseName(name));
    else
        s.absent.erase(odrxModuleBaseName(name));
}

void OdRxSystemServices::clearAbsentModules() {
    ModuleSettings& s = settings();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.absent.clear();
}
