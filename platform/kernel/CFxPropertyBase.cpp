/*
 * Describes the properties of drawing objects as rows, each with a translated name, a category, a
 * type, a getter and sometimes a setter. Builder functions make the rows for one class, and
 * Registry keeps them beside a protocol that holds plain pointers to them. cast walks an object's
 * class chain to the nearest registered protocol, while other entities get the common rows under
 * the name of their kind. Rows hold no drawing state: the object and the picked sub-item come with
 * each call, and a setter returns false to refuse a value. Rows are built on first use and must
 * stay in place afterwards.
 */
#include "CFxPropertyBase.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxView.h"

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbDimension.h"
#include "OdDbEllipse.h"
#include "OdDbKeptEntities.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbMText.h"
#include "OdDbOle2Frame.h"
#include "OdDbPoint.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbRasterImage.h"
#include "OdDbRay.h"
#include "OdDbText.h"
#include "OdDbXline.h"
#include "OdDbPolyline.h"
#include "OdDbSpline.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdRxClass.h"

#include <QCoreApplication>
#include <QWidget>

#include <cmath>
#include <functional>
#include <cstring>
#include <map>

// GetSubItemValue finds a property by comparing these texts, so two rows of one class must not
// share one: the first would hide the second. Across classes an identity may recur; kWidthGUID
// marks the width of a paper viewport, of a model-space tile and of a sheet's view.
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

// The text is translated at the moment of the call. Rows and display names are kept in static
// storage once made, so they stay in the language that was active when they were first asked for;
// a translator installed later does not change them.
CFxString Tr(const char* text) {
    return CFxString(QCoreApplication::translate("CFxPropertyBase", text));
}

// The type of rows that need no identity, such as Radius, Length and Elevation. Having no GUID,
// they are reached through a property collection and not through GetSubItemValue.
const CFxPropertyType kRealType(CFxVariant::kReal, CFxString());
const CFxPropertyType kTextType(CFxVariant::kString, CFxString());
const int kMaxHyperlinkLength = 255;

// The type is tested before the value is read. An integer variant is refused even though it is a
// number, and so are NaN and the infinities, which would otherwise pass into the geometry.
bool IsReal(const CFxVariant& value) {
    return value.GetType() == CFxVariant::kReal && std::isfinite(value.GetReal());
}

// A coordinate of a point property of one class: get and set through its accessor pair.
template <class T, OdGePoint3d (T::*Get)() const, void (T::*Set)(const OdGePoint3d&)>
CFxPropertyDescription Coordinate(const char* name, const char* category, int axis,
                                  const char16_t* guid = nullptr) {
    // Get and Set are template arguments, so the two functions stored in the row capture only the
    // axis, by value. Without a GUID the row takes the shared kRealType.
    return CFxPropertyDescription(
        Tr(name), Tr(category), guid ? CFxPropertyType(CFxVariant::kReal, CFxString(guid)) : kRealType,
        [axis](const OdDbObject* object, int) {
            // The cast is unchecked. It holds because cast hands out a protocol only for objects
            // of the registered class or of one derived from it, so T must be that class or a base
            // of it.
            const OdGePoint3d p = (static_cast<const T*>(object)->*Get)();
            return CFxVariant::FromReal(axis == 0 ? p.x : axis == 1 ? p.y : p.z);
        },
        [axis](OdDbObject* object, const CFxVariant& value, int) {
            if (!IsReal(value))
                return false;
            T* typed = static_cast<T*>(object);
            // The accessors move whole points, so the present point is read first and one
            // coordinate replaced. Writing 9 to axis 1 of (1, 2, 3) stores (1, 9, 3); starting
            // from an empty point would lose the other two coordinates.
            OdGePoint3d p = (typed->*Get)();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value.GetReal();
            (typed->*Set)(p);
            return true;
        });
}

// What every entity has.
std::vector<CFxPropertyDescription> CommonProperties() {
    // Every getter and setter below casts to OdDbEntity without a check, so these rows may be
    // given only to classes derived from it. The viewport record and layout builders start from an
    // empty vector for that reason.
    std::vector<CFxPropertyDescription> rows;
    const CFxString general = Tr("General");
    rows.emplace_back(
        Tr("Color"), general, CFxPropertyType(CFxVariant::kColor, CFxPropertyType::kColorGUID),
        [](const OdDbObject* o, int) {
            const OdDbEntity* entity = static_cast<const OdDbEntity*>(o);
            // A true colour takes precedence: the index is reported only when trueColor() is zero.
            return entity->trueColor() ? CFxVariant::FromTrueColor(entity->trueColor())
                                       : CFxVariant::FromColor(entity->colorIndex());
        },
        [](OdDbObject* o, const CFxVariant& v, int) {
            if (v.IsTrueColor()) {
                const unsigned rgb = v.GetTrueColor();
                OdCmColor color;
                // Each cast keeps the low eight bits of the shifted value. For 0xFF8000 the three
                // parts are 255, 128 and 0, in the order red, green, blue.
                color.setRGB(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
                static_cast<OdDbEntity*>(o)->setColor(color);
                return true;
            }
            // A colour variant that is no true colour and a plain integer are both taken as an
            // index. The range is inclusive at both ends, so 0 and 256 pass while -1 and 257 are
            // refused before the narrowing cast below.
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
            // An entity that names no line type (files of simple writers leave it out) draws with its
            // layer's: it reads as ByLayer.
            const OdString name = static_cast<const OdDbEntity*>(o)->linetype();
            return CFxVariant::FromString(name.isEmpty() ? CFxString(u"ByLayer") : CFxString(name));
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
            // Zero and negative scales are refused, so the entity keeps the scale it had.
            if (!IsReal(v) || v.GetReal() <= 0.0)
                return false;
            static_cast<OdDbEntity*>(o)->setLinetypeScale(v.GetReal());
            return true;
        });
    rows.emplace_back(
        Tr("Lineweight"), general, CFxPropertyType(CFxVariant::kInteger, CFxPropertyType::kLineweightGUID),
        [](const OdDbObject* o, int) {
            return CFxVariant::FromInteger(static_cast<const OdDbEntity*>(o)->lineWeight());
        },
        [](OdDbObject* o, const CFxVariant& v, int) {
            // The validity test must come before the cast to the enumeration: only the weights
            // that isValidLineWeight accepts may reach setLineWeight, not just any integer.
            if (v.GetType() != CFxVariant::kInteger || !OdDb::isValidLineWeight(v.GetInteger()))
                return false;
            static_cast<OdDbEntity*>(o)->setLineWeight(static_cast<OdDb::LineWeight>(v.GetInteger()));
            return true;
        });
    rows.emplace_back(
        Tr("Hyperlink"), general, CFxPropertyType(CFxVariant::kString, CFxPropertyType::kHyperlinkGUID),
        [](const OdDbObject* o, int) {
            return CFxVariant::FromString(CFxString(static_cast<const OdDbEntity*>(o)->hyperlink()));
        },
        [](OdDbObject* o, const CFxVariant& v, int) {
            // Drawing files hold at most 255 characters in one text of extended data.
            if (v.GetType() != CFxVariant::kString || v.GetString().toQString().size() > kMaxHyperlinkLength)
                return false;
            // The length test above counts UTF-16 units, as QString::size does. A text of 255
            // units is stored whole and one of 256 is refused, not cut short.
            static_cast<OdDbEntity*>(o)->setHyperlink(v.GetString().toOdString());
            return true;
        });
    return rows;
}

// The item a sub-item picks: the first one when none is picked.
int ItemIndex(int subItem) {
    // Sub-items count from 0 and a negative number means none is picked, so -1 and 0 both give the
    // first item. There is no upper limit here; the getters and setters of the item values test
    // that against the object.
    return subItem < 0 ? 0 : subItem;
}

// The chooser of one vertex, control point or fit point: the item numbers 1 to n as choices, the
// picked item current. Choosing an item changes nothing in the drawing; it only says which item
// the item values show and write.
CFxPropertyDescription ItemSelector(const char* name, const char* category, const char16_t* guid,
                                    std::function<int(const OdDbObject*)> count) {
    return CFxPropertyDescription(
        Tr(name), Tr(category), CFxPropertyType(CFxVariant::kCollection, CFxString(guid)),
        [count](const OdDbObject* o, int subItem) {
            // The choices are counted anew at each read, so they follow an object that has gained
            // or lost points. Labels start at 1 but the current index starts at 0: sub-item 2
            // makes the choice labelled 3 current.
            CFxVariantCollection items = CFxVariantCollection::Numbered(count(o));
            items.SetCurrentIndex(ItemIndex(subItem));
            return CFxVariant::FromCollection(items);
        },
        [count](OdDbObject* o, const CFxVariant& v, int) {
            // Only says whether the number is a valid choice; with five vertices 1 to 5 pass, 0
            // and 6 do not. Nothing is stored, so the caller has to remember the pick and pass it
            // as the sub-item, one less than the label, to the item values.
            return v.GetType() == CFxVariant::kInteger && v.GetInteger() >= 1 && v.GetInteger() <= count(o);
        });
}

// Reads one value of the item at an index; false when the object has no such item.
using ItemGetter = std::function<bool(const OdDbObject*, int index, double& value)>;
// Writes it; false when the item is missing or the value does not fit.
using ItemSetter = std::function<bool(OdDbObject*, int index, double value)>;

// A value of the picked item; empty for an item the object does not have. Without a setter the
// value is read-only.
CFxPropertyDescription ItemValue(const char* name, const char* category, const char16_t* guid, ItemGetter get,
                                 ItemSetter set = ItemSetter()) {
    CFxPropertyDescription::Setter setter;
    // The wrapper is made only when there is a setter to wrap. Wrapping an empty one would make
    // the row look writable and then throw std::bad_function_call on the first write.
    if (set)
        setter = [set](OdDbObject* o, const CFxVariant& v, int subItem) {
            return IsReal(v) && set(o, ItemIndex(subItem), v.GetReal());
        };
    return CFxPropertyDescription(
        Tr(name), Tr(category), CFxPropertyType(CFxVariant::kReal, CFxString(guid)),
        [get](const OdDbObject* o, int subItem) {
            double value = 0.0;
            // A false from the getter becomes an empty variant, so a pick left over from an object
            // with more items shows nothing instead of a wrong number. Whatever the getter put
            // into value is then dropped.
            return get(o, ItemIndex(subItem), value) ? CFxVariant::FromReal(value) : CFxVariant();
        },
        std::move(setter));
}

// A positive length of a class's field (a viewport's width or height).
template <class T, double (T::*Get)() const, void (T::*Set)(const double&)>
CFxPropertyDescription PositiveLength(const char* name, const char* category, const char16_t* guid) {
    return CFxPropertyDescription(
        Tr(name), Tr(category), CFxPropertyType(CFxVariant::kReal, CFxString(guid)),
        [](const OdDbObject* o, int) { return CFxVariant::FromReal((static_cast<const T*>(o)->*Get)()); },
        [](OdDbObject* o, const CFxVariant& v, int) {
            // Zero is refused along with negative lengths and non-finite numbers. The viewport
            // then keeps its size, and the caller learns of it from the false.
            if (!IsReal(v) || v.GetReal() <= 0.0)
                return false;
            (static_cast<T*>(o)->*Set)(v.GetReal());
            return true;
        });
}

std::vector<CFxPropertyDescription> LineProperties() {
    std::vector<CFxPropertyDescription> rows = CommonProperties();
    // Kept untranslated, because the helpers below translate the category themselves; rows added
    // directly have to pass it through Tr.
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
    // Without a setter the length is read-only, as it does not say which end should move. It is
    // worked out from the end points at each read: from (0, 0, 0) to (3, 4, 0) it is 5.
    rows.emplace_back(Tr("Length"), Tr(geometry), kRealType, [](const OdDbObject* o, int) {
        const OdDbLine* line = static_cast<const OdDbLine*>(o);
        return CFxVariant::FromReal(line->startPoint().distanceTo(line->endPoint()));
    });
    return rows;
}

std::vector<CFxPropertyDescription> CircleProperties() {
    std::vector<CFxPropertyDescription> rows = CommonProperties();
    const char* geometry = "Geometry";
    // The centre goes through OdDbCircularCurve because its accessors are declared there. A member
    // pointer given as a template argument must match T exactly and is not converted from the base
    // class to OdDbCircle.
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
            // A circle needs a positive radius, so zero is refused here as well.
            if (!IsReal(v) || v.GetReal() <= 0.0)
                return false;
            static_cast<OdDbCircle*>(o)->setRadius(v.GetReal());
            return true;
        });
    // Derived from the radius and without a setter, so it changes only when the radius does. A
    // radius of 2 reads as about 12.57.
    rows.emplace_back(Tr("Area"), Tr(geometry), kRealType, [](const OdDbObject* o, int) {
        const double r = static_cast<const OdDbCircle*>(o)->radius();
        return CFxVariant::FromReal(M_PI * r * r);
    });
    return rows;
}

// A vertex of a lightweight polyline in the polyline's own plane: X and Y as stored, Z the
// polyline's elevation, which all its vertices share (so it is read-only here).
const OdDbPolyline* Polyline(const OdDbObject* o) {
    return static_cast<const OdDbPolyline*>(o);
}
// Guards every call that takes a vertex index, since the picked sub-item may come from another
// polyline or from before a vertex was removed. With four vertices 0 to 3 pass and 4 fails; a
// negative index is turned away before the cast to unsigned.
bool HasVertex(const OdDbObject* o, int index) {
    return index >= 0 && static_cast<unsigned>(index) < Polyline(o)->numVerts();
}

std::vector<CFxPropertyDescription> PolylineProperties() {
    std::vector<CFxPropertyDescription> rows = CommonProperties();
    const char* geometry = "Geometry";
    rows.push_back(ItemSelector("Vertex", geometry, CFxPropertyType::kVertexGUID, [](const OdDbObject* o) {
        return static_cast<int>(Polyline(o)->numVerts());
    }));
    // The lambdas capture the axis by value, since they run long after the loop variable is gone.
    for (int axis = 0; axis < 2; ++axis)
        rows.push_back(ItemValue(
            axis == 0 ? "Vertex X" : "Vertex Y", geometry,
            axis == 0 ? CFxPropertyType::kVertexXGUID : CFxPropertyType::kVertexYGUID,
            [axis](const OdDbObject* o, int index, double& value) {
                if (!HasVertex(o, index))
                    return false;
                OdGePoint2d p;
                Polyline(o)->getPointAt(static_cast<unsigned>(index), p);
                value = axis == 0 ? p.x : p.y;
                return true;
            },
            [axis](OdDbObject* o, int index, double value) {
                if (!HasVertex(o, index))
                    return false;
                OdGePoint2d p;
                // A vertex is stored as one 2D point, so both coordinates are read and one
                // replaced. Setting X of (4, 7) to 10 writes (10, 7); without the read the Y would
                // be lost.
                Polyline(o)->getPointAt(static_cast<unsigned>(index), p);
                (axis == 0 ? p.x : p.y) = value;
                static_cast<OdDbPolyline*>(o)->setPointAt(static_cast<unsigned>(index), p);
                return true;
            }));
    rows.push_back(ItemValue("Vertex Z", geometry, CFxPropertyType::kVertexZGUID,
                             [](const OdDbObject* o, int index, double& value) {
                                 // The elevation is filled in even for a missing vertex, but the
                                 // false that follows makes ItemValue show an empty value. No
                                 // setter is passed; a new height is given through the Elevation
                                 // row.
                                 value = Polyline(o)->elevation();
                                 return HasVertex(o, index);
                             }));
    for (int end = 0; end < 2; ++end)
        rows.push_back(ItemValue(
            end == 0 ? "Start segment width" : "End segment width", geometry,
            end == 0 ? CFxPropertyType::kVertexStartWidthGUID : CFxPropertyType::kVertexEndWidthGUID,
            [end](const OdDbObject* o, int index, double& value) {
                if (!HasVertex(o, index))
                    return false;
                double widths[2];
                Polyline(o)->getWidthsAt(static_cast<unsigned>(index), widths[0], widths[1]);
                value = widths[end];
                return true;
            },
            [end](OdDbObject* o, int index, double value) {
                // Unlike a viewport's size, a width may be zero; only negative ones are refused.
                if (!HasVertex(o, index) || value < 0.0)
                    return false;
                double widths[2];
                // Both widths are set in one call, so the one that is not edited has to be read
                // first. With widths 2 and 3, setting the end width to 0 writes 2 and 0.
                Polyline(o)->getWidthsAt(static_cast<unsigned>(index), widths[0], widths[1]);
                widths[end] = value;
                static_cast<OdDbPolyline*>(o)->setWidthsAt(static_cast<unsigned>(index), widths[0],
                                                           widths[1]);
                return true;
            }));
    rows.emplace_back(
        Tr("Elevation"), Tr(geometry), kRealType,
        [](const OdDbObject* o, int) { return CFxVariant::FromReal(Polyline(o)->elevation()); },
        [](OdDbObject* o, const CFxVariant& v, int) {
            if (!IsReal(v))
                return false;
            // Moves the whole polyline, so the Vertex Z shown for each of its vertices changes
            // too.
            static_cast<OdDbPolyline*>(o)->setElevation(v.GetReal());
            return true;
        });
    return rows;
}

// The points of a spline: control points, which move the curve, and the fit points it was made
// through, which are shown only: moving one would call for fitting the curve anew.
using SplinePoints = std::vector<OdGePoint3d> (OdDbSpline::*)() const;

// The member pointer selects the control points or the fit points, so that the selectors and the
// item values can share the code for both lists.
int PointCount(const OdDbObject* o, SplinePoints points) {
    return static_cast<int>((static_cast<const OdDbSpline*>(o)->*points)().size());
}

// Used both to read a coordinate and, by the control point setter, to test that the index exists.
// On false, value is left untouched.
bool SplinePoint(const OdDbObject* o, SplinePoints points, int index, int axis, double& value) {
    // The accessor returns the points by value, so the vector is held in a local; the reference
    // taken below points into it and must not outlive this function.
    const std::vector<OdGePoint3d> all = (static_cast<const OdDbSpline*>(o)->*points)();
    if (index < 0 || static_cast<size_t>(index) >= all.size())
        return false;
    const OdGePoint3d& p = all[static_cast<size_t>(index)];
    value = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    return true;
}

std::vector<CFxPropertyDescription> SplineProperties() {
    std::vector<CFxPropertyDescription> rows = CommonProperties();
    const char* points = "Control points";
    const char* fit = "Fit points";
    // These names and the GUID arrays below are parallel and indexed by axis, 0 for X, 1 for Y and
    // 2 for Z. Reordering one without the other would put a value under the wrong name or
    // identity.
    const char* const controlNames[] = {"Control point X", "Control point Y", "Control point Z"};
    const char* const fitNames[] = {"Fit point X", "Fit point Y", "Fit point Z"};
    const char16_t* const controlGUIDs[] = {CFxPropertyType::kSplineControlPointXGUID,
                                            CFxPropertyType::kSplineControlPointYGUID,
                                            CFxPropertyType::kSplineControlPointZGUID};
    const char16_t* const fitGUIDs[] = {CFxPropertyType::kSplineFitPointXGUID,
                                        CFxPropertyType::kSplineFitPointYGUID,
                                        CFxPropertyType::kSplineFitPointZGUID};
    rows.push_back(
        ItemSelector("Control point", points, CFxPropertyType::kSplineControlPointGUID,
                     [](const OdDbObject* o) { return PointCount(o, &OdDbSpline::controlPoints); }));
    for (int axis = 0; axis < 3; ++axis)
        rows.push_back(ItemValue(
            controlNames[axis], points, controlGUIDs[axis],
            [axis](const OdDbObject* o, int index, double& value) {
                return SplinePoint(o, &OdDbSpline::controlPoints, index, axis, value);
            },
            [axis](OdDbObject* o, int index, double value) {
                double unused = 0.0;
                // Called only for its range test; the coordinate it reads is dropped. The test
                // must precede the subscript below, which does no checking of its own.
                if (!SplinePoint(o, &OdDbSpline::controlPoints, index, axis, unused))
                    return false;
                auto* spline = static_cast<OdDbSpline*>(o);
                // Copies the point out of a temporary vector, so changing p does nothing to the
                // spline until setControlPointAt writes it back. The other two coordinates are
                // kept this way.
                OdGePoint3d p = spline->controlPoints()[static_cast<size_t>(index)];
                (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
                spline->setControlPointAt(index, p);
                return true;
            }));
    rows.push_back(ItemSelector("Fit point", fit, CFxPropertyType::kSplineFitPointGUID,
                                [](const OdDbObject* o) { return PointCount(o, &OdDbSpline::fitPoints); }));
    // No setter is passed, which makes these rows read-only. A spline with no fit points has no
    // item 0 either, so the three values come out empty.
    for (int axis = 0; axis < 3; ++axis)
        rows.push_back(ItemValue(fitNames[axis], fit, fitGUIDs[axis],
                                 [axis](const OdDbObject* o, int index, double& value) {
                                     return SplinePoint(o, &OdDbSpline::fitPoints, index, axis, value);
                                 }));
    return rows;
}

// A paper-space viewport: its size on paper and its centre.
std::vector<CFxPropertyDescription> ViewportProperties() {
    std::vector<CFxPropertyDescription> rows = CommonProperties();
    const char* geometry = "Geometry";
    rows.push_back(PositiveLength<OdDbViewport, &OdDbViewport::width, &OdDbViewport::setWidth>(
        "Width", geometry, CFxPropertyType::kWidthGUID));
    rows.push_back(PositiveLength<OdDbViewport, &OdDbViewport::height, &OdDbViewport::setHeight>(
        "Height", geometry, CFxPropertyType::kHeightGUID));
    const char* const names[] = {"Center X", "Center Y", "Center Z"};
    const char16_t* const guids[] = {CFxPropertyType::kCoordinateXGUID, CFxPropertyType::kCoordinateYGUID,
                                     CFxPropertyType::kCoordinateZGUID};
    // The centre of a paper viewport is a 3D point, so the general Coordinate helper serves; here
    // it gets GUIDs, which lets GetSubItemValue find these rows.
    for (int axis = 0; axis < 3; ++axis)
        rows.push_back(Coordinate<OdDbViewport, &OdDbViewport::centerPoint, &OdDbViewport::setCenterPoint>(
            names[axis], geometry, axis, guids[axis]));
    return rows;
}

// The tile of model space that a drawing window shows: the size and centre of its view, which
// zooming and panning change. Its centre lies in the view's own plane and has no Z.
std::vector<CFxPropertyDescription> ViewportRecordProperties() {
    using Record = OdDbViewportTableRecord;
    // Starts empty, as a viewport table record is no entity and has no layer, colour or line type.
    // Adding the common rows would cast it to the wrong class.
    std::vector<CFxPropertyDescription> rows;
    const char* geometry = "Geometry";
    rows.push_back(PositiveLength<Record, &Record::width, &Record::setWidth>("Width", geometry,
                                                                             CFxPropertyType::kWidthGUID));
    rows.push_back(PositiveLength<Record, &Record::height, &Record::setHeight>("Height", geometry,
                                                                               CFxPropertyType::kHeightGUID));
    // Written out instead of using Coordinate, because this centre is a 2D point and that helper
    // works on 3D accessors.
    for (int axis = 0; axis < 2; ++axis)
        rows.emplace_back(
            Tr(axis == 0 ? "Center X" : "Center Y"), Tr(geometry),
            CFxPropertyType(CFxVariant::kReal, CFxString(axis == 0 ? CFxPropertyType::kCoordinateXGUID
                                                                   : CFxPropertyType::kCoordinateYGUID)),
            [axis](const OdDbObject* o, int) {
                const OdGePoint2d c = static_cast<const Record*>(o)->centerPoint();
                return CFxVariant::FromReal(axis == 0 ? c.x : c.y);
            },
            [axis](OdDbObject* o, const CFxVariant& v, int) {
                if (!IsReal(v))
                    return false;
                auto* record = static_cast<Record*>(o);
                // The record stores its centre whole, so the other coordinate is carried over from
                // the present one.
                OdGePoint2d c = record->centerPoint();
                (axis == 0 ? c.x : c.y) = v.GetReal();
                record->setCenterPoint(c);
                return true;
            });
    return rows;
}

// The view of the active drawing that shows the sheet of the layout; null when none does (the
// drawing shows another layout, or a viewport of the sheet is active).
CFxView* SheetView(const OdDbObject* object) {
    const OdDbLayout* layout = static_cast<const OdDbLayout*>(object);
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxView* view = document ? document->GetActiveFxView() : nullptr;
    // The database is compared as well as the block, so the layout of one drawing is not matched
    // with the view of another. A view that is not in paper space, as when model space is shown,
    // gives null.
    if (!view || !view->IsPaperSpace() || view->GetDatabase() != layout->database() ||
        view->GetBlockId() != layout->getBlockTableRecordId())
        return nullptr;
    return view;
}

// A row of a sheet's view: its value read from the view that shows the sheet, and the change of
// that view that gives it another (false refuses the value). The change is made as one from outside
// the window, so that the window keeps the view and paints it.
CFxPropertyDescription SheetViewRow(const char* name, const char16_t* guid,
                                    std::function<double(const CFxView&)> get,
                                    std::function<bool(CFxView&, double)> set) {
    return CFxPropertyDescription(
        Tr(name), Tr("Geometry"), CFxPropertyType(CFxVariant::kReal, CFxString(guid)),
        [get](const OdDbObject* o, int) {
            const CFxView* view = SheetView(o);
            // With no view showing the sheet there is no value to read, and the row shows an empty
            // one.
            return view ? CFxVariant::FromReal(get(*view)) : CFxVariant();
        },
        [set](OdDbObject* o, const CFxVariant& v, int) {
            CFxView* view = SheetView(o);
            if (!view || !IsReal(v))
                return false;
            // The change is bracketed even when set refuses the value, so the end is always
            // reached. The refusal is therefore kept in changed and returned only after
            // EndViewChange.
            view->BeginViewChange();
            const bool changed = set(*view, v.GetReal());
            view->EndViewChange();
            CFxDocument* document = ACTIVE_DOCUMENT();
            // The condition groups as (changed && document) ? ... : nullptr, so the window is
            // repainted only after a change that was accepted and only if the document has a
            // window.
            if (QWidget* window = changed && document ? document->GetViewWidget() : nullptr)
                window->update();
            return changed;
        });
}

// The view of a sheet, as a layout shows it while nothing is selected: its size and centre on the
// paper, which zooming and panning change, in paper units. A new size zooms about the centre and
// keeps the window's shape; a new centre pans.
std::vector<CFxPropertyDescription> SheetViewProperties() {
    std::vector<CFxPropertyDescription> rows;
    for (int axis = 0; axis < 2; ++axis) {
        // Serves as the getter and is also copied into the setter, so both measure the same side
        // of the view.
        const auto size = [axis](const CFxView& view) {
            return axis == 0 ? view.GetFieldWidth() : view.GetFieldHeight();
        };
        rows.push_back(SheetViewRow(axis == 0 ? "Width" : "Height",
                                    axis == 0 ? CFxPropertyType::kWidthGUID : CFxPropertyType::kHeightGUID,
                                    size, [size](CFxView& view, double value) {
                                        // Both sizes must be positive: a zero value would divide
                                        // by zero, and an empty view would give a zoom factor of
                                        // zero.
                                        if (!(value > 0.0) || !(size(view) > 0.0))
                                            return false;
                                        // The factor is the present size over the wanted one.
                                        // Asking for 200 in a view 400 wide zooms by 2, and asking
                                        // for 800 zooms by 0.5. The same factor applies to both
                                        // sides, so setting the width changes the height too.
                                        view.Zoom(size(view) / value);
                                        return true;
                                    }));
    }
    // The camera looks at the middle of the view.
    for (int axis = 0; axis < 2; ++axis)
        rows.push_back(SheetViewRow(
            axis == 0 ? "Center X" : "Center Y",
            axis == 0 ? CFxPropertyType::kCoordinateXGUID : CFxPropertyType::kCoordinateYGUID,
            [axis](const CFxView& view) { return axis == 0 ? view.GetTarget().x : view.GetTarget().y; },
            [axis](CFxView& view, double value) {
                // Starts from the present target so that only the edited coordinate differs, and
                // the view moves along one paper axis.
                OdGePoint3d wanted = view.GetTarget();
                (axis == 0 ? wanted.x : wanted.y) = value;
                // Pan is given a displacement, not a position. From target (10, 5), a Center X of
                // 25 gives the world vector (15, 0, 0), which worldToEye then turns into the
                // view's own directions.
                view.Pan((wanted - view.GetTarget()).transformBy(view.worldToEye()));
                return true;
            }));
    return rows;
}

// One registered class: its protocol and the descriptions the protocol points into.
struct Registered {
    // The protocol points at the elements of this vector, so nothing may be added or removed once
    // Register has run. Moving an entry keeps the elements where they are; a copied entry would
    // have a protocol that still points at the rows of the original.
    std::vector<CFxPropertyDescription> rows;
    CFxPropertyBasePtr protocol;
};

Registered Register(const OdRxClass* rxClass, const char* displayName,
                    std::vector<CFxPropertyDescription> rows) {
    Registered entry{std::move(rows), nullptr};
    std::vector<const CFxPropertyDescription*> pointers;
    // Addresses are taken only when the vector is complete and in its final owner. A later
    // push_back could reallocate it and leave every pointer dangling.
    for (const CFxPropertyDescription& row : entry.rows)
        pointers.push_back(&row);
    entry.protocol = std::make_shared<CFxPropertyBase>(rxClass, Tr(displayName), std::move(pointers));
    return entry;
}

const std::map<const OdRxClass*, Registered>& Registry() {
    // Made on the first call, under the language's guarantee for local statics, and never changed
    // afterwards. Class descriptors and translations must be ready by then, since both are read
    // while the map is filled.
    static const std::map<const OdRxClass*, Registered> registry = [] {
        std::map<const OdRxClass*, Registered> map;
        // The key and the class given to Register have to agree: cast finds the entry by the key,
        // while CreatePropertyCollection compares the asked class with the one the protocol was
        // made for.
        map.emplace(OdDbLine::desc(), Register(OdDbLine::desc(), "Line", LineProperties()));
        map.emplace(OdDbCircle::desc(), Register(OdDbCircle::desc(), "Circle", CircleProperties()));
        map.emplace(OdDbPolyline::desc(), Register(OdDbPolyline::desc(), "Polyline", PolylineProperties()));
        map.emplace(OdDbSpline::desc(), Register(OdDbSpline::desc(), "Spline", SplineProperties()));
        map.emplace(OdDbViewport::desc(), Register(OdDbViewport::desc(), "Viewport", ViewportProperties()));
        map.emplace(OdDbViewportTableRecord::desc(),
                    Register(OdDbViewportTableRecord::desc(), "Viewport", ViewportRecordProperties()));
        // A layout gets the rows of the view that shows it, not of its own data, which is why it
        // too is called a viewport. They are empty while no active view shows its sheet.
        map.emplace(OdDbLayout::desc(), Register(OdDbLayout::desc(), "Viewport", SheetViewProperties()));
        return map;
    }();
    return registry;
}

// What a class without a protocol of its own shows; not registered, so that such classes still
// have no protocol of their own.
const Registered& CommonEntry() {
    // Must stay out of Registry. The walk in cast would otherwise stop at OdDbEntity for every
    // entity without rows of its own, and KindProtocol with its kind names would never be reached.
    static const Registered entry = Register(OdDbEntity::desc(), "Entity", CommonProperties());
    return entry;
}

// The names of entity kinds that show only what every entity has; a class not listed takes the
// name of its nearest listed parent.
struct KindName {
    // Holds the function and not its result, so the table can be set up without asking for any
    // descriptor; KindProtocol calls it while it searches.
    OdRxClass* (*desc)();
    const char* name;
};
// The order of parents and derived classes does not matter, because KindProtocol tries the
// object's own class against the whole table before it moves to the parent. An attribute, which is
// also a text, is therefore named "Attribute". Names are translated when the protocol is made.
const KindName kKindNames[] = {
    {&OdDbArc::desc, "Arc"},
    {&OdDbEllipse::desc, "Ellipse"},
    {&OdDbText::desc, "Text"},
    {&OdDbAttribute::desc, "Attribute"},
    {&OdDbAttributeDefinition::desc, "Attribute Definition"},
    {&OdDbMText::desc, "MText"},
    {&OdDbBlockReference::desc, "Block Reference"},
    {&OdDb2dPolyline::desc, "2D Polyline"},
    {&OdDb3dPolyline::desc, "3D Polyline"},
    {&OdDbPolyFaceMesh::desc, "Polyface Mesh"},
    {&OdDbPolygonMesh::desc, "Polygon Mesh"},
    {&OdDbPoint::desc, "Point"},
    {&OdDbDimension::desc, "Dimension"},
    {&OdDbRay::desc, "Ray"},
    {&OdDbXline::desc, "Xline"},
    {&OdDbRasterImage::desc, "Raster Image"},
    {&OdDbOle2Frame::desc, "OLE Object"},
    {&OdDbProxyEntity::desc, "Proxy Entity"},
    {&OdDbKeptPoint::desc, "Point"},
    {&OdDbKeptSolid::desc, "Solid"},
    {&OdDbKeptTrace::desc, "Trace"},
    {&OdDbKeptFace::desc, "3D Face"},
    {&OdDbKeptHatch::desc, "Hatch"},
    {&OdDbKeptDimension::desc, "Dimension"},
    {&OdDbKeptArcDimension::desc, "Dimension"},
    {&OdDbKeptLargeRadialDimension::desc, "Dimension"},
    {&OdDbKeptMPolygon::desc, "MPolygon"},
    {&OdDbKeptLeader::desc, "Leader"},
    {&OdDbKeptMline::desc, "Multiline"},
    {&OdDbKeptWipeout::desc, "Wipeout"},
    {&OdDbKeptMLeader::desc, "Multileader"},
    {&OdDbKeptTable::desc, "Table"},
    {&OdDbKeptMesh::desc, "Mesh"},
};

// An entity class without properties of its own shows those every entity has, under the name
// of its kind; made when first asked for.
CFxPropertyBasePtr KindProtocol(const OdRxClass* rxClass) {
    // Keeps one protocol per class, so objects of the same class share it and repeated calls
    // return the same pointer.
    static std::map<const OdRxClass*, CFxPropertyBasePtr> made;
    const auto found = made.find(rxClass);
    if (found != made.end())
        return found->second;
    // Also marks that nothing has been found yet: the outer loop goes on to the parent for as long
    // as the name is still this one. If the chain runs out, the class is shown under it.
    const char* name = "Entity";
    for (const OdRxClass* c = rxClass; c && !std::strcmp(name, "Entity"); c = c->myParent())
        for (const KindName& kind : kKindNames)
            if (kind.desc() == c) {
                // The break leaves only the search of the table. The outer loop ends because the
                // name has changed, so a more distant parent cannot replace the nearest match.
                name = kind.name;
                break;
            }
    // The rows are not copied. The protocols of all kinds point into the vector of CommonEntry, a
    // static that is never altered after it is made.
    std::vector<const CFxPropertyDescription*> pointers;
    for (const CFxPropertyDescription& row : CommonEntry().rows)
        pointers.push_back(&row);
    return made[rxClass] = std::make_shared<CFxPropertyBase>(rxClass, Tr(name), std::move(pointers));
}

} // namespace

// Gives the protocol for an object's run-time class; null for a null object and for one that is
// neither registered nor an entity. Registered non-entities, such as layouts, are found by the
// walk.
CFxPropertyBasePtr CFxPropertyBase::cast(const OdRxObject* object) {
    if (!object)
        return nullptr;
    const auto& registry = Registry();
    // Goes from the object's own class towards the root, so the nearest registered class wins. A
    // class derived from OdDbLine gets the line's rows, and the casts in them remain valid.
    for (const OdRxClass* c = object->isA(); c; c = c->myParent()) {
        const auto found = registry.find(c);
        if (found != registry.end())
            return found->second.protocol;
    }
    // Reached only when no class in the chain is registered. The class itself is passed on, not
    // the parent that gives the name, so each class gets its own protocol.
    return object->isKindOf(OdDbEntity::desc()) ? KindProtocol(object->isA()) : nullptr;
}

// Each call makes a new collection with new and keeps no hold on it, so it passes to the caller.
// The object is not looked at: the rows depend on the class alone. A null collection pointer does
// nothing.
void CFxPropertyBase::CreatePropertyCollection(const OdDbObject*, CFxPropertyCollection** collection,
                                               const OdRxClass* rxClass) const {
    if (!collection)
        return;
    // Without a class, or with this protocol's own, the rows held here are used as they are and no
    // search is made.
    const CFxPropertyBase* source = this;
    if (rxClass && rxClass != m_class) {
        // A class without properties of its own (the common base of a mixed selection) has those
        // of its nearest registered parent, and an entity at least the properties of every entity.
        source = nullptr;
        // For a line and a circle the common base may be a class with no entry; the walk then
        // climbs to OdDbEntity and yields the common rows. A base above OdDbEntity matches neither
        // test, source stays null and the caller gets an empty collection, not a null one.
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

// The object is ignored, so an object of a class derived from a registered one carries the
// registered name.
CFxString CFxPropertyBase::GetClassDisplayName(const OdDbObject*) const {
    return m_displayName;
}

// Returns the value of the first row with that identity, read from the object at the given
// sub-item; rows that have no items ignore the sub-item. The object must be of the class this
// protocol serves, as the getters cast it unchecked.
CFxVariant CFxPropertyBase::GetSubItemValue(const OdDbObject* object, const CFxString& typeGUID, int subItem,
                                            const OdDbObjectId&) const {
    // An empty GUID matches nothing. Without that test it would equal the identity of the first
    // row that has none and return an unrelated value.
    for (const CFxPropertyDescription* property : m_properties)
        if (!typeGUID.isEmpty() && property->GetPropertyType().GetGUID() == typeGUID)
            return property->GetValue(object, subItem);
    // An empty variant says that this class has no such property. A getter can give the same
    // answer, for instance for a vertex that does not exist, so the caller cannot tell the two
    // apart.
    return CFxVariant();
}
