// The host variables in a profile's settings store: load, save and the first-run template choice.

#include "CFxHostAppServicesImpl.h"

#include "CFxProfileManager.h"
#include "CFxResBufVariant.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "CFxUtils.h"
#include "FxValueConverters.h"
#include "OdResBuf.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace {
const char16_t kSection[] = u"variables";
const char16_t kFirstRunKey[] = u"firstrun";

// How a stored variable of each type is read from and written to the store. Every integer is
// kept as a 32-bit signed integer.
template <class T> struct FxStoredValue {
    static constexpr bool readable = false;
    static constexpr bool writable = false;
};

template <> struct FxStoredValue<short> {
    static constexpr bool readable = true;
    static constexpr bool writable = true;
    // The whole integer is read and its low 16 bits kept: an 8-bit read would turn 300 into 44.
    static short Read(const CFxSettings& store, const CFxString& key) {
        return static_cast<short>(static_cast<std::uint16_t>(store.GetInt(kSection, key)));
    }
    static void Write(CFxSettings& store, const CFxString& key, short value) {
        store.SetInt(kSection, key, value);
    }
};

template <> struct FxStoredValue<bool> {
    static constexpr bool readable = true;
    static constexpr bool writable = true;
    static bool Read(const CFxSettings& store, const CFxString& key) { return store.GetBool(kSection, key); }
    static void Write(CFxSettings& store, const CFxString& key, bool value) {
        store.SetInt(kSection, key, value ? 1 : 0);
    }
};

// A long holds a 32-bit value here as in the drawing's data, although the type is wider on this
// platform; it is read signed so that negative values survive.
template <> struct FxStoredValue<long> {
    static constexpr bool readable = true;
    static constexpr bool writable = true;
    static long Read(const CFxSettings& store, const CFxString& key) { return store.GetInt(kSection, key); }
    static void Write(CFxSettings& store, const CFxString& key, long value) {
        store.SetInt(kSection, key, static_cast<std::int32_t>(value));
    }
};

template <> struct FxStoredValue<double> {
    static constexpr bool readable = true;
    static constexpr bool writable = true;
    static double Read(const CFxSettings& store, const CFxString& key) {
        return store.GetDouble(kSection, key);
    }
    static void Write(CFxSettings& store, const CFxString& key, double value) {
        store.SetDouble(kSection, key, value);
    }
};

template <> struct FxStoredValue<OdString> {
    static constexpr bool readable = true;
    static constexpr bool writable = true;
    static OdString Read(const CFxSettings& store, const CFxString& key) {
        return store.GetString(kSection, key).toOdString();
    }
    static void Write(CFxSettings& store, const CFxString& key, const OdString& value) {
        store.SetString(kSection, key, CFxString(value));
    }
};

// The one point variable is fixed: read for completeness, never written.
template <> struct FxStoredValue<OdGePoint2d> {
    static constexpr bool readable = true;
    static constexpr bool writable = false;
    static OdGePoint2d Read(const CFxSettings& store, const CFxString& key) {
        return store.GetPoint(kSection, key);
    }
};

int SystemMeasurementSystem() {
    return static_cast<int>(QLocale::system().measurementSystem());
}

CFxHostAppServicesImpl::MeasurementSystemSource g_measurementSystem = &SystemMeasurementSystem;

// Whether a stored value can stand for the variable: a number that is not finite ("nan", "inf" in
// the file) cannot, and the variable keeps its default.
template <class T> bool IsUsableStoredValue(const T&) {
    return true;
}
bool IsUsableStoredValue(double value) {
    return std::isfinite(value);
}

// Result-buffer codes of the values that are saved as integers.
bool IsIntegerBuffer(int code) {
    return code == OdResBuf::kRtInt16 || code == 280 || code == OdResBuf::kRtInt32;
}
} // namespace

void CFxHostAppServicesImpl::SetMeasurementSystemSource(MeasurementSystemSource source) {
    g_measurementSystem = source ? source : &SystemMeasurementSystem;
}

template <class T>
void CFxHostAppServicesImpl::LoadTypedVariable(bool fixed, T& value, const CFxString& name,
                                               CFxSettings* settings, const T& def) {
    if (fixed) {
        value = def;
        return;
    }
    const CFxString key = GetVariableSettingsKey(name);
    if (settings->Contains(kSection, key))
        value = FxStoredValue<T>::Read(*settings, key);
    else if (settings->Contains(kSection, name))
        value = FxStoredValue<T>::Read(*settings, name);
    else
        value = def;
    if (!IsUsableStoredValue(value))
        value = def;
}

template <class T>
void CFxHostAppServicesImpl::LoadVariableThroughSetter(const CFxString& name, CFxSettings* settings,
                                                       T (*convert)(const CFxString&),
                                                       bool (CFxHostAppServicesImpl::*setter)(T),
                                                       const T& def) {
    const CFxString key = GetVariableSettingsKey(name);
    T value = def;
    if (settings->Contains(kSection, key))
        value = convert(settings->GetString(kSection, key));
    else if (settings->Contains(kSection, name))
        value = convert(settings->GetString(kSection, name));
    // A refused value keeps the one held before. Before the first load that is the construction
    // value, which may lie outside the variable's own rule (and would even pass as unchanged), so
    // the default is set first and stands in for it.
    if (!m_hostVariablesLoaded)
        (this->*setter)(def);
    (this->*setter)(value);
}

template <class T>
void CFxHostAppServicesImpl::SaveTypedVariable(const CFxString& name, CFxSettings* settings, const T& value) {
    FxStoredValue<T>::Write(*settings, SaveKey(name), value);
}

// Integers are written as integers; every other value as the text that reads back through the
// converter of its type (reals in their shortest exact form).
template <class T>
void CFxHostAppServicesImpl::SaveVariableThroughGetter(const CFxString& name, CFxSettings* settings,
                                                       T (CFxHostAppServicesImpl::*getter)() const) {
    const CFxString key = SaveKey(name);
    const CFxResBufVariant variant((this->*getter)());
    const OdResBufPtr buffer = variant.GetResBuf();
    if (!buffer.isNull() && IsIntegerBuffer(buffer->restype())) {
        const T value = static_cast<T>(variant);
        if constexpr (std::is_same_v<T, double>)
            settings->SetDouble(kSection, key, value);
        else if constexpr (std::is_same_v<T, OdString>)
            settings->SetString(kSection, key, CFxString(value));
        else
            settings->SetInt(kSection, key, static_cast<std::int32_t>(value));
        return;
    }
    CFxString text;
    CFxUtils::ConvertToString(text, buffer.get(), nullptr, 0);
    settings->SetString(kSection, key, text);
}

CFxString CFxHostAppServicesImpl::SaveKey(const CFxString& name) {
    const CFxString key = GetVariableSettingsKey(name);
    return key.equalNoCase(CFxString(u"NoOp")) ? name : key;
}

void CFxHostAppServicesImpl::LoadHostVariables(CFxSettings* settings) {
    if (!settings)
        return;
    VisitVariables([&](const VariableRow& row, auto& variable, const auto& def, auto, auto setter) {
        using T = std::decay_t<decltype(variable.value)>;
        const CFxString name(row.name);
        if (row.load == LoadMode::Setter) {
            if constexpr (Converter<T>::exists)
                LoadVariableThroughSetter<T>(name, settings, &Converter<T>::convert, setter, def);
        } else if constexpr (FxStoredValue<T>::readable) {
            LoadTypedVariable<T>(row.load == LoadMode::Fixed, variable.value, name, settings, def);
        }
    });
    if (TakeFirstRunFlag(settings))
        DefaultTemplateName(settings);
    m_hostVariablesLoaded = true;
}

void CFxHostAppServicesImpl::SaveHostVariables(CFxSettings* settings) {
    if (!settings)
        return;
    VisitVariables([&](const VariableRow& row, auto& variable, const auto&, auto getter, auto) {
        using T = std::decay_t<decltype(variable.value)>;
        const CFxString name(row.name);
        if (m_setByName.count(row.id))
            settings->TakeAsChange(kSection, SaveKey(name));
        if (row.load == LoadMode::Setter) {
            if constexpr (Converter<T>::exists)
                SaveVariableThroughGetter<T>(name, settings, getter);
        } else if (row.load == LoadMode::Stored) {
            if constexpr (FxStoredValue<T>::writable)
                SaveTypedVariable<T>(name, settings, variable.value);
        }
    });
    // Written into the current profile, the person's sets are saved; another store (a copy made,
    // the live values set aside) leaves them for that save.
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* current = profiles ? profiles->GetCurrentProfile() : nullptr;
    if (current && current->GetSettings() == settings)
        m_setByName.clear();
}

bool CFxHostAppServicesImpl::NoteSetByName(const OdString& name) {
    const CFxString wanted(name);
    int found = 0;
    VisitVariables([&](const VariableRow& row, auto&, const auto&, auto, auto) {
        if (!found && wanted.equalNoCase(CFxString(row.name)))
            found = row.id;
    });
    if (found)
        NoteSetByName(found);
    return found != 0;
}

bool CFxHostAppServicesImpl::TakeFirstRunFlag(CFxSettings* settings) {
    if (!settings->Contains(kSection, kFirstRunKey))
        return false;
    settings->RemoveKey(kSection, kFirstRunKey);
    return true;
}

// An empty template name in the preferences names no template and leaves the built-in one.
void CFxHostAppServicesImpl::DefaultTemplateName(CFxSettings* settings) {
    const CFxString group(u"preferences_opensave");
    CFxString metric(u"standardiso.dwt");
    CFxString imperial(u"standard.dwt");
    if (settings->Contains(group, CFxString(u"metrictemplate"))) {
        const CFxString named = settings->GetString(group, CFxString(u"metrictemplate"));
        if (!named.isEmpty())
            metric = named;
    }
    if (settings->Contains(group, CFxString(u"imperialtemplate"))) {
        const CFxString named = settings->GetString(group, CFxString(u"imperialtemplate"));
        if (!named.isEmpty())
            imperial = named;
    }
    const bool imperialSystem = g_measurementSystem() == QLocale::ImperialUSSystem;
    setQXTEMPLATE((imperialSystem ? imperial : metric).toOdString());
}
