#include "FxHostVariableAccessors.h"

#include "CFxDatabase.h"
#include "CFxDatabaseEnvironment.h"
#include "CFxDatabaseHistory.h"
#include "CFxDisplayDevice.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDrawContext.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxRefEditHistory.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "CRaDuvuzarer.h"
#include "FxHostVariableImpls.h"
#include "FxHostVariableSet.h"
#include "FxWinSystemInfo.h"
#include "OdDbSysVarMaps.h"
#include "FxServiceParts.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <climits>
#include <cstdint>
#include <ctime>
#include <cwchar>

namespace {
// ---------------------------------------------------------------------------------------------
// Where the values live

CFxSystemFiles* CurrentSystemFiles() {
    CFxProfile* profile = GetFxCurrentProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}

OdString SystemFile(CFxString (CFxSystemFiles::*getter)() const) {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? (files->*getter)().toOdString() : OdString();
}

bool SetSystemFile(void (CFxSystemFiles::*setter)(const CFxString&), const OdString& value) {
    CFxSystemFiles* files = CurrentSystemFiles();
    if (!files)
        return false;
    (files->*setter)(CFxString(value));
    return true;
}

// The drawing of the active document; null without one.
OdDbDatabase* ActiveDrawing() {
    return CFxDatabaseEnvironment::Get()->ActiveDocumentDatabase();
}

// The "REFEDIT" stack of the active document's drawing; null without one.
CFxRefEditHistory* ActiveRefEditHistory() {
    CFxDatabase* drawing = dynamic_cast<CFxDatabase*>(ActiveDrawing());
    CFxDatabaseHistory* history = drawing ? drawing->GetDatabaseHistory() : nullptr;
    return history ? dynamic_cast<CFxRefEditHistory*>(history->GetHistory(CFxString("REFEDIT"))) : nullptr;
}

// The folders of both lists that exist, in list order, each as the list gives it and followed by
// ';', with the trailing ';' characters dropped. A folder in both lists is named twice; an empty
// entry is the working folder, which exists, so it adds an empty element.
OdString ExistingFoldersJoined(const std::vector<CFxString>& first, const std::vector<CFxString>& second) {
    QString joined;
    for (const std::vector<CFxString>* list : {&first, &second})
        for (const CFxString& entry : *list)
            if (QDir(entry.toQString()).exists())
                joined += entry.toQString() + QLatin1Char(';');
    while (joined.endsWith(QLatin1Char(';')))
        joined.chop(1);
    return CFxString(joined).toOdString();
}

// ---------------------------------------------------------------------------------------------
// The accessors. Each getter takes the variable object and the host services; each setter the
// variable object, the value, the name, whether the value is valid and an out-pointer.

template <class Var> OdString GetDCTCUSTImpl(const Var&, const CFxHostAppServicesImpl*) {
    return SystemFile(&CFxSystemFiles::GetCustomDictionary);
}
template <class Var> OdString GetDCTMAINImpl(const Var&, const CFxHostAppServicesImpl*) {
    return SystemFile(&CFxSystemFiles::GetMainDictionary);
}
template <class Var> OdString GetFONTMAPImpl(const Var&, const CFxHostAppServicesImpl*) {
    return SystemFile(&CFxSystemFiles::GetFontFileMap);
}
template <class Var> OdString GetMTEXTEDImpl(const Var&, const CFxHostAppServicesImpl*) {
    return SystemFile(&CFxSystemFiles::GetTextEditor);
}
template <class Var> OdString GetTEMPPREFIXImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxSystemFiles* files = GetFxSystemServices() ? CurrentSystemFiles() : nullptr;
    return files ? files->GetTempPath().toOdString() : OdString();
}
template <class Var> bool SetDCTCUSTImpl(Var&, const OdString& value, const CFxString&, bool, OdString*) {
    return SetSystemFile(&CFxSystemFiles::SetCustomDictionary, value);
}
template <class Var> bool SetDCTMAINImpl(Var&, const OdString& value, const CFxString&, bool, OdString*) {
    return SetSystemFile(&CFxSystemFiles::SetMainDictionary, value);
}
template <class Var> bool SetFONTMAPImpl(Var&, const OdString& value, const CFxString&, bool, OdString*) {
    return SetSystemFile(&CFxSystemFiles::SetFontFileMap, value);
}
template <class Var> bool SetMTEXTEDImpl(Var&, const OdString& value, const CFxString&, bool, OdString*) {
    return SetSystemFile(&CFxSystemFiles::SetTextEditor, value);
}

// DIMFIT is the active drawing's; without a drawing it reads 0 and refuses changes. The drawing
// announces the change and records it for undo.
template <class Var> short GetDIMFITImpl(const Var&, const CFxHostAppServicesImpl*) {
    OdDbDatabase* drawing = ActiveDrawing();
    return drawing ? drawing->dimfit() : 0;
}
template <class Var> bool SetDIMFITImpl(Var&, const short& value, const CFxString&, bool valid, short*) {
    OdDbDatabase* drawing = ActiveDrawing();
    if (!valid || !drawing)
        return false;
    drawing->setDimfit(value);
    return true;
}

// OSNAPHATCH is bit 1 of OSOPTIONS turned round: 1 when hatches are snapped to.
template <class Var> long GetOSNAPHATCHImpl(const Var&, const CFxHostAppServicesImpl* services) {
    const long options = services->getOSOPTIONS();
    return options == 0 || options == 2 ? 1 : 0;
}
template <class Var> bool SetOSNAPHATCHImpl(Var&, const long& value, const CFxString&, bool valid, long*) {
    CFxHostAppServicesImpl* services = CFxHostAppServicesImpl::Current();
    if (!valid || !services)
        return false;
    // Hatches are snapped to while the value-1 bit is clear.
    const long options = services->getOSOPTIONS();
    services->setOSOPTIONS(value == 1 ? options & ~1L : options | 1L);
    return true;
}

template <class Var> long GetSELECTBOXImpl(const Var&, const CFxHostAppServicesImpl* services) {
    return services->getPICKBOX();
}
// PICKBOX decides and records the change. A value beyond PICKBOX's 16 bits never reaches it: once
// narrowed it could wrap into PICKBOX's range (65543 would become 7). Either way SELECTBOX answers
// true, as the setters of variables that follow others do.
template <class Var> bool SetSELECTBOXImpl(Var&, const long& value, const CFxString&, bool, long*) {
    CFxHostAppServicesImpl* services = CFxHostAppServicesImpl::Current();
    if (services && value >= SHRT_MIN && value <= SHRT_MAX)
        services->setPICKBOX(static_cast<short>(value));
    return true;
}

// Without a current profile there are no folders to name: empty.
template <class Var> OdString GetACADPREFIXImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? ExistingFoldersJoined(files->GetSupportPaths(), files->GetDriversPath()) : OdString();
}

// The number of the active document; -1 without documents or without an active one.
template <class Var> short GetACTDBImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxDocumentManager* manager = FxDocumentManager();
    if (!manager || static_cast<std::uint16_t>(manager->GetDocumentCount()) == 0)
        return -1;
    CFxDocument* active = manager->GetActiveDocument();
    return active ? static_cast<short>(active->GetFxNumber()) : -1;
}
// Activates the document with that number between the editor's will-change and changed
// notifications of ACTDB, and keeps the number; false without such a document. No undo record:
// switching documents is not undone.
template <class Var>
bool SetACTDBImpl(Var& variable, const short& value, const CFxString&, bool, short* out) {
    CFxDocumentManager* manager = FxDocumentManager();
    if (!manager || static_cast<std::uint16_t>(manager->GetDocumentCount()) == 0)
        return false;
    CFxDocument* document = manager->GetDocumentByNumber(value);
    if (!document)
        return false;
    // The name is this function's own: ACTDB is announced whatever name the caller built.
    const CFxString name(u"ACTDB");
    OdEditorImpl* editor = FxHostVariableWillChange(name);
    manager->SetActiveDocument(document);
    if (out)
        *out = value;
    variable.value = value;
    FxHostVariableChanged(editor, name);
    return true;
}

// The local time as yyyymmdd.hhmmss and the hundredths of a second, read back as a number. The
// text is read in the C locale: under a decimal comma the time part would be lost.
template <class Var> double GetCDATEImpl(const Var&, const CFxHostAppServicesImpl*) {
    const OdTimeStamp now = CFxDatabaseEnvironment::Get()->LocalNow();
    OdString text;
    FormatTimeStamp(now, OdString("%Y%m%d.%H%M%S"), text);
    const QString digits = CFxString(text).toQString() +
                           QStringLiteral("%1").arg(now.millisecond() / 10, 2, 10, QLatin1Char('0'));
    return QLocale::c().toDouble(digits);
}

template <class Var> OdString GetCPROFILEImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxProfile* profile = GetFxCurrentProfile();
    return profile ? profile->GetName().toOdString() : OdString();
}
template <class Var> OdString GetLOCALEImpl(const Var&, const CFxHostAppServicesImpl*) {
    return CFxString(QLocale::system().name()).toOdString();
}
// The variable holds 32 bits wherever it goes (settings, by-name buffers): a larger size reads as
// the largest such value rather than turning negative.
template <class Var> long GetMEMORYSIZEImpl(const Var&, const CFxHostAppServicesImpl*) {
    const DWORDLONG size = CommittedMemorySize(GetCurrentProcessId());
    return size > static_cast<DWORDLONG>(INT32_MAX) ? static_cast<long>(INT32_MAX) : static_cast<long>(size);
}
template <class Var> OdString GetMYDOCUMENTSPREFIXImpl(const Var&, const CFxHostAppServicesImpl*) {
    return CFxString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).toOdString();
}
template <class Var> OdString GetPLATFORMImpl(const Var&, const CFxHostAppServicesImpl*) {
    return CFxString(PlatformString()).toOdString();
}
template <class Var> OdString GetREFEDITNAMEImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxRefEditHistory* history = ActiveRefEditHistory();
    return history ? history->GetRefEditName() : OdString();
}
template <class Var> bool SetREFEDITNAMEImpl(Var&, const OdString& value, const CFxString&, bool, OdString*) {
    CFxRefEditHistory* history = ActiveRefEditHistory();
    if (!history)
        return false;
    history->SetRefEditName(value);
    return true;
}
// The per-user application-data folder with a separator after it; the separator alone when the
// folder is unknown.
template <class Var> OdString GetROAMABLEROOTPREFIXImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    const QString folder = profiles ? profiles->GetUserAppDataFolder(false).toQString() : QString();
    return CFxString(QDir::toNativeSeparators(folder + QDir::separator())).toOdString();
}
// The drawing surface of the active document's window as (width, height); (0, 0) without an active
// document, a display device or a surface.
template <class Var> OdGePoint2d GetSCREENSIZEImpl(const Var&, const CFxHostAppServicesImpl*) {
    return DrawingSurfaceSize(ACTIVE_DOCUMENT());
}
template <class Var> OdString GetPRODUCTImpl(const Var&, const CFxHostAppServicesImpl*) {
    return CFxString(CRaDuvuzarer().getProgramNamePretty()).toOdString();
}
template <class Var> OdString GetPROGRAMImpl(const Var&, const CFxHostAppServicesImpl*) {
    return CFxString(CRaDuvuzarer().getProgramNamePretty()).toOdString();
}

template <class Var> short GetCLEANSCREENSTATEImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    return ui && ui->IsFullScreen() ? 1 : 0;
}
template <class Var> short GetVPMAXIMIZEDSTATEImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDisplayDevice* device = document ? document->GetFxDisplayDevice() : nullptr;
    return device && device->GetMaximizedView() ? 1 : 0;
}

// The palettes of the main window; 0 before it exists.
template <class Var> short GetOPMSTATEImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxMainFrame* frame = FxMainFrame();
    return frame && frame->IsPropertiesWindowShown() ? 1 : 0;
}
template <class Var> short GetCLISTATEImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxMainFrame* frame = FxMainFrame();
    if (!frame)
        return 0;
    CFxCommandWindowState state;
    frame->GetCommandWindowState(state);
    return state.visible ? 1 : 0;
}
} // namespace

QString PlatformString() {
    FxSystemVersion version;
    return GetSystemVersion(version) ? PlatformString(version) : QString();
}

QString PlatformString(const FxSystemVersion& version) {
    QString text = QStringLiteral("%1 Version %2.%3")
                       .arg(QString::fromLocal8Bit(version.systemName.c_str()))
                       .arg(version.major)
                       .arg(version.minor);
    const QString machine = QString::fromLatin1(version.machine.c_str());
    if (machine == QLatin1String("x86_64"))
        text += QStringLiteral(" (x64)");
    else if (QRegularExpression(QStringLiteral("^i[3-6]86$")).match(machine).hasMatch())
        text += QStringLiteral(" (x86)");
    else if (machine.startsWith(QLatin1String("arm")) || machine == QLatin1String("aarch64"))
        text += QStringLiteral(" (ARM)");
    return text;
}

void MapCTAB(const OdDbDatabase* db, OdResBuf* value, int direction) {
    // Mapping may have to make the layout dictionary, which changes the drawing.
    OdDbDatabase* drawing = const_cast<OdDbDatabase*>(db);
    if (drawing)
        map_type_DICT_ITEM_ID(drawing->getLayoutDictionaryId(true), value, direction);
}

void InstallHostVariableImpls() {
#define FX_INSTALL_GET_Stored(ID, NAME, Type)
#define FX_INSTALL_GET_Impl(ID, NAME, Type)                                                                  \
    FxHostVariableImpl<ID, Type>::get = &Get##NAME##Impl<CFxSysVariable<ID, Type>>;
#define FX_INSTALL_SET_Standard(ID, NAME, Type)
#define FX_INSTALL_SET_Impl(ID, NAME, Type)                                                                  \
    FxHostVariableImpl<ID, Type>::set = &Set##NAME##Impl<CFxSysVariable<ID, Type>>;
#define FX_INSTALL_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                         \
    FX_INSTALL_GET_##GET(ID, NAME, Type) FX_INSTALL_SET_##SET(ID, NAME, Type)
    FX_SYSVARS_HOST_SERVICES(FX_INSTALL_ROW)
#undef FX_INSTALL_ROW
#undef FX_INSTALL_GET_Stored
#undef FX_INSTALL_GET_Impl
#undef FX_INSTALL_SET_Standard
#undef FX_INSTALL_SET_Impl
}

void FormatTimeStamp(OdTimeStamp stamp, const OdString& pattern, OdString& out) {
    if (pattern.isEmpty())
        return;
    short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, msec = 0;
    stamp.getDate(month, day, year);
    stamp.getTime(hour, minute, second, msec);
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    // Julian day 0 was a Monday; tm counts the week from Sunday.
    time.tm_wday = static_cast<int>(static_cast<unsigned>(stamp.julianDay() + 1) % 7u);
    time.tm_yday = 0;
    time.tm_isdst = 0;
    const std::wstring format = CFxString(pattern).toQString().toStdWString();
    wchar_t buffer[256];
    const std::size_t length = std::wcsftime(buffer, 256, format.c_str(), &time);
    if (length != 0)
        out = CFxString(QString::fromWCharArray(buffer, static_cast<int>(length))).toOdString();
}

OdGePoint2d DrawingSurfaceSize(CFxDocument* document) {
    CFxDisplayDevice* device = document ? document->GetFxDisplayDevice() : nullptr;
    CFxDrawContext* context = device ? device->GetDrawContext() : nullptr;
    if (!context)
        return OdGePoint2d(0.0, 0.0);
    return OdGePoint2d(context->GetWidth(), context->GetHeight());
}
