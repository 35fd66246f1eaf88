/*
 * Turns the id of a drawing object into an automation object with the fitting interface, and
 * implements those objects for named records, layers, collections and blocks; entities are passed
 * on to OdOxMakeEntity. An object keeps an id and the application, so a collection reads its
 * members from the drawing at each call and sends each one it hands out through the same factory.
 * Blocks build a new entity outside the database and give it to OdOxAppendEntity. Beside this, a
 * set guarded by a mutex remembers the ids given to clients as numbers, and only a remembered
 * number is turned back into an id.
 */
#include "OdOxObject.h"

#include "OdOxEntities.h"
#include "OdOxObjectBase.h"
#include "OdOxValues.h"

#include "CComTypeInfoHolder.h"
#include "FxAtlEnum.h"
#include "FxAtlCom.h"
#include "FxErrorDescription.h"
#include "FxItemLookup.h"
#include "FxOleAuto.h"
#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLine.h"
#include "OdDbMText.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbText.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbObjectIterator.h"
#include "OdDbHandle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbObject.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "QDAR_AC_X.h"

#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Decimal digits are plain ASCII, so widening each char to one UTF-16 unit gives the same text.
std::u16string Digits(unsigned long long number) {
    const std::string text = std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

} // namespace

// SysStringLen gives the length in UTF-16 units and 0 for a null BSTR, so a null text passes as an
// empty one. A text of exactly kOdOxMaxTextLength is still accepted.
HRESULT OdOxCheckTextLength(BSTR text) {
    const unsigned length = SysStringLen(text);
    if (length <= kOdOxMaxTextLength)
        return S_OK;
    return FxReportError(E_INVALIDARG, u"a text of " + Digits(length) + u" characters is longer than the " +
                                           Digits(kOdOxMaxTextLength) + u" a text may hold");
}

namespace {

// The ids handed out through ObjectID, so that an id coming back from a client is checked
// before it is used as a pointer.
std::mutex g_knownMutex;
// Used only under g_knownMutex: OdOxRememberId adds, OdOxObjectIdFromLong looks up. The set
// compares pointer values and does not follow them, so any number can be looked up.
std::unordered_set<OdDbStub*> g_known;

// An object whose typed interface adds nothing to IAcadObject.
template <class I> class OdOxObject : public OdOxObjectBase<I> {
public:
    ODOX_BEGIN_COM_MAP(OdOxObject, I)
    END_COM_MAP()
};

// A named record: its typed interface adds Name, the record's name.
template <class I, class Base = IAcadObject> class OdOxNamedObject : public OdOxObjectBase<I> {
public:
    // Base is the further interface answered through I. A layout passes IAcadPlotConfiguration for
    // it; the other named records leave it at IAcadObject.
    ODOX_BEGIN_COM_MAP(OdOxNamedObject, I)
    COM_INTERFACE_ENTRY2(Base, I)
    END_COM_MAP()

    HRESULT get_Name(BSTR* name) override {
        if (!name)
            return E_INVALIDARG;
        OdDbObjectPtr object = this->m_id.openObject(OdDb::kForRead);
        if (object.isNull())
            return E_FAIL;
        // A layout is kept in a dictionary and is no symbol table record, so its name has a method
        // of its own. An object that is neither gets an empty name and S_OK, not an error.
        if (OdDbLayoutPtr layout = OdDbLayout::cast(object))
            *name = OdOxBstr(layout->getLayoutName());
        else if (OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object))
            *name = OdOxBstr(record->getName());
        else
            *name = SysAllocString(u"");
        return S_OK;
    }
};

// The members of a collection object of the drawing, in the drawing's order: a block's
// entities, a symbol table's records or the layouts of the layout dictionary.
std::vector<OdDbObjectId> MembersOf(const OdDbObjectId& id) {
    // The ids are collected into a list of their own, so callers can open, count or hand out
    // members after the collection object has been closed. An object of none of the three kinds
    // below gives an empty list.
    std::vector<OdDbObjectId> members;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object)) {
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
            members.push_back(it->objectId());
    } else if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object)) {
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
            members.push_back(it->getRecordId());
    } else if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object)) {
        for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
            members.push_back(it->objectId());
    }
    return members;
}

// The member of that name (names compare as the drawing compares them, case ignored); a null
// id for collections without names and for unknown names.
OdDbObjectId MemberNamed(const OdDbObjectId& id, const OdString& name) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    // A symbol table has a lookup by name of its own, which gives a null id for a missing name.
    if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object))
        return table->getAt(name);
    if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object)) {
        // The dictionary is walked and compared entry by entry so that case does not matter here
        // either: "MODEL" finds an entry named "Model". The first match wins.
        for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
            if (it->name().iCompare(name) == 0)
                return it->objectId();
    }
    // A block ends up here, since its entities have no names; Item on a block therefore works by
    // position only.
    return OdDbObjectId();
}

// A collection of the drawing: Count, Item by position (from 0) or by name, and _NewEnum over
// new objects of the members as they are now.
template <class I, class ItemI> class OdOxCollectionBase : public OdOxObjectBase<I> {
public:
    HRESULT get_Count(LONG* count) override {
        if (!count)
            return E_INVALIDARG;
        // The count is taken by walking the members at the moment of the call, so it follows every
        // change of the drawing and may differ between two calls.
        return OdOxGuarded([&] {
            *count = static_cast<LONG>(MembersOf(this->m_id).size());
            return S_OK;
        });
    }
    HRESULT Item(VARIANT index, ItemI** item) override {
        if (!item)
            return E_INVALIDARG;
        *item = nullptr;
        return OdOxGuarded([&] {
            OdDbObjectId member;
            // Called for an index that is a name. It leaves its find in member, the same variable
            // that a lookup by position fills, so the code after the lookup need not know which
            // way was taken. The length is passed along, so the name's end does not depend on a
            // terminator.
            const auto byName = [&](const std::u16string& name) {
                member = MemberNamed(this->m_id, OdString(name.c_str(), static_cast<int>(name.size())));
                return !member.isNull();
            };
            const HRESULT hr = FxLookUpItemIn(index, MembersOf(this->m_id), &member, byName);
            // The automation object is made only after the lookup has worked; until then the
            // client's pointer stays null.
            return FAILED(hr) ? hr : HandOut(member, item);
        });
    }
    HRESULT get__NewEnum(IUnknown** enumerator) override {
        if (!enumerator)
            return E_POINTER;
        *enumerator = nullptr;
        return OdOxGuarded([&] {
            using Items = std::vector<IDispatch*>;
            // Holds plain pointers, each with one reference from QueryInterface, which the loop at
            // the end gives back.
            Items items;
            for (const OdDbObjectId& member : MembersOf(this->m_id)) {
                CComPtr<IUnknown> object;
                object.p = OdOxGetIUnknownOfObject(member, this->m_application);
                IDispatch* dispatch = nullptr;
                // A member that yields no object, for instance one that cannot be opened, is left
                // out, so the enumeration may be shorter than Count.
                if (object)
                    object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
                if (dispatch)
                    items.push_back(dispatch);
            }
            // The references are released whether or not the enumerator could be made, so its
            // result is kept until after the loop.
            const HRESULT hr = FxEnumerateHeldCopy(items, enumerator);
            for (IDispatch* dispatch : items)
                dispatch->Release(); // the enumerator's holder keeps its own references
            return hr;
        });
    }

private:
    HRESULT HandOut(const OdDbObjectId& member, ItemI** item) {
        CComPtr<IUnknown> object;
        // Assigning to p adopts the one reference that comes with the new object. Constructing the
        // smart pointer from the plain pointer would add a second one that nobody releases.
        object.p = OdOxGetIUnknownOfObject(member, this->m_application);
        if (!object)
            return E_FAIL;
        // Asks for the interface of the collection's item type, IAcadEntity for a block. The
        // client ends up with the only reference left once object goes out of scope.
        return object->QueryInterface(ItemI::kIid, reinterpret_cast<void**>(item));
    }
};

// A symbol table or the layouts.
template <class I, class ItemI> class OdOxCollection : public OdOxCollectionBase<I, ItemI> {
public:
    ODOX_BEGIN_COM_MAP(OdOxCollection, I)
    END_COM_MAP()
};

// A block: its entities, its name, and new entities appended to it. Model and paper space answer
// their own interfaces too. Input is checked whole before anything changes.
template <class I> class OdOxBlock : public OdOxCollectionBase<I, IAcadEntity> {
public:
    ODOX_BEGIN_COM_MAP(OdOxBlock, I)
    COM_INTERFACE_ENTRY2(IAcadBlock, I)
    END_COM_MAP()

    HRESULT get_Name(BSTR* name) override {
        if (!name)
            return E_INVALIDARG;
        return OdOxGuarded([&] {
            // The name is read from the record at each call, so a block renamed meanwhile shows
            // its new name.
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(this->m_id.openObject());
            if (block.isNull())
                return E_FAIL;
            *name = OdOxBstr(block->getName());
            return S_OK;
        });
    }

    HRESULT AddLine(VARIANT start, VARIANT end, IAcadLine** line) override {
        OdGePoint3d from, to;
        // The pattern of all the Add methods: convert and check every argument, then build the
        // entity in memory, then append it. A refused argument therefore leaves nothing behind in
        // the drawing.
        if (FAILED(OdOxPointFromVariant(start, &from)) || FAILED(OdOxPointFromVariant(end, &to)))
            return Refuse(line);
        OdDbLinePtr made = OdDbLine::createObject();
        made->setStartPoint(from);
        made->setEndPoint(to);
        // A null out pointer is not tested here; OdOxAppendEntity refuses it before it opens the
        // block, and the entity just made is discarded.
        return Append(made, line);
    }
    HRESULT AddCircle(VARIANT center, double radius, IAcadCircle** circle) override {
        OdGePoint3d at;
        // The centre is converted first and the radius must be finite and above 0, so a circle of
        // radius 0 is refused as put_Radius would refuse it.
        if (FAILED(OdOxPointFromVariant(center, &at)) || !Positive(radius))
            return Refuse(circle);
        OdDbCirclePtr made = OdDbCircle::createObject();
        made->setCenter(at);
        made->setRadius(radius);
        return Append(made, circle);
    }
    // Angles in radians, counter-clockwise from the x axis.
    HRESULT AddArc(VARIANT center, double radius, double startAngle, double endAngle,
                   IAcadArc** arc) override {
        OdGePoint3d at;
        // The angles need only be finite. Neither their order nor their sign is tested, so an arc
        // from 3 to 1 is passed on as given.
        if (FAILED(OdOxPointFromVariant(center, &at)) || !Positive(radius) || !OdOxIsFinite(startAngle) ||
            !OdOxIsFinite(endAngle))
            return Refuse(arc);
        OdDbArcPtr made = OdDbArc::createObject();
        made->setCenter(at);
        made->setRadius(radius);
        made->setStartAngle(startAngle);
        made->setEndAngle(endAngle);
        return Append(made, arc);
    }
    HRESULT AddPoint(VARIANT point, IAcadPoint** out) override {
        OdGePoint3d at;
        if (FAILED(OdOxPointFromVariant(point, &at)))
            return Refuse(out);
        OdDbPointPtr made = OdDbPoint::createObject();
        made->setPosition(at);
        return Append(made, out);
    }
    // x, y pairs, at least two vertices.
    HRESULT AddLightWeightPolyline(VARIANT vertices, IAcadLWPolyline** polyline) override {
        std::vector<double> numbers;
        if (FAILED(OdOxNumbersFromVariant(vertices, 2, 4, &numbers)))
            return Refuse(polyline);
        OdDbPolylinePtr made = OdDbPolyline::createObject();
        // Pairs as in OdOxPolyline's Fill: the numbers 0, 0, 4, 0, 4, 3 become the vertices (0,
        // 0), (4, 0) and (4, 3).
        for (size_t i = 0; i + 1 < numbers.size(); i += 2)
            made->addVertexAt(made->numVerts(), OdGePoint2d(numbers[i], numbers[i + 1]));
        return Append(made, polyline);
    }
    HRESULT AddText(BSTR text, VARIANT insertionPoint, double height, IAcadText** out) override {
        OdGePoint3d at;
        if (FAILED(OdOxPointFromVariant(insertionPoint, &at)) || !Positive(height))
            return Refuse(out);
        // The code from the length check is handed to Refuse, so the client sees that result and
        // still gets a null pointer.
        if (const HRESULT hr = OdOxCheckTextLength(text); FAILED(hr))
            return Refuse(out, hr);
        OdDbTextPtr made = OdDbText::createObject();
        made->setTextString(OdOxString(text));
        made->setPosition(at);
        made->setHeight(height);
        return Append(made, out);
    }
    // The paragraph's width 0 means no wrapping; its height is the drawing's text size.
    HRESULT AddMText(VARIANT insertionPoint, double width, BSTR text, IAcadMText** out) override {
        OdGePoint3d at;
        // Positive would not do here, because a width of 0 is allowed; only negative and
        // non-finite widths are refused.
        if (FAILED(OdOxPointFromVariant(insertionPoint, &at)) || !OdOxIsFinite(width) || width < 0.0)
            return Refuse(out);
        if (const HRESULT hr = OdOxCheckTextLength(text); FAILED(hr))
            return Refuse(out, hr);
        OdDbMTextPtr made = OdDbMText::createObject();
        made->setLocation(at);
        made->setWidth(width);
        made->setContents(OdOxString(text));
        // The client gives no height, so the drawing's is taken. Without a database the text keeps
        // the height it was created with.
        if (OdDbDatabase* database = this->m_id.database())
            made->setTextHeight(database->getTEXTSIZE());
        return Append(made, out);
    }
    // A reference to the block of that name; the scales must not be 0, the rotation is in radians.
    HRESULT InsertBlock(VARIANT insertionPoint, BSTR name, double xScale, double yScale, double zScale,
                        double rotation, VARIANT, IAcadBlockReference** out) override {
        OdGePoint3d at;
        // Negative scales pass, as they mirror the block; only 0 and non-finite values are
        // refused. The unnamed VARIANT in front of out is accepted and not read.
        if (FAILED(OdOxPointFromVariant(insertionPoint, &at)) || !NonZero(xScale) || !NonZero(yScale) ||
            !NonZero(zScale) || !OdOxIsFinite(rotation))
            return Refuse(out);
        OdDbObjectId block;
        const HRESULT hr = OdOxGuarded([&] {
            OdDbDatabase* database = this->m_id.database();
            OdDbBlockTablePtr table = database
                                          ? OdDbBlockTable::cast(database->getBlockTableId().openObject())
                                          : OdDbBlockTablePtr();
            // A missing table and an unknown name both end as a null id, so the test below covers
            // them together.
            block = table.isNull() ? OdDbObjectId() : table->getAt(OdOxString(name));
            // A reference placed in the very block it refers to would contain itself without end,
            // so the block's own id is refused like an unknown name.
            return block.isNull() || block == this->m_id ? E_INVALIDARG : S_OK;
        });
        if (FAILED(hr))
            return Refuse(out, hr);
        OdDbBlockReferencePtr made = OdDbBlockReference::createObject();
        made->setBlockTableRecord(block);
        made->setPosition(at);
        made->setXScale(xScale);
        made->setYScale(yScale);
        made->setZScale(zScale);
        made->setRotation(rotation);
        return Append(made, out);
    }

private:
    // The finite test keeps infinity out, which the comparison alone would let through; in NonZero
    // it does the same for NaN, as NaN != 0.0 is true.
    static bool Positive(double value) { return OdOxIsFinite(value) && value > 0.0; }
    static bool NonZero(double value) { return OdOxIsFinite(value) && value != 0.0; }
    // Used before anyone has looked at out, hence the test for null. Clearing the pointer keeps
    // the client from using an old value after a failed call.
    template <class Out> static HRESULT Refuse(Out** out, HRESULT hr = E_INVALIDARG) {
        if (out)
            *out = nullptr;
        return hr;
    }
    // Takes the new entity over, so that it is closed (and its reactors hear of it) inside the
    // undo step that appends it.
    template <class Entity, class Out> HRESULT Append(OdSmartPtr<Entity>& made, Out** out) {
        // detach and kOdRxObjAttach pass the reference on without changing its count and leave
        // made null. If made kept a reference, the release inside OdOxAppendEntity would not be
        // the last one and the entity would close only after the undo step.
        OdDbEntityPtr entity(made.detach(), kOdRxObjAttach);
        // New entities take the drawing's current properties, hence defaults is true. The
        // interface id comes from the type of out, so the two cannot disagree.
        return OdOxAppendEntity(this->m_id, std::move(entity), true, this->m_application, Out::kIid,
                                reinterpret_cast<void**>(out));
    }
};

// A layer: its name, colour and its on, frozen and locked states.
class OdOxLayer : public OdOxNamedObject<IAcadLayer> {
public:
    HRESULT get_Color(LONG* color) override {
        return Get(color, [](const OdDbLayerTableRecord* l) { return LONG(l->colorIndex()); });
    }
    // A layer's colour is one of the 255 indices; by layer and by block are no colours of a layer.
    HRESULT put_Color(LONG color) override {
        if (color < 1 || color > 255)
            return E_INVALIDARG;
        return Set([&](OdDbLayerTableRecord* l) { l->setColorIndex(static_cast<OdInt16>(color)); });
    }
    HRESULT get_LayerOn(VARIANT_BOOL* on) override {
        // The drawing stores whether a layer is off while clients ask whether it is on, so reading
        // and writing both negate: put_LayerOn with true calls setIsOff(false).
        return Get(on, [](const OdDbLayerTableRecord* l) { return Bool(!l->isOff()); });
    }
    HRESULT put_LayerOn(VARIANT_BOOL on) override {
        return SetFlag(on, [](OdDbLayerTableRecord* l, bool value) { l->setIsOff(!value); });
    }
    // On is a second name for LayerOn and goes through the same code, so a change of one holds for
    // both.
    HRESULT get_On(VARIANT_BOOL* on) override { return get_LayerOn(on); }
    HRESULT put_On(VARIANT_BOOL on) override { return put_LayerOn(on); }
    HRESULT get_Freeze(VARIANT_BOOL* frozen) override {
        return Get(frozen, [](const OdDbLayerTableRecord* l) { return Bool(l->isFrozen()); });
    }
    // The current layer cannot be frozen.
    HRESULT put_Freeze(VARIANT_BOOL frozen) override {
        // Only freezing is barred; thawing the current layer goes through. A value that is neither
        // true nor false passes this test and is refused by SetFlag. The code is E_FAIL because
        // the argument is valid and the drawing's state is what forbids it.
        if (frozen == VARIANT_TRUE && m_id.database() && m_id.database()->getCLAYER() == m_id)
            return E_FAIL;
        return SetFlag(frozen, [](OdDbLayerTableRecord* l, bool value) { l->setIsFrozen(value); });
    }
    HRESULT get_Lock(VARIANT_BOOL* locked) override {
        return Get(locked, [](const OdDbLayerTableRecord* l) { return Bool(l->isLocked()); });
    }
    HRESULT put_Lock(VARIANT_BOOL locked) override {
        return SetFlag(locked, [](OdDbLayerTableRecord* l, bool value) { l->setIsLocked(value); });
    }

private:
    // The conversion is needed because a C++ true becomes 1, while VARIANT_TRUE is -1 and clients
    // may compare with it.
    static VARIANT_BOOL Bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
    template <class V, class Getter> HRESULT Get(V* out, Getter getter) const {
        if (!out)
            return E_INVALIDARG;
        return Read<OdDbLayerTableRecord>([&](const OdDbLayerTableRecord* layer) {
            *out = getter(layer);
            return S_OK;
        });
    }
    template <class Setter> HRESULT Set(Setter setter) const {
        return Change<OdDbLayerTableRecord>([&](OdDbLayerTableRecord* layer) {
            setter(layer);
            return S_OK;
        });
    }
    template <class Setter> HRESULT SetFlag(VARIANT_BOOL value, Setter setter) const {
        // Refuses other values before the layer is opened, so the setters receive a plain bool and
        // need no test of their own.
        if (value != VARIANT_TRUE && value != VARIANT_FALSE)
            return E_INVALIDARG;
        return Set([&](OdDbLayerTableRecord* layer) { setter(layer, value == VARIANT_TRUE); });
    }
};

// The layers, and new layers added by name (an existing layer of that name is handed out).
class OdOxLayers : public OdOxCollection<IAcadLayers, IAcadLayer> {
public:
    HRESULT Add(BSTR name, IAcadLayer** layer) override {
        if (!layer)
            return E_INVALIDARG;
        *layer = nullptr;
        OdDbDatabase* database = m_id.database();
        OdDbObjectId id;
        HRESULT hr = OdOxGuarded([&] {
            // The step lives until the body ends, so a layer made by the lookup falls inside it.
            // It must stay a named variable: a temporary would be gone before the next statement.
            OdOxUndoStep step(database);
            return OdOxLayerNamed(database, OdOxString(name), &id);
        });
        if (FAILED(hr))
            return hr;
        CComPtr<IUnknown> made;
        // The object comes from the general factory, so a layer just made and one that was there
        // before are handed out in the same way.
        made.p = OdOxGetIUnknownOfObject(id, m_application);
        return made ? made->QueryInterface(IID_IAcadLayer, reinterpret_cast<void**>(layer)) : E_FAIL;
    }
};

} // namespace

// Must run before an id goes out as a number, or OdOxObjectIdFromLong will not accept the number
// when it comes back. Remembering the same id again changes nothing, as a set keeps one entry.
void OdOxRememberId(const OdDbObjectId& id) {
    std::lock_guard<std::mutex> lock(g_knownMutex);
    g_known.insert(id.stub());
}

// The result carries one reference, which the caller has to take over. Null means that there is no
// object to serve: HandOut and Add turn it into E_FAIL, and _NewEnum skips the member.
IUnknown* OdOxGetIUnknownOfObject(const OdDbObjectId& id, IDispatch* application) {
    if (id.isNull() || !id.isValid() || id.isErased())
        return nullptr;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (object.isNull())
        return nullptr;
    // Entities are sent off first, so the tests below deal only with records, tables and
    // dictionaries.
    if (object->isKindOf(OdDbEntity::desc()))
        return OdOxMakeEntity(id, object.get(), application);
    if (object->isKindOf(OdDbLayerTableRecord::desc()))
        return OdOxMake<OdOxLayer>(id, application);
    if (object->isKindOf(OdDbLinetypeTableRecord::desc()))
        return OdOxMake<OdOxNamedObject<IAcadLineType>>(id, application);
    if (object->isKindOf(OdDbDimStyleTableRecord::desc()))
        return OdOxMake<OdOxNamedObject<IAcadDimStyle>>(id, application);
    if (object->isKindOf(OdDbTextStyleTableRecord::desc()))
        return OdOxMake<OdOxNamedObject<IAcadTextStyle>>(id, application);
    if (object->isKindOf(OdDbUCSTableRecord::desc()))
        return OdOxMake<OdOxNamedObject<IAcadUCS>>(id, application);
    if (object->isKindOf(OdDbViewportTableRecord::desc()))
        return OdOxMake<OdOxNamedObject<IAcadViewport>>(id, application);
    if (object->isKindOf(OdDbLayout::desc()))
        return OdOxMake<OdOxNamedObject<IAcadLayout, IAcadPlotConfiguration>>(id, application);
    if (object->isKindOf(OdDbBlockTableRecord::desc())) {
        OdDbDatabase* database = id.database();
        // Model and paper space are known by their ids and not by name. Only the block that
        // getPaperSpaceId gives is served as IAcadPaperSpace; a block of another layout gets the
        // plain IAcadBlock.
        if (database && id == database->getModelSpaceId())
            return OdOxMake<OdOxBlock<IAcadModelSpace>>(id, application);
        if (database && id == database->getPaperSpaceId())
            return OdOxMake<OdOxBlock<IAcadPaperSpace>>(id, application);
        return OdOxMake<OdOxBlock<IAcadBlock>>(id, application);
    }
    if (object->isKindOf(OdDbBlockTable::desc()))
        return OdOxMake<OdOxCollection<IAcadBlocks, IAcadBlock>>(id, application);
    // The layer table has a class of its own because it offers Add; the other tables here need
    // only the shared collection members.
    if (object->isKindOf(OdDbLayerTable::desc()))
        return OdOxMake<OdOxLayers>(id, application);
    if (object->isKindOf(OdDbLinetypeTable::desc()))
        return OdOxMake<OdOxCollection<IAcadLineTypes, IAcadLineType>>(id, application);
    if (object->isKindOf(OdDbTextStyleTable::desc()))
        return OdOxMake<OdOxCollection<IAcadTextStyles, IAcadTextStyle>>(id, application);
    if (object->isKindOf(OdDbDimStyleTable::desc()))
        return OdOxMake<OdOxCollection<IAcadDimStyles, IAcadDimStyle>>(id, application);
    // Being a dictionary is not enough, as a drawing has many: only the one the database names as
    // its layout dictionary becomes a collection of layouts.
    if (object->isKindOf(OdDbDictionary::desc()) && id.database() &&
        id == id.database()->getLayoutDictionaryId())
        return OdOxMake<OdOxCollection<IAcadLayouts, IAcadLayout>>(id, application);
    // Whatever matched nothing above, such as any other dictionary, still gets an object with the
    // members of IAcadObject.
    return OdOxMake<OdOxObject<IAcadObject>>(id, application);
}

OdDbObjectId OdOxObjectIdFromLong(LONG_PTR value) {
    // LONG_PTR is as wide as a pointer, so the cast loses nothing. The result is only compared
    // until the set is found to hold it.
    OdDbStub* stub = reinterpret_cast<OdDbStub*>(value);
    std::lock_guard<std::mutex> lock(g_knownMutex);
    // A number that was not remembered gives a null id, which callers can test, and no
    // OdDbObjectId is built around the unknown pointer.
    return g_known.count(stub) ? OdDbObjectId(stub) : OdDbObjectId();
}
