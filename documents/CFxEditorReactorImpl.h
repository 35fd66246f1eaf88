#pragma once
// The program's one editor reactor. It hears the editor's, the command stack's and the LISP
// engine's events for every document and keeps the rest of the program in step with them: one
// undo group per command, the pick-first set dropped where a command does not use it, grips and
// selection refreshed after a command, the status-bar toggles and drawing aids following their
// variables, extension programs told about saves and reference attaches, and the database that
// attaches a reference remembered for file searches beside it.

#include "CFxString.h"
#include "CFxEditorReactor.h"

#include <vector>

class CFxDatabase;
class CFxDocument;
class QLocale;
class QTranslator;

class CFxEditorReactorImpl : public CFxEditorReactor {
public:
    void initialDwgFileOpenComplete(OdDbDatabase*) override {}
    void databaseConstructed(OdDbDatabase*) override {}
    void databaseToBeDestroyed(OdDbDatabase*) override {}
    void beginSave(OdDbDatabase* database, const OdString& intendedName) override;
    void saveComplete(OdDbDatabase* database, const OdString& actualName) override;
    void dxfInComplete(OdDbDatabase*) override {}
    void endDeepClone(OdDbDatabase*) override {}

    void beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb) override;
    void otherAttach(OdDbDatabase*, OdDbDatabase*) override {}
    void abortAttach(OdDbDatabase* fromDb) override;
    void endAttach(OdDbDatabase* toDb) override;
    void redirected(const OdString&, const OdString&) override {}
    void sysVarChanged(OdDbDatabase* database, const OdString& name) override;
    void sysVarWillChange(OdDbDatabase*, const OdString&) override {}

    void commandAdded(OdEdCommand*) override {}
    void commandWillBeRemoved(OdEdCommand*) override {}
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandCancelled(OdEdCommand*, OdEdCommandContext* context) override;
    // The line a failed command leaves: the command and the error it failed with, or the plain
    // "Command failed." where the error has no words.
    static CFxString FailureText(OdEdCommand* command);
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;
    OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext* context) override;

    void lispWillStart(OdEdCommandContext* context, const OdString& expression) override;
    void lispEnded(OdEdCommandContext* context) override;
    void lispCancelled(OdEdCommandContext* context) override;

    // The drawing that started the outermost reference attach in progress; null when none runs or
    // it is not one of the program's drawings.
    CFxDatabase* GetAttachingDatabase() const { return m_attachingDatabase; }
    int GetAttachDepth() const { return m_attachDepth; }

    // The document an event belongs to: the context when it is a document, else the active one.
    static CFxDocument* DocumentOf(OdRxObject* context);
    // Evaluates the status bar's mode macro again, now and from the event loop.
    static void RefreshModeMacro(CFxDocument* document);

private:
    void OnOSMODE(OdDbDatabase* database);
    void OnORTHOMODE(OdDbDatabase* database);
    void OnLANGUAGE(OdDbDatabase* database);
    void OnDYNASNAP(OdDbDatabase* database);
    void OnDYNMODE(OdDbDatabase* database);
    void OnLOCKUI(OdDbDatabase* database);
    void OnPICKADD(OdDbDatabase* database);
    void OnLWDISPSCALE(OdDbDatabase* database);
    void OnGridLook(OdDbDatabase* database);
    void EndOneAttach();

    struct VariableReaction {
        const char* name;
        void (CFxEditorReactorImpl::*react)(OdDbDatabase* database);
    };
    static const VariableReaction s_reactions[];

    // Not referenced: valid only while the attach runs.
    CFxDatabase* m_attachingDatabase = nullptr;
    int m_attachDepth = 0;
};

typedef OdSmartPtr<CFxEditorReactorImpl> CFxEditorReactorImplPtr;

// Loads the translations of a language (a LANGUAGE value 1 to 20; 0 picks it from the system
// locale) from the program's "messages" folder, sets the default locale and hands the six
// translators to the installer. Codes outside 1 to 20 change nothing; a missing language folder
// falls back to "messages" itself, and a missing "messages" keeps the installed translations.
void LoadTranslations(int languageCode);
// The same with the locale that code 0 follows given.
void LoadTranslations(int languageCode, const QLocale& systemLocale);
// The language code a system locale chooses: its language's row, 2 (English) for one not listed.
int LanguageCodeForLocale(const QLocale& locale);

// Receives the six translators of a load, in order, and owns them from then on. The program
// installs them in the application; without an installer they are deleted.
typedef void (*FxTranslatorsInstaller)(const std::vector<QTranslator*>& translators);
void SetFxTranslatorsInstaller(FxTranslatorsInstaller installer);
