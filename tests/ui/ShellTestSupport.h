// What the shell tests share: documents with real document windows, system services that hand
// out a fake document manager, the host services and a main frame with the real status bar, and
// command chains as text.
#pragma once

#include "CFxDocumentWindow.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxStatusBarImpl.h"
#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"
#include "FxShellCommand.h"

#include <QMainWindow>

#include <string>
#include <vector>

// A command chain as "item|item|...": texts as they are, a cancel as CAN.
inline std::string DescribeChain(OdResBufPtr chain) {
    std::string text;
    for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next()) {
        if (!text.empty())
            text += "|";
        text +=
            rb->restype() == OdResBuf::kRtCancel ? std::string("CAN") : CFxString(rb->getString()).toUtf8();
    }
    return text;
}

class ShellServices : public FakeSystemServices, public CFxMainFrame {
public:
    void PrintWithPrompt(const CFxString& text, CFxDocument*) override { printed.push_back(text.toUtf8()); }
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxProfileManager* GetProfileManager() override { return profiles; }
    CFxMainFrame* GetMainFrame() override { return hasFrame ? this : nullptr; }
    CFxStatusBar* GetFxStatusBar() override { return bar; }
    QMainWindow* GetMainWindow() override { return window; }
    bool IsCommandWindowFocused() override { return textWindowFocused; }
    void ShowTextWindow(bool show) override { textWindowShown.push_back(show); }

    FxFakeDocumentManager documents;
    CFxHostAppServicesImpl* host = nullptr;
    CFxProfileManager* profiles = nullptr;
    CFxStatusBar* bar = nullptr;
    QMainWindow* window = nullptr;
    bool hasFrame = true;
    bool textWindowFocused = false;
    std::vector<bool> textWindowShown;
    std::vector<std::string> printed;
};

class ShellTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        GetFxDocumentPartFactories().window = [](CFxDocument* d) {
            return std::make_unique<CFxDocumentWindow>(d);
        };
        services.host = &hostServices;
        services.window = &window;
        SetFxSystemServices(&services);
    }
    void TearDown() override {
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }
    // A document numbered as given, listed by the document manager and, when asked, active.
    CFxDocumentImpl* AddDocument(std::uint16_t number, bool active) {
        CFxDocumentImpl* document = NewDocument();
        document->SetFxNumber(number);
        services.documents.documents.push_back(document);
        if (active)
            services.documents.active = document;
        return document;
    }
    // Records the chains a widget runs instead of running them.
    FxShellCommandRunner Recorder() {
        return [this](bool ignoreMacroSymbols, CFxDocument*, OdResBufPtr chain) {
            commands.push_back((ignoreMacroSymbols ? "" : "macro ") + DescribeChain(chain));
        };
    }
    void Busy(CFxDocumentImpl* document) {
        document->GetFxCommandContext()->PushCommandToken(CFxCommandToken());
    }

    OdStaticRxObject<CFxHostAppServicesImpl> hostServices;
    ShellServices services;
    QMainWindow window;
    std::vector<std::string> commands;
};
