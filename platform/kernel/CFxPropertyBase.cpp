#include "CFxPropertyBase.h"

#include "OdDbCircle.h"
#include "OdDbLine.h"
#include "OdRxClass.h"

#include <QCoreApplication>

#include <cmath>
#include <map>

const char16_t* const CFxPropertyType::kLayerGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A01}";
const char16_t* const CFxPropertyType::kColorGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A02}";
const char16_t* const CFxPropertyType::kLinetypeGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A03}";
const char16_t* const CFxPropertyType::kVertexGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A04}";
const char16_t* const CFxPropertyType::kLineweightGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A05}";
const char16_t* const CFxPropertyType::kHyperlinkGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A06}";
const char16_t* const CFxPropertyType::kVertexXGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A07}";
const char16_t* const CFxPropertyType::kVertexYGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A08}";
const char16_t* const CFxPropertyType::kVertexZGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A09}";
const char16_t* const CFxPropertyType::kVertexStartWidthGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A0A}";
const char16_t* const CFxPropertyType::kVertexEndWidthGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A0B}";
const char16_t* const CFxPropertyType::kSplineControlPointGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A0C}";
const char16_t* const CFxPropertyType::kSplineControlPointXGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A0D}";
const char16_t* const CFxPropertyType::kSplineControlPointYGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A0E}";
const char16_t* const CFxPropertyType::kSplineControlPointZGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A0F}";
const char16_t* const CFxPropertyType::kSplineFitPointGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A10}";
const char16_t* const CFxPropertyType::kSplineFitPointXGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A11}";
const char16_t* const CFxPropertyType::kSplineFitPointYGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A12}";
const char16_t* const CFxPropertyType::kSplineFitPointZGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A13}";
const char16_t* const CFxPropertyType::kWidthGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A14}";
const char16_t* const CFxPropertyType::kHeightGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A15}";
const char16_t* const CFxPropertyType::kCoordinateXGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A16}";
const char16_t* const CFxPropertyType::kCoordinateYGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A17}";
const char16_t* const CFxPropertyType::kCoordinateZGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4A18}";
const char16_t* const CFxPropertyType::kBackgroundColorGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4B01}";
const char16_t* const CFxPropertyType::kPlotStyleGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4B02}";
const char16_t* const CFxPropertyType::kAngleGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4B03}";
const char16_t* const CFxPropertyType::kOrientGUID = u"{8F6D3A10-5B2C-4E11-9A61-0C3B7E2D4B04}";

namespace {

CFxString Tr(const char* text) {
    return CFxString(QCoreApplication::translate("CFxPropertyBase", text));
}

const CFxPropertyType kRealType(CFxVariant::kReal, CFxString());
const CFxPropertyType kTextType(CFxVariant::kString, CFxString());

bool IsReal(const CFxVariant& value) {
    return value.GetType() == CFxVariant::kReal && std::isfinite(value.GetReal());
}

// A coordinate of a point property of one class: get and set through its accessor pair.
template <class T, OdGePoint3d (T::*Get)() const, void (T::*Set)(const OdGePoint3d&)>
CFxPropertyDescription Coordinate(const char* name, const char* category, int axis) {
    return CFxPropertyDescription(
        Tr(name), Tr(category), kRealType,
        [axis](const OdDbObject* object, int) {
            const OdGePoint3d p = (static_cast<const T*>(object)->*Get)();
            return CFxVariant::FromReal(axis == 0 ? p.x : axis == 1 ? p.y : p.z);
        },
        [axis](OdDbObject* object, const CFxVariant& value, int) {
            if (!IsReal(value))
                return false;
            T* typed = static_cast<T*>(object);
            OdGePoint3d p = (typed->*Get)();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value.GetReal();
            (typed->*Set)(p);
            return true;
        });
}

// What every entity has.
std::vector<CFxPropertyDescription> CommonProperties() {
    std::vector<CFxPropertyDescription> rows;
    const CFxString general = Tr("General");
    rows.emplace_back(
        Tr("Color"), general, CFxPropertyType(CFxVariant::kColor, CFxPropertyType::kColorGUID),
        [](const OdDbObject* o, int) {
            return CFxVariant::FromColor(static_cast<const OdDbEntity*>(o)->colorIndex());
        },
        [](OdDbObject* o, const CFxVariant& v, int) {
            const int index = v.GetInteger();
            if ((v.GetType() != CFxVariant::kColor && v.GetType() != CFxVariant::kInteger) || index < 0 ||
                index > 256)
                return false;
            static_cast<OdDbEntity*>(o)->setColorIndex(static_cast<OdInt16>(index));
            return true;
        });
    rows.emplace_back(
        Tr("Layer"), general, CFxPropertyType(CFxVariant::kString, CFxPropertyType::kLayerGUID),
        [](const OdDbObject* o, int) {
            return CFxVariant::FromString(CFxString(static_cast<const OdDbEntity*>(o)->layer()));
        },
        [](OdDbObject* o, const CFxVariant& v, int) {
            if (v.GetType() != CFxVariant::kString)
                return false;
            static_cast<OdDbEntity*>(o)->setLayer(v.GetString().toOdString());
            return true;
        });
    rows.emplace_back(
        Tr("Linetype"), general, CFxPropertyType(CFxVariant::kString, CFxPropertyType::kLinetypeGUID),
        [](const OdDbObject* o, int) {
            return CFxVariant::FromString(CFxString(static_cast<const OdDbEntity*>(o)->linetype()));
        },
        [](OdDbObject* o, const CFxVariant& v, int) {
            if (v.GetType() != CFxVariant::kString)
                return false;
            static_cast<OdDbEntity*>(o)->setLinetype(v.GetString().toOdString());
            return true;
        });
    rows.emplace_back(
        Tr("Linetype scale"), general, kRealType,
        [](const OdDbObject* o, int) {
            return CFxVariant::FromReal(static_cast<const OdDbEntity*>(o)->linetypeScale());
        },
        [](OdDbObject* o, const CFxVariant& v, int) {
            if (!IsReal(v) || v.GetReal() <= 0.0)
                return false;
            static_cast<OdDbEntity*>(o)->setLinetypeScale(v.GetReal());
            return true;
        });
    return rows;
}

std::vector<CFxPropertyDescription> LineProperties() {
    std::vector<CFxPropertyDescription> rows = CommonProperties();
    const char* geometry = "Geometry";
    rows.push_back(
        Coordinate<OdDbLine, &OdDbLine::startPoint, &OdDbLine::setStartPoint>("Start X", geometry, 0));
    rows.push_back(
        Coordinate<OdDbLine, &OdDbLine::startPoint, &OdDbLine::setStartPoint>("Start Y", geometry, 1));
    rows.push_back(
        Coordinate<OdDbLine, &OdDbLine::startPoint, &OdDbLine::setStartPoint>("Start Z", geometry, 2));
    rows.push_back(Coordinate<OdDbLine, &OdDbLine::endPoint, &OdDbLine::setEndPoint>("End X", geometry, 0));
    rows.push_back(Coordinate<OdDbLine, &OdDbLine::endPoint, &OdDbLine::setEndPoint>("End Y", geometry, 1));
    rows.push_back(Coordinate<OdDbLine, &OdDbLine::endPoint, &OdDbLine::setEndPoint>("End Z", geometry, 2));
    rows.emplace_back(Tr("Length"), Tr(geometry), kRealType, [](const OdDbObject* o, int) {
        const OdDbLine* line = static_cast<const OdDbLine*>(o);
        return CFxVariant::FromReal(line->startPoint().distanceTo(line->endPoint()));
    });
    return rows;
}

std::vector<CFxPropertyDescription> CircleProperties() {
    std::vector<CFxPropertyDescription> rows = CommonProperties();
    const char* geometry = "Geometry";
    rows.push_back(Coordinate<OdDbCircularCurve, &OdDbCircularCurve::center, &OdDbCircularCurve::setCenter>(
        "Center X", geometry, 0));
    rows.push_back(Coordinate<OdDbCircularCurve, &OdDbCircularCurve::center, &OdDbCircularCurve::setCenter>(
        "Center Y", geometry, 1));
    rows.push_back(Coordinate<OdDbCircularCurve, &OdDbCircularCurve::center, &OdDbCircularCurve::setCenter>(
        "Center Z", geometry, 2));
    rows.emplace_back(
        Tr("Radius"), Tr(geometry), kRealType,
        [](const OdDbObject* o, int) {
            return CFxVariant::FromReal(static_cast<const OdDbCircle*>(o)->radius());
        },
        [](OdDbObject* o, const CFxVariant& v, int) {
            if (!IsReal(v) || v.GetReal() <= 0.0)
                return false;
            static_cast<OdDbCircle*>(o)->setRadius(v.GetReal());
            return true;
        });
    rows.emplace_back(Tr("Area"), Tr(geometry), kRealType, [](const OdDbObject* o, int) {
        const double r = static_cast<const OdDbCircle*>(o)->radius();
        return CFxVariant::FromReal(M_PI * r * r);
    });
    return rows;
}

// One registered class: its protocol and the descriptions the protocol points into.
struct Registered {
    std::vector<CFxPropertyDescription> rows;
    CFxPropertyBasePtr protocol;
};

Registered Register(const OdRxClass* rxClass, const char* displayName,
                    std::vector<CFxPropertyDescription> rows) {
    Registered entry{std::move(rows), nullptr};
    std::vector<const CFxPropertyDescription*> pointers;
    for (const CFxPropertyDescription& row : entry.rows)
        pointers.push_back(&row);
    entry.protocol = std::make_shared<CFxPropertyBase>(rxClass, Tr(displayName), std::move(pointers));
    return entry;
}

const std::map<const OdRxClass*, Registered>& Registry() {
    static const std::map<const OdRxClass*, Registered> registry = [] {
        std::map<const OdRxClass*, Registered> map;
        map.emplace(OdDbLine::desc(), Register(OdDbLine::desc(), "Line", LineProperties()));
        map.emplace(OdDbCircle::desc(), Register(OdDbCircle::desc(), "Circle", CircleProperties()));
        return map;
    }();
    return registry;
}

// What a class without a protocol of its own shows; not registered, so that such classes still
// have no protocol of their own.
const Registered& CommonEntry() {
    static const Registered entry = Register(OdDbEntity::desc(), "Entity", CommonProperties());
    return entry;
}

} // namespace

CFxPropertyBasePtr CFxPropertyBase::cast(const OdRxObject* object) {
    if (!object)
        return nullptr;
    const auto& registry = Registry();
    for (const OdRxClass* c = object->isA(); c; c = c->myParent()) {
        const auto found = registry.find(c);
        if (found != registry.end())
            return found->second.protocol;
    }
    return nullptr;
}

void CFxPropertyBase::CreatePropertyCollection(const OdDbObject*, CFxPropertyCollection** collection,
                                               const OdRxClass* rxClass) const {
    if (!collection)
        return;
    const CFxPropertyBase* source = this;
    if (rxClass && rxClass != m_class) {
        // A class without properties of its own (the common base of a mixed selection) has those
        // of its nearest registered parent, and an entity at least the properties of every entity.
        source = nullptr;
        for (const OdRxClass* c = rxClass; c && !source; c = c->myParent()) {
            const auto found = Registry().find(c);
            if (found != Registry().end())
                source = found->second.protocol.get();
            else if (c == OdDbEntity::desc())
                source = CommonEntry().protocol.get();
        }
    }
    *collection = new CFxPropertyCollection(source ? source->m_properties
                                                   : std::vector<const CFxPropertyDescription*>());
}

CFxString CFxPropertyBase::GetClassDisplayName(const OdDbObject*) const {
    return m_displayName;
}

CFxVariant CFxPropertyBase::GetSubItemValue(const OdDbObject* object, const CFxString& typeGUID, int subItem,
                                            const OdDbObjectId&) const {
    for (const CFxPropertyDescription* property : m_properties)
        if (!typeGUID.isEmpty() && property->GetPropertyType().GetGUID() == typeGUID)
            return property->GetValue(object, subItem);
    return CFxVariant();
}
