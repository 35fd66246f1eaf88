// Entities made and read through the drawing object model: the blocks' Add members, the members
// every entity shares and those of its class, layers added and switched; each change one undo
// step, bad input refused with nothing changed.

#include "AutomationDocumentFixture.h"
#include "FxAtlCom.h"
#include "FxErrorDescription.h"
#include "FxSafeArray.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTables.h"
#include "OdOxObject.h"
#include "OdRxObjectImpl.h"
#include "QDAR_AC_X.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

// Packs the numbers as a one-dimensional, zero-based array of doubles, the form in which the Add
// members take points and vertices. The number of values is not checked here, which the refusal
// cases rely on. The returned variant owns the array and frees it.
CComVariant Numbers(std::vector<double> numbers) {
    CComVariant value;
    value.vt = VT_ARRAY | VT_R8;
    value.parray = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(numbers.size()));
    for (LONG i = 0; i < static_cast<LONG>(numbers.size()); ++i)
        SafeArrayPutElement(value.parray, &i, &numbers[static_cast<size_t>(i)]);
    return value;
}

// Gives an empty vector for a variant of another type, so a wrong type shows as a failed
// comparison. The bound starts at -1, so if it cannot be read the loop does not run.
std::vector<double> NumbersOf(const VARIANT& value) {
    std::vector<double> numbers;
    if (value.vt != (VT_ARRAY | VT_R8))
        return numbers;
    LONG upper = -1;
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = 0; i <= upper; ++i) {
        double number = 0;
        SafeArrayGetElement(value.parray, &i, &number);
        numbers.push_back(number);
    }
    return numbers;
}

// Frees the string it is given. Each UTF-16 unit is narrowed to one char, which gives UTF-8 just
// for ASCII, so the tests compare ASCII text here; a null string has length 0 and gives an empty
// result.
std::string Utf8(BSTR text) {
    const std::u16string wide(text ? text : u"", SysStringLen(text));
    SysFreeString(text);
    return std::string(wide.begin(), wide.end());
}

// Fixture that reaches the drawing's model space and layer table through their automation
// interfaces, while the inherited db shows the same drawing directly.
class EntityObjectsTest : public AutomationDocumentTest {
protected:
    void SetUp() override {
        AutomationDocumentTest::SetUp();
        CComPtr<IUnknown> unknown;
        unknown.Attach(OdOxGetIUnknownOfObject(db->getModelSpaceId(), nullptr));
        ASSERT_TRUE(unknown);
        ASSERT_EQ(unknown->QueryInterface(IID_IAcadModelSpace, reinterpret_cast<void**>(&space.p)), S_OK);
        unknown.Release();
        unknown.Attach(OdOxGetIUnknownOfObject(db->getLayerTableId(), nullptr));
        ASSERT_EQ(unknown->QueryInterface(IID_IAcadLayers, reinterpret_cast<void**>(&layers.p)), S_OK);
        // Opens a fresh undo record, so that the undo calls in the tests take back the tests' own
        // changes and not the set-up.
        db->startUndoRecord();
    }
    // Stays at -1 if the call fails without writing, which matches none of the expected counts.
    LONG Count() {
        LONG count = -1;
        space->get_Count(&count);
        return count;
    }
    // Adds the line from (0,0,0) to (10,10,0) that several tests start from. A failure is recorded
    // with EXPECT, because ASSERT cannot be used in a function that returns a value; the caller
    // may then get a null pointer.
    CComPtr<IAcadLine> Line() {
        CComPtr<IAcadLine> line;
        EXPECT_EQ(space->AddLine(Numbers({0, 0, 0}), Numbers({10, 10, 0}), &line.p), S_OK);
        return line;
    }

    CComPtr<IAcadModelSpace> space;
    CComPtr<IAcadLayers> layers;
};

// Makes seven entities in eight undo steps, as closing the polyline is a step between its Add and
// the text's, then steps back three times.
TEST_F(EntityObjectsTest, AddMembersMakeEntitiesThatReadBackAndUndoOneByOne) {
    CComPtr<IAcadLine> line = Line();
    ASSERT_TRUE(line);
    CComVariant point;
    ASSERT_EQ(line->get_EndPoint(&point), S_OK);
    EXPECT_EQ(NumbersOf(point), (std::vector<double>{10, 10, 0}));
    double length = 0, angle = 0;
    EXPECT_EQ(line->get_Length(&length), S_OK);
    // The line runs 10 along x and 10 along y, so its length is the root of 100 + 100 = 200 and
    // its angle is 45 degrees, pi/4 in radians.
    EXPECT_NEAR(length, std::sqrt(200.0), 1e-12);
    EXPECT_EQ(line->get_Angle(&angle), S_OK);
    EXPECT_NEAR(angle, M_PI / 4, 1e-12);

    CComPtr<IAcadCircle> circle;
    ASSERT_EQ(space->AddCircle(Numbers({1, 2, 0}), 3.0, &circle.p), S_OK);
    double radius = 0;
    EXPECT_EQ(circle->get_Radius(&radius), S_OK);
    EXPECT_EQ(radius, 3.0);
    CComPtr<IAcadArc> arc;
    ASSERT_EQ(space->AddArc(Numbers({0, 0, 0}), 2.0, 0.0, M_PI / 2, &arc.p), S_OK);
    double end = 0;
    EXPECT_EQ(arc->get_EndAngle(&end), S_OK);
    EXPECT_NEAR(end, M_PI / 2, 1e-12);
    CComPtr<IAcadPoint> pointEntity;
    ASSERT_EQ(space->AddPoint(Numbers({5, 6, 7}), &pointEntity.p), S_OK);
    CComPtr<IAcadLWPolyline> polyline;
    // The numbers are x, y pairs without z: six of them make the three vertices (0,0), (4,0) and
    // (4,3).
    ASSERT_EQ(space->AddLightWeightPolyline(Numbers({0, 0, 4, 0, 4, 3}), &polyline.p), S_OK);
    ASSERT_EQ(polyline->put_Closed(VARIANT_TRUE), S_OK);
    CComVariant coordinates;
    ASSERT_EQ(polyline->get_Coordinates(&coordinates), S_OK);
    EXPECT_EQ(NumbersOf(coordinates), (std::vector<double>{0, 0, 4, 0, 4, 3}));
    CComPtr<IAcadText> text;
    ASSERT_EQ(space->AddText(CComBSTR(u"Hello"), Numbers({1, 1, 0}), 2.5, &text.p), S_OK);
    BSTR string = nullptr;
    EXPECT_EQ(text->get_TextString(&string), S_OK);
    EXPECT_EQ(Utf8(string), "Hello");
    CComPtr<IAcadMText> paragraph;
    ASSERT_EQ(space->AddMText(Numbers({0, 5, 0}), 10.0, CComBSTR(u"Two\\Plines"), &paragraph.p), S_OK);
    EXPECT_EQ(Count(), 7);

    // Each Add (and the Closed put) is a step of its own.
    db->undo();
    // Steps go back newest first: the paragraph, then the text, then the Closed put. The third
    // undo therefore leaves the count at 5.
    EXPECT_EQ(Count(), 6);
    db->undo();
    EXPECT_EQ(Count(), 5);
    db->undo();
    VARIANT_BOOL closed = VARIANT_TRUE;
    EXPECT_EQ(polyline->get_Closed(&closed), S_OK);
    EXPECT_EQ(closed, VARIANT_FALSE) << "the put undone, the polyline kept";
    EXPECT_EQ(Count(), 5);
}

// Runs a table of refused Add calls against an empty model space, then refused changes to an
// existing line, and last the calls on a deleted one.
TEST_F(EntityObjectsTest, BadInputIsRefusedAndChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // The call is stored and made in the loop, so the count is checked straight after it. The
        // lambdas capture by reference, and nan and inf outlive the table.
        std::function<HRESULT()> call;
    } const cases[] = {
        {"two numbers for a point",
         [&] {
             CComPtr<IAcadLine> l;
             return space->AddLine(Numbers({0, 0}), Numbers({1, 1, 0}), &l.p);
         }},
        {"four numbers for a point",
         [&] {
             CComPtr<IAcadLine> l;
             return space->AddLine(Numbers({0, 0, 0, 0}), Numbers({1, 1, 0}), &l.p);
         }},
        {"NaN",
         [&] {
             CComPtr<IAcadLine> l;
             return space->AddLine(Numbers({0, nan, 0}), Numbers({1, 1, 0}), &l.p);
         }},
        {"infinity",
         [&] {
             CComPtr<IAcadPoint> p;
             return space->AddPoint(Numbers({inf, 0, 0}), &p.p);
         }},
        {"no array",
         [&] {
             CComPtr<IAcadPoint> p;
             return space->AddPoint(CComVariant(3.0), &p.p);
         }},
        {"radius 0",
         [&] {
             CComPtr<IAcadCircle> c;
             return space->AddCircle(Numbers({0, 0, 0}), 0.0, &c.p);
         }},
        {"radius NaN",
         [&] {
             CComPtr<IAcadCircle> c;
             return space->AddCircle(Numbers({0, 0, 0}), nan, &c.p);
         }},
        {"odd coordinates",
         [&] {
             CComPtr<IAcadLWPolyline> p;
             return space->AddLightWeightPolyline(Numbers({0, 0, 1}), &p.p);
         }},
        {"one vertex",
         [&] {
             CComPtr<IAcadLWPolyline> p;
             return space->AddLightWeightPolyline(Numbers({0, 0}), &p.p);
         }},
        {"text height -1",
         [&] {
             CComPtr<IAcadText> t;
             return space->AddText(CComBSTR(u"a"), Numbers({0, 0, 0}), -1.0, &t.p);
         }},
        {"unknown block",
         [&] {
             CComPtr<IAcadBlockReference> r;
             return space->InsertBlock(Numbers({0, 0, 0}), CComBSTR(u"NONE"), 1, 1, 1, 0, CComVariant(),
                                       &r.p);
         }},
        {"scale 0",
         [&] {
             CComPtr<IAcadBlockReference> r;
             // The paper space block exists in the drawing, so it is the zero scale and not the
             // name that is refused.
             return space->InsertBlock(Numbers({0, 0, 0}), CComBSTR(u"*Paper_Space"), 0, 1, 1, 0,
                                       CComVariant(), &r.p);
         }},
        {"a line whose length overflows",
         [&] {
             CComPtr<IAcadLine> l;
             // Each coordinate is finite, but the ends lie 2e308 apart in x, past the largest
             // double of about 1.8e308, so the length would be infinite.
             return space->AddLine(Numbers({-1e308, 0, 0}), Numbers({1e308, 1, 0}), &l.p);
         }},
        {"a circle reaching past the largest number",
         [&] {
             CComPtr<IAcadCircle> c;
             // Centre and radius are each finite, yet the rightmost point would lie at 1e308 +
             // 1e308 = 2e308, which overflows.
             return space->AddCircle(Numbers({1e308, 0, 0}), 1e308, &c.p);
         }},
        {"a polyline whose vertices lie too far apart",
         [&] {
             CComPtr<IAcadLWPolyline> p;
             // The distance of 2e300 still fits a double; its square, 4e600, does not.
             return space->AddLightWeightPolyline(Numbers({0, -1e300, 0, 1e300}), &p.p);
         }},
        {"a text past the longest",
         [&] {
             CComPtr<IAcadText> t;
             return space->AddText(CComBSTR(std::u16string(65537, u'x').c_str()), Numbers({0, 0, 0}), 1.0,
                                   &t.p);
         }},
        {"a paragraph text past the longest",
         [&] {
             CComPtr<IAcadMText> t;
             return space->AddMText(Numbers({0, 0, 0}), 0.0, CComBSTR(std::u16string(65537, u'x').c_str()),
                                    &t.p);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), E_INVALIDARG) << c.name;
        EXPECT_EQ(Count(), 0) << c.name;
    }
    // The description is the one left by the last case, the paragraph text, so a case added after
    // that one can change what is read here.
    EXPECT_EQ(FxTakeErrorDescription(),
              u"a text of 65537 characters is longer than the 65536 a text may hold")
        << "the refusal names the cap";
    // A text of exactly 65536 characters is still taken, which pins the cap as inclusive.
    CComPtr<IAcadText> longest;
    ASSERT_EQ(
        space->AddText(CComBSTR(std::u16string(65536, u'x').c_str()), Numbers({0, 0, 0}), 1.0, &longest.p),
        S_OK);
    EXPECT_EQ(longest->put_TextString(CComBSTR(std::u16string(65537, u'y').c_str())), E_INVALIDARG);
    // One undo empties the model space. Had the refused put_TextString recorded a step, this undo
    // would have taken back that step and left the text in place.
    db->undo();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(space->AddLine(Numbers({0, 0, 0}), Numbers({1, 1, 0}), nullptr), E_INVALIDARG);
    EXPECT_EQ(Count(), 0);

    CComPtr<IAcadLine> line = Line();
    // Colour indices end at 256, ByLayer, so 257 is the first number past them.
    EXPECT_EQ(line->put_Color(257), E_INVALIDARG);
    // Lineweights come from a fixed list in hundredths of a millimetre; 17 falls between its
    // entries 15 and 18.
    EXPECT_EQ(line->put_Lineweight(17), E_INVALIDARG);
    EXPECT_EQ(line->put_Linetype(CComBSTR(u"NOSUCH")), E_INVALIDARG);
    // The put makes a missing layer, so the name must be valid for a new layer, and an asterisk is
    // not allowed in one.
    EXPECT_EQ(line->put_Layer(CComBSTR(u"a*b")), E_INVALIDARG);
    EXPECT_EQ(line->put_StartPoint(Numbers({nan, 0, 0})), E_INVALIDARG);
    EXPECT_EQ(line->Move(Numbers({0, 0, 0}), Numbers({1, 1})), E_INVALIDARG);
    // Finite points that would make the line too long to measure change nothing.
    CComVariant before;
    ASSERT_EQ(line->get_EndPoint(&before), S_OK);
    // The end stays at (10,10,0), so the length would be about 1e308. That fits a double, but its
    // square of 1e616 does not.
    EXPECT_EQ(line->put_StartPoint(Numbers({-1e308, 0, 0})), E_INVALIDARG);
    // Both points are finite, but the shift between them is 2e308, which overflows.
    EXPECT_EQ(line->Move(Numbers({-1e308, 0, 0}), Numbers({1e308, 0, 0})), E_INVALIDARG);
    CComVariant after;
    ASSERT_EQ(line->get_EndPoint(&after), S_OK);
    EXPECT_EQ(NumbersOf(after), NumbersOf(before));
    // The wrapper outlives the entity it stands for: line is still a valid COM object after this,
    // and the members tried below answer E_INVALIDARG.
    ASSERT_EQ(line->Delete(), S_OK);
    EXPECT_EQ(Count(), 0);
    CComVariant point;
    double length = 0;
    EXPECT_EQ(line->get_StartPoint(&point), E_INVALIDARG) << "a deleted object";
    EXPECT_EQ(line->get_Length(&length), E_INVALIDARG);
    EXPECT_EQ(line->put_Color(1), E_INVALIDARG);
    EXPECT_EQ(line->Delete(), E_INVALIDARG);
}

TEST_F(EntityObjectsTest, SharedMembersChangeTheEntity) {
    CComPtr<IAcadLine> line = Line();
    // The put makes the layer; the database is asked for it below, so that the name read back is
    // not just an echo.
    ASSERT_EQ(line->put_Layer(CComBSTR(u"WALLS")), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(line->get_Layer(&text), S_OK);
    EXPECT_EQ(Utf8(text), "WALLS") << "a missing layer is made";
    EXPECT_TRUE(OdDbLayerTable::cast(db->getLayerTableId().openObject())->has(OdString("WALLS")));
    ASSERT_EQ(line->put_Color(1), S_OK);
    LONG color = 0;
    EXPECT_EQ(line->get_Color(&color), S_OK);
    EXPECT_EQ(color, 1);
    ASSERT_EQ(line->put_Lineweight(50), S_OK);
    ASSERT_EQ(line->put_Linetype(CComBSTR(u"Continuous")), S_OK);
    ASSERT_EQ(line->Move(Numbers({0, 0, 0}), Numbers({1, 2, 0})), S_OK);
    CComVariant minimum, maximum;
    ASSERT_EQ(line->GetBoundingBox(&minimum, &maximum), S_OK);
    // The line from (0,0,0) to (10,10,0) moved by (1,2,0) has its corners at (1,2,0) and
    // (11,12,0).
    EXPECT_EQ(NumbersOf(minimum), (std::vector<double>{1, 2, 0}));
    EXPECT_EQ(NumbersOf(maximum), (std::vector<double>{11, 12, 0}));
    CComPtr<IDispatch> copy;
    ASSERT_EQ(line->Copy(&copy.p), S_OK);
    EXPECT_EQ(Count(), 2);
    CComPtr<IAcadLine> copied;
    ASSERT_EQ(copy->QueryInterface(IID_IAcadLine, reinterpret_cast<void**>(&copied.p)), S_OK);
    ASSERT_EQ(copied->get_Layer(&text), S_OK);
    EXPECT_EQ(Utf8(text), "WALLS") << "the copy keeps the original's properties";
    EXPECT_EQ(line->Update(), S_OK);
}

// A reactor that answers each new entity by changing the drawing, as an extension stamping new
// entities does. The entity's reactors hear of it inside the Add's undo step (the Add and the copy
// each hand the entity over before it closes), so one undo takes back the entity and the answer.
TEST_F(EntityObjectsTest, ReactorsHearOfANewEntityInsideItsUndoStep) {
    // Raises TEXTSIZE by 1 for each notice of a live entity. The erased test keeps an entity that
    // an undo takes back from stamping again, and the cast keeps out objects that are no entities,
    // such as table records. The const_cast is needed because the callback gets the database as
    // const.
    struct Stamping : OdDbDatabaseReactor {
        void objectModified(const OdDbDatabase* database, const OdDbObject* object) override {
            if (OdDbEntity::cast(object) && !object->isErased())
                const_cast<OdDbDatabase*>(database)->setTEXTSIZE(database->getTEXTSIZE() + 1.0);
        }
    };
    // OdStaticRxObject lets a reference-counted class live on the stack, so releasing the last
    // reference does not delete it.
    OdStaticRxObject<Stamping> stamping;
    db->addReactor(&stamping);
    const double before = db->getTEXTSIZE();
    CComPtr<IAcadLine> line = Line();
    ASSERT_TRUE(line);
    EXPECT_EQ(db->getTEXTSIZE(), before + 1.0);
    CComPtr<IDispatch> copy;
    ASSERT_EQ(line->Copy(&copy.p), S_OK);
    EXPECT_EQ(Count(), 2);
    db->undo();
    EXPECT_EQ(Count(), 1) << "the copy undone in one step";
    // The copy had raised the value to before + 2; its undo takes back that second stamp together
    // with the entity.
    EXPECT_EQ(db->getTEXTSIZE(), before + 1.0);
    db->undo();
    EXPECT_EQ(Count(), 0) << "the line undone in one step";
    EXPECT_EQ(db->getTEXTSIZE(), before);
    // The database does not own the reactor, so it is removed before stamping goes out of scope.
    db->removeReactor(&stamping);
}

// Visible = False hides the entity as one undo step; it keeps its place and its box.
TEST_F(EntityObjectsTest, VisibleHidesTheEntityAsOneUndoStep) {
    CComPtr<IAcadLine> line = Line();
    VARIANT_BOOL visible = VARIANT_FALSE;
    ASSERT_EQ(line->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);
    // VARIANT_TRUE is -1, with all bits set, so a C++ true converted to 1 is a different value.
    EXPECT_EQ(line->put_Visible(VARIANT_BOOL(1)), E_INVALIDARG) << "1 is no VARIANT_BOOL";
    ASSERT_EQ(line->put_Visible(VARIANT_FALSE), S_OK);
    ASSERT_EQ(line->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_FALSE);
    CComVariant minimum, maximum;
    EXPECT_EQ(line->GetBoundingBox(&minimum, &maximum), S_OK);
    EXPECT_EQ(Count(), 1);
    db->undo();
    ASSERT_EQ(line->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE) << "the hiding undone, the line kept";
    EXPECT_EQ(Count(), 1);
}

// Adds a layer, finds it again by its name in another case, and switches it through the wrapper
// while the flags are checked on the database record.
TEST_F(EntityObjectsTest, LayersAreAddedAndSwitched) {
    LONG before = 0, after = 0;
    layers->get_Count(&before);
    CComPtr<IAcadLayer> layer;
    ASSERT_EQ(layers->Add(CComBSTR(u"Doors"), &layer.p), S_OK);
    CComPtr<IAcadLayer> again;
    ASSERT_EQ(layers->Add(CComBSTR(u"DOORS"), &again.p), S_OK);
    layers->get_Count(&after);
    EXPECT_EQ(after, before + 1) << "an existing name gives the existing layer";
    EXPECT_EQ(layers->Add(CComBSTR(u""), &again.p), E_INVALIDARG);
    ASSERT_EQ(layer->put_Color(3), S_OK);
    // 256 means ByLayer, which an entity can have but a layer itself cannot.
    EXPECT_EQ(layer->put_Color(256), E_INVALIDARG);
    // Written through LayerOn and read back through On: both names reach the same state.
    ASSERT_EQ(layer->put_LayerOn(VARIANT_FALSE), S_OK);
    VARIANT_BOOL on = VARIANT_TRUE;
    EXPECT_EQ(layer->get_On(&on), S_OK);
    EXPECT_EQ(on, VARIANT_FALSE);
    ASSERT_EQ(layer->put_Freeze(VARIANT_TRUE), S_OK);
    ASSERT_EQ(layer->put_Lock(VARIANT_TRUE), S_OK);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(
        OdDbLayerTable::cast(db->getLayerTableId().openObject())->getAt(OdString("Doors")).openObject());
    EXPECT_TRUE(record->isOff());
    EXPECT_TRUE(record->isFrozen());
    EXPECT_TRUE(record->isLocked());
    EXPECT_EQ(record->colorIndex(), 3);
    // Closes the record, which would otherwise stay open for reading while later calls work on the
    // layers.
    record = nullptr;

    CComPtr<IAcadLayer> current;
    CComVariant zero(u"0");
    ASSERT_EQ(layers->Item(zero, &current.p), S_OK);
    EXPECT_EQ(current->put_Freeze(VARIANT_TRUE), E_FAIL) << "the current layer stays thawed";
}

} // namespace
