/*
 * Gives each test a new drawing, a fake document environment that it steers through public fields,
 * and reactors that log notifications. SetUp makes the drawing through the test's host services
 * and then installs the fake; TearDown uninstalls it while the fixture's members still exist.
 * Reactors that share one trace show the order in which notifications reach them. The fake answers
 * from its fields and notes what the program prints, searches for or clears, so a test sets the
 * fields, calls the drawing and then reads the notes.
 */
#pragma once
// Drawings of the program's database class, with the SDK running and the database variables bound
// into the system-variable dictionary once for the whole test program.

#include "CFxDatabaseEnvironment.h"
#include "CFxDatabaseImpl.h"
#include "CFxResBufVariant.h"
#include "FxSavedSdkAccessors.h"
#include "OdDbHostAppServices.h"
#include "OdEditorImpl.h"
#include "OdRxInit.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

// Host services whose databases are CFxDatabaseImpl.
class FxTestHostServices : public OdDbHostAppServices {
public:
    // newDatabase depends on this class, because it casts the created database without a check.
    OdRxClass* databaseClass() const override { return CFxDatabaseImpl::desc(); }
};

// A database reactor that writes every variable notification into a shared trace.
class FxTraceDatabaseReactor : public CFxDatabaseReactor {
public:
    // The trace is held by reference and must outlive the reactor.
    FxTraceDatabaseReactor(std::string tag, std::vector<std::string>& trace)
        : m_tag(std::move(tag)), m_trace(trace) {}
    void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override {
        m_trace.push_back(m_tag + " will " + name.toUtf8());
    }
    void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override {
        m_trace.push_back(m_tag + " changed " + name.toUtf8());
    }
    // The variable's own notification puts the name before the word, as in "A HPNAME will", while
    // the general one gives "A will HPNAME". The trace thus tells the two apart.
    void headerSysVar_HPNAME_WillChange(const OdDbDatabase*) override {
        m_trace.push_back(m_tag + " HPNAME will");
    }
    void headerSysVar_HPNAME_Changed(const OdDbDatabase*) override {
        m_trace.push_back(m_tag + " HPNAME changed");
    }
    void headerSysVar_SNAPANG_WillChange(const OdDbDatabase*) override {
        m_trace.push_back(m_tag + " SNAPANG will");
    }

private:
    std::string m_tag;
    std::vector<std::string>& m_trace;
};

// An editor reactor that writes the variable notifications into a shared trace; an optional probe
// adds what it sees at that moment.
class FxTraceEditorReactor : public OdEditorReactor {
public:
    explicit FxTraceEditorReactor(std::vector<std::string>& trace) : m_trace(trace) {}
    void sysVarWillChange(OdDbDatabase* db, const OdString& name) override { note("editor will", db, name); }
    void sysVarChanged(OdDbDatabase* db, const OdString& name) override { note("editor changed", db, name); }
    // Called during the notification, so it can show whether a value has already changed at that
    // moment. Left empty, it adds nothing.
    std::function<std::string()> probe;

private:
    void note(const char* what, OdDbDatabase* db, const OdString& name) {
        // Without a drawing an entry reads "editor will HPSCALE (no drawing)", with the probe's
        // text, if there is one, after a blank.
        m_trace.push_back(std::string(what) + " " + name.toUtf8() + (db ? "" : " (no drawing)") +
                          (probe ? " " + probe() : std::string()));
    }
    std::vector<std::string>& m_trace;
};

// Replaces the saved SDK accessors of one view-derived variable for the life of the guard.
template <int ID> class FxSdkAccessorsGuard {
public:
    // The old accessors are saved before the body overwrites them. They are static for each ID, so
    // the replacement holds for the whole program until the guard ends.
    FxSdkAccessorsGuard(OdSysVarInfo::GetFn getter, OdSysVarInfo::SetFn setter)
        : m_getter(FxSavedSdkAccessors<ID>::getter), m_setter(FxSavedSdkAccessors<ID>::setter) {
        FxSavedSdkAccessors<ID>::getter = getter;
        FxSavedSdkAccessors<ID>::setter = setter;
    }
    ~FxSdkAccessorsGuard() {
        FxSavedSdkAccessors<ID>::getter = m_getter;
        FxSavedSdkAccessors<ID>::setter = m_setter;
    }
    // A copy would put the saved accessors back a second time, perhaps over those of a later
    // guard.
    FxSdkAccessorsGuard(const FxSdkAccessorsGuard&) = delete;
    FxSdkAccessorsGuard& operator=(const FxSdkAccessorsGuard&) = delete;

private:
    OdSysVarInfo::GetFn m_getter;
    OdSysVarInfo::SetFn m_setter;
};

// A document environment the tests steer.
class FxFakeDatabaseEnvironment : public CFxDatabaseEnvironment {
public:
    bool HasDocument(const OdDbDatabase* db) const override { return db == document; }
    short CommandActivity(const OdDbDatabase*) const override { return activity; }
    OdString CommandNames(const OdDbDatabase*) const override { return OdString("LINE'ZOOM"); }
    OdString LastCommandLine(const OdDbDatabase*) const override { return OdString("_LINE 0,0"); }
    short OpenFormatVersion(const OdDbDatabase*) const override { return 27; }
    void ClearCommandRepeat(const OdDbDatabase* db) override { cleared.push_back(db); }
    std::vector<QString> DrawingsPaths() const override { return drawingsPaths; }
    OdTimeStamp Now() const override { return now; }
    OdTimeStamp LocalNow() const override { return localNow; }
    bool HasActiveDocument() const override { return active != nullptr; }
    // Separate from the document field: a drawing can be active without having a document here, so
    // a test that needs both must set both.
    OdDbDatabase* ActiveDocumentDatabase() const override { return active; }
    OdString CurrentCommandName() const override { return commandName; }
    void Print(const CFxString& text) override { printed.push_back(text.toQString().toStdString()); }
    void PrintLine(const CFxString& text) override {
        printed.push_back("\n" + text.toQString().toStdString());
    }
    bool SetWorkingSelection(const OdDbDatabase* db, const std::vector<OdDbObjectId>& ids) override {
        // The comma expression stores the ids and yields true. For a drawing without the document
        // it answers false and leaves the set as it was.
        return HasDocument(db) && (workingSet = ids, true);
    }
    bool ClearWorkingSelection(const OdDbDatabase* db) override {
        return HasDocument(db) && (workingSet.clear(), true);
    }
    std::vector<CFxDocumentView*> DocumentViews(const OdDbDatabase* db) const override {
        return HasDocument(db) ? views : std::vector<CFxDocumentView*>();
    }

    // Finds the names of files, letter case ignored; every search is noted.
    CFxString FindFile(const CFxString& name, bool reportMissing, OdDbDatabase*, int hint) override {
        // Noted before the lookup, so failed searches appear as well, for example "a.shx reported
        // hint 4".
        searches.push_back(name.toQString().toStdString() + (reportMissing ? " reported" : "") + " hint " +
                           std::to_string(hint));
        // The wanted name is put in upper case but the keys are not, so a key with lower-case
        // letters is never found.
        const auto found = files.find(name.toQString().toUpper());
        return found == files.end() ? CFxString() : CFxString(found->second);
    }

    // Advances the clock by whole seconds.
    void Advance(int seconds) { now = now + OdTimeStamp(0, seconds * 1000); }

    // The clock stands still until Advance moves it. The local time below does not move with it
    // and must be set by the test.
    OdTimeStamp now = OdTimeStamp(2460000, 0);
    OdTimeStamp localNow = OdTimeStamp(2460000, 0);
    OdDbDatabase* active = nullptr;
    OdString commandName;
    std::vector<std::string> printed;
    std::vector<OdDbObjectId> workingSet;
    std::vector<CFxDocumentView*> views;
    const OdDbDatabase* document = nullptr;
    short activity = 0;
    std::vector<const OdDbDatabase*> cleared;
    std::vector<QString> drawingsPaths;
    // Upper-cased name to path.
    std::map<QString, QString> files;
    std::vector<std::string> searches;
};

class DatabaseVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The drawing is made before the fake is installed, so its creation does not see the
        // fake's clock.
        db = newDatabase();
        CFxDatabaseEnvironment::Install(&environment);
    }
    // The installed pointer refers to a member of the fixture, so it must be withdrawn before that
    // member is destroyed.
    void TearDown() override { CFxDatabaseEnvironment::Install(nullptr); }

    CFxDatabaseImplPtr newDatabase() {
        OdDbDatabasePtr made = services.createDatabase();
        // The new pointer takes its own reference while the first still holds one, so the drawing
        // survives the return.
        return CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
    }
    OdEditorImpl* editor() { return static_cast<OdEditorImpl*>(odedEditor()); }

    // Declared before the drawing, so it is destroyed after it: members go in reverse order, and
    // the drawing's end can still use its host services.
    OdStaticRxObject<FxTestHostServices> services;
    FxFakeDatabaseEnvironment environment;
    CFxDatabaseImplPtr db;
};

// The OdError code that f raises, or eOk.
OdResult FxErrorOf(const std::function<void()>& f);
