/*
 * Checks how the editor walks its reactors when callbacks add, remove, destroy or throw during a
 * notification. Recorders write each event into a log and then run an optional action, which lets
 * a test change the registrations in the middle of a walk. Table cases run against a fresh scene
 * and compare the whole log, so missing, extra and misordered calls all show up. Separate tests
 * cover reactor lifetime, reference counts and questions about unknown commands.
 */
#include "OdEditorImpl.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <string>
#include <thread>
#include <vector>

namespace {

typedef std::vector<std::string> Log;

// Only the presence of a database is recorded, not its identity: ERRNO with a database gives
// "db:ERRNO", without one "-:ERRNO".
std::string describe(OdDbDatabase* db, const OdString& text) {
    return (db ? "db:" : "-:") + text.toUtf8();
}

// An editor reactor that logs what it hears and may act inside the callback.
class Recorder : public OdEditorReactor {
public:
    std::string name;
    Log* log = nullptr;
    // Runs after the event is logged, so the reactor's own entry stands even when the action
    // throws or removes a registration.
    std::function<void()> onCallback;

    void sysVarWillChange(OdDbDatabase* db, const OdString& var) override { hear("will", db, var); }
    void sysVarChanged(OdDbDatabase* db, const OdString& var) override { hear("changed", db, var); }
    void beginSave(OdDbDatabase* db, const OdString& file) override { hear("beginSave", db, file); }
    void saveComplete(OdDbDatabase* db, const OdString& file) override { hear("saveComplete", db, file); }
    void abortSave(OdDbDatabase* db) override { hear("abortSave", db, OdString()); }
    void databaseConstructed(OdDbDatabase* db) override { hear("constructed", db, OdString()); }
    void beginDwgOpen(const OdString& file) override { hear("beginOpen", nullptr, file); }
    void modelessOperationWillStart(const OdString& what) override { hear("modeless", nullptr, what); }
    void modelessOperationEnded(const OdString& what) override { hear("modelessEnded", nullptr, what); }

private:
    // Common end of the callbacks above. The log pointer must be set before the first
    // notification, as it is used unchecked.
    void hear(const char* what, OdDbDatabase* db, const OdString& text) {
        log->push_back(name + " " + what + " " + describe(db, text));
        if (onCallback)
            onCallback();
    }
};

// Hears application events only: it is not an editor reactor.
class EventOnly : public OdRxEventReactor {
public:
    Log* log = nullptr;
    void beginSave(OdDbDatabase* db, const OdString& file) override {
        log->push_back("N beginSave " + describe(db, file));
    }
    void saveComplete(OdDbDatabase* db, const OdString& f) override {
        log->push_back("N saveComplete " + describe(db, f));
    }
    void abortSave(OdDbDatabase* db) override { log->push_back("N abortSave " + describe(db, OdString())); }
    void databaseConstructed(OdDbDatabase* db) override {
        log->push_back("N constructed " + describe(db, OdString()));
    }
};

// Lets a test see whether the editor's lock is still held once a walk has ended.
class ProbeEditor : public OdEditorImpl {
public:
    // The attempt runs on a second thread because the calling thread could relock a recursive
    // mutex it already holds, which would hide a leaked lock. The join comes before the result is
    // read, so the flag is not accessed by both threads at once.
    bool lockedForOtherThreads() {
        bool acquired = false;
        std::thread([&] {
            acquired = m_mutex.try_lock();
            if (acquired)
                m_mutex.unlock();
        }).join();
        return !acquired;
    }
};

// One editor with its log and recorders, built anew for each table case. The recorder list keeps
// its own references, so raw pointers captured by callbacks stay valid after the editor lets a
// reactor go.
struct Scene {
    OdSmartPtr<ProbeEditor> editor = OdRxObjectImpl<ProbeEditor>::createObject();
    Log log;
    std::vector<OdSmartPtr<Recorder>> recorders;
    OdDbDatabase* db = reinterpret_cast<OdDbDatabase*>(this); // never dereferenced

    // Returns a borrowed pointer that lives as long as the scene. With registerIt false the
    // recorder is prepared but unknown to the editor, ready to be added from a callback.
    Recorder* add(const char* name, bool registerIt = true) {
        OdSmartPtr<Recorder> r = OdRxObjectImpl<Recorder>::createObject();
        r->name = name;
        r->log = &log;
        recorders.push_back(r);
        if (registerIt)
            editor->addReactor(r);
        return r.get();
    }
};

// A reactor that its owner keeps (counting does nothing) and that leaves the editor when it is
// destroyed, as the widgets of the shell do.
struct OwnedRecorder : OdStaticRxObject<Recorder> {
    // Must be set before destruction, because the destructor uses it without a check.
    OdEditorImpl* editor = nullptr;
    ~OwnedRecorder() override { editor->removeReactor(this); }
};

// What takes the memory of a destroyed reactor afterwards: it counts every call it gets.
struct Reused : OdStaticRxObject<OdRxEventReactor> {
    // Has to point at a counter before anything calls addRef or release, as both write through it.
    int* touched = nullptr;
    void addRef() override { ++*touched; }
    void release() override { ++*touched; }
};

struct Case {
    const char* title;
    std::function<void(Scene&)> run;
    Log expected;
};

} // namespace

TEST(OdEditorImpl, NotificationWalkEdgeCases) {
    const Case cases[] = {
        {"no reactors: nothing happens",
         [](Scene& s) { s.editor->fire_sysVarChanged(nullptr, OdString("OSMODE")); },
         {}},
        {"arguments pass unchanged, host variables with a null database",
         [](Scene& s) {
             s.add("A");
             s.editor->fire_sysVarWillChange(nullptr, OdString("OSMODE"));
             s.editor->fire_sysVarChanged(s.db, OdString("ERRNO"));
             s.editor->fire_beginSave(s.db, OdString("a.dwg"));
             s.editor->fire_saveComplete(s.db, OdString("b.dwg"));
             s.editor->fire_abortSave(s.db);
         },
         {"A will -:OSMODE", "A changed db:ERRNO", "A beginSave db:a.dwg", "A saveComplete db:b.dwg",
          "A abortSave db:"}},
        {"a reactor removed mid-walk is skipped",
         [](Scene& s) {
             Recorder* a = s.add("A");
             Recorder* b = s.add("B");
             s.add("C");
             // A acts while the walk is under way: B, next in line, must be passed over while C is
             // still reached.
             a->onCallback = [&s, b] { s.editor->removeReactor(b); };
             s.editor->fire_sysVarWillChange(nullptr, OdString("V"));
         },
         {"A will -:V", "C will -:V"}},
        {"modeless operations reach the editor reactors still registered, not the others",
         [](Scene& s) {
             OdSmartPtr<EventOnly> n = OdRxObjectImpl<EventOnly>::createObject();
             n->log = &s.log;
             s.editor->addReactor(n);
             Recorder* a = s.add("A");
             Recorder* b = s.add("B");
             // B leaves during the start notification, so it hears neither the start nor the end.
             // EventOnly is registered first but is skipped both times, as it is no editor
             // reactor.
             a->onCallback = [&s, b] { s.editor->removeReactor(b); };
             s.editor->fire_modelessOperationWillStart(OdString("PROPERTY_VALUE"));
             // Cleared so that the second notification does not try to remove B again.
             a->onCallback = nullptr;
             s.editor->fire_modelessOperationEnded(OdString("PROPERTY_VALUE"));
         },
         {"A modeless -:PROPERTY_VALUE", "A modelessEnded -:PROPERTY_VALUE"}},
        {"a reactor added mid-walk first hears the next notification",
         [](Scene& s) {
             Recorder* a = s.add("A");
             Recorder* d = s.add("D", false);
             // A hears both V1 and V2, so its action runs twice; the flag keeps D from being
             // registered a second time. It is shared so that it lives as long as the stored
             // callback.
             auto added = std::make_shared<bool>(false);
             a->onCallback = [&s, d, added] {
                 if (!*added)
                     s.editor->addReactor(d);
                 *added = true;
             };
             s.editor->fire_sysVarChanged(nullptr, OdString("V1"));
             s.editor->fire_sysVarChanged(nullptr, OdString("V2"));
         },
         {"A changed -:V1", "A changed -:V2", "D changed -:V2"}},
        {"a reactor registered twice is called twice, and removing drops one registration",
         [](Scene& s) {
             Recorder* a = s.add("A");
             // Two registrations give two entries for the first notification. One removal leaves
             // one registration and one more entry, three in all.
             s.editor->addReactor(a);
             s.editor->fire_abortSave(nullptr);
             s.editor->removeReactor(a);
             s.editor->fire_abortSave(nullptr);
         },
         {"A abortSave -:", "A abortSave -:", "A abortSave -:"}},
        {"a non-editor reactor hears the application events but no editor events",
         [](Scene& s) {
             OdSmartPtr<EventOnly> n = OdRxObjectImpl<EventOnly>::createObject();
             n->log = &s.log;
             // N is registered before E, so where both hear an event N's entry comes first. System
             // variable changes and the start of a drawing open reach E alone.
             s.editor->addReactor(n);
             s.add("E");
             s.editor->fire_sysVarWillChange(nullptr, OdString("V"));
             s.editor->fire_sysVarChanged(nullptr, OdString("V"));
             s.editor->fire_beginSave(s.db, OdString("x"));
             s.editor->fire_saveComplete(s.db, OdString("x"));
             s.editor->fire_abortSave(s.db);
             s.editor->fire_databaseConstructed(s.db);
             s.editor->fire_beginDwgOpen(OdString("y"));
         },
         {"E will -:V", "E changed -:V", "N beginSave db:x", "E beginSave db:x", "N saveComplete db:x",
          "E saveComplete db:x",
          "N abortSave db:", "E abortSave db:", "N constructed db:", "E constructed db:", "E beginOpen -:y"}},
        {"a throwing reactor ends the walk, reaches the sender and leaves the lock free",
         [](Scene& s) {
             Recorder* a = s.add("A");
             s.add("B");
             // The exception leaves the walk before B is reached, so B has no entry for V.
             a->onCallback = [] { throw OdError(eInvalidInput); };
             EXPECT_THROW(s.editor->fire_sysVarWillChange(nullptr, OdString("V")), OdError);
             // A lock still held here would block other threads from the editor; the following
             // notification to W shows that both registrations also survived the throw.
             EXPECT_FALSE(s.editor->lockedForOtherThreads());
             a->onCallback = nullptr;
             s.editor->fire_sysVarChanged(nullptr, OdString("W"));
         },
         {"A will -:V", "A changed -:W", "B changed -:W"}},
    };
    for (const Case& c : cases) {
        // A new scene per case keeps log entries and registrations from carrying over into the
        // next one.
        Scene scene;
        c.run(scene);
        EXPECT_EQ(scene.log, c.expected) << c.title;
    }
}

TEST(OdEditorImpl, AReactorDestroyedByAnEarlierCallbackIsNotTouchedAgain) {
    OdEditorImplPtr editor = OdRxObjectImpl<OdEditorImpl>::createObject();
    Log log;
    OdSmartPtr<Recorder> a = OdRxObjectImpl<Recorder>::createObject();
    a->name = "A";
    a->log = &log;
    // Large and strictly aligned enough for either type, so the second object can be built at
    // exactly the address of the first.
    std::aligned_union_t<0, OwnedRecorder, Reused> storage;
    auto* b = new (&storage) OwnedRecorder;
    b->name = "B";
    b->log = &log;
    b->editor = editor.get();
    editor->addReactor(a);
    // Counting does nothing for this reactor, so the editor's reference cannot keep it alive; its
    // destructor has to deregister it instead.
    editor->addReactor(b);
    int touched = 0;
    a->onCallback = [&] {
        // The destructor takes B out of the editor, and the counting object then occupies its
        // memory. The running walk must notice the removal before it calls anything on the old
        // pointer, even addRef or release.
        b->~OwnedRecorder();
        auto* reused = new (&storage) Reused;
        reused->touched = &touched;
    };
    editor->fire_sysVarChanged(nullptr, OdString("V"));
    EXPECT_EQ(log, Log{"A changed -:V"});
    // The log alone would miss a stray reference count call, which is what the counter catches.
    EXPECT_EQ(touched, 0) << "the destroyed reactor's memory was called";
    // Objects made by placement new need an explicit destructor call; the storage itself goes with
    // the scope.
    reinterpret_cast<Reused*>(&storage)->~Reused();
}

TEST(OdEditorImpl, EditorHoldsAReferenceToEachRegistration) {
    OdEditorImplPtr editor = OdRxObjectImpl<OdEditorImpl>::createObject();
    OdSmartPtr<Recorder> r = OdRxObjectImpl<Recorder>::createObject();
    editor->addReactor(r);
    editor->addReactor(r);
    // One reference belongs to the local pointer and one to each of the two registrations, so 1 +
    // 2 = 3.
    EXPECT_EQ(r->numRefs(), 3);
    editor->removeReactor(r);
    editor->removeReactor(r);
    EXPECT_EQ(r->numRefs(), 1);
    EXPECT_TRUE(editor->reactors().isEmpty());
}

namespace {

// An editor reactor that is also a command-stack reactor: it logs the unknown names it is asked for.
struct UnknownNameListener : OdEditorReactor, OdEdCommandStackReactor {
    std::string name;
    Log* log = nullptr;
    // Runs after the name is logged and before the answer is returned, so registrations can change
    // between two reactors being asked.
    std::function<void()> onCallback;
    OdEdCommandPtr unknownCommand(const OdString& command, OdEdCommandContext*) override {
        log->push_back(name + " unknown " + command.toUtf8());
        if (onCallback)
            onCallback();
        // Supplies no command, so the question would pass on to the next registered reactor.
        return OdEdCommandPtr();
    }
};

} // namespace

TEST(OdEditorImpl, AnUnknownNameIsNotAskedOfAReactorRemovedMeanwhile) {
    OdEditorImplPtr editor = OdRxObjectImpl<OdEditorImpl>::createObject();
    Log log;
    OdSmartPtr<UnknownNameListener> a = OdRxObjectImpl<UnknownNameListener>::createObject();
    OdSmartPtr<UnknownNameListener> b = OdRxObjectImpl<UnknownNameListener>::createObject();
    a->name = "A";
    b->name = "B";
    a->log = b->log = &log;
    editor->addReactor(a);
    editor->addReactor(b);
    // B is still registered when the question starts and is removed while A answers, so the log
    // must hold A's entry alone.
    a->onCallback = [&] { editor->removeReactor(b); };
    EXPECT_TRUE(editor->fire_unknownCommand(OdString("FOO"), nullptr).isNull());
    EXPECT_EQ(log, Log{"A unknown FOO"});
}
