// Process entry of TARVEKQT. The program's globals are constructed in a fixed
// order before `main`: the allocator hand-over first, then the compiled-in
// resources, then the automation server module, which runs the whole life of the
// process (TarvekMain) from its message loop.
#include "CFxAcadDocuments.h"
#include "CFxAcadLayerStateManager.h"
#include "CFxAcadSecurityParams.h"
#include "CFxOleClientSite.h"
#include "CFxOleHost.h"
#include "CFxAcadMenuBar.h"
#include "CFxAcadMenuGroups.h"
#include "CFxAcadPreferences.h"
#include "CFxInteractionServices.h"
#include "CFxOleServerImpl.h"
#include "CFxSystemServicesImpl.h"
#include "FxAcadApplicationRegistration.h"
#include "FxAutomationHooks.h"
#include "CFxScriptedAnswers.h"
#include "FxComBus.h"
#include "FxCommandLineOwner.h"
#include "FxErrorDescription.h"
#include "FxRunCommand.h"
#include "FxRunFailure.h"
#include "CFxVSTAImpl.h"
#include "FxVSTA.h"
#include "CFxAllocImpl.h"
#include "CFxDatabase.h"
#include "CFxApplication.h"
#include "CFxUserIO.h"
#include "CFxCOMModule.h"
#include "FxMain.h"
#include "FxCompiledResources.h"
#include "FxStartupPreloader.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Before any other allocation of the program: the kernel's allocator, with the
// out-of-memory handler marking the process as low on memory.
struct AllocatorHandOver {
    AllocatorHandOver() {
        CFxAllocImpl::Install();
        CFxAllocImpl::Hooks hooks = CFxAllocImpl::GetHooks();
        hooks.markLowMemory = [] { SetFxLowMemory(true); };
        CFxAllocImpl::SetHooks(hooks);
    }
};
AllocatorHandOver g_allocatorHandOver __attribute__((init_priority(101)));

// Right after the allocator, so that reading the font configuration overlaps the making of the
// program's statics; the start-up modules are linked once `main` is reached.
struct StartupPreload {
    StartupPreload() { FxStartProgramPreloader(); }
};
StartupPreload g_startupPreload __attribute__((init_priority(102)));

// The compiled-in resource tree is registered before `main` and released at exit.
struct CompiledResources {
    CompiledResources() { RegisterCompiledResources(); }
    ~CompiledResources() { UnregisterCompiledResources(); }
} g_compiledResources;

CFxCOMModule g_module(&TarvekMain);

bool IsStartedForEmbedding() {
    auto* application = qobject_cast<CFxApplication*>(QCoreApplication::instance());
    return application && application->IsEmbedding();
}

CFxSystemServicesImpl* SystemServices() {
    return dynamic_cast<CFxSystemServicesImpl*>(GetFxSystemServices());
}

// The OLE server registers in every run; the system services keep it for copies to
// the clipboard and hand it to the UI context and the embedded drawings.
void InstallOleServerHooks(FxAutomationHooks& hooks) {
    hooks.registerOleServer = [] {
        CFxOleServerImpl* server = RegisterOleServer();
        if (CFxSystemServicesImpl* services = SystemServices())
            services->SetOleServer(server);
    };
    hooks.revokeOleServer = [] {
        RevokeOleServer();
        if (CFxSystemServicesImpl* services = SystemServices())
            services->SetOleServer(nullptr);
    };
    CFxInteractionServices::SetFillMimeDataHook([](CFxOleServer* server, QMimeData* mimeData,
                                                   OdSmartPtr<CFxDatabase>& drawing, std::int32_t width,
                                                   std::int32_t height) {
        return static_cast<CFxOleServerImpl*>(server)->FillMimeData(mimeData, drawing, width, height);
    });
}

// A call that failed because it could not have the command line (another party's request waits
// for input) fails with words that say so; one that did its work answers what it did, since a
// refused call does nothing. One whose request was cancelled because its drawing stopped being
// the active one says that, whatever the member made of the cancelled request.
HRESULT Answered(HRESULT hr, const FxCommandLineCall& span) {
    const QString refusal = span.Refusal();
    if (!refusal.isEmpty() && FAILED(hr))
        return FxReportError(RPC_E_SERVERCALL_RETRYLATER, refusal.toStdU16String());
    const QString cancelled = span.CancelReason();
    if (!cancelled.isEmpty())
        return FxReportError(E_ABORT, cancelled.toStdU16String());
    return hr;
}

// A box met while a client's call is served takes its default answer at once: nobody at the
// client's end can answer it, and the call must not wait for a person at the screen. The box says
// so on the command line, and its words become the call's answer should the call fail (an open
// of a file that is not there answers with the words that name the file and the reason).
// An error the drawing code throws while a call is served ends that call with the error's words,
// not the program: the answer goes back to the client, and the window goes on.
HRESULT ServeClientCall(const FxComBus::ClientCall& call) {
    const CFxAskingScope unattended({FxAsker::kClient, [](const QString& question, const QString& answer) {
                                         FxSetErrorDescription(FxJoinBoxLines(question).toStdU16String());
                                         FxReportAnswerForClient(question, answer);
                                     }});
    const auto failed = [](const QString& what) {
        FxSetErrorDescription(QCoreApplication::translate("FxMain", "The call failed: %1.")
                                  .arg(what.trimmed().remove(QRegularExpression(QStringLiteral("\\.+$"))))
                                  .toStdU16String());
        return E_FAIL;
    };
    const FxCommandLineCall span;
    try {
        return Answered(call(), span);
    } catch (const OdError& error) {
        return failed(QString::fromStdString(error.description().toUtf8()));
    } catch (const std::bad_alloc&) {
        return failed(QCoreApplication::translate("FxMain", "out of memory"));
    } catch (const std::exception& error) {
        return failed(QString::fromLocal8Bit(error.what()));
    }
}

// The automation layer's start-up and shutdown entry points, as the system
// services call them.
void InstallAutomationHooks() {
    FxAutomationHooks& hooks = GetFxAutomationHooks();
    // The automation server goes on the session bus as the application object
    // registers, so that other processes reach it and the class objects.
    hooks.registerApplication = [] {
        FxComBus::SetNoticeHook([](const QString& line) { CFxUserIO::WriteMessage(CFxString(line)); });
        // A point, number or command input asked for by a client that left is never read: the
        // request is cancelled, and the command line goes back to where it was.
        FxComBus::SetAbandonedCallHook([] { CancelWaitingRequest(); });
        FxComBus::SetServeHook(&ServeClientCall);
        // The command line's owner is told apart by the client whose call is served.
        FxCommandLineOwner::SetPartyQuery([] {
            const FxComBus* bus = FxComBus::Instance();
            return bus ? bus->ServedCaller() : QString();
        });
        FxComBus::Start();
        RegisterAcadApplication();
    };
    hooks.revokeApplication = &RevokeAcadApplication;
    hooks.applicationDispatch = &GetAcadApplicationDispatch;
    hooks.getVSTA = [] { return static_cast<CFxVSTA*>(GetFxVSTA()); };
    hooks.releaseVSTA = &ReleaseFxVSTA;
    InstallOleServerHooks(hooks);
    SetFxAcadEmbeddingQuery(&IsStartedForEmbedding);
    SetFxAcadDocumentsFactory(&CFxAcadDocuments::Create);
    SetFxAcadChildFactory(FxAcadChild::Preferences, &CFxAcadPreferences::Create);
    SetFxAcadChildFactory(FxAcadChild::MenuBar, &CFxAcadMenuBar::Create);
    SetFxAcadChildFactory(FxAcadChild::MenuGroups, &CFxAcadMenuGroups::Create);
    // An OLE object opened from a drawing saves back into its frame through the client site.
    CFxOleHost::SetSiteFactory(&CFxOleClientSite::CreateFor);
}

} // namespace

int main(int argc, char* argv[]) {
    FxAllowProgramPreloaderLinking();
    InstallAutomationHooks();
    g_module.SetClassObjectCreator(CLSID_AcadApplication, &CreateAcadApplicationClassObject);
    g_module.SetClassObjectCreator(CLSID_AcadLayerStateManager, &CFxAcadLayerStateManager::CreateClassObject);
    g_module.SetClassObjectCreator(CLSID_AcadSecurityParams, &CFxAcadSecurityParams::CreateClassObject);
    // The module's result is a Windows status (an HRESULT); ExitStatus maps it to
    // the 8-bit exit status of Linux without turning a failure into 0. A run whose script stopped
    // at a failure, or whose customization could not be written at exit, fails too.
    const int status = CAtlExeModule::ExitStatus(g_module.WinMain(argc, argv));
    // A run that ended before the event loop (a registration, a hand-over) stops the thread here,
    // while the statics its modules refer to still exist.
    FxReleaseProgramPreloader();
    return status == 0 && FxRunFailed() ? 1 : status;
}
