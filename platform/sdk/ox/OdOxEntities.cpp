/*
 * Serves the entities of a drawing to automation clients through objects that hold an entity's id
 * and open the entity anew for each call. Getters read one value from the opened entity; setters
 * hand a small function to a shared helper that opens the entity for writing. Changes of points,
 * radii, heights and angles pass through Reshape, which runs them on a clone before the drawing is
 * touched. A table from run-time class to maker function picks the kind of object, both for an
 * entity already in the drawing and for one just appended to a block.
 */
#include "OdOxEntities.h"

#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbMText.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbSymbolTables.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdOxObjectBase.h"
#include "OdOxValues.h"

#include <cmath>

namespace {

// VARIANT_BOOL is a 16-bit integer whose true is -1 and whose false is 0. A client that passes 1
// is refused instead of being taken for true or false.
bool IsBool(VARIANT_BOOL value) {
    return value == VARIANT_TRUE || value == VARIANT_FALSE;
}

bool IsFinitePoint(const OdGePoint3d& point) {
    return OdOxIsFinite(point.x) && OdOxIsFinite(point.y) && OdOxIsFinite(point.z);
}

// Whether a box of finite corners also has a finite diagonal.
bool IsMeasurable(const OdGeExtents3d& box) {
    // Finite corners do not suffice: with x at -1e308 and 1e308 the difference is 2e308, beyond
    // the largest double of about 1.8e308, so it becomes infinity. The corners come first because
    // a difference says something only between finite points.
    return IsFinitePoint(box.minPoint()) && IsFinitePoint(box.maxPoint()) &&
           OdOxIsFinite((box.maxPoint() - box.minPoint()).length());
}

// Whether the entity's size is a number: finite points far apart (a line from -1e308 to 1e308)
// make a length of infinity, which no view, extent or file can hold. Its grip points (ends,
// centre and quadrants, vertices) are looked at as they are, since drawing drops the points that
// are no numbers from the extents; then the extents as drawn. An entity without extents has no
// size to overflow.
bool HasFiniteSize(const OdDbEntity* entity) {
    OdGePoint3dArray grips;
    // An entity that gives no grip points, or fails to give them, is not refused for it; the
    // extents below then decide alone.
    if (entity->getGripPoints(grips) == eOk && !grips.isEmpty()) {
        OdGeExtents3d box;
        for (const OdGePoint3d& grip : grips) {
            // Each grip is tested before it enters the box, so one bad point refuses the entity
            // whatever the others are.
            if (!IsFinitePoint(grip))
                return false;
            box.addPoint(grip);
        }
        if (!IsMeasurable(box))
            return false;
    }
    OdGeExtents3d extents;
    return entity->getGeomExtents(extents) != eOk || IsMeasurable(extents);
}

// The members of IAcadEntity, over the typed interface I of the entity's class.
template <class I> class OdOxEntity : public OdOxObjectBase<I> {
public:
    // A query for IAcadEntity is answered through the typed interface I, so a client that knows
    // only the shared members can use a line or a text just as well.
    ODOX_BEGIN_COM_MAP(OdOxEntity, I)
    COM_INTERFACE_ENTRY2(IAcadEntity, I)
    END_COM_MAP()

    HRESULT get_Color(LONG* color) override {
        return Get<OdDbEntity>(color, [](const OdDbEntity* e) { return LONG(e->colorIndex()); });
    }
    HRESULT put_Color(LONG color) override {
        // An entity may take 0 (by block) and 256 (by layer) besides the 255 indices that a layer
        // may have. The range check also keeps the cast to 16 bits from cutting anything off.
        if (color < 0 || color > 256)
            return E_INVALIDARG;
        return Set<OdDbEntity>([&](OdDbEntity* e) { e->setColorIndex(static_cast<OdInt16>(color)); });
    }
    HRESULT get_Layer(BSTR* layer) override {
        return Get<OdDbEntity>(layer, [](const OdDbEntity* e) { return OdOxBstr(e->layer()); });
    }
    HRESULT put_Layer(BSTR layer) override {
        // Change is used and not Set because the lookup can fail and its result must reach the
        // client. A valid name that no layer has yet makes the layer, so a mistyped name does not
        // fail here but adds a layer to the drawing.
        return this->template Change<OdDbEntity>([&](OdDbEntity* e) {
            OdDbObjectId id;
            const HRESULT hr = OdOxLayerNamed(e->database(), OdOxString(layer), &id);
            if (SUCCEEDED(hr))
                e->setLayer(id);
            return hr;
        });
    }
    HRESULT get_Linetype(BSTR* linetype) override {
        return Get<OdDbEntity>(linetype, [](const OdDbEntity* e) { return OdOxBstr(e->linetype()); });
    }
    HRESULT put_Linetype(BSTR linetype) override {
        return this->template Change<OdDbEntity>([&](OdDbEntity* e) {
            const OdString name = OdOxString(linetype);
            OdDbLinetypeTablePtr table =
                OdDbLinetypeTable::cast(e->database()->getLinetypeTableId().openObject());
            // Unlike a layer, a line type is not made on demand: an unknown name is refused before
            // the entity is altered.
            if (table.isNull() || !table->has(name))
                return E_INVALIDARG;
            e->setLinetype(name);
            return S_OK;
        });
    }
    HRESULT get_Lineweight(LONG* weight) override {
        return Get<OdDbEntity>(weight, [](const OdDbEntity* e) { return LONG(e->lineWeight()); });
    }
    HRESULT put_Lineweight(LONG weight) override {
        // The test runs on the plain number, before the cast, so that only a value the enumeration
        // accepts becomes a LineWeight.
        if (!OdDb::isValidLineWeight(weight))
            return E_INVALIDARG;
        return Set<OdDbEntity>(
            [&](OdDbEntity* e) { e->setLineWeight(static_cast<OdDb::LineWeight>(weight)); });
    }
    // A hidden entity stays in the drawing and shows nothing.
    HRESULT get_Visible(VARIANT_BOOL* visible) override {
        return Get<OdDbEntity>(visible, [](const OdDbEntity* e) {
            // Whatever is not kVisible reads as false.
            return e->visibility() == OdDb::kVisible ? VARIANT_TRUE : VARIANT_FALSE;
        });
    }
    HRESULT put_Visible(VARIANT_BOOL visible) override {
        if (!IsBool(visible))
            return E_INVALIDARG;
        return Set<OdDbEntity>([&](OdDbEntity* e) {
            e->setVisibility(visible == VARIANT_TRUE ? OdDb::kVisible : OdDb::kInvisible);
        });
    }
    HRESULT Move(VARIANT from, VARIANT to) override {
        OdGePoint3d start, end;
        if (FAILED(OdOxPointFromVariant(from, &start)) || FAILED(OdOxPointFromVariant(to, &end)))
            return E_INVALIDARG;
        // Only the difference of the two points counts: from (1, 1, 0) to (4, 5, 0) shifts the
        // entity by (3, 4, 0), wherever it stands. The length is tested because two finite points
        // can lie too far apart for a double.
        const OdGeVector3d offset = end - start;
        if (!OdOxIsFinite(offset.length()))
            return E_INVALIDARG;
        // The transformation's own status is turned into the result, so an entity that refuses it
        // on the trial copy is left alone in the drawing.
        return Reshape<OdDbEntity>([&](OdDbEntity* e) {
            return e->transformBy(OdGeMatrix3d::translation(offset)) == eOk ? S_OK : E_FAIL;
        });
    }
    // The copy lands in the same block, on top of the original.
    HRESULT Copy(IDispatch** copy) override {
        if (!copy)
            return E_INVALIDARG;
        *copy = nullptr;
        OdDbEntityPtr made;
        OdDbObjectId block;
        // The body only clones the entity and notes its owner block. The append opens that block
        // for writing and is therefore left until this read has ended.
        HRESULT hr = this->template Read<OdDbEntity>([&](const OdDbEntity* e) {
            made = OdDbEntity::cast(e->clone());
            block = e->blockId();
            return made.isNull() ? E_FAIL : S_OK;
        });
        if (FAILED(hr))
            return hr;
        // With defaults false the copy keeps the layer, colour and other properties cloned from
        // the original instead of taking the drawing's current ones.
        return OdOxAppendEntity(block, std::move(made), false, this->m_application, IID_IDispatch,
                                reinterpret_cast<void**>(copy));
    }
    HRESULT GetBoundingBox(VARIANT* minimum, VARIANT* maximum) override {
        if (!minimum || !maximum)
            return E_INVALIDARG;
        return this->template Read<OdDbEntity>([&](const OdDbEntity* e) {
            OdGeExtents3d extents;
            // Both conditions are tested before either corner is written, so an entity without
            // valid extents leaves the client's two variants as they were.
            if (e->getGeomExtents(extents) != eOk || !extents.isValidExtents())
                return E_FAIL;
            OdOxVariantFromPoint(extents.minPoint(), minimum);
            return OdOxVariantFromPoint(extents.maxPoint(), maximum);
        });
    }
    // The views follow every change at once; nothing is left to bring up to date.
    HRESULT Update() override {
        // The empty body still goes through Read, so the result tells whether the entity could be
        // read.
        return this->template Read<OdDbEntity>([](const OdDbEntity*) { return S_OK; });
    }

protected:
    // Reads one value into an out pointer.
    template <class T, class V, class Getter> HRESULT Get(V* out, Getter getter) const {
        // The client's variable is written only in the body below, where the object is in hand;
        // the getter must return something that converts to V.
        if (!out)
            return E_INVALIDARG;
        return OdOxOpen<T>(this->m_id, false, [&](const T* object) {
            *out = getter(object);
            return S_OK;
        });
    }
    // Reports S_OK whenever the setter has run, so the input must be checked in full before the
    // call. A change that can fail by itself belongs in Change or Reshape, whose bodies return a
    // result.
    template <class T, class Setter> HRESULT Set(Setter setter) const {
        return OdOxOpen<T>(this->m_id, true, [&](T* object) {
            setter(object);
            return S_OK;
        });
    }
    template <class T, class Getter> HRESULT GetPoint(VARIANT* out, Getter getter) const {
        if (!out)
            return E_INVALIDARG;
        return OdOxOpen<T>(this->m_id, false,
                           [&](const T* object) { return OdOxVariantFromPoint(getter(object), out); });
    }
    template <class T, class Setter> HRESULT SetPoint(const VARIANT& value, Setter setter) const {
        OdGePoint3d point;
        // The variant is converted once, ahead of Reshape, so a value that is no point never gets
        // as far as the clone.
        if (FAILED(OdOxPointFromVariant(value, &point)))
            return E_INVALIDARG;
        return Reshape<T>([&](T* object) {
            setter(object, point);
            return S_OK;
        });
    }
    // A finite number, above 0 when `positive`.
    template <class T, class Setter> HRESULT SetNumber(double value, bool positive, Setter setter) const {
        // The finite test cannot be left to the comparison: NaN <= 0.0 is false, so NaN would pass
        // as a positive number.
        if (!OdOxIsFinite(value) || (positive && value <= 0.0))
            return E_INVALIDARG;
        return Reshape<T>([&](T* object) {
            setter(object, value);
            return S_OK;
        });
    }
    // A change of the entity's geometry, tried on a copy first: one that would give the entity a
    // size beyond any number is refused with E_INVALIDARG and changes nothing.
    template <class T, class Body> HRESULT Reshape(Body change) const {
        // The change runs twice, first on a clone outside the drawing and then on the entity
        // itself. A function passed in must therefore act on its argument alone and do the same
        // both times: one that counted calls or used up its captured data would go wrong on the
        // second run.
        const HRESULT tried = this->template Read<T>([&](const T* object) {
            OdSmartPtr<T> trial = T::cast(object->clone());
            if (trial.isNull())
                return E_FAIL;
            const HRESULT hr = change(trial.get());
            // A failure of the change itself keeps its own code; the size is looked at only after
            // the change has worked.
            return FAILED(hr) ? hr : HasFiniteSize(trial.get()) ? S_OK : E_INVALIDARG;
        });
        if (FAILED(tried))
            return tried;
        return this->template Change<T>(change);
    }
};

class OdOxLine : public OdOxEntity<IAcadLine> {
public:
    HRESULT get_StartPoint(VARIANT* p) override {
        return GetPoint<OdDbLine>(p, [](const OdDbLine* l) { return l->startPoint(); });
    }
    HRESULT put_StartPoint(VARIANT p) override {
        // Each end is set by itself, so a client that moves both passes through a line from the
        // new start to the old end, and that line too must have a finite length.
        return SetPoint<OdDbLine>(p, [](OdDbLine* l, const OdGePoint3d& v) { l->setStartPoint(v); });
    }
    HRESULT get_EndPoint(VARIANT* p) override {
        return GetPoint<OdDbLine>(p, [](const OdDbLine* l) { return l->endPoint(); });
    }
    HRESULT put_EndPoint(VARIANT p) override {
        return SetPoint<OdDbLine>(p, [](OdDbLine* l, const OdGePoint3d& v) { l->setEndPoint(v); });
    }
    HRESULT get_Length(double* length) override {
        // The length is taken in space, while the angle below ignores z: a line from (0, 0, 0) to
        // (3, 4, 12) has length 13 and an angle of atan2(4, 3), about 0.927.
        return Get<OdDbLine>(length,
                             [](const OdDbLine* l) { return l->startPoint().distanceTo(l->endPoint()); });
    }
    // The angle of the line in the xy plane, from the x axis, in [0, 2 pi).
    HRESULT get_Angle(double* angle) override {
        return Get<OdDbLine>(angle, [](const OdDbLine* l) {
            const OdGeVector3d d = l->endPoint() - l->startPoint();
            // atan2 answers from -pi to pi, and a negative result is moved up by a full turn. A
            // line pointing straight down gives -pi/2 and is reported as 3 pi/2, about 4.712. A
            // line without extent in x and y gives 0.
            const double a = std::atan2(d.y, d.x);
            return a < 0.0 ? a + 2.0 * M_PI : a;
        });
    }
};

// Circles and arcs share their centre and radius.
template <class I, class T> class OdOxCircular : public OdOxEntity<I> {
public:
    HRESULT get_Center(VARIANT* p) override {
        // The base class depends on I, so its member templates are found only through
        // this->template; the classes with a fixed interface can call them plainly.
        return this->template GetPoint<T>(p, [](const T* c) { return c->center(); });
    }
    HRESULT put_Center(VARIANT p) override {
        return this->template SetPoint<T>(p, [](T* c, const OdGePoint3d& v) { c->setCenter(v); });
    }
    HRESULT get_Radius(double* r) override {
        return this->template Get<T>(r, [](const T* c) { return c->radius(); });
    }
    HRESULT put_Radius(double r) override {
        // A radius of 0 is refused like a negative one, so a circle or arc cannot be shrunk to a
        // point from here.
        return this->template SetNumber<T>(r, true, [](T* c, double v) { c->setRadius(v); });
    }
};

using OdOxCircle = OdOxCircular<IAcadCircle, OdDbCircle>;

class OdOxArc : public OdOxCircular<IAcadArc, OdDbArc> {
public:
    HRESULT get_StartAngle(double* a) override {
        return Get<OdDbArc>(a, [](const OdDbArc* arc) { return arc->startAngle(); });
    }
    HRESULT put_StartAngle(double a) override {
        // With positive false an angle of 0 or below is accepted and handed to the arc as it is;
        // only values that are not finite are refused.
        return SetNumber<OdDbArc>(a, false, [](OdDbArc* arc, double v) { arc->setStartAngle(v); });
    }
    HRESULT get_EndAngle(double* a) override {
        return Get<OdDbArc>(a, [](const OdDbArc* arc) { return arc->endAngle(); });
    }
    HRESULT put_EndAngle(double a) override {
        return SetNumber<OdDbArc>(a, false, [](OdDbArc* arc, double v) { arc->setEndAngle(v); });
    }
};

class OdOxPoint : public OdOxEntity<IAcadPoint> {
public:
    HRESULT get_Coordinates(VARIANT* p) override {
        return GetPoint<OdDbPoint>(p, [](const OdDbPoint* point) { return point->position(); });
    }
    HRESULT put_Coordinates(VARIANT p) override {
        return SetPoint<OdDbPoint>(p, [](OdDbPoint* point, const OdGePoint3d& v) { point->setPosition(v); });
    }
};

// The vertices of a polyline as x, y pairs in the polyline's plane.
class OdOxPolyline : public OdOxEntity<IAcadLWPolyline> {
public:
    HRESULT get_Coordinates(VARIANT* out) override {
        if (!out)
            return E_INVALIDARG;
        return Read<OdDbPolyline>([&](const OdDbPolyline* polyline) {
            std::vector<double> numbers;
            // The numbers form one flat list: vertices (0, 0) and (5, 2) give 0, 0, 5, 2. A
            // polyline without vertices gives an empty list.
            for (unsigned i = 0; i < polyline->numVerts(); ++i) {
                OdGePoint2d point;
                polyline->getPointAt(i, point);
                numbers.push_back(point.x);
                numbers.push_back(point.y);
            }
            return OdOxVariantFromNumbers(numbers, out);
        });
    }
    HRESULT put_Coordinates(VARIANT value) override {
        std::vector<double> numbers;
        if (FAILED(OdOxNumbersFromVariant(value, 2, 4, &numbers)))
            return E_INVALIDARG;
        // The numbers are captured by reference and not consumed, since Fill reads them for the
        // trial copy and again for the real polyline.
        return Reshape<OdDbPolyline>([&](OdDbPolyline* polyline) {
            Fill(polyline, numbers);
            return S_OK;
        });
    }
    HRESULT get_Closed(VARIANT_BOOL* closed) override {
        return Get<OdDbPolyline>(
            closed, [](const OdDbPolyline* p) { return p->isClosed() ? VARIANT_TRUE : VARIANT_FALSE; });
    }
    HRESULT put_Closed(VARIANT_BOOL closed) override {
        if (!IsBool(closed))
            return E_INVALIDARG;
        return Set<OdDbPolyline>([&](OdDbPolyline* p) { p->setClosed(closed == VARIANT_TRUE); });
    }

    // Replaces the vertices of the polyline by the pairs of numbers.
    static void Fill(OdDbPolyline* polyline, const std::vector<double>& numbers) {
        // Vertices go from the end, so no remaining index shifts. The polyline is empty for a
        // moment, which is why removal and refill must stay within one change. Nothing the old
        // vertices held besides their points carries over.
        while (polyline->numVerts() > 0)
            polyline->removeVertexAt(polyline->numVerts() - 1);
        // The test on i + 1 leaves out a last number without a partner, so five numbers make two
        // vertices, and it holds for an empty list, where size() - 1 would wrap around.
        for (size_t i = 0; i + 1 < numbers.size(); i += 2)
            polyline->addVertexAt(polyline->numVerts(), OdGePoint2d(numbers[i], numbers[i + 1]));
    }
};

// Single-line and paragraph texts: the text, where it stands and its height.
template <class I, class T> class OdOxTextual : public OdOxEntity<I> {
public:
    HRESULT get_TextString(BSTR* text) override {
        return this->template Get<T>(text, [](const T* t) { return OdOxBstr(Text(t)); });
    }
    HRESULT put_TextString(BSTR text) override {
        // The length is checked before the text is converted or the entity opened, and the result
        // is passed on unchanged.
        if (const HRESULT hr = OdOxCheckTextLength(text); FAILED(hr))
            return hr;
        return this->template Set<T>([&](T* t) { SetText(t, OdOxString(text)); });
    }
    HRESULT get_InsertionPoint(VARIANT* p) override {
        return this->template GetPoint<T>(p, [](const T* t) { return Position(t); });
    }
    HRESULT put_InsertionPoint(VARIANT p) override {
        return this->template SetPoint<T>(p, [](T* t, const OdGePoint3d& v) { SetPosition(t, v); });
    }
    HRESULT get_Height(double* h) override {
        return this->template Get<T>(h, [](const T* t) { return Height(t); });
    }
    HRESULT put_Height(double h) override {
        return this->template SetNumber<T>(h, true, [](T* t, double v) { SetHeight(t, v); });
    }

private:
    // The two text classes name the same things differently, and the overloads below hide that:
    // the type of t selects the call. Another text class needs an overload in each of the six
    // pairs.
    static OdString Text(const OdDbText* t) { return t->textString(); }
    static OdString Text(const OdDbMText* t) { return t->contents(); }
    static void SetText(OdDbText* t, const OdString& s) { t->setTextString(s); }
    static void SetText(OdDbMText* t, const OdString& s) { t->setContents(s); }
    static OdGePoint3d Position(const OdDbText* t) { return t->position(); }
    static OdGePoint3d Position(const OdDbMText* t) { return t->location(); }
    static void SetPosition(OdDbText* t, const OdGePoint3d& p) { t->setPosition(p); }
    static void SetPosition(OdDbMText* t, const OdGePoint3d& p) { t->setLocation(p); }
    static double Height(const OdDbText* t) { return t->height(); }
    static double Height(const OdDbMText* t) { return t->textHeight(); }
    static void SetHeight(OdDbText* t, double h) { t->setHeight(h); }
    static void SetHeight(OdDbMText* t, double h) { t->setTextHeight(h); }
};

using OdOxText = OdOxTextual<IAcadText, OdDbText>;
using OdOxMText = OdOxTextual<IAcadMText, OdDbMText>;

class OdOxBlockReference : public OdOxEntity<IAcadBlockReference> {
public:
    HRESULT get_Name(BSTR* name) override {
        if (!name)
            return E_INVALIDARG;
        return Read<OdDbBlockReference>([&](const OdDbBlockReference* reference) {
            // The reference holds only the id of its block, so the name is read from the block's
            // record. If that record cannot be opened, the call still succeeds, with the name of
            // an empty OdString.
            OdDbBlockTableRecordPtr block =
                OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
            *name = OdOxBstr(block.isNull() ? OdString() : block->getName());
            return S_OK;
        });
    }
    HRESULT get_InsertionPoint(VARIANT* p) override {
        return GetPoint<OdDbBlockReference>(p, [](const OdDbBlockReference* r) { return r->position(); });
    }
    HRESULT put_InsertionPoint(VARIANT p) override {
        return SetPoint<OdDbBlockReference>(
            p, [](OdDbBlockReference* r, const OdGePoint3d& v) { r->setPosition(v); });
    }
};

// The symbol-name rule of the drawing: 1 to 255 characters, none of < > / \ " : ; ? * | = `.
bool IsSymbolName(const OdString& name) {
    // The empty name must be refused first, because the last line reads the first and the last
    // character.
    if (name.isEmpty() || name.getLength() > 255)
        return false;
    static const char16_t kRefused[] = u"<>/\\\":;?*|=`";
    for (int i = 0; i < name.getLength(); ++i)
        for (const char16_t* c = kRefused; *c; ++c)
            if (name.c_str()[i] == *c)
                return false;
    // A blank is refused at either end only: "Wall A" passes, "Wall A " does not.
    return name.c_str()[0] != u' ' && name.c_str()[name.getLength() - 1] != u' ';
}

} // namespace

namespace {

using EntityMaker = IUnknown* (*)(const OdDbObjectId&, IDispatch*);

// The maker of the automation object for an entity of the object's class.
EntityMaker MakerOf(const OdDbObject* object) {
    // The classes with members of their own, most derived first; any other entity serves only
    // the shared members.
    struct Kind {
        // The class is held as the function that returns it, so it is asked for at each lookup and
        // not when the table is built.
        OdRxClass* (*desc)();
        EntityMaker make;
    };
    // The order matters to the second loop below: a row placed after one of its base classes is
    // never reached by objects of derived classes. A new typed entity goes above its bases, and
    // OdDbEntity stays last because every entity matches it.
    static const Kind kKinds[] = {
        {&OdDbViewport::desc, &OdOxMake<OdOxEntity<IAcadPViewport>>},
        {&OdDbLine::desc, &OdOxMake<OdOxLine>},
        {&OdDbArc::desc, &OdOxMake<OdOxArc>},
        {&OdDbCircle::desc, &OdOxMake<OdOxCircle>},
        {&OdDbPoint::desc, &OdOxMake<OdOxPoint>},
        {&OdDbPolyline::desc, &OdOxMake<OdOxPolyline>},
        {&OdDbText::desc, &OdOxMake<OdOxText>},
        {&OdDbMText::desc, &OdOxMake<OdOxMText>},
        {&OdDbBlockReference::desc, &OdOxMake<OdOxBlockReference>},
        {&OdDbEntity::desc, &OdOxMake<OdOxEntity<IAcadEntity>>},
    };
    // The class itself first (one comparison each), then the nearest kind it derives from.
    const OdRxClass* own = object->isA();
    for (const Kind& kind : kKinds)
        if (own == kind.desc())
            return kind.make;
    // An entity class without a row lands on the first base listed: one derived from OdDbText is
    // served as a text, one derived directly from OdDbEntity by the shared members.
    for (const Kind& kind : kKinds)
        if (object->isKindOf(kind.desc()))
            return kind.make;
    return nullptr;
}

} // namespace

// The object passed in serves only to find the class; the automation object is bound to the id and
// opens the entity by itself later.
IUnknown* OdOxMakeEntity(const OdDbObjectId& id, const OdDbObject* object, IDispatch* application) {
    const EntityMaker make = MakerOf(object);
    return make ? make(id, application) : nullptr;
}

// Everything that can be refused beforehand is tested before the block is opened, so a refusal
// there leaves the drawing as it was. The entity comes by value: callers must move their pointer
// in, or the release inside the body below does not let go of the last reference.
HRESULT OdOxAppendEntity(const OdDbObjectId& blockId, OdDbEntityPtr entity, bool defaults,
                         IDispatch* application, REFIID iid, void** out) {
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (entity.isNull())
        return E_FAIL;
    // The kind of automation object is known from the entity in hand: it is not opened again.
    const EntityMaker make = MakerOf(entity.get());
    if (!make)
        return E_FAIL;
    if (!HasFiniteSize(entity.get()))
        return E_INVALIDARG;
    OdDbObjectId id;
    const HRESULT hr = OdOxOpen<OdDbBlockTableRecord>(blockId, true, [&](OdDbBlockTableRecord* block) {
        // The database is the block's, as the entity belongs to none yet. The defaults come before
        // the append, so the entity enters the block with its final properties.
        if (defaults)
            entity->setDatabaseDefaults(block->database());
        id = block->appendOdDbEntity(entity);
        entity = nullptr; // closed inside the undo step, when the caller has let go of it too
        return id.isNull() ? E_FAIL : S_OK;
    });
    if (FAILED(hr))
        return hr;
    if (id.isErased()) // by a reactor that heard of it
        return E_FAIL;
    CComPtr<IUnknown> made;
    // Assigning to p takes over the reference that the maker returned without adding another.
    // QueryInterface then adds the client's own, and the smart pointer gives the first one back on
    // return.
    made.p = make(id, application);
    return made ? made->QueryInterface(iid, out) : E_FAIL;
}

HRESULT OdOxLayerNamed(OdDbDatabase* database, const OdString& name, OdDbObjectId* layer) {
    // Opens no undo step itself: Add of the layers calls it within one, and put_Layer within
    // Change. The out id is written only once the name and the table have passed.
    if (!database || !IsSymbolName(name))
        return E_INVALIDARG;
    OdDbLayerTablePtr table = OdDbLayerTable::cast(database->getLayerTableId().openObject(OdDb::kForRead));
    if (table.isNull())
        return E_FAIL;
    *layer = table->getAt(name);
    if (!layer->isNull())
        return S_OK;
    // Only a missing name gets here, so finding an existing layer never opens the table for
    // writing.
    table = OdDbLayerTable::cast(database->getLayerTableId().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    // The record needs its name before it is added, since the table finds its records by name.
    record->setName(name);
    *layer = table->add(record);
    return layer->isNull() ? E_FAIL : S_OK;
}
