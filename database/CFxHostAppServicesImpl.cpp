/*
 * Answers the drawing SDK's requests for files, fonts, passwords, databases and variables, largely
 * by passing them to the system services, the drawing reader or the variable table. Font requests
 * take the longest path: the font map, then the search paths, then substitution, which writes its
 * decisions back to the same map. Living objects are kept in a list that serves as a fallback
 * while the system services have no object of their own. Macros generate the host variables'
 * accessors from one table.
 */
#include "CFxHostAppServicesImpl.h"

#include "CDaZedFontStyle.h"
#include "CFxDatabaseEnvironment.h"
#include "CFxDatabaseImpl.h"
#include "CFxDrawingReader.h"
#include "CFxMainFrame.h"
#include "CRaDuvuzarer.h"
#include "CFxSystemServices.h"
#include "CFxTTFDatabase.h"
#include "CFxTrueTypeFont.h"
#include "CFxUndoControllerImpl.h"
#include "CFxUtils.h"
#include "CFxVectorizeDevice.h"
#include "FxDatabaseVariableAccess.h"
#include "FxHostVariableImpls.h"
#include "FxHostVariableSet.h"
#include "FxVariableChecks.h"
#include "OdError.h"
#include "OdFontServices.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMainWindow>
#include <algorithm>
#include <vector>

namespace {
// The host services alive, in the order they were made.
std::vector<CFxHostAppServicesImpl*>& LiveHostServices() {
    static std::vector<CFxHostAppServicesImpl*> live;
    return live;
}

template <int ID, class T>
T GetByImpl(const CFxSysVariable<ID, T>& variable, const CFxHostAppServicesImpl* services) {
    typename FxHostVariableImpl<ID, T>::GetFn get = FxHostVariableImpl<ID, T>::get;
    return get ? get(variable, services) : variable.value;
}

// Unlike reading, where a null getter falls back to the stored value, a null setter means refusal:
// the result is false and the value stays. The check's outcome is only handed on, so rejecting an
// invalid value is left to the setter.
template <int ID, class T>
bool SetByImpl(CFxSysVariable<ID, T>& variable, const T& value, const char* name, bool valid) {
    typename FxHostVariableImpl<ID, T>::SetFn set = FxHostVariableImpl<ID, T>::set;
    return set ? set(variable, value, CFxString(name), valid, nullptr) : false;
}

bool IsTrueTypeExtension(const QString& extension) {
    return extension.compare(QLatin1String("TTF"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String("TTC"), Qt::CaseInsensitive) == 0;
}

// Whether the window system knows a font family of the name (letter case ignored).
bool IsFontFamilyInstalled(const QString& family) {
    // QFontDatabase needs a QGuiApplication; in a process with only a QCoreApplication, or none,
    // no name counts as installed.
    if (family.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    for (const QString& installed : QFontDatabase().families())
        if (installed.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether the alternate file serves a font of the kind. FONTALT is usually a shape font, and it
// stands in for a missing TrueType font too rather than sending the user to the font dialog.
bool ServesAsAlternate(OdFontType kind, const CFxString& path) {
    if (CFxUtils::ValidateFontType(kind, path) == CFxUtils::kFontValid)
        return true;
    return kind == kFontTypeTrueType &&
           CFxUtils::ValidateFontType(kFontTypeShx, path) == CFxUtils::kFontValid;
}

QWidget* MainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetMainWindow() : nullptr;
}
} // namespace

// A throw from either check leaves the live list untouched, because the object is added only once
// the pattern manager and the meter are set. The destructor does not run for an object whose
// constructor threw.
CFxHostAppServicesImpl::CFxHostAppServicesImpl(const ProgressMeterFactory& newProgressMeter) {
    OdRxClass* managerClass = OdHatchPatternManager::desc();
    if (!managerClass)
        throw OdError(eNotInitializedYet);
    OdRxObjectPtr manager = managerClass->create();
    m_patternManager = OdHatchPatternManager::cast(manager.get());
    if (m_patternManager.isNull())
        throw OdError_NotThatKindOfClass(manager.isNull() ? nullptr : manager->isA(), managerClass);
    m_patternManager->setApplicationService(this);
    // The name here is the factory parameter, which hides the method newProgressMeter. The meter
    // belongs to this object from now on; a factory that returns null leaves the method answering
    // null.
    m_progressMeter.reset(newProgressMeter ? newProgressMeter() : new OdDbHostAppProgressMeter);
    LiveHostServices().push_back(this);
    OdFontServices::instance().setTrueTypeLoader(&CFxTrueTypeFont::Load);
}

CFxHostAppServicesImpl::~CFxHostAppServicesImpl() {
    std::vector<CFxHostAppServicesImpl*>& live = LiveHostServices();
    // Erasing keeps the order of the rest, so the last entry is still the newest: with A, B and C
    // alive, destroying B leaves A and C, and Current falls back to C.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    m_progressMeter.reset();
    m_fontMap.clear();
    // Fonts were chosen through these services; services made later choose anew.
    OdFontServices::instance().forgetResolutions();
    m_patternManager.release();
}

CFxHostAppServicesImpl* CFxHostAppServicesImpl::Current() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* own = services ? services->GetHostAppServices() : nullptr;
    if (own)
        return own;
    return LiveHostServices().empty() ? nullptr : LiveHostServices().back();
}

// An empty name ends the search at once. A database argument that is null or of another class
// becomes a null drawing, and the system services then search without one.
OdString CFxHostAppServicesImpl::findFile(const OdString& fileName, OdRxObject* database, FindFileHint hint) {
    if (fileName.isEmpty())
        return OdString();
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return OdDbHostAppServices::findFile(fileName, database, hint);
    OdDbDatabasePtr db = OdDbDatabase::cast(database);
    return services->FindFile(CFxString(fileName), true, db.get(), hint).toOdString();
}

OdDbHostAppProgressMeter* CFxHostAppServicesImpl::newProgressMeter() {
    return m_progressMeter.get();
}

void CFxHostAppServicesImpl::releaseProgressMeter(OdDbHostAppProgressMeter* meter) {
    if (meter)
        meter->stop();
}

const OdString CFxHostAppServicesImpl::program() {
    return CFxString(CRaDuvuzarer().getProgramNamePretty()).toOdString();
}

const OdString CFxHostAppServicesImpl::product() {
    return CFxString(CRaDuvuzarer().getProgramNamePretty()).toOdString();
}

const OdString CFxHostAppServicesImpl::companyName() {
    return CFxString(CRaDuvuzarer().getManufacturer()).toOdString();
}

// The SDK's system services write warnings to the command window.
void CFxHostAppServicesImpl::warning(const OdString& message) {
    if (OdRxSystemServices* services = odSystemServices())
        services->warning(message);
}

// Every call makes a new store for one drawing's undo data.
OdDbUndoControllerPtr CFxHostAppServicesImpl::newUndoController() {
    return OdDbUndoControllerPtr(CFxUndoControllerImpl::create());
}

OdRxObjectPtr CFxHostAppServicesImpl::gsBitmapDevice() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? OdRxObjectPtr(services->CreateBitmapDevice()) : OdRxObjectPtr();
}

OdRxClass* CFxHostAppServicesImpl::databaseClass() const {
    return CFxDatabaseImpl::desc();
}

bool CFxHostAppServicesImpl::getPassword(const OdString& dwgName, bool isXref, OdString& password) {
    CFxSystemServices* services = GetFxSystemServices();
    return services && services->GetPassword(CFxString(dwgName), isXref, password);
}

void CFxHostAppServicesImpl::ShowMessage(int, const OdString& text, int) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintMessage(0, CFxString(text));
}

// ---------------------------------------------------------------------------------------------
// Fonts

OdString CFxHostAppServicesImpl::getAlternateFontName() const {
    return getFONTALT();
}

// An empty FONTMAP means no map file. The const_cast is there because findFile is not const; the
// null database leaves the search without a drawing.
OdString CFxHostAppServicesImpl::getFontMapFileName() const {
    const OdString mapFile = getFONTMAP();
    if (mapFile.isEmpty())
        return OdString();
    return const_cast<CFxHostAppServicesImpl*>(this)->findFile(mapFile, nullptr, kFontMapFile);
}

// A font file in the search paths, without reporting a miss.
CFxString CFxHostAppServicesImpl::SearchFontFile(const CFxString& fileName) const {
    return CFxDatabaseEnvironment::Get()->FindFile(fileName, false, nullptr, kFontFile);
}

// True means the font has been decided, even when result is empty: such an entry stands for a font
// known to have no substitute. Keys are upper-cased, so txt.shx and TXT.SHX share one entry. An
// answer found through fallback is not stored in the map.
bool CFxHostAppServicesImpl::MapFontName(const CFxString& fontName, CFxString& result, bool fallback) {
    if (fontName.isEmpty())
        return false;
    const auto known = m_fontMap.find(CFxString(fontName.toQString().toUpper()));
    if (known != m_fontMap.end()) {
        result = known->second;
        return true;
    }
    if (!fallback)
        return false;
    // The qualified call reaches the base version; this class's override would start the full
    // search and could open the font dialog. The first kind with an answer wins, TrueType before
    // shape before big fonts.
    for (OdFontType kind : {kFontTypeTrueType, kFontTypeShx, kFontTypeBig}) {
        const OdString answer = OdDbHostAppServices::getPreferableFont(fontName.toOdString(), kind);
        if (!answer.isEmpty()) {
            result = CFxString(answer);
            return true;
        }
    }
    return false;
}

// The map first; a TrueType font is left to the SDK by name; otherwise the file itself in the
// search paths, then the SDK's own preference checked the same way; a TrueType file never serves
// as a shape font; what is left unresolved gets a substitute.
OdString CFxHostAppServicesImpl::getPreferableFont(const OdString& fontName, OdFontType fontType) {
    if (fontName.isEmpty())
        return getSubstituteFont(fontName, fontType);
    CFxString mapped;
    // A mapped entry ends the search even when it is empty, so a font the user has declined is not
    // looked up again.
    if (MapFontName(CFxString(fontName), mapped, false))
        return mapped.toOdString();
    if (fontType == kFontTypeTrueType)
        return OdString();

    // QFileInfo splits at backslashes only under Windows, so they are turned first. Only the last
    // part of a path is kept: C:\fonts\txt.shx becomes txt.shx.
    const QFileInfo info(CFxString(fontName).toQString().replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString extension = info.suffix();
    const QString fileName = extension.isEmpty() ? info.completeBaseName()
                                                 : info.completeBaseName() + QLatin1Char('.') + extension;
    CFxString found = SearchFontFile(CFxString(fileName));
    if (found.isEmpty()) {
        // The SDK's preference counts only for shape and big fonts, and only when its file is
        // found and valid for the kind. A file found directly by name skips that validation; just
        // the TrueType case below is ruled out.
        const OdString preferred =
            OdDbHostAppServices::getPreferableFont(CFxString(fileName).toOdString(), fontType);
        if (!preferred.isEmpty() && (fontType == kFontTypeShx || fontType == kFontTypeBig)) {
            found = SearchFontFile(CFxString(preferred));
            if (!found.isEmpty() && CFxUtils::ValidateFontType(fontType, found) != CFxUtils::kFontValid)
                found = CFxString();
        }
    } else if (fontType == kFontTypeShx && (IsTrueTypeExtension(extension) ||
                                            IsTrueTypeExtension(QFileInfo(found.toQString()).suffix()))) {
        found = CFxString();
    }
    // A TrueType file never answers a shape font request, but the outcome depends on the name
    // asked for. A request for arial.ttf returns empty with no substitute sought, while a request
    // for arial that the search answered with arial.ttf goes on to substitution.
    if (found.isEmpty())
        return IsTrueTypeExtension(extension) ? OdString() : getSubstituteFont(fontName, fontType);
    return CFxString(QFileInfo(found.toQString()).fileName()).toOdString();
}

// The map; then an installed family is used by name; "gdt" has no substitute; then the kind's
// alternate font when it is a valid font of the kind; then the user's choice. Every outcome but
// the installed family and "gdt" is remembered, so the user is asked once per font.
OdString CFxHostAppServicesImpl::getSubstituteFont(const OdString& fontName, OdFontType fontType) {
    const CFxString name(fontName);
    CFxString mapped;
    if (MapFontName(name, mapped, false))
        return mapped.toOdString();
    // An empty answer leaves the name itself in use. The font type is not looked at, so a shape
    // font whose name equals an installed family stops here too.
    if (IsFontFamilyInstalled(name.toQString()))
        return OdString();
    const QString lower = name.toQString().toLower();
    if (fontType == kFontTypeShx && (lower == QLatin1String("gdt") || lower == QLatin1String("gdt.shx")))
        return OdString();

    OdString alternate;
    if (fontType == kFontTypeShx || fontType == kFontTypeTrueType)
        alternate = getFONTALT();
    else if (fontType == kFontTypeShape)
        alternate = getSHAPEALT();
    else if (fontType == kFontTypeBig)
        alternate = getBIGFONTALT();
    if (!alternate.isEmpty()) {
        // The alternate is checked by the path found for it, but the map stores the variable's own
        // text: with FONTALT set to simplex.shx, the substitute is simplex.shx and not a full
        // path.
        const CFxString found = SearchFontFile(CFxString(alternate));
        if (!found.isEmpty() && ServesAsAlternate(fontType, found))
            return AddFontMapping(name, CFxString(alternate));
    }
    // An unknown kind has no alternate and gets no dialog. Nothing is stored for it, so the next
    // request repeats these steps.
    if (fontType == kFontTypeUnknown)
        return OdString();

    CDaZedFontStyle dialog(fontType, name.toQString(), MainWindow());
    if (dialog.exec() == QDialog::Accepted && !dialog.getSelectedFile().isEmpty())
        return AddFontMapping(name, CFxString(dialog.getSelectedFile()));
    // A cancelled dialog, or one accepted without a file, is stored as an empty substitute.
    // MapFontName reports that entry as known, which is what prevents a second question.
    return AddFontMapping(name, CFxString());
}

OdString CFxHostAppServicesImpl::AddFontMapping(const CFxString& fontName, const CFxString& substitute) {
    m_fontMap[CFxString(fontName.toQString().toUpper())] = substitute;
    if (!substitute.isEmpty()) {
        const QString text = QCoreApplication::translate("CFxHostAppServices", "Substituting [%1] for [%2]")
                                 .arg(substitute.toQString(), fontName.toQString());
        CFxDatabaseEnvironment::Get()->PrintLine(CFxString(text));
    }
    return substitute.toOdString();
}

// A match in the font database gives the file directly; otherwise the typeface goes through
// substitution, which may open the dialog. The result is true either way, so fileName can come
// back empty, as for an installed family used by name.
bool CFxHostAppServicesImpl::ttfFileNameByDescriptor(const OdTtfDescriptor& descriptor, OdString& fileName) {
    const CFxTTFDatabase* fonts = CFxTTFDatabase::instance();
    const CFxTTFStyle* style = fonts ? fonts->findByDescriptor(descriptor, false) : nullptr;
    fileName =
        style ? style->fileName().toOdString() : getSubstituteFont(descriptor.typeface(), kFontTypeTrueType);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Host variables

#define FX_HOST_GET_Stored(ID, NAME, Type)                                                                   \
    Type CFxHostAppServicesImpl::get##NAME() const {                                                         \
        return m_##NAME.value;                                                                               \
    }
#define FX_HOST_GET_Impl(ID, NAME, Type)                                                                     \
    Type CFxHostAppServicesImpl::get##NAME() const {                                                         \
        return GetByImpl(m_##NAME, this);                                                                    \
    }
// A registry variable's setter also keeps the SDK base's field of the variable.
#define FX_HOST_OUT_Setter(NAME) &m_registry##NAME
#define FX_HOST_OUT_Stored(NAME) nullptr
#define FX_HOST_OUT_Fixed(NAME) nullptr
// CHECK selects the FX_ACCEPT_ macro whose result tells Set whether the value is acceptable. LOAD
// selects the last argument: a Setter row passes the address of its m_registry field, Stored and
// Fixed rows pass null.
#define FX_HOST_SET_Standard(ID, NAME, Type, CHECK, LOAD)                                                    \
    bool CFxHostAppServicesImpl::set##NAME(Type value) {                                                     \
        return CFxSysVariable<ID, Type>::Set(m_##NAME, value, CFxString(#NAME), FX_ACCEPT_##CHECK(value),    \
                                             FX_HOST_OUT_##LOAD(NAME));                                      \
    }
#define FX_HOST_SET_Impl(ID, NAME, Type, CHECK, LOAD)                                                        \
    bool CFxHostAppServicesImpl::set##NAME(Type value) {                                                     \
        return SetByImpl(m_##NAME, value, #NAME, FX_ACCEPT_##CHECK(value));                                  \
    }
// GET and SET choose the macros by name: a row with Stored and Standard gets a getter returning
// the member's value and a setter going through CFxSysVariable::Set. A word without a matching
// macro above does not compile.
#define FX_HOST_ACCESSORS(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                      \
    FX_HOST_GET_##GET(ID, NAME, Type) FX_HOST_SET_##SET(ID, NAME, Type, CHECK, LOAD)
FX_SYSVARS_HOST_SERVICES(FX_HOST_ACCESSORS)
#undef FX_HOST_ACCESSORS
#undef FX_HOST_GET_Stored
#undef FX_HOST_GET_Impl
#undef FX_HOST_SET_Standard
#undef FX_HOST_SET_Impl
#undef FX_HOST_OUT_Setter
#undef FX_HOST_OUT_Stored
#undef FX_HOST_OUT_Fixed

OdDbDatabasePtr CFxHostAppServicesImpl::createDatabase(bool defaultObjects,
                                                       OdDb::MeasurementValue measurement) const {
    OdDbDatabasePtr db = CFxHostAppServices::createDatabase(defaultObjects, measurement);
    if (defaultObjects)
        CFxDrawingReader::EnsureCurrentTableStyle(db);
    return db;
}

// The partial-load flag and the password are left unnamed and unused. A new reader for each call
// keeps the file name and start time of one read apart from those of another.
OdDbDatabasePtr CFxHostAppServicesImpl::readFile(OdStreamBuf* stream, bool allowCPConversion, bool,
                                                 const OdString&) {
    return CFxDrawingReader(*this).ReadFile(stream, allowCPConversion);
}

OdDbDatabasePtr CFxHostAppServicesImpl::recoverFile(OdStreamBuf* stream, OdDbAuditInfo* audit,
                                                    const OdString& password) {
    return CFxDrawingReader(*this).RecoverFile(stream, audit, password);
}

// Only an error that EarlierVersionObjectsText recognises fills the text; others are passed over
// in silence.
void CFxHostAppServicesImpl::warnEarlierVersionObjects(const OdError& error) {
    OdString text;
    if (!CFxDrawingReader::EarlierVersionObjectsText(error, text))
        return;
    if (OdRxSystemServices* services = odSystemServices())
        services->warning(text);
}

void CFxHostAppServicesImpl::warning(OdResult code) {
    warning(getErrorDescription(static_cast<unsigned int>(code)));
}
