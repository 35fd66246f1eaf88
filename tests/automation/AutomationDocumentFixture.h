#pragma once
// A document with a real drawing, real user input with queued answers, the real extension-API
// object with its selection-set registry and the render library's selection sets: what the
// document's automation objects work on.

#include "CFxSelectionSetImplPrivate.h"
#include "CKVTSelectionSets.h"
#include "CKVTWrapper.h"
#include "FxAcadPointConversions.h"
#include "FxRequestTestFixture.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <memory>

namespace fxautotest {

class AutomationDocument : public fxinputtest::DrawingDocument {
public:
    using DrawingDocument::DrawingDocument;
    CKVTWrapper* GetKVTWrapper() override { return kvt; }
    CFxSelectionSet* CreateSelectionSet(int flag, bool nested) override {
        auto* set = new CFxSelectionSetImplPrivate(this, flag != 0);
        set->SetNestedEntSelect(nested);
        ++setsCreated;
        return set;
    }
    CFxSelectionSet* GetFxSelectionSet() override { return mainSet; }
    QWidget* GetDocumentWindow() override { return documentWindow; }
    CKVTWrapper* kvt = nullptr;
    int setsCreated = 0;
    // The main (pick-first) set; none unless a test makes one.
    CFxSelectionSet* mainSet = nullptr;
    // The document window; none unless a test makes one.
    QWidget* documentWindow = nullptr;
};

class AutomationDocumentTest : public fxinputtest::PointRequestTest {
protected:
    void SetUp() override {
        PointRequestTest::SetUp();
        document = std::make_unique<AutomationDocument>(db.get());
        services.manager.documents = {document.get()};
        services.manager.active = document.get();
        kvt = std::make_unique<CKVTWrapper>(document.get());
        doc()->kvt = kvt.get();
        doc()->api = kvt.get();
    }
    void TearDown() override {
        doc()->kvt = nullptr;
        doc()->api = nullptr;
        kvt.reset();
        PointRequestTest::TearDown();
    }
    AutomationDocument* doc() { return static_cast<AutomationDocument*>(document.get()); }
    CKVTSelectionSets& registry() { return *kvt->GetSelectionSets(); }
    // A line in model space from (x0, y0) to (x1, y1).
    OdDbObjectId AddLine(double x0, double y0, double x1, double y1) {
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(x0, y0, 0));
        line->setEndPoint(OdGePoint3d(x1, y1, 0));
        return space->appendOdDbEntity(line);
    }

    std::unique_ptr<CKVTWrapper> kvt;
};

// VARIANT arguments as a client passes them.
inline VARIANT Bstr(const char16_t* text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
}
inline VARIANT Point(double x, double y, double z) {
    VARIANT value;
    VariantInit(&value);
    Point3dToVariant(x, y, z, value);
    return value;
}

} // namespace fxautotest
