/*
 * Turns editor events into updates of the selection, undo records, status bar, drawing aids and
 * extension programs. Command events find their document from the context, refresh the mode macro
 * and then decide, from the command's flags, name and nesting depth, whether the pick-first set is
 * dropped. Variable changes are looked up by name in a reaction table, whose handlers read the new
 * value back and push it to the interface. Attach events keep a depth count so that nested
 * attaches leave the outermost database remembered. The last part loads translations, either at a
 * LANGUAGE change without a main frame or when called directly, and hands them to an installer set
 * beforehand.
 */
#include "CFxEditorReactorImpl.h"

#include "CFxAPI.h"
#include "CFxCustomEvent.h"
#include "CFxDatabase.h"
#include "CFxDisplayDevice.h"
#include "CFxDocumentFrame.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentOutput.h"
#include "CFxDrawContext.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxSelectionSet.h"
#include "CFxStatusBar.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "CFxUtils.h"
#include "FxServiceParts.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <exception>

namespace {

const OdInt32 kNoUndoMarker = OdEdCommand::kNoUndoMarker;
const OdInt32 kUsesPickFirst = OdEdCommand::kUsePickset;
// DYNASNAP bits: polar tracking and object-snap tracking.
const short kPolarTracking = 8;
const short kObjectTracking = 16;

// Matches anywhere in the text, because find gives a negative index only when the part is absent;
// a command whose name merely includes "GRIP" therefore counts too.
bool Contains(const OdString& text, const char* part) {
    return text.find(OdString(part)) >= 0;
}

CFxDocument* ActiveDocument() {
    return ACTIVE_DOCUMENT();
}

// The drawing aids of a document's point input; null when its input has none.
CFxInputPointManagerImpl* PointManagerOf(CFxDocument* document) {
    return document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetFxInputPointManager()) : nullptr;
}

CFxInputPointManagerImpl* ActivePointManager() {
    return PointManagerOf(ActiveDocument());
}

CFxCommandContext* CommandContextOf(CFxDocument* document) {
    return document ? document->GetFxCommandContext() : nullptr;
}

void NotifyExtensions(int message, const OdString& text) {
    if (CFxAPI* api = FXAPI())
        api->NotifyAppsStr(message, reinterpret_cast<const char16_t*>(text.c_str()));
}

// Whether the running command's token allows the pick-first set to be changed at this depth: the
// outermost command alone, or inside a LISP evaluation.
bool MayChangeSelection(const CFxCommandContext& context, bool atStart) {
    // A true result also guarantees that the context has a current token, which commandEnded
    // relies on when it dereferences the token without a test of its own.
    const CFxCommandToken* token = context.GetCurrentCommandToken();
    if (!token || !token->IsSelectionSetModificationsAllowed())
        return false;
    const unsigned count = context.GetCommandCount();
    if (count == 1)
        return true;
    if (!context.IsLISPActive())
        return false;
    // Inside LISP the depth must be exactly 3 at the start, while at the end anything above 1 will
    // do. A depth of 2 therefore gives false from commandWillStart and true from commandEnded.
    return atStart ? count == 3 : count > 1;
}

} // namespace

// Names the variables that need more than a mode macro update. One handler may serve several
// names, as OnGridLook does; a new entry needs only a row here and a member with the same
// signature.
const CFxEditorReactorImpl::VariableReaction CFxEditorReactorImpl::s_reactions[] = {
    {"OSMODE", &CFxEditorReactorImpl::OnOSMODE},        {"ORTHOMODE", &CFxEditorReactorImpl::OnORTHOMODE},
    {"LANGUAGE", &CFxEditorReactorImpl::OnLANGUAGE},    {"DYNASNAP", &CFxEditorReactorImpl::OnDYNASNAP},
    {"DYNMODE", &CFxEditorReactorImpl::OnDYNMODE},      {"LOCKUI", &CFxEditorReactorImpl::OnLOCKUI},
    {"PICKADD", &CFxEditorReactorImpl::OnPICKADD},      {"LWDISPSCALE", &CFxEditorReactorImpl::OnLWDISPSCALE},
    {"GRIDDISPLAY", &CFxEditorReactorImpl::OnGridLook}, {"GRIDMAJOR", &CFxEditorReactorImpl::OnGridLook},
};

CFxDocument* CFxEditorReactorImpl::DocumentOf(OdRxObject* context) {
    // The cast gives null for a null context as well as for one of another type, so both fall back
    // to the active document, which may itself be null.
    if (CFxDocument* document = dynamic_cast<CFxDocument*>(context))
        return document;
    return ActiveDocument();
}

// ---------------------------------------------------------------------------------------------
// Commands

void CFxEditorReactorImpl::commandWillStart(OdEdCommand* command, OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    CFxCommandContext* commands = CommandContextOf(document);
    if (!command || !commands)
        return;
    RefreshModeMacro(document);
    const OdInt32 flags = command->flags();
    // A transparent command runs inside another one, so it starts no record of its own and its
    // changes stay in the record of the command it interrupted.
    if (!(flags & kNoUndoMarker)) {
        CFxDatabase* database = document->GetFxDatabase();
        if (database && !commands->IsTransparentCommandActive())
            database->StartUndoRecord(CFxString(command->localName()));
    }
    if (Contains(command->globalName(), "MAINSELECT"))
        return;
    // A command that works on the pick-first set must find it intact, so its flag stops the
    // clearing here even where the token would allow it.
    if (!MayChangeSelection(*commands, true) || (flags & kUsesPickFirst))
        return;
    CFxSelectionSet* selection = document->GetFxSelectionSet();
    if (!selection)
        return;
    // The count is taken before Clear, since afterwards it could no longer tell whether anything
    // was dropped. With an empty set the properties need no refresh.
    const unsigned held = selection->GetCount();
    selection->Clear();
    if (held > 0) {
        if (CFxMainFrame* frame = FxMainFrame())
            frame->RefreshProperties();
    }
}

// The mode macro reads program variables too (DBMOD, CMDNAMES, MODEMACRO itself), whose changes
// reach no drawing's variable notification; it is evaluated again when a command starts or ends
// and once more from the event loop, when the command stack has settled (once for all the
// commands a script runs before the loop turns).
void CFxEditorReactorImpl::RefreshModeMacro(CFxDocument* document) {
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (CFxStatusBar* bar = FxStatusBar())
        bar->UpdateModeMacro(database, CFxString(u"MODEMACRO"));
    // Shared by all documents: the first call posts the delayed refresh and later calls return
    // here until it has run. Three commands in one script thus cause immediate updates at each
    // start and end, but a single delayed one.
    static bool settledRefreshPosted = false;
    if (settledRefreshPosted)
        return;
    settledRefreshPosted = true;
    QTimer::singleShot(0, [] {
        // Reset before the update, so that a command started from then on can post a refresh
        // again. The lambda captures no document, because one could be closed before the event
        // loop gets here; the update is given a null database instead.
        settledRefreshPosted = false;
        if (CFxStatusBar* bar = FxStatusBar())
            bar->UpdateModeMacro(nullptr, CFxString(u"MODEMACRO"));
    });
}

void CFxEditorReactorImpl::commandEnded(OdEdCommand* command, OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    // Done before the checks below, so the macro is refreshed even when there is no command or
    // command context.
    RefreshModeMacro(document);
    CFxCommandContext* commands = CommandContextOf(document);
    if (!command || !commands)
        return;
    CFxSelectionSet* selection = document->GetFxSelectionSet();
    CFxInputPointManagerImpl* points = PointManagerOf(document);
    const OdString name = command->globalName();
    // Grips are updated from the selected ids, so this has to come before the Clear below, which
    // would leave no ids to pass on. Only an outermost command does it.
    if (Contains(name, "GRIP") && commands->GetCommandCount() == 1 && selection && points)
        points->GetGripPointsImpl()->UpdateAll(selection->GetIdArray());
    // The operands' order matters: MayChangeSelection has to succeed before the token is
    // dereferenced. Commands registered from LISP keep the selection, as does MAINSELECT.
    if (!Contains(name, "MAINSELECT") && MayChangeSelection(*commands, false) &&
        !commands->GetCurrentCommandToken()->IsLISPRegisteredCommand()) {
        if (!selection)
            return;
        selection->Clear();
    }
    // Reached also when the selection was kept, so remove mode does not carry over from one
    // command into the next.
    if (selection)
        selection->SetRemoveMode(false);
}

void CFxEditorReactorImpl::commandCancelled(OdEdCommand*, OdEdCommandContext* context) {
    RefreshModeMacro(DocumentOf(context));
}

// Told while the command's error is being handled: the line names the command and the error.
void CFxEditorReactorImpl::commandFailed(OdEdCommand* command, OdEdCommandContext* context) {
    RefreshModeMacro(DocumentOf(context));
    CFxDocumentOutput::Get()->PrintLine(FailureText(command), DocumentOf(context));
}

// Has to be called while the exception is being handled, because current_exception is null outside
// a handler and the text then falls back to the general message. An error described as "Bad
// input.." in the command "line" gives "The command LINE failed: Bad input."
CFxString CFxEditorReactorImpl::FailureText(OdEdCommand* command) {
    QString reason;
    if (const std::exception_ptr error = std::current_exception()) {
        // Rethrowing is the way to get at the type of a stored exception. An exception of an
        // unlisted type leaves the reason empty and so leads to the general message.
        try {
            std::rethrow_exception(error);
        } catch (const OdError& e) {
            reason = CFxString(e.description()).toQString();
        } catch (const std::exception& e) {
            reason = QString::fromLocal8Bit(e.what());
        } catch (...) {
        }
    }
    reason = reason.trimmed();
    // The sentence built below ends with its own full stop, so those of the reason are removed
    // first.
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    const QString name = command ? CFxString(command->globalName()).toQString() : QString();
    if (reason.isEmpty() || name.isEmpty())
        return CFxUtils::getBaseString(3);
    // Both values go into one arg call, which replaces the markers in a single pass. With two
    // chained calls, a "%2" inside the command name would be taken for a marker.
    return CFxString(QCoreApplication::translate("CFxEditorReactorImpl", "The command %1 failed: %2.")
                         .arg(name.toUpper(), reason));
}

OdEdCommandPtr CFxEditorReactorImpl::unknownCommand(const OdString&, OdEdCommandContext*) {
    // A null pointer means that this reactor offers no substitute for the unknown name.
    return OdEdCommandPtr();
}

// ---------------------------------------------------------------------------------------------
// LISP: the document's extension object forgets its undo record of the evaluation.

void CFxEditorReactorImpl::lispWillStart(OdEdCommandContext* context, const OdString& expression) {
    CFxDocument* document = DocumentOf(context);
    if (CFxKVTDocumentLink* api = document ? document->GetKVTLink() : nullptr)
        api->ResetUndoGroup(CFxString(expression));
}

void CFxEditorReactorImpl::lispEnded(OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    RefreshModeMacro(document);
    if (CFxKVTDocumentLink* api = document ? document->GetKVTLink() : nullptr)
        api->ResetUndoGroupAgain();
}

void CFxEditorReactorImpl::lispCancelled(OdEdCommandContext* context) {
    // A cancelled evaluation needs the same macro refresh and undo group reset as one that ran to
    // its end.
    lispEnded(context);
}

// ---------------------------------------------------------------------------------------------
// Saving and attaching

void CFxEditorReactorImpl::beginSave(OdDbDatabase*, const OdString& intendedName) {
    NotifyExtensions(4, intendedName);
}

void CFxEditorReactorImpl::saveComplete(OdDbDatabase* database, const OdString& actualName) {
    CFxDocumentImpl* active = dynamic_cast<CFxDocumentImpl*>(ActiveDocument());
    // Only the active document's title is refreshed; saving another database leaves it alone. The
    // cast brings both sides to the same base type before the pointers are compared.
    if (active && database && static_cast<OdDbDatabase*>(active->GetFxDatabase()) == database) {
        if (CFxDocumentFrame* window = active->DocumentWindow())
            window->RefreshTitle();
    }
    NotifyExtensions(5, actualName);
}

void CFxEditorReactorImpl::beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase*) {
    // Only the outermost attach sets the database. If drawing A attaches B and B attaches C, the
    // depth goes 1, 2, 1, 0 and A stays remembered until the last step. A database that is not a
    // CFxDatabase is remembered as null, though its depth still counts.
    if (m_attachDepth == 0)
        m_attachingDatabase = dynamic_cast<CFxDatabase*>(toDb);
    ++m_attachDepth;
    NotifyExtensions(15, fileName);
}

void CFxEditorReactorImpl::EndOneAttach() {
    // An end without a begin leaves the count at 0 rather than below it.
    if (m_attachDepth > 0)
        --m_attachDepth;
    if (m_attachDepth == 0)
        m_attachingDatabase = nullptr;
}

void CFxEditorReactorImpl::abortAttach(OdDbDatabase*) {
    // Keeps the depth in step just as endAttach does, but sends the extensions no message.
    EndOneAttach();
}

void CFxEditorReactorImpl::endAttach(OdDbDatabase*) {
    EndOneAttach();
    NotifyExtensions(16, OdString());
}

// ---------------------------------------------------------------------------------------------
// Variables

void CFxEditorReactorImpl::sysVarChanged(OdDbDatabase* database, const OdString& name) {
    // At most one reaction runs, and it runs before the mode macro is updated, so the macro sees
    // what the handler changed. The macro update follows for every variable name, listed or not.
    for (const VariableReaction& reaction : s_reactions) {
        if (name == OdString(reaction.name)) {
            (this->*reaction.react)(database);
            break;
        }
    }
    if (CFxStatusBar* bar = FxStatusBar())
        bar->UpdateModeMacro(dynamic_cast<CFxDatabase*>(database), CFxString(name));
}

void CFxEditorReactorImpl::OnOSMODE(OdDbDatabase*) {
    CFxHostAppServicesImpl* host = FxHostAppServices();
    if (!host)
        return;
    const int osmode = host->getOSMODE();
    // Keeps "snaps are chosen" apart from "snaps are in effect". A value of 0 passes false, false
    // to the button; a nonzero value passes true, true, or false, true when the suspending bit is
    // set.
    const bool suspended = (osmode & CFxUtils::ConvertToOSMODE(15)) != 0;
    if (CFxStatusBar* bar = FxStatusBar())
        bar->UpdateESNAPButton(osmode != 0 && !suspended, osmode != 0);
    if (CFxInputPointManagerImpl* points = ActivePointManager())
        points->SetCurrentOSMODE(osmode);
}

void CFxEditorReactorImpl::OnORTHOMODE(OdDbDatabase* database) {
    if (!database)
        return;
    const bool ortho = database->getORTHOMODE();
    if (CFxStatusBar* bar = FxStatusBar())
        bar->UpdateORTHOButton(ortho);
    CFxHostAppServicesImpl* host = FxHostAppServices();
    // Ortho and polar tracking exclude each other, so turning ortho on clears the polar bit and
    // leaves the others: 24 becomes 16. If this change is notified in turn, OnDYNASNAP finds polar
    // off and does not touch ORTHOMODE, so the two handlers cannot keep calling each other.
    if (ortho && host)
        host->setDYNASNAP(static_cast<short>(host->getDYNASNAP() & ~kPolarTracking));
    if (CFxInputPointManagerImpl* points = ActivePointManager())
        points->EnableOrthoCalculation(ortho);
    CFxDocumentManager* manager = FxDocumentManager();
    CFxDatabase* drawing = dynamic_cast<CFxDatabase*>(database);
    // Stays null when the database belongs to no open document; the event is posted all the same.
    CFxDocument* document = manager && drawing ? manager->GetDocumentByDatabase(drawing) : nullptr;
    CFxDocumentOutput::Get()->PostToMainWindow(
        new CFxCustomEvent(document, CFxCustomEvent::kSystemVariableChanged));
}

void CFxEditorReactorImpl::OnLANGUAGE(OdDbDatabase*) {
    CFxSystemServices* services = GetFxSystemServices();
    if (services && services->GetMainFrame()) {
        // The translations in use stay; the menus are rebuilt from the customization of the new
        // language when the program next starts.
        CFxProfileManager* profiles = services->GetProfileManager();
        CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
        if (CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr)
            files->SetMenuFile(CFxString());
        return;
    }
    // Without a main frame there are no menus built yet to disagree with the new language, so the
    // translations are loaded at once.
    if (CFxHostAppServicesImpl* host = FxHostAppServices())
        LoadTranslations(static_cast<int>(host->getLANGUAGE()));
}

void CFxEditorReactorImpl::OnDYNASNAP(OdDbDatabase*) {
    CFxHostAppServicesImpl* host = FxHostAppServices();
    if (!host)
        return;
    const short dynasnap = host->getDYNASNAP();
    const bool polar = (dynasnap & kPolarTracking) != 0;
    const bool tracking = (dynasnap & kObjectTracking) != 0;
    CFxStatusBar* bar = FxStatusBar();
    if (bar)
        bar->UpdatePOLARButton(polar);
    // The other half of the exclusion in OnORTHOMODE. DYNASNAP is one value held by the host
    // services, whereas ORTHOMODE is stored in each drawing, so ortho has to be turned off in all
    // open documents and not just the active one.
    if (polar) {
        if (CFxDocumentManager* manager = FxDocumentManager()) {
            const int count = manager->GetDocumentCount();
            for (int i = 0; i < count; ++i) {
                CFxDocument* document = manager->GetDocument(static_cast<std::uint16_t>(i));
                if (CFxDatabase* database = document ? document->GetFxDatabase() : nullptr)
                    database->setORTHOMODE(false);
            }
        }
    }
    if (bar)
        bar->UpdateETRACKButton(tracking);
    if (CFxInputPointManagerImpl* points = ActivePointManager()) {
        points->EnableOtrackCalculation(tracking);
        // Works in one direction: polar tracking switches ortho off, but switching polar off does
        // not bring ortho back.
        if (polar)
            points->EnableOrthoCalculation(false);
    }
}

void CFxEditorReactorImpl::OnDYNMODE(OdDbDatabase*) {
    CFxHostAppServicesImpl* host = FxHostAppServices();
    CFxStatusBar* bar = FxStatusBar();
    // Zero and negative values both show the button as off.
    if (host && bar)
        bar->UpdateDYNButton(host->getDYNMODE() > 0);
}

void CFxEditorReactorImpl::OnLOCKUI(OdDbDatabase*) {
    CFxSystemServices* services = GetFxSystemServices();
    if (CFxUI* ui = services ? services->GetUI() : nullptr)
        ui->ApplyToolbarLocks();
    if (CFxMainFrame* frame = FxMainFrame())
        frame->OnLockUIChanged();
}

void CFxEditorReactorImpl::OnPICKADD(OdDbDatabase*) {
    if (CFxMainFrame* frame = FxMainFrame())
        frame->UpdatePickAddButton();
}

void CFxEditorReactorImpl::OnLWDISPSCALE(OdDbDatabase*) {
    CFxDocument* document = ActiveDocument();
    CFxDisplayDevice* device = document ? document->GetFxDisplayDevice() : nullptr;
    if (CFxDrawContext* context = device ? device->GetDrawContext() : nullptr)
        context->Refresh(false, true);
}

// How the grid is thinned and where it stops show at once in the active drawing's view.
void CFxEditorReactorImpl::OnGridLook(OdDbDatabase*) {
    CFxDocument* document = ActiveDocument();
    CFxDisplayDevice* device = document ? document->GetFxDisplayDevice() : nullptr;
    if (CFxDrawContext* context = device ? device->GetDrawContext() : nullptr)
        context->Refresh(false, false);
}

// ---------------------------------------------------------------------------------------------
// Translations

namespace {

// The code is one more than the row's index, because LoadTranslations picks the row with code - 1.
// A row inserted or moved without regard to this would load the wrong language.
struct LanguageRow {
    int code;
    const char* folder;
    QLocale::Language language;
    QLocale::Country country;
};

// Codes 1 to 20 in order; the two Chinese rows keep their script in a sub-folder of "chinese".
const LanguageRow kLanguages[] = {
    {1, "german", QLocale::German, QLocale::AnyCountry},
    {2, "english", QLocale::English, QLocale::AnyCountry},
    {3, "turkish", QLocale::Turkish, QLocale::AnyCountry},
    {4, "hungarian", QLocale::Hungarian, QLocale::AnyCountry},
    {5, "polish", QLocale::Polish, QLocale::AnyCountry},
    {6, "japanese", QLocale::Japanese, QLocale::AnyCountry},
    {7, "french", QLocale::French, QLocale::AnyCountry},
    {8, "chinese/traditional", QLocale::Chinese, QLocale::China},
    {9, "chinese/simplified", QLocale::Chinese, QLocale::China},
    {10, "italian", QLocale::Italian, QLocale::AnyCountry},
    {11, "spanish", QLocale::Spanish, QLocale::AnyCountry},
    {12, "greek", QLocale::Greek, QLocale::AnyCountry},
    {13, "korean", QLocale::Korean, QLocale::AnyCountry},
    {14, "vietnamese", QLocale::Vietnamese, QLocale::AnyCountry},
    {15, "catalan", QLocale::Catalan, QLocale::AnyCountry},
    {16, "thai", QLocale::Thai, QLocale::AnyCountry},
    {17, "dutch", QLocale::Dutch, QLocale::AnyCountry},
    {18, "russian", QLocale::Russian, QLocale::AnyCountry},
    {19, "portuguese", QLocale::Portuguese, QLocale::Brazil},
    {20, "czech", QLocale::Czech, QLocale::AnyCountry},
};

// The order is part of the contract with the installer, which receives the translators in this
// sequence. Adding a name changes the number it receives.
const char* const kTranslationFiles[] = {"kernel", "commands", "gui", "properties", "qt", "harrowby"};

FxTranslatorsInstaller g_installer = nullptr;

// Takes ownership of the translators in either case: the installer gets them, or they are deleted
// here. The caller must not use them afterwards.
void Install(const std::vector<QTranslator*>& translators) {
    if (g_installer) {
        g_installer(translators);
        return;
    }
    for (QTranslator* translator : translators)
        delete translator;
}

} // namespace

// Has to be set before a load whose translations are to be used, since a load without an installer
// discards its translators. Null returns to that state.
void SetFxTranslatorsInstaller(FxTranslatorsInstaller installer) {
    g_installer = installer;
}

int LanguageCodeForLocale(const QLocale& locale) {
    // Chinese is settled before the search because two rows share the language and the loop would
    // stop at the first, code 8, whatever the script.
    if (locale.language() == QLocale::Chinese)
        return CFxUtils::isChineseSimplified(locale) ? 9 : 8;
    for (const LanguageRow& row : kLanguages) {
        // The country is not compared, so a Portuguese locale from any country gives 19. A
        // language without a row, such as Danish, drops out of the loop and gives 2.
        if (row.language == locale.language())
            return row.code;
    }
    return 2;
}

void LoadTranslations(int languageCode) {
    LoadTranslations(languageCode, QLocale::system());
}

void LoadTranslations(int languageCode, const QLocale& systemLocale) {
    // Code 0 is resolved first, so a German system locale turns it into 1 before the range check.
    // Values such as -1 or 21 leave before the default locale or the translators are touched.
    const int code = languageCode == 0 ? LanguageCodeForLocale(systemLocale) : languageCode;
    if (code < 1 || code > 20)
        return;
    const LanguageRow& row = kLanguages[code - 1];
    // Comes before the folder checks, so the default locale changes even when no translation
    // folder is found and the function returns early.
    QLocale::setDefault(QLocale(row.language, row.country));

    const QString base =
        CFxUtils::applicationDirPath().toQString() + QDir::separator() + QStringLiteral("messages");
    // Code 9 leads to "messages/chinese/simplified", written with the platform's separators. If
    // that is not a folder, the files are looked for directly in "messages".
    QString folder = QDir::toNativeSeparators(base + QLatin1Char('/') + QLatin1String(row.folder));
    if (!QFileInfo(folder).isDir()) {
        folder = QDir::toNativeSeparators(base);
        if (!QFileInfo(folder).isDir())
            return;
    }
    std::vector<QTranslator*> translators;
    // Once one file fails to load, the rest are not tried, but their empty translators are still
    // added so that the installer gets the full set. If "gui" fails, "kernel" and "commands" are
    // loaded and the other four stay empty.
    bool loading = true;
    for (const char* file : kTranslationFiles) {
        auto* translator = new QTranslator;
        if (loading)
            loading = translator->load(QLatin1String(file), folder);
        translators.push_back(translator);
    }
    Install(translators);
}
