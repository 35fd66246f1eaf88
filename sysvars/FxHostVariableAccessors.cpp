#include "FxHostVariableAccessors.h"

#include "CFxDatabase.h"
#include "CFxDatabaseEnvironment.h"
#include "CFxDatabaseHistory.h"
#include "CFxDisplayDevice.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDrawContext.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxProfileManager.h"
#include "CFxRefEditHistory.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CRaDuvuzarer.h"
#include "FxHostVariableImpls.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <ctime>
#include <cwchar>
#include <sys/utsname.h>
#include <unistd.h>

namespace {
// ---------------------------------------------------------------------------------------------
// Where the values live

CFxProfile* CurrentProfile() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

CFxSystemFiles* CurrentSystemFiles() {
    CFxProfile* profile = CurrentProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}

OdString SystemFile(const char* key) {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? files->GetFile(CFxString(key)).toOdString() : OdString();
}

bool SetSystemFile(const char* key, const OdString& value) {
    CFxSystemFiles* files = CurrentSystemFiles();
    if (!files)
        return false;
    files->SetFile(CFxString(key), CFxString(value));
    return true;
}

// The "REFEDIT" stack of the active document's drawing; null without one.
CFxRefEditHistory* ActiveRefEditHistory() {
    OdDbDatabase* db = CFxDatabaseEnvironment::Get()->ActiveDocumentDatabase();
    CFxDatabase* drawing = dynamic_cast<CFxDatabase*>(db);
    CFxDatabaseHistory* history = drawing ? drawing->GetDatabaseHistory() : nullptr;
    return history ? dynamic_cast<CFxRefEditHistory*>(history->GetHistory(CFxString("REFEDIT"))) : nullptr;
}

OdString Joined(const std::vector<CFxString>& first, const std::vector<CFxString>& second) {
    QStringList entries;
    for (const std::vector<CFxString>* list : {&first, &second})
        for (const CFxString& entry : *list)
            entries << entry.toQString();
    return CFxString(entries.join(QLatin1Char(';'))).toOdString();
}

// The process's address space in bytes, from the kernel's account of it; 0 when unreadable.
long CommittedMemorySize() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const long pages = QString::fromLatin1(statm.readLine(256)).section(QLatin1Char(' '), 0, 0).toLong();
    const long long bytes = static_cast<long long>(pages) * sysconf(_SC_PAGESIZE);
    return bytes > 0x7fffffffLL ? 0x7fffffffL : static_cast<long>(bytes);
}

// ---------------------------------------------------------------------------------------------
// The accessors. Each getter takes the variable object and the host services; each setter the
// variable object, the value, the name, whether the value is valid and an out-pointer.

template <class Var> OdString GetDCTCUSTImpl(const Var&, const CFxHostAppServicesImpl*) {
    return SystemFile("custom_dictionary");
}
template <class Var> OdString GetDCTMAINImpl(const Var&, const CFxHostAppServicesImpl*) {
    return SystemFile("main_dictionary");
}
template <class Var> OdString GetFONTMAPImpl(const Var&, const CFxHostAppServicesImpl*) {
    return SystemFile("font_file_map");
}
template <class Var> OdString GetMTEXTEDImpl(const Var&, const CFxHostAppServicesImpl*) {
    return SystemFile("text_editor");
}
template <class Var> OdString GetTEMPPREFIXImpl(const Var&, const CFxHostAppServicesImpl*) {
    return SystemFile("temp_path");
}
template <class Var> bool SetDCTCUSTImpl(Var&, const OdString& value, const CFxString&, bool, OdString*) {
    return SetSystemFile("custom_dictionary", value);
}
template <class Var> bool SetDCTMAINImpl(Var&, const OdString& value, const CFxString&, bool, OdString*) {
    return SetSystemFile("main_dictionary", value);
}
template <class Var> bool SetFONTMAPImpl(Var&, const OdString& value, const CFxString&, bool, OdString*) {
    return SetSystemFile("font_file_map", value);
}
template <class Var> bool SetMTEXTEDImpl(Var&, const OdString& value, const CFxString&, bool, OdString*) {
    return SetSystemFile("text_editor", value);
}

// The drawing keeps no DIMFIT of its own yet: it reads 0 and refuses changes.
template <class Var> short GetDIMFITImpl(const Var&, const CFxHostAppServicesImpl*) {
    return 0;
}
template <class Var> bool SetDIMFITImpl(Var&, const short&, const CFxString&, bool, short*) {
    return false;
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
template <class Var> bool SetSELECTBOXImpl(Var&, const long& value, const CFxString&, bool, long*) {
    if (CFxHostAppServicesImpl* services = CFxHostAppServicesImpl::Current())
        services->setPICKBOX(static_cast<short>(value));
    return true;
}

template <class Var> OdString GetACADPREFIXImpl(const Var&, const CFxHostAppServicesImpl*) {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? Joined(files->GetSupportPaths(), files->GetDriversPath()) : OdString();
}

// The documents are not reachable through the kernel yet: no document is ever active.
template <class Var> short GetACTDBImpl(const Var&, const CFxHostAppServicesImpl*) {
    return -1;
}
template <class Var> bool SetACTDBImpl(Var&, const short&, const CFxString&, bool, short*) {
    return false;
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
    CFxProfile* profile = CurrentProfile();
    return profile ? profile->GetName().toOdString() : OdString();
}
template <class Var> OdString GetLOCALEImpl(const Var&, const CFxHostAppServicesImpl*) {
    return CFxString(QLocale::system().name()).toOdString();
}
template <class Var> long GetMEMORYSIZEImpl(const Var&, const CFxHostAppServicesImpl*) {
    return CommittedMemorySize();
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
template <class Var> OdString GetROAMABLEROOTPREFIXImpl(const Var&, const CFxHostAppServicesImpl*) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return CFxString(QDir::toNativeSeparators(folder + QLatin1Char('/'))).toOdString();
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

// The shell's windows do not report their state to the host services yet: all read 0.
template <class Var> short GetCLEANSCREENSTATEImpl(const Var&, const CFxHostAppServicesImpl*) {
    return 0;
}
template <class Var> short GetOPMSTATEImpl(const Var&, const CFxHostAppServicesImpl*) {
    return 0;
}
template <class Var> short GetVPMAXIMIZEDSTATEImpl(const Var&, const CFxHostAppServicesImpl*) {
    return 0;
}
template <class Var> short GetCLISTATEImpl(const Var&, const CFxHostAppServicesImpl*) {
    return 0;
}
} // namespace

QString PlatformString() {
    struct utsname system;
    if (uname(&system) != 0)
        return QString();
    const QRegularExpressionMatch version =
        QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)")).match(QString::fromLocal8Bit(system.release));
    if (!version.hasMatch())
        return QString();
    QString text = QStringLiteral("%1 Version %2.%3")
                       .arg(QString::fromLocal8Bit(system.sysname), version.captured(1), version.captured(2));
    const QString machine = QString::fromLatin1(system.machine);
    if (machine == QLatin1String("x86_64"))
        text += QStringLiteral(" (x64)");
    else if (QRegularExpression(QStringLiteral("^i[3-6]86$")).match(machine).hasMatch())
        text += QStringLiteral(" (x86)");
    else if (machine.startsWith(QLatin1String("arm")) || machine == QLatin1String("aarch64"))
        text += QStringLiteral(" (ARM)");
    return text;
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
