// The user input's string request answered from the parameter parser, and the document parts that
// input, the shell and the extension API register.
#include "CFxDocumentPartFactories.h"
#include "CFxDocumentWindow.h"
#include "CFxExpressionParser.h"
#include "CFxInputContextReactor.h"
#include "CFxSelectionSet.h"
#include "CFxTracker.h"
#include "CFxUserIOImpl.h"
#include "CKVTWrapper.h"
#include "FxExtApiParts.h"
#include "FxInputParts.h"
#include "FxUIParts.h"
#include "OdEdCancel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
class StringTrace : public CFxInputContextReactor {
public:
    void addRef() override {}
    void release() override {}
    void BeginGetString(CFxUserIO*) override { trace.push_back("begin"); }
    void EndGetString(int status, CFxUserIO*, const CFxString& value) override {
        trace.push_back(std::to_string(status) + " " + value.toUtf8());
    }
    std::vector<std::string> trace;
};

// A typed line: split into words. (A 5005 item is one word and stays whole.)
OdResBufPtr Line(const char* text) {
    return OdResBuf::newRb(1000, OdString(text));
}
} // namespace

TEST(UserInput, StringRequestsTakeTheParsersNextTokenAndCancelWithoutOne) {
    CFxUserIOImpl userIO(nullptr);
    StringTrace trace;
    userIO.AddInputContextReactor(&trace);
    CFxExpressionParser first(nullptr, Line("5 \"two words\""));
    // The linked parser belongs to the one it is linked behind.
    first.SetNextParser(new CFxExpressionParser(nullptr, Line("(+ 1 2)")));
    userIO.SetParameterParser(&first);

    EXPECT_EQ(userIO.getString(OdString()), OdString("5"));
    EXPECT_EQ(userIO.getString(OdString()), OdString("two words"));
    EXPECT_EQ(userIO.getString(OdString()), OdString("(+")) << "read on from the linked parser, as text";
    userIO.SetParameterParser(nullptr);
    EXPECT_THROW(userIO.getString(OdString()), OdEdCancel);
    EXPECT_EQ(trace.trace, (std::vector<std::string>{"begin", "5100 5", "begin", "5100 two words", "begin",
                                                     "5100 (+", "begin", "-5002 "}));
    EXPECT_EQ(userIO.GetInputContextFlags(), 0) << "the base context is back";
}

TEST(UserInput, HistoryFollowsTheParsersSetting) {
    CFxUserIOImpl userIO(nullptr);
    CFxExpressionParserData options;
    options.Set(CFxExpressionParserData::kDisableHistory, true);
    CFxExpressionParser quiet(nullptr, Line("x"), &options);
    EXPECT_FALSE(userIO.IsHistoryDisabled());
    userIO.SetParameterParser(&quiet);
    EXPECT_TRUE(userIO.IsHistoryDisabled());
}

TEST(DocumentParts, RegisteredFactoriesMakeTheProgramsParts) {
    FxRegisterInputParts();
    FxRegisterUIParts();
    FxRegisterExtApiParts();
    CFxDocumentPartFactories& f = GetFxDocumentPartFactories();
    EXPECT_NE(f.userIO(nullptr)->GetUserIOImpl(), nullptr);
    EXPECT_NE(f.mainTracker(nullptr), nullptr);
    EXPECT_NE(f.mainSelectionSet(nullptr), nullptr);
    std::unique_ptr<CFxDocumentFrame> window = f.window(nullptr);
    // Without a drawing there is nothing to name: the title stays empty.
    window->RefreshTitle();
    EXPECT_EQ(window->GetWidget()->windowTitle(), QString());
    EXPECT_NE(window->GetDrawContext(), nullptr);
    std::unique_ptr<CFxKVTDocumentLink> api = f.api(nullptr);
    ASSERT_NE(api->GetKVTWrapper(), nullptr);
    EXPECT_EQ(api->GetFxAPI(), static_cast<CFxAPI*>(api->GetKVTWrapper()));
    GetFxDocumentPartFactories() = CFxDocumentPartFactories();
}

// A notification without an entity calls no hook and leaves no reason behind.
TEST(ExtensionApi, HooksAreNotCalledWithoutAnEntity) {
    static int calls = 0;
    CKVTWrapper wrapper;
    wrapper.GetDatabaseReactor()->AddHook([](const int64_t*) { return ++calls, 5100; }, nullptr);
    wrapper.FireHooks(2, OdDbObjectId());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(wrapper.GetDatabaseReactor()->GetReason(), 0);
}

// Until the document has a LISP engine and extensions can be loaded, those calls fail cleanly.
TEST(ExtensionApi, LispAndExtensionCallsFailWithoutAnEngine) {
    CKVTWrapper wrapper;
    kvt_resbufW* result = wrapper.NewRbW(5000);
    kvt_resbufW* kept = result;
    EXPECT_EQ(wrapper.LoadLispFileW(u"/x/tools.lsp"), -5001);
    EXPECT_EQ(wrapper.EvaluateLispW(u"(+ 1 2)", &result), -5001);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(wrapper.LoadExtensionW(u"/x/ext.dll"), -5001);
    EXPECT_EQ(wrapper.UnloadExtensionW(u"/x/ext.dll"), -5001);
    EXPECT_EQ(wrapper.RelRbW(kept), 5100);
}
