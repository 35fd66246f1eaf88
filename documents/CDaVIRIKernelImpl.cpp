/*
 * Joins one document to its LISP engine. AttachLispEngine gets the engine from the LISP module and
 * gives it this object to call back; Evaluate, StartEngine and StopEngine pass requests on and do
 * nothing while there is no engine. In the other direction come requests for number formatting,
 * files, commands, variables, extension libraries and output, answered with plain status codes and
 * fallback values when the document, drawing or services are absent. Which engines hold which
 * extension library is recorded in one map shared by all objects of this class.
 */
#include "CDaVIRIKernelImpl.h"

#include "CDaVIRICommand.h"
#include "CDaVIRIModule.h"
#include "CFxAPI.h"
#include "CFxCommand.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxKVTDocumentLink.h"
#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"
#include "CQuollEngine.h"
#include "FxModuleCode.h"
#include "FxSysVarByName.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdRxInit.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include <cmath>
#include <map>
#include <set>
#include <dlfcn.h>

namespace {

// The result codes that CmdW and the units formatter answer with; ExecuteCommand and FormatReal
// translate them into the numbers handed to the engine.
constexpr int kRtNone = 5000;
constexpr int kRtNorm = 5100;
constexpr int kRtCancel = -5002;
// ERRNO when the document has no drawing to ask.
constexpr int kNoDrawingErrno = 74;

// The name upper-cased; empty for a null name.
CFxString UpperName(const char16_t* name) {
    CFxString upper = name ? CFxString(name) : CFxString();
    return upper.makeUpper();
}

// A path as it is handed on: native separators, a doubled separator made single.
QString Native(QString path) {
    path = QDir::toNativeSeparators(path);
    const QString single = QDir::separator();
    const QString doubled = single + single;
    // One replace pass is not enough for longer runs: four separators become two, and only the
    // second pass leaves one. A doubled separator at the start of the path is reduced as well.
    while (path.contains(doubled))
        path.replace(doubled, single);
    return path;
}

// The first entry of a search list stands for the whole list; an empty list gives an empty path.
QString First(const std::vector<CFxString>& paths) {
    return paths.empty() ? QString() : paths.front().toQString();
}

} // namespace

CDaVIRIKernelImpl::~CDaVIRIKernelImpl() {
    // The engine was attached to this object, so it has to go before the object does.
    ReleaseEngine();
}

void CDaVIRIKernelImpl::ReleaseEngine() {
    CQuollEngine* engine = m_engine;
    // Cleared before the engine is deleted, so that a call arriving here during the deletion finds
    // no engine and a second release does nothing.
    m_engine = nullptr;
    if (engine && m_module)
        m_module->DeleteEngine(engine);
}

void CDaVIRIKernelImpl::AttachLispEngine(CFxAPI* api) {
    // The api is renewed on each call, but the engine is made only once. When no engine could be
    // made, m_engine stays null and the next call tries again.
    m_api = api;
    if (m_engine)
        return;
    CFxSystemServices* services = GetFxSystemServices();
    m_module = services ? services->GetLISPModule() : nullptr;
    m_engine = m_module ? m_module->CreateEngine() : nullptr;
    if (m_engine)
        m_engine->Attach(this);
}

void CDaVIRIKernelImpl::Evaluate(const CFxString& expression, OdResBufPtr& result, bool nested) {
    // WriteMessage fills this while the engine runs, so clearing it first keeps an error of an
    // earlier evaluation from being taken for one of this evaluation.
    m_lastError.clear();
    if (m_engine)
        m_engine->Evaluate(expression, result, nested ? 1 : 0);
}

void CDaVIRIKernelImpl::StartEngine() {
    if (m_engine)
        m_engine->Start();
}

void CDaVIRIKernelImpl::StopEngine() {
    if (m_engine)
        m_engine->Stop();
}

void* CDaVIRIKernelImpl::GetMainWindowHandle() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    return window ? reinterpret_cast<void*>(window->effectiveWinId()) : nullptr;
}

int CDaVIRIKernelImpl::RealToString(double value, char16_t* buffer, int size) {
    CFxDatabase* drawing = m_document ? m_document->GetFxDatabase() : nullptr;
    return FormatReal(drawing ? drawing->GetUnitsFormatter() : nullptr, value, buffer, size);
}

int CDaVIRIKernelImpl::FormatReal(const CFxUnitsFormatter* formatter, double value, char16_t* buffer,
                                  int size) {
    if (!formatter)
        return -1;
    const double magnitude = std::fabs(value);
    // Mode 1 is for non-zero magnitudes below 0.001: 0.0005 and -0.0005 get it, while 0 and 2.5
    // get mode 2.
    const int unitsMode = magnitude > 0.0 && magnitude < 0.001 ? 1 : 2;
    const double fraction = value - std::trunc(value);
    // The tolerance absorbs rounding noise of either sign: 3.00000000001 has a fraction of about
    // 1e-11 and is formatted as a whole number, while 3.5 takes the settings for fractions.
    const bool whole = fraction <= 1e-10 && fraction >= -1e-10;
    CFxString text;
    const int status = formatter->RealToString(text, value, unitsMode, whole ? 1 : 8, whole ? -1 : 8);
    // The buffer is filled whatever the status says, so the caller has to go by the returned 0 or
    // -1.
    CopyToBuffer(text, buffer, size);
    return status == kRtNorm ? 0 : -1;
}

void CDaVIRIKernelImpl::CopyToBuffer(const CFxString& text, char16_t* buffer, int size) {
    if (!buffer || size < 1)
        return;
    // One place is kept for the terminating zero: "12.50" in a buffer of size 4 becomes "12." and
    // the zero. A null buffer or a size below 1 was turned away above, so the count cannot be
    // negative.
    const int count = std::min(text.length(), size - 1);
    std::copy(text.c_str(), text.c_str() + count, buffer);
    buffer[count] = 0;
}

int CDaVIRIKernelImpl::FindFile(const CFxString& name, CFxString& path, int) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDatabase* drawing = m_document ? m_document->GetFxDatabase() : nullptr;
    // The path is overwritten in either case and is empty after a failed search.
    path = services ? services->FindFile(name, false, drawing, 0) : CFxString();
    return path.isEmpty() ? -1 : 0;
}

int CDaVIRIKernelImpl::UndefineCommand(const char16_t* name, short mode) {
    if (!name || !*name)
        return -1;
    OdEdCommandPtr command;
    try {
        if (OdEdCommandStack* stack = odedRegCmds())
            command = stack->lookupCmd(OdString(name));
    } catch (const OdError&) {
        // A lookup that raises an error is treated like a name that is not registered.
        command = OdEdCommandPtr();
    }
    if (command.isNull())
        return -1;
    // Mode 0 undefines the command and mode 1 takes that back. With another mode the call only
    // tells whether the command exists.
    if (mode == 0 || mode == 1)
        command->undefine(mode == 0);
    return 0;
}

OdEdCommandPtr CDaVIRIKernelImpl::FindLispCommand(const CFxString& upperName) const {
    try {
        // The search is limited to this document's LISP group, so a built-in command or another
        // group's command of the same name is not found and cannot be replaced or removed through
        // the callers.
        OdEdCommandStack* stack = odedRegCmds();
        return stack ? stack->lookupCmd(upperName.toOdString(), 0,
                                        CFxCommand::GetLISPGroupName(m_document).toOdString())
                     : OdEdCommandPtr();
    } catch (const OdError&) {
        return OdEdCommandPtr();
    }
}

// A command of the same name in the document's LISP group is replaced; one of another group is
// left alone.
int CDaVIRIKernelImpl::DefineCommand(const char16_t* name, short flags) {
    const CFxString upper = UpperName(name);
    OdEdCommandStack* stack = odedRegCmds();
    if (upper.isEmpty() || !stack)
        return -1;
    try {
        // The smart pointer keeps the old command alive while its own group and name are used to
        // take it off the stack.
        const OdEdCommandPtr old = FindLispCommand(upper);
        if (!old.isNull())
            stack->removeCmd(old->groupName(), old->globalName());
        // The given flags are only kept for GetDefinedFlags; the command itself is constructed
        // with the fixed kFlags.
        stack->addCommand(CDaVIRICommand::Create(upper, flags, this).get());
    } catch (...) {
        return -1;
    }
    return 0;
}

int CDaVIRIKernelImpl::RemoveCommand(const char16_t* name) {
    const CFxString upper = UpperName(name);
    OdEdCommandStack* stack = odedRegCmds();
    if (upper.isEmpty() || !stack)
        return -1;
    const OdEdCommandPtr command = FindLispCommand(upper);
    if (command.isNull())
        return -1;
    try {
        stack->removeCmd(command->groupName(), command->globalName());
    } catch (const OdError&) {
        return -1;
    }
    return 0;
}

int CDaVIRIKernelImpl::SetCommandNames(const char16_t* name, const char16_t* globalName,
                                       const char16_t* localName) {
    const CFxString upper = UpperName(name);
    if (upper.isEmpty())
        return -1;
    const OdEdCommandPtr command = FindLispCommand(upper);
    // The cast gives null for a missing command and for one of another class, so names are set
    // only on commands made by DefineCommand's class. A null name is stored as an empty one.
    if (auto* lisp = dynamic_cast<CDaVIRICommand*>(command.get()))
        lisp->SetNames(globalName ? CFxString(globalName) : CFxString(),
                       localName ? CFxString(localName) : CFxString());
    return -1;
}

short CDaVIRIKernelImpl::GetSysVarType(int, const char16_t* name) {
    CFxDatabase* drawing = m_document ? m_document->GetFxDatabase() : nullptr;
    if (!drawing || !name || !*name)
        return -1;
    try {
        const OdString varName(name);
        const OdSysVarInfoPtr info = FxSysVarEntry(varName);
        if (info.isNull())
            return -1;
        OdResBufPtr value;
        try {
            value = drawing->getSysVar(varName);
        } catch (const OdError&) {
            return -1;
        }
        if (value.isNull())
            return -1;
        // The type is read only after mapFn has had the buffer, because that call may change what
        // it holds. Colour buffers are passed over.
        if (info->mapFn && value->restype() != OdResBuf::kRtColor)
            info->mapFn(drawing, value.get(), 0);
        const int type = value->restype();
        // Type 290 is reported as a 16-bit integer; other types go out as they are.
        return static_cast<short>(type == 290 ? OdResBuf::kRtInt16 : type);
    } catch (const OdError&) {
        // An error from the entry lookup or from mapFn gives 5000, which differs from the -1 of a
        // variable that is unknown or could not be read.
        return kRtNone;
    }
}

void* CDaVIRIKernelImpl::LoadExtensionLibrary(const char16_t* path) {
    if (!path || !*path)
        return nullptr;
    const QByteArray file = QFile::encodeName(CFxString(path).toQString());
    // RTLD_NOW makes a library with unresolved symbols fail here instead of in the middle of a
    // later call, and RTLD_LOCAL keeps its symbols from serving other libraries.
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    // One load per engine: the loader's count of a library this engine holds already stays.
    if (handle && !ExtensionHolds()[handle].insert(this).second)
        dlclose(handle);
    return handle;
}

bool CDaVIRIKernelImpl::IsExtensionRunning(void* handle) {
    return FxModuleIsRunning(handle);
}

void CDaVIRIKernelImpl::EnterExtension(void* handle) {
    FxEnterExtension(handle);
}

void CDaVIRIKernelImpl::LeaveExtension() {
    FxLeaveExtension();
}

void CDaVIRIKernelImpl::CloseExtensionLibrary(void* handle) {
    if (!handle)
        return;
    std::map<void*, std::set<CDaVIRIKernelImpl*>>& holds = ExtensionHolds();
    const auto held = holds.find(handle);
    // With engines A and B holding the library, A's close leaves B in the set: last is false and
    // dlclose merely lowers the loader's count. B's close empties the set and last becomes true.
    if (held != holds.end())
        held->second.erase(this);
    // A handle that was never recorded counts as last too, since no engine is known to hold it.
    const bool last = held == holds.end() || held->second.empty();
    if (last && held != holds.end())
        holds.erase(held);
    CFxKVTDocumentLink* own = m_document ? m_document->GetKVTLink() : nullptr;
    // The links have to forget the library's code before dlclose, because addresses into it mean
    // nothing once it is unmapped. This document's link is told at every close, and last tells it
    // whether other engines still hold the library.
    if (own)
        own->ForgetExtensionCode(handle, last);
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    // The other documents are told only when no engine holds the library any more; until then its
    // code stays in use. This document's link is left out because it has been told above.
    if (last && documents) {
        for (int i = 0; i < documents->GetDocumentCount(); ++i) {
            CFxDocument* document = documents->GetDocument(static_cast<std::uint16_t>(i));
            CFxKVTDocumentLink* link = document ? document->GetKVTLink() : nullptr;
            if (link && link != own)
                link->ForgetExtensionCode(handle, true);
        }
    }
    // A library whose code is still on the stack (the drawing closed from one of its callbacks)
    // stays mapped: returning into unmapped code would end the program.
    if (!FxModuleIsRunning(handle))
        dlclose(handle);
}

long CDaVIRIKernelImpl::GetLanguage() {
    return static_cast<long>(FxSysVarInteger(OdString("LANGUAGE"), 0));
}

int CDaVIRIKernelImpl::GetErrno() {
    CFxDatabase* drawing = m_document ? m_document->GetFxDatabase() : nullptr;
    return drawing ? drawing->getERRNO() : kNoDrawingErrno;
}

bool CDaVIRIKernelImpl::SetErrno(int value) {
    CFxDatabase* drawing = m_document ? m_document->GetFxDatabase() : nullptr;
    return drawing && drawing->setERRNO(static_cast<short>(value));
}

// The engine calls in from its own library: nothing the command input raises goes back there.
int CDaVIRIKernelImpl::ExecuteCommand(kvt_resbufW* chain) {
    int status = -5001;
    try {
        status = m_api ? m_api->CmdW(chain) : -5001;
    } catch (...) {
        status = -5001;
    }
    // A cancelled command is kept apart as -1000 and kRtNone as -3. The default also covers the
    // -5001 set for a missing api or a caught exception.
    switch (status) {
    case kRtNone:
        return -3;
    case kRtNorm:
        return 0;
    case kRtCancel:
        return -1000;
    default:
        return -1;
    }
}

int CDaVIRIKernelImpl::CheckHelpFile(const char16_t* file) {
    const QString name = file ? CFxString(file).toQString() : QString();
    // Only the text after the last dot counts, in either case: "guide.v2.HLP" gives 0, while
    // "guide" and a null name give 1. Whether the file exists is not checked.
    return QFileInfo(name).suffix().compare(QLatin1String("hlp"), Qt::CaseInsensitive) == 0 ? 0 : 1;
}

int CDaVIRIKernelImpl::GetSpecialPath(short kind, char16_t* buffer, short size) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    // Without a current profile the files are null; the kinds that do not need them are still
    // answered.
    return SpecialPath(kind, profile ? profile->GetSystemFiles() : nullptr, buffer, size);
}

// An unknown kind or an absent setting is no error: the buffer then receives an empty string and
// the result is still 0, so callers must look at the text.
int CDaVIRIKernelImpl::SpecialPath(short kind, const CFxSystemFiles* files, char16_t* buffer, short size) {
    QString path;
    switch (kind) {
    case 0:
    case 8:
        path = CFxUtils::applicationDirPath().toQString();
        break;
    case 3:
        if (files && !files->GetMenuFile().isEmpty())
            path = Native(QFileInfo(files->GetMenuFile().toQString()).absolutePath() + QDir::separator());
        break;
    case 10:
        if (files)
            path =
                Native(files->GetAliasPath().toQString() + QDir::separator() + QStringLiteral("alias.xml"));
        break;
    default:
        if (!files)
            break;
        switch (kind) {
        case 1:
            path = First(files->GetDriversPath());
            break;
        case 2:
            path = First(files->GetFontsPaths());
            break;
        case 4:
        case 9:
            path = First(files->GetSupportPaths());
            break;
        case 5:
            path = files->GetTempPath().toQString();
            break;
        case 6:
            path = files->GetHelpFile().toQString();
            break;
        case 7:
            path = First(files->GetDrawingsPaths());
            break;
        default:
            break;
        }
    }
    CopyToBuffer(CFxString(QDir::toNativeSeparators(path)), buffer, size);
    return 0;
}

int CDaVIRIKernelImpl::WriteMessage(int, const char16_t* text, int, int) {
    static const QString kErrorMark = QStringLiteral("; error: ");
    const QString written = text ? QString::fromUtf16(text) : QString();
    // The mark is looked for in the raw text, before encoding: "; error: bad argument" stores "bad
    // argument". Other messages leave the last error as it is, so it survives output that follows
    // it.
    if (written.startsWith(kErrorMark))
        m_lastError = written.mid(kErrorMark.size()).trimmed();
    CFxString line = text ? CFxString(text).EncodeHTML() : CFxString();
    // Added after the encoding, so the line break itself is not encoded.
    if (m_endedLines > 0)
        line += CFxString(u"\n");
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(line, m_document);
    return -1;
}

int CDaVIRIKernelImpl::WriteText(const char16_t* text) {
    if (!text || !*text)
        return 0;
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(CFxString(text).EncodeHTML(), m_document);
    return 0;
}

CKVTWrapper* CDaVIRIKernelImpl::GetKVTWrapper() {
    CFxKVTDocumentLink* link = m_document ? m_document->GetKVTLink() : nullptr;
    return link ? link->GetKVTWrapper() : nullptr;
}

std::map<void*, std::set<CDaVIRIKernelImpl*>>& CDaVIRIKernelImpl::ExtensionHolds() {
    // Made on first use and shared by the engines of all documents, which lets
    // CloseExtensionLibrary see holds other than its own.
    static std::map<void*, std::set<CDaVIRIKernelImpl*>> holds;
    return holds;
}

bool CDaVIRIKernelImpl::IsUserBreak() {
    CFxSystemServices* services = GetFxSystemServices();
    // Without services nothing is polled and no break is reported.
    return services && services->PollUserBreak();
}
