/*
 * Works out an add-on's type and name from its file path, converts type and reasons to and from
 * profile text, and sends each load or unload down the route its type needs. LISP files and
 * extension libraries go through the given document's extension interface, while ".tx" modules go
 * to the process-wide linker and are announced by module events. The outcome lands in one state
 * value per record, which later calls consult. A record from a profile is first constructed from
 * the stored "Name", then filled by ReadFromSettings.
 */
#include "CFxAppInfoImpl.h"

#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxModuleEvents.h"
#include "CFxSettings.h"
#include "OdResBuf.h"
#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// Result codes of the extension interface.
constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
// ERRNO after an unload refused because the extension is not loaded.
constexpr short kErrnoNotLoaded = 51;

// Module events around loading and unloading an SDK module.
constexpr int kModuleLoaded = 1;
constexpr int kModuleUnloading = 2;
constexpr int kModuleReady = 3;

struct NamedValue {
    int value;
    const char* text;
};

// These texts are stored in profiles and compared exactly, case included, so changing one makes
// entries already saved unreadable.
const NamedValue kTypeTexts[] = {
    {CFxAppInfo::kLisp, "LISP"}, {CFxAppInfo::kDll, "DLL"}, {CFxAppInfo::kTx, "TX"}};

// The order here is the order of the names in a written combination.
const NamedValue kReasonTexts[] = {
    {CFxAppInfo::kProxy, "PROXY"},     {CFxAppInfo::kStartup, "STARTUP"},
    {CFxAppInfo::kCommand, "COMMAND"}, {CFxAppInfo::kLoad, "LOAD"},
    {CFxAppInfo::kDisable, "DISABLE"}, {CFxAppInfo::kTransparent, "TRANSPARENT"},
};

int ValueOfText(const QString& text, int missing) {
    for (const NamedValue& entry : kReasonTexts)
        if (text == QLatin1String(entry.text))
            return entry.value;
    return missing;
}

CFxAPI* ApiOf(CFxDocument* document) {
    return document ? document->GetFxAPI() : nullptr;
}

} // namespace

// Only the last suffix decides the type, in any case: "/apps/My.Tool.lsp" gives the name
// "MY.TOOL.LSP" and kLisp. An unlisted suffix leaves the type at 0, which Load refuses.
CFxAppInfoImpl::CFxAppInfoImpl(const CFxString& file) : m_file(file) {
    const QFileInfo info(file.toQString());
    const QString suffix = info.suffix();
    QString name = info.completeBaseName();
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    m_name = CFxString(name.toUpper());
    const QString lower = suffix.toLower();
    if (lower == QLatin1String("lsp") || lower == QLatin1String("mnl"))
        m_type = kLisp;
    // Extension libraries are shared objects on this platform; ".dll" names still load.
    else if (lower == QLatin1String("dll") || lower == QLatin1String("so"))
        m_type = kDll;
    else if (lower == QLatin1String("tx"))
        m_type = kTx;
}

CFxString CFxAppInfoImpl::TypeText(int type) {
    for (const NamedValue& entry : kTypeTexts)
        if (entry.value == type)
            return CFxString(entry.text);
    return CFxString();
}

int CFxAppInfoImpl::TypeOfText(const CFxString& text) {
    for (const NamedValue& entry : kTypeTexts)
        if (text.toQString() == QLatin1String(entry.text))
            return entry.value;
    return 0;
}

// Startup and load together give "STARTUP|LOAD". A value of 0 gives an empty text, so it also
// comes back as DISABLE.
CFxString CFxAppInfoImpl::ReasonsText(int reasons) {
    QStringList names;
    for (const NamedValue& entry : kReasonTexts)
        if (reasons & entry.value)
            names << QLatin1String(entry.text);
    // Bits outside the table cannot be named; such a value is written empty and reads as DISABLE.
    int named = 0;
    for (const NamedValue& entry : kReasonTexts)
        named |= entry.value;
    if (reasons & ~named)
        return CFxString();
    return CFxString(names.join(QLatin1Char('|')));
}

// One unknown name discards the whole combination: "LOAD|OTHER" yields kDisable, not kLoad.
int CFxAppInfoImpl::ReasonsOfText(const CFxString& text) {
    const QStringList names = text.toQString().split(QLatin1Char('|'));
    int reasons = 0;
    for (const QString& name : names) {
        const int value = ValueOfText(name, 0);
        if (!value)
            return kDisable;
        reasons |= value;
    }
    return reasons;
}

// "Name" holds the file path, not m_name, because the record is later constructed from it and
// derives its name again. State, user flag, groups and command names are not kept.
bool CFxAppInfoImpl::WriteToSettings(CFxSettings* settings, const CFxString& group) const {
    settings->SetString(group, CFxString("Name"), m_file);
    settings->SetString(group, CFxString("Type"), TypeText(m_type));
    settings->SetString(group, CFxString("Reasons"), ReasonsText(m_reasons));
    settings->SetString(group, CFxString("File"), m_file);
    if (!m_description.isEmpty())
        settings->SetString(group, CFxString("Description"), m_description);
    return true;
}

// Replaces the type the constructor took from the suffix, so a missing or unknown "Type" leaves 0.
// The name stays as constructed.
bool CFxAppInfoImpl::ReadFromSettings(CFxSettings* settings, const CFxString& group) {
    m_type = TypeOfText(CFxString(settings->GetOdString(group, CFxString("Type"))));
    m_reasons = ReasonsOfText(CFxString(settings->GetOdString(group, CFxString("Reasons"))));
    m_file = CFxString(settings->GetOdString(group, CFxString("File")));
    m_description = CFxString(settings->GetOdString(group, CFxString("Description")));
    return true;
}

// Without a document or its interface, LISP files and libraries count as loaded though nothing
// ran. With one they load again on each call, as every document has its own interface.
bool CFxAppInfoImpl::Load(CFxDocument* document) {
    bool loaded = false;
    switch (m_type) {
    case kLisp:
        loaded = !ApiOf(document) || ApiOf(document)->LoadLispFileW(m_file.c_str()) == kRtNorm;
        break;
    case kDll:
        loaded = !ApiOf(document) || ApiOf(document)->LoadExtensionW(m_file.c_str()) == kRtNorm;
        break;
    case kTx:
        // The process holds a module once, so further documents must not load it or fire its
        // events again.
        if (m_state == kLoaded)
            return true;
        loaded = LoadModule();
        break;
    default:
        break;
    }
    m_state = loaded ? kLoaded : kLoadFailed;
    return loaded;
}

bool CFxAppInfoImpl::LoadModule() {
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(m_file.toOdString(), true);
    if (module.isNull())
        return false;
    CFxModuleEvents::Fire_Event(kModuleLoaded, module.get());
    CFxModuleEvents::Fire_Event(kModuleReady, module.get());
    return true;
}

// A record that is not loaded, or failed to load, succeeds with nothing done. A refused unload
// keeps kLoaded, so it can be tried again.
bool CFxAppInfoImpl::Unload(CFxDocument* document) {
    if (m_state != kLoaded)
        return true;
    bool unloaded = false;
    switch (m_type) {
    case kLisp:
        // The engine keeps what the file defined.
        unloaded = true;
        break;
    case kDll:
        unloaded = UnloadExtension(document);
        break;
    case kTx:
        unloaded = UnloadModule();
        break;
    default:
        return false;
    }
    if (unloaded)
        m_state = kNotLoaded;
    return unloaded;
}

bool CFxAppInfoImpl::UnloadExtension(CFxDocument* document) {
    CFxAPI* api = ApiOf(document);
    if (!api)
        return true;
    const int result = api->UnloadExtensionW(m_file.c_str());
    // A refusal still counts as success when ERRNO says the library was not loaded, since the
    // wanted end is reached. Without a drawing to read ERRNO from, it is a failure.
    if (result == kRtError) {
        CFxDocument* active = ACTIVE_DOCUMENT();
        CFxDatabase* db = active ? active->GetFxDatabase() : nullptr;
        const OdResBufPtr errno_ = db ? db->getSysVar(OdString("ERRNO")) : OdResBufPtr();
        return !errno_.isNull() && errno_->getInt16() == kErrnoNotLoaded;
    }
    return result == kRtNorm;
}

bool CFxAppInfoImpl::UnloadModule() {
    const OdString file = m_file.toOdString();
    OdRxModulePtr module = odrxDynamicLinker()->getModule(file);
    // Fired before the unload, while listeners can still use the module.
    CFxModuleEvents::Fire_Event(kModuleUnloading, module.get());
    // Drops this function's own reference first; otherwise it would be released at return, after
    // the linker has unloaded the module.
    module.release();
    return odrxDynamicLinker()->unloadModule(file);
}
