// The drawing objects' automation layer: one object per live drawing object with the typed
// interface of its class, the identity interface that gives the id back, and no object for
// erased or null ids.

#include "AutomationDocumentFixture.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTable.h"
#include "OdOxObject.h"

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

using DrawingObjectsTest = AutomationDocumentTest;

// Yields an empty pointer both for a null object and for a refused interface, since the HRESULT is
// dropped; the tests read the result as a plain yes or no. QueryInterface adds the reference that
// the returned pointer later gives back.
template <class I> CComPtr<I> Ask(IUnknown* unknown) {
    CComPtr<I> typed;
    if (unknown)
        unknown->QueryInterface(I::kIid, reinterpret_cast<void**>(&typed));
    return typed;
}

// Takes over the BSTR: the text is copied by its stored length before the string is freed, so a
// string may be passed here just once.
CFxString TextOf(BSTR text) {
    const CFxString result(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return result;
}

TEST_F(DrawingObjectsTest, EntitiesAndRecordsAnswerTheirInterfaces) {
    const OdDbObjectId line = AddLine(0, 0, 1, 0);
    CComPtr<IUnknown> object;
    // Attach takes over the reference the call returns without adding another, so the object is
    // released once when the pointer goes.
    object.Attach(OdOxGetIUnknownOfObject(line, nullptr));
    ASSERT_TRUE(object);
    CComPtr<IAcadEntity> entity = Ask<IAcadEntity>(object);
    ASSERT_TRUE(entity);
    EXPECT_TRUE(Ask<IDispatch>(object));
    EXPECT_FALSE(Ask<IAcadLayer>(object)) << "an entity is no layer";

    LONG_PTR raw = 0;
    EXPECT_EQ(entity->get_ObjectID(&raw), S_OK);
    EXPECT_EQ(OdOxObjectIdFromLong(raw), line);
    // The number next to a real one gives the null id instead of an id that points nowhere.
    EXPECT_TRUE(OdOxObjectIdFromLong(raw + 1).isNull()) << "a number the layer did not hand out";
    BSTR text = nullptr;
    EXPECT_EQ(entity->get_Handle(&text), S_OK);
    EXPECT_EQ(TextOf(text), CFxString(line.getHandle().ascii()));
    EXPECT_EQ(entity->get_ObjectName(&text), S_OK);
    EXPECT_FALSE(TextOf(text).isEmpty());

    CComPtr<IOdOxObjectIdentity> identity = Ask<IOdOxObjectIdentity>(object);
    ASSERT_TRUE(identity);
    OdDbObjectId back;
    EXPECT_EQ(identity->GetObjectId(&back), S_OK);
    EXPECT_EQ(back, line);

    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
    const OdDbObjectId layer = layers->getAt(OdString("0"));
    ASSERT_FALSE(layer.isNull());
    CComPtr<IUnknown> record;
    record.Attach(OdOxGetIUnknownOfObject(layer, nullptr));
    CComPtr<IAcadLayer> typed = Ask<IAcadLayer>(record);
    ASSERT_TRUE(typed);
    EXPECT_FALSE(Ask<IAcadEntity>(record));
    EXPECT_EQ(typed->get_Name(&text), S_OK);
    EXPECT_EQ(TextOf(text), CFxString(u"0"));

    const OdDbObjectId linetype = db->getLinetypeContinuousId();
    CComPtr<IUnknown> style;
    style.Attach(OdOxGetIUnknownOfObject(linetype, nullptr));
    CComPtr<IAcadLineType> typedStyle = Ask<IAcadLineType>(style);
    ASSERT_TRUE(typedStyle);
    EXPECT_EQ(typedStyle->get_Name(&text), S_OK);
    EXPECT_EQ(TextOf(text), CFxString(u"Continuous"));

    // The opened line is held by a temporary that closes it at the end of this statement, so the
    // next lookup already meets an erased object.
    line.openObject(OdDb::kForWrite)->erase(true);
    EXPECT_EQ(OdOxGetIUnknownOfObject(line, nullptr), nullptr) << "erased";
    EXPECT_EQ(OdOxGetIUnknownOfObject(OdDbObjectId(), nullptr), nullptr) << "null";
}

} // namespace
