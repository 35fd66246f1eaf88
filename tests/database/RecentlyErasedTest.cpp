// The recently erased list of a drawing: which commands record, which clear, and which erasures
// count, as the command stack's events reach the list through the SDK editor.

#include "CFxRecentlyErased.h"
#include "DatabaseVariablesFixture.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdEdCancel.h"

#include <functional>

namespace {
// A command whose name and action the test sets, so that one class can stand for any command name
// the list reacts to.
class ScriptedCommand : public OdEdCommand {
public:
    const OdString groupName() const override { return OdString("TEST"); }
    const OdString globalName() const override { return name; }
    // Without a body the command does nothing, but it still passes through the command stack under
    // its name.
    void execute(OdEdCommandContext*) override {
        if (body)
            body();
    }
    OdString name;
    std::function<void()> body;
};

// Runs a command through the command stack; a cancel or failure of the body ends it that way.
void RunCommand(const char* name, std::function<void()> body = {}) {
    OdSmartPtr<ScriptedCommand> command = OdRxObjectImpl<ScriptedCommand>::createObject();
    command->name = OdString(name);
    command->body = std::move(body);
    // The stack lets the body's exception out to its caller. It is swallowed here so that the test
    // can go on to compare the list.
    try {
        odedRegCmds()->executeCommand(command.get(), nullptr);
    } catch (const OdEdCancel&) {
    } catch (const OdError&) {
    }
}

std::vector<OdDbObjectId> AddLines(OdDbDatabase* db, int count) {
    OdDbBlockTableRecordPtr space(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    std::vector<OdDbObjectId> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(space->appendOdDbEntity(OdDbLine::createObject()));
    return ids;
}

// The second argument of safeOpenObject also opens erased objects; without it an unerase (erasing
// = false) could not open its line.
void Erase(const OdDbObjectId& id, bool erasing = true) {
    id.safeOpenObject(OdDb::kForWrite, true)->erase(erasing);
}
} // namespace

class RecentlyErasedTest : public DatabaseVariablesTest {
protected:
    // Copies the ids out of the current drawing's list, in list order, so that they compare with a
    // std::vector. It needs db to be set.
    std::vector<OdDbObjectId> Listed() {
        const OdArray<OdDbObjectId>& ids = db->GetRecentlyErased()->GetErasedObjects();
        return std::vector<OdDbObjectId>(ids.begin(), ids.end());
    }
};

TEST_F(RecentlyErasedTest, CommandsRecordAndClearTheList) {
    struct Case {
        const char* name;
        // Runs commands over lines a, b, c of the drawing and another drawing's line; answers
        // the ids the list must hold afterwards.
        std::function<std::vector<OdDbObjectId>(const std::vector<OdDbObjectId>&, const OdDbObjectId&)> run;
    };
    using Ids = std::vector<OdDbObjectId>;
    const Case cases[] = {
        {"an ended delete lists its erasures; a later command keeps them",
         [](const Ids& l, const OdDbObjectId&) {
             RunCommand("_DELETE", [&] {
                 for (const OdDbObjectId& id : l)
                     Erase(id);
             });
             RunCommand("_LINE");
             return l;
         }},
        {"a cancelled delete keeps the list before it",
         [](const Ids& l, const OdDbObjectId&) {
             // This command fills the list with l[0]. The cancelled delete must then neither add
             // l[1] nor drop l[0].
             RunCommand("_MAKEBLOCK", [&] { Erase(l[0]); });
             RunCommand("_DELETE", [&] {
                 Erase(l[1]);
                 throw OdEdCancel();
             });
             return Ids{l[0]};
         }},
        {"a failed delete keeps the list before it",
         [](const Ids& l, const OdDbObjectId&) {
             RunCommand("_-EXPORTDRAWING", [&] { Erase(l[0]); });
             RunCommand("_DELETE", [&] {
                 Erase(l[1]);
                 // The body leaves with an error instead of a cancel; the list is expected to come
                 // out the same.
                 throw OdError(eInvalidInput);
             });
             return Ids{l[0]};
         }},
        {"a nested recorded command ends the outer one's recording",
         [](const Ids& l, const OdDbObjectId&) {
             // None of the three lines is listed: not l[0] from before the nested command, not
             // l[1] from inside it, and not l[2] from after it.
             RunCommand("_DELETE", [&] {
                 Erase(l[0]);
                 RunCommand("_-MAKEBLOCK", [&] { Erase(l[1]); });
                 Erase(l[2]);
             });
             return Ids{};
         }},
        {"erasures in another drawing are not collected",
         [](const Ids& l, const OdDbObjectId& other) {
             RunCommand("_DELETE", [&] {
                 // The foreign line is erased first, while the delete is already recording, so its
                 // absence shows that erasures are told apart by drawing.
                 Erase(other);
                 Erase(l[0]);
             });
             return Ids{l[0]};
         }},
        {"an unerase adds nothing",
         [](const Ids& l, const OdDbObjectId&) {
             RunCommand("_DELETE", [&] {
                 Erase(l[0]);
                 // The unerase neither lists the line a second time nor takes out the entry its
                 // erasure made.
                 Erase(l[0], false);
             });
             return Ids{l[0]};
         }},
        {"names compare exactly",
         [](const Ids& l, const OdDbObjectId&) {
             // Both names differ from "_DELETE", one in case and one by the missing underscore, so
             // neither command records.
             RunCommand("_delete", [&] { Erase(l[0]); });
             RunCommand("DELETE", [&] { Erase(l[1]); });
             return Ids{};
         }},
        {"an undelete clears the list even when cancelled",
         [](const Ids& l, const OdDbObjectId&) {
             RunCommand("_EXPORTDRAWING", [&] { Erase(l[0]); });
             // The body throws at once, so the clearing cannot depend on the command ending well.
             RunCommand("_UNDELETE", [] { throw OdEdCancel(); });
             return Ids{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing for each case starts with an empty list, so nothing carries over from the
        // case before.
        db = newDatabase();
        CFxDatabaseImplPtr other = newDatabase();
        const std::vector<OdDbObjectId> lines = AddLines(db, 3);
        const OdDbObjectId otherLine = AddLines(other, 1).front();
        const std::vector<OdDbObjectId> expected = c.run(lines, otherLine);
        EXPECT_EQ(Listed(), expected);
    }
}

// The list leaves the editor with its drawing: later commands do not reach a freed list.
TEST_F(RecentlyErasedTest, ListLeavesTheEditorWithItsDrawing) {
    const std::vector<OdDbObjectId> lines = AddLines(db, 1);
    RunCommand("_DELETE", [&] { Erase(lines[0]); });
    EXPECT_EQ(Listed(), lines);
    // After this db is empty and Listed() can no longer be called. The two commands below check
    // nothing by value; they pass by running through without touching the list that went with the
    // drawing.
    db.release();
    RunCommand("_DELETE");
    RunCommand("_UNDELETE");
}
