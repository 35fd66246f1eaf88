/*
 * Keeps host variable values in a map by id, and compares and defaults them by their C++ type.
 * VisitType turns a runtime type tag into a value of the matching C++ type; both FxVariantsEqual
 * and FxZeroOfType run a generic lambda through it, so a new tag needs a case there to be handled.
 * Set builds on Value and FxVariantsEqual to decide whether anything is recorded or stored.
 */
#include "CFxHostVariableStore.h"

#include "FxVariableUndo.h"

namespace {
// Calls f with a value-initialised object of the C++ type that the typed value's type stands for.
template <class F> bool VisitType(CFxResBufVariant::Type type, F f) {
    switch (type) {
    case CFxResBufVariant::kShort:
        return f(short());
    case CFxResBufVariant::kBool:
        return f(bool());
    case CFxResBufVariant::kInt8:
        return f(static_cast<signed char>(0));
    case CFxResBufVariant::kDouble:
        return f(double());
    case CFxResBufVariant::kString:
        return f(OdString());
    case CFxResBufVariant::kPoint2d:
        return f(OdGePoint2d());
    case CFxResBufVariant::kPoint3d:
        return f(OdGePoint3d());
    case CFxResBufVariant::kVector3d:
        return f(OdGeVector3d());
    case CFxResBufVariant::kObjectId:
        return f(OdDbObjectId());
    case CFxResBufVariant::kCodePage:
        return f(OdCodePageId());
    case CFxResBufVariant::kDate:
        return f(OdDbDate());
    case CFxResBufVariant::kLong:
        return f(long());
    case CFxResBufVariant::kULong:
        return f(static_cast<unsigned long>(0));
    case CFxResBufVariant::kLineWeight:
        return f(OdDb::LineWeight());
    case CFxResBufVariant::kProxyImage:
        return f(OdDb::ProxyImage());
    case CFxResBufVariant::kEmpty:
        break;
    }
    // The empty type arrives here as nullptr, whose own C++ type lets the lambdas pick their empty
    // branch at compile time.
    return f(nullptr);
}
} // namespace

bool FxVariantsEqual(const CFxResBufVariant& a, const CFxResBufVariant& b) {
    return VisitType(a.type(), [&](auto zero) {
        using T = decltype(zero);
        if constexpr (std::is_same_v<T, std::nullptr_t>)
            return b.isEmpty();
        else
            return FxValuesEqual(FxFromVariant<T>(a), FxFromVariant<T>(b));
    });
}

CFxResBufVariant FxZeroOfType(CFxResBufVariant::Type type) {
    CFxResBufVariant result;
    VisitType(type, [&](auto zero) {
        if constexpr (!std::is_same_v<decltype(zero), std::nullptr_t>)
            result = FxToVariant(zero);
        return true;
    });
    return result;
}

CFxHostVariableStore& CFxHostVariableStore::Get() {
    static CFxHostVariableStore store;
    return store;
}

CFxResBufVariant CFxHostVariableStore::Value(OdInt16 id, CFxResBufVariant::Type type) const {
    const auto found = m_values.find(id);
    return found == m_values.end() ? FxZeroOfType(type) : found->second;
}

bool CFxHostVariableStore::Set(OdInt16 id, const CFxResBufVariant& value, OdDbDatabase* undoDatabase) {
    // The old value is asked for with the new value's type, so a first Set of a short 0 compares 0
    // with 0, returns true and leaves the map without an entry.
    const CFxResBufVariant old = Value(id, value.type());
    if (FxVariantsEqual(value, old))
        return true;
    // The undo record takes the old value and is written before the map changes.
    if (undoDatabase)
        WriteVariableUndoRecord(undoDatabase, id, old);
    m_values[id] = value;
    return true;
}
