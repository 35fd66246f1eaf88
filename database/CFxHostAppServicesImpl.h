#pragma once
// The one host-services object of the process. Toward the drawing SDK it is the host services every
// database is created with: it finds files and fonts, hands out the progress meter, the undo store
// and the hatch pattern manager, and keeps the SDK's registry variables. Toward the program it is the
// kernel's CFxHostAppServices with the program's own host variables. The system services create it
// at start-up and keep it until shutdown.

#include "CFxHostAppServices.h"
#include "CFxSysVariable.h"
#include "FxVariableTable.h"
#include "OdDbLayoutManager.h"
#include "OdRxObjectImpl.h"

#include <functional>
#include <map>
#include <set>
#include <memory>

class CFxHostAppServicesImpl : public CFxHostAppServices {
public:
    // Makes the progress meter the services hand out; by default a silent one.
    using ProgressMeterFactory = std::function<OdDbHostAppProgressMeter*()>;

    // Raises OdError eNotInitializedYet when the SDK has not registered OdHatchPatternManager, and
    // OdError_NotThatKindOfClass when its class makes another kind of object; every host variable
    // built by then is destroyed, in reverse order.
    explicit CFxHostAppServicesImpl(const ProgressMeterFactory& newProgressMeter = ProgressMeterFactory());
    ~CFxHostAppServicesImpl() override;
    CFxHostAppServicesImpl(const CFxHostAppServicesImpl&) = delete;
    CFxHostAppServicesImpl& operator=(const CFxHostAppServicesImpl&) = delete;

    // The system services' host services when they have one, else the newest one that still lives.
    static CFxHostAppServicesImpl* Current();

    // Through the system services' search (a missing file is reported once per name); the SDK's
    // own search when there are no system services.
    OdString findFile(const OdString& fileName, OdRxObject* database = nullptr,
                      FindFileHint hint = kDefault) override;
    // Every caller gets the same meter; releasing it only stops it.
    OdDbHostAppProgressMeter* newProgressMeter() override;
    void releaseProgressMeter(OdDbHostAppProgressMeter* meter) override;
    const OdString program() override;
    const OdString product() override;
    const OdString companyName() override;
    void warning(const OdString& message) override;
    OdDbUndoControllerPtr newUndoController() override;

    // Fonts: see CFxHostAppServicesImpl.cpp for the order of the search.
    bool ttfFileNameByDescriptor(const OdTtfDescriptor& descriptor, OdString& fileName) override;
    OdString getAlternateFontName() const override;
    OdString getFontMapFileName() const override;
    OdString getPreferableFont(const OdString& fontName, OdFontType fontType) override;
    OdString getSubstituteFont(const OdString& fontName, OdFontType fontType) override;

    // Drawings: new ones with default objects get the standard table style; reading and
    // recovering go through CFxDrawingReader (reader by extension, repairs, file record,
    // messages and the recovery offer). Reading by name is the base's: it opens the file through
    // the system services' createFile, whose errors pass on, and reads the stream.
    OdDbDatabasePtr createDatabase(bool defaultObjects = true,
                                   OdDb::MeasurementValue measurement = OdDb::kEnglish) const override;
    using CFxHostAppServices::readFile;
    OdDbDatabasePtr readFile(OdStreamBuf* stream, bool allowCPConversion = false, bool partialLoad = false,
                             const OdString& password = OdString()) override;
    OdDbDatabasePtr recoverFile(OdStreamBuf* stream, OdDbAuditInfo* audit = nullptr,
                                const OdString& password = OdString()) override;
    void warnEarlierVersionObjects(const OdError& error) override;
    // The code's description, through warning(const OdString&).
    void warning(OdResult code) override;

    OdRxObjectPtr gsBitmapDevice() override;
    // Every database the services create or read is a CFxDatabaseImpl.
    OdRxClass* databaseClass() const override;
    bool QueryHostFlag() override { return false; }

#define FX_HOST_ACCESSOR_DECLARATION(ID, NAME, Type, ...)                                                    \
    Type get##NAME() const override;                                                                         \
    bool set##NAME(Type value) override;
    FX_SYSVARS_REGISTRY(FX_HOST_ACCESSOR_DECLARATION)
#undef FX_HOST_ACCESSOR_DECLARATION

    OdHatchPatternManager* patternManager() override {
        return m_patternManager.get();
    }
    // Changes plot settings for the program's own code; no plotting module replaces it.
    OdDbPlotSettingsValidator* plotSettingsValidator() override {
        return &m_plotSettingsValidator;
    }
    // The process-wide layout manager, whose reactors the documents are.
    OdDbLayoutManagerPtr layoutManager() override {
        return OdDbLayoutManagerPtr(odDbLayoutManager());
    }
    // Asks the user through the system services; false, with the password untouched, when the user
    // cancels or there is nobody to ask.
    bool getPassword(const OdString& dwgName, bool isXref, OdString& password) override;

    bool MapFontName(const CFxString& fontName, CFxString& result, bool fallback) override;

#define FX_HOST_ACCESSOR_DECLARATION(ID, NAME, Type, ...)                                                    \
    Type get##NAME() const override;                                                                         \
    bool set##NAME(Type value) override;
    FX_SYSVARS_HOST(FX_HOST_ACCESSOR_DECLARATION)
#undef FX_HOST_ACCESSOR_DECLARATION

    bool AcceptsVariableChange(const CFxString&, const CFxString&) override {
        return true;
    }
    CFxString MapVariableName(const CFxString& name) override {
        return name;
    }
    CFxString GetVariableSettingsKey(const CFxString& name) override {
        return name;
    }
    CFxString MapVariableNameBack(const CFxString& mappedName) override {
        return mappedName;
    }
    void ShowMessage(int unused, const OdString& text, int unusedToo) override;

    // The substitutions made so far: upper-cased font name to its file, empty for a font known to
    // have none.
    const std::map<CFxString, CFxString>& GetFontMap() const {
        return m_fontMap;
    }

    // The host variables: the SDK's registry variables, then the program's own, each in id order.
#define FX_HOST_VARIABLE_MEMBER(ID, NAME, Type, ...) OdStaticRxObject<CFxSysVariable<ID, Type>> m_##NAME;
    FX_SYSVARS_HOST_SERVICES(FX_HOST_VARIABLE_MEMBER)
#undef FX_HOST_VARIABLE_MEMBER

    // How a host variable persists in the profile's settings (see FxVariableTable.h).
    enum class LoadMode { Stored, Fixed, Setter };
    struct VariableRow {
        int id;
        const char* name; // the settings key, case kept
        LoadMode load;
        bool readOnlyByName;
    };
    // Calls visit(row, variable, defaultValue, getter, setter) for every host variable in ascending
    // id order (the own variables, then the SDK's registry variables), where variable is the
    // variable's object and getter and setter are this class's member functions for it.
    template <class Visitor> void VisitVariables(Visitor&& visit) {
#define FX_HOST_VISIT_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                      \
    visit(VariableRow{ID, #NAME, LoadMode::LOAD, IsReadOnlyByName_##BYNAME}, m_##NAME,                       \
          static_cast<Type>(DEFAULT), &CFxHostAppServicesImpl::get##NAME,                                    \
          &CFxHostAppServicesImpl::set##NAME);
        FX_SYSVARS_HOST(FX_HOST_VISIT_ROW)
        FX_SYSVARS_REGISTRY(FX_HOST_VISIT_ROW)
#undef FX_HOST_VISIT_ROW
    }

    // The host variables in a profile's settings, section "variables": stored rows go straight
    // into their values and back (no check, no notification), fixed rows are reset and never
    // read or written, and the SDK's registry variables go through their setters and getters.
    // A missing or unreadable key touches only its own variable. The load ends with the
    // first-run template choice when the store carries the first-run marker.
    void LoadHostVariables(CFxSettings* settings) override;
    // Keys of the section that belong to no saved variable stay as they are. A variable set by name
    // since the last save into the current profile is written as this session's change, also when
    // it holds the value read at the start.
    void SaveHostVariables(CFxSettings* settings) override;
    // A host variable set by name (SETVAR, setvar, an extension, automation): the person's change.
    void NoteSetByName(int id) {
        m_setByName.insert(id);
    }
    // The same by the variable's name, for a set that found the value already held; false for a
    // name that is no host variable.
    bool NoteSetByName(const OdString& name);
    // True when the section held the first-run marker "firstrun", which is then removed.
    bool TakeFirstRunFlag(CFxSettings* settings);
    // Sets QXTEMPLATE, through its setter, to the imperial template ("standard.dwt") under an
    // imperial locale and to the metric one ("standardiso.dwt") otherwise; the open/save
    // preferences "MetricTemplate" and "ImperialTemplate" override the names.
    void DefaultTemplateName(CFxSettings* settings);

    // The user's measurement system as a QLocale::MeasurementSystem value. Only 1 (US imperial)
    // counts as imperial. Replaceable for tests; null restores QLocale::system().
    using MeasurementSystemSource = int (*)();
    static void SetMeasurementSystemSource(MeasurementSystemSource source);

    // The work for one variable, one member per value type (see CFxHostAppServicesImplSettings.cpp).
    template <class T>
    void LoadTypedVariable(bool fixed, T& value, const CFxString& name, CFxSettings* settings, const T& def);
    template <class T>
    void LoadVariableThroughSetter(const CFxString& name, CFxSettings* settings,
                                   T (*convert)(const CFxString&), bool (CFxHostAppServicesImpl::*setter)(T),
                                   const T& def);
    template <class T> void SaveTypedVariable(const CFxString& name, CFxSettings* settings, const T& value);
    template <class T>
    void SaveVariableThroughGetter(const CFxString& name, CFxSettings* settings,
                                   T (CFxHostAppServicesImpl::*getter)() const);

private:
    // The key of a variable for a save: the mapped key, or the name when the mapping says "NoOp".
    CFxString SaveKey(const CFxString& name);

    static constexpr bool IsReadOnlyByName_RO = true;
    static constexpr bool IsReadOnlyByName_RW = false;

    OdString AddFontMapping(const CFxString& fontName, const CFxString& substitute);
    CFxString SearchFontFile(const CFxString& fileName) const;

    OdHatchPatternManagerPtr m_patternManager;
    OdStaticRxObject<OdDbPlotSettingsValidator> m_plotSettingsValidator;
    std::unique_ptr<OdDbHostAppProgressMeter> m_progressMeter;
    std::map<CFxString, CFxString> m_fontMap;
    // False until the first load, which gives the registry variables their defaults before the
    // stored values, so that a refused value never leaves a construction value behind.
    bool m_hostVariablesLoaded = false;
    // The ids of the variables set by name since their last save into the current profile.
    std::set<int> m_setByName;
};

typedef OdSmartPtr<CFxHostAppServicesImpl> CFxHostAppServicesImplPtr;
