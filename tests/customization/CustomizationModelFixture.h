// What the customization model tests share: the real UI manager behind the system services, a
// group with a few definitions, and XML in and out of "group" elements.
#pragma once

#include "ToolbarFixture.h"

#include "CFxUIMenuItemImpl.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Counts the menu items that the manager makes and deletes.
class MenuItemCounter : public CFxUIReactor {
public:
    void MenuItemCreated(CFxUIMenuItem*) override { ++created; }
    void MenuItemErased(CFxUIMenuItem*) override { ++erased; }
    int created = 0;
    int erased = 0;
};

class CustomizationModelTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        group = AddGroup("Main");
        ui.AddReactor(&counter);
    }
    void TearDown() override {
        ui.RemoveReactor(&counter);
        ToolbarTest::TearDown();
    }
    // A definition in the group's collection.
    CFxUIItemDefinitionImpl* Define(CFxUIGroupImpl* into, const char* id, const char* command = "") {
        auto* definition =
            static_cast<CFxUIItemDefinitionImpl*>(ui.CreateItemDefinition(CFxString(id), nullptr));
        definition->SetName(CFxString(id));
        definition->SetCommand(CFxString(command));
        EXPECT_TRUE(into->GetItemDefinitions()->Add(definition));
        return definition;
    }
    CFxUIItemDefinitionImpl* Find(CFxUIGroupImpl* in, const char* id) {
        return static_cast<CFxUIItemDefinitionImpl*>(in->GetItemDefinitions()->Find(CFxString(id)));
    }
    static QDomElement Parse(QDomDocument& document, const std::string& xml) {
        QString message;
        EXPECT_TRUE(document.setContent(QString::fromStdString(xml), true, &message))
            << message.toStdString();
        return document.documentElement();
    }
    // The group written into a fresh "ui" root, as text.
    static QString Written(const CFxUIGroupImpl& written) {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("ui"));
        document.appendChild(root);
        EXPECT_TRUE(written.WriteGroupElement(root));
        return document.toString(4);
    }
    static CFxUIMenuItemImpl* Item(CFxUIMenuItemCollection* items, int index) {
        return dynamic_cast<CFxUIMenuItemImpl*>(items->GetItem(index));
    }

    MenuItemCounter counter;
    CFxUIGroupImpl* group = nullptr;
};
