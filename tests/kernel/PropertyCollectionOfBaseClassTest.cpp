// The properties listed for a class that has none of its own, such as the common base class of a
// selection of lines and circles.
#include "CFxPropertyBase.h"

#include "OdDbCircle.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdRxInit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<std::string> Names(const CFxPropertyBasePtr& protocol, const OdDbObject* object,
                               const OdRxClass* c) {
    CFxPropertyCollection* made = nullptr;
    protocol->CreatePropertyCollection(object, &made, c);
    const std::unique_ptr<CFxPropertyCollection> collection(made);
    std::vector<std::string> names;
    for (int i = 0; i < collection->GetCount(); ++i)
        names.push_back(collection->GetAt(i)->GetName().toUtf8());
    return names;
}

} // namespace

TEST(PropertyCollectionOfBaseClass, ABaseClassListsWhatEveryEntityHas) {
    odInitialize(nullptr);
    {
        OdDbLinePtr line = OdDbLine::createObject();
        OdDbCirclePtr circle = OdDbCircle::createObject();
        const CFxPropertyBasePtr protocol = CFxPropertyBase::cast(line.get());
        ASSERT_TRUE(protocol);
        const std::vector<std::string> common = Names(protocol, line.get(), OdDbCurve::desc());
        EXPECT_EQ(common, (std::vector<std::string>{"Color", "Layer", "Linetype", "Linetype scale",
                                                    "Lineweight", "Hyperlink"}));
        // The same descriptions over both kinds, so that values compare across them.
        CFxPropertyCollection* fromLine = nullptr;
        CFxPropertyCollection* fromCircle = nullptr;
        protocol->CreatePropertyCollection(line.get(), &fromLine, OdDbCurve::desc());
        CFxPropertyBase::cast(circle.get())
            ->CreatePropertyCollection(circle.get(), &fromCircle, OdDbCurve::desc());
        EXPECT_EQ(fromLine->GetAt(0), fromCircle->GetAt(0));
        delete fromLine;
        delete fromCircle;
        // A registered class keeps its own list, and a class without one lists the common ones.
        EXPECT_EQ(Names(protocol, line.get(), OdDbCircle::desc()),
                  Names(CFxPropertyBase::cast(circle.get()), circle.get(), nullptr));
        OdDbTextPtr text = OdDbText::createObject();
        EXPECT_EQ(Names(CFxPropertyBase::cast(text.get()), text.get(), nullptr), common);
        EXPECT_TRUE(Names(protocol, line.get(), OdDbObject::desc()).empty());
    }
    odUninitialize();
}
