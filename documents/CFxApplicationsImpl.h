#pragma once
// The registry of add-on applications: the records in order of addition, and the policy of which
// load into which document and when: at start-up, when a document has been initialised, on
// request, and when the profile changes. The list is kept in the current profile under
// "/Applications" and completed from the start-up module list "startup.rx". It also runs the
// start-up script given on the command line in the first document that is initialised.

#include "CFxApplications.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxProfileManagerReactor.h"
#include "CFxScriptedAnswers.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CFxAppInfoImpl;
class CFxDatabase;
class CFxDocumentManager;

class CFxApplicationsImpl : public CFxApplications,
                            public CFxProfileManagerReactor,
                            public CFxDocumentManagerReactor {
public:
    // Type and reason masks that select every record.
    static constexpr int kAllTypes = 15;
    static constexpr int kAllReasons = 63;

    // Hands out the start-up script once and then forgets it; empty when there is none.
    using ScriptSource = std::function<QString()>;

    CFxApplicationsImpl();
    ~CFxApplicationsImpl() override;

    void addRef() override {}
    void release() override {}

    void SetStartupScriptSource(ScriptSource source) { m_startupScript = std::move(source); }
    // Called once the start-up script has ended and left the program open for the person (it ran
    // to its end without QUIT, or the person stopped it with Escape).
    void SetStartupScriptEnded(std::function<void()> ended) { m_startupScriptEnded = std::move(ended); }
    // The command line names a script, which runs once the first drawing is there: until then no
    // person is there to answer a box either (a batch run), so boxes take their default and say so
    // on the command line and standard error. The script run itself does the same while it runs.
    void SetStartupScriptPending();
    // The documents whose applications a profile switch unloads and reloads.
    void SetDocumentManager(CFxDocumentManager* manager) { m_documents = manager; }

    void GetStartupApplications(std::vector<CFxAppInfo*>& records) override;
    void GetUntypedApplications(std::vector<CFxAppInfo*>& records) override;
    CFxAppInfo* LoadApplication(CFxDocument* document, const CFxString& file) override;
    bool UnloadApplication(CFxDocument* document, const CFxString& file) override;
    CFxAppInfo* FindApplication(const CFxString& text) override;
    CFxAppInfo* AddApplication(const CFxString& file) override;
    void RemoveApplication(CFxAppInfo* record) override;
    int GetCount() const override { return static_cast<int>(m_records.size()); }
    CFxAppInfo* GetAt(int index) const override;
    void RemoveApplications(int reasonMask) override;
    CFxString GetFileDialogFilter() const override;
    CFxString GetDefaultExtension() const override { return CFxString("lsp"); }
    CFxString GetFileTypeName(const CFxString& file) const override;

    // Both do nothing while loading is disabled: before start-up and after shutdown.
    void LoadApplications(CFxDocument* document, int typeMask, int reasonMask);
    void UnloadApplications(CFxDocument* document, int typeMask, int reasonMask);
    bool IsLoadingEnabled() const { return m_loadingEnabled; }
    // Enables loading and loads the SDK modules with the STARTUP reason.
    void LoadStartupApplications();
    // Unloads everything from the active document, in reverse order, and disables loading.
    void UnloadAllApplications();

    // Called by the command parser after the command that initialises a document.
    void OnDocumentInitialized(CFxDocument* document);
    // Registers the modules that "startup.rx" names, found on the support path, with the LOAD
    // reason; files already known and files not found are skipped.
    void ReadStartupList(CFxDatabase* drawing);
    // Loads the ".mnl" companions of the customization groups; there is no group model yet.
    void LoadMenuLispFiles(CFxDocument* document);
    // Writes every record but those loaded only on request as Item1, Item2, ... of the group.
    void SaveToProfile(CFxSettings* settings, const CFxString& group);
    void LoadFromProfile(CFxSettings* settings, const CFxString& group);

    void CurrentProfileWillChange(const CFxString& name) override;
    void CurrentProfileChanged(const CFxString& name) override;
    void CurrentProfileWillReset(const CFxString& name) override;
    void CurrentProfileReset(const CFxString& name) override;
    void CurrentProfileWillBeSaved(const CFxString& name, CFxSettings* settings) override;
    void CurrentProfileWillBeLoaded(const CFxString& name, CFxSettings* settings) override;

    void DocumentToBeDestroyed(CFxDocument* document) override;
    void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;

private:
    static bool Matches(const CFxAppInfo& record, int typeMask, int reasonMask);
    void ForEachDocument(const std::function<void(CFxDocument*)>& call);
    void RunStartupScript();
    void EndBatch(const QString& text);

    std::vector<std::unique_ptr<CFxAppInfoImpl>> m_records;
    bool m_loadingEnabled = false;
    ScriptSource m_startupScript;
    std::function<void()> m_startupScriptEnded;
    bool m_startupScriptPending = false;
    CFxScriptedAnswers::Asking m_askingBeforeScript;
    CFxDocumentManager* m_documents = nullptr;
};
