// SHEET_CONTROL: the command behind the sheet tabs. It takes one option and its names:
// ACTIVATE name, NEW name, TEMPLATE name (a new empty sheet, as NEW), DELETE name, RENAME old
// new, TABORDER name position, COPY source new position. Positions count the sheets from 1, left
// to right. A request the drawing cannot carry out is reported and changes nothing; one that is
// carried out is said in one line.
// MODELMODE and SHEETMODE switch where a sheet is worked in: MODELMODE in model space through a
// viewport of the sheet (the first that is on; CVPORT then names another), SHEETMODE on the
// paper again.

#include "OdDbBlockTableRecord.h"
#include "OdDbCommandContext.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbHostAppServices2.h"
#include "OdDbLayout.h"
#include "OdDbLayoutManager.h"
#include "OdDbObjectIterator.h"
#include "OdDbSymbolTable.h"
#include "OdDbViewport.h"
#include "OdResBuf.h"
#include "OdEdCancel.h"
#include "OdEdUserIO.h"

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

// Runs the commands behind the sheet tabs. The option command gathers its answers first and then
// calls one method of the helper class, which looks the sheet up, refuses bad requests with a
// printed line, changes the drawing and prints the outcome. A sheet is a layout in the layout
// dictionary paired with a paper space block, so making, copying or deleting one has to keep both
// and their links in step. Methods that change the order work on a left-to-right list of ids and
// then write it back as tab orders 1, 2, 3. The two mode commands work on the current sheet
// through CVPORT.
extern "C" void FxModulePrintLine(const OdString& text) __attribute__((weak));

namespace merrion {
OdDbDatabase* drawingOf(OdEdCommandContext* context); // MerrionModule.cpp
void sheetControl(OdEdCommandContext* context);
void modelMode(OdEdCommandContext* context);
void sheetMode(OdEdCommandContext* context);
} // namespace merrion

namespace {

// The drawing's first sheet keeps this block name; the blocks of the others get a number after it.
const OdChar kPaperSpace[] = u"*Paper_Space";
constexpr int kMaxNameLength = 255;

void report(const OdString& text) {
    // The symbol is weak, so its address is null in a host that does not define it; messages are
    // then dropped and the command still runs.
    if (FxModulePrintLine)
        FxModulePrintLine(text);
}

OdString quoted(const OdString& name) {
    return OdString(u"\"") + name + OdString(u"\"");
}

// Holds just the drawing and the user input, neither of them owned. No sheet list is cached: each
// operation reads the order afresh from the drawing, so one operation cannot work on a list left
// stale by another.
class Sheets {
public:
    Sheets(OdDbDatabase* db, OdEdUserIO* io) : m_db(db), m_io(io) {}

    OdString ask(const char16_t* prompt) {
        // Empty input throws instead of returning an empty string, which ends the command before
        // any sheet is touched.
        return m_io->getString(OdString(prompt), OdEdUserIO::kInpThrowEmpty);
    }

    void activate(const OdString& name) {
        const OdDbObjectId id = find(name);
        if (id.isNull())
            return;
        // The name stored in the layout is passed on, not the typed one, so the manager and the
        // message both use the sheet's own spelling.
        layoutManager()->setCurrentLayout(layoutName(id), m_db);
        report(isModel(id) ? OdString(u"The Model tab is current.")
                           : OdString(u"Sheet ") + quoted(layoutName(id)) + OdString(u" is current."));
    }

    void create(const OdString& name) {
        if (!checkNewName(name))
            return;
        const std::vector<OdDbObjectId> sheets = inTabOrder();
        // The new sheet goes to the right end: with three sheets present it gets tab order 4. It
        // is not made current.
        makeSheet(name, static_cast<OdInt16>(sheets.size() + 1));
        report(OdString(u"Sheet ") + quoted(name) + OdString(u" was made."));
    }

    void remove(const OdString& name) {
        const OdDbObjectId id = findSheet(name, u"deleted");
        if (id.isNull())
            return;
        std::vector<OdDbObjectId> sheets = inTabOrder();
        if (sheets.size() < 2) {
            report(OdString(u"A drawing keeps at least one sheet."));
            return;
        }
        // Read now because the name can no longer be fetched through the id once the layout is
        // erased.
        const OdString shown = layoutName(id);
        const auto at = std::find(sheets.begin(), sheets.end(), id);
        // The sheet to the right takes over, or the one to the left when the last is deleted: of
        // A, B, C, deleting B gives C and deleting C gives B. The count check above guarantees
        // that one of them exists.
        const OdDbObjectId neighbour = at + 1 != sheets.end() ? *(at + 1) : *(at - 1);
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
        const OdDbObjectId blockId = layout->getBlockTableRecordId();
        // The drawing must not point at the sheet once it is gone.
        if (m_db->getPaperSpaceId() == blockId) {
            // The paper space id can still name this sheet's block while another layout, such as
            // Model, is current. Switching to the neighbour and straight back moves that id to the
            // neighbour and leaves the user's current layout as it was.
            if (m_db->currentLayoutId() == id) {
                layoutManager()->setCurrentLayout(layoutName(neighbour), m_db);
            } else {
                const OdDbObjectId current = m_db->currentLayoutId();
                m_db->setCurrentLayout(neighbour);
                m_db->setCurrentLayout(current);
            }
        }
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
        // Must come before the erasing, while the block can still be renamed. The comparison
        // ignores case, so a differently capitalised spelling of the name counts too.
        if (block && block->getName().iCompare(OdString(kPaperSpace)) == 0)
            handOverPaperSpaceName(block, neighbour);
        layouts(OdDb::kForWrite)->remove(id);
        layout->erase();
        if (block)
            block->erase();
        // The list was read before the deletion and still holds the id. Taking it out and
        // renumbering closes the gap: orders 1, 2, 3 without the second become 1, 2.
        sheets.erase(std::find(sheets.begin(), sheets.end(), id));
        renumber(sheets);
        report(OdString(u"Sheet ") + quoted(shown) + OdString(u" was deleted."));
    }

    void rename(const OdString& oldName, const OdString& newName) {
        const OdDbObjectId id = findSheet(oldName, u"renamed");
        if (id.isNull())
            return;
        if (!checkName(newName))
            return;
        const OdDbObjectId found = m_db->findLayoutNamed(newName);
        // A new name that finds the very sheet being renamed is let through; only a different
        // sheet holding it is a clash.
        if (!found.isNull() && found != id) {
            report(OdString(u"Name already exists."));
            return;
        }
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
        // The name is kept twice, as dictionary key and in the layout, and both must change
        // together or lookups and tabs would disagree. The key is looked up by id, so it is the
        // stored key whatever the user typed.
        const OdString key = layouts(OdDb::kForRead)->nameAt(id);
        layouts(OdDb::kForWrite)->setName(key, newName);
        layout->setLayoutName(newName);
        report(OdString(u"Sheet ") + quoted(oldName) + OdString(u" was renamed to ") + quoted(newName) +
               OdString(u"."));
    }

    void moveTo(const OdString& name, const OdString& positionText) {
        const OdDbObjectId id = findSheet(name, u"moved");
        int position = 0;
        if (id.isNull() || !readPosition(positionText, position))
            return;
        std::vector<OdDbObjectId> sheets = inTabOrder();
        // The sheet is taken out before it is put back, so the position counts in the final order.
        // Moving A to 3 in A, B, C, D leaves B, C, D, and inserting at index 2 gives B, C, A, D.
        sheets.erase(std::find(sheets.begin(), sheets.end(), id));
        insertAt(sheets, id, position);
        renumber(sheets);
        report(OdString(u"Sheet ") + quoted(name) + OdString(u" is now at position ") +
               positionOf(sheets, id) + OdString(u"."));
    }

    void copy(const OdString& source, const OdString& newName, const OdString& positionText) {
        const OdDbObjectId id = findSheet(source, u"copied");
        int position = 0;
        // The tests stop at the first failure, so one message is printed, and all of them pass
        // before anything is created.
        if (id.isNull() || !readPosition(positionText, position) || !checkNewName(newName))
            return;
        std::vector<OdDbObjectId> sheets = inTabOrder();
        // The list above was read before the copy existed, so the copy is inserted once, by hand.
        // Its tab order 0 is a placeholder that renumber always replaces, as its numbers start at
        // 1.
        const OdDbObjectId copyId = makeSheet(newName, 0, OdDbLayout::cast(id.openObject()));
        insertAt(sheets, copyId, position);
        renumber(sheets);
        report(OdString(u"Sheet ") + quoted(source) + OdString(u" was copied to ") + quoted(newName) +
               OdString(u" at position ") + positionOf(sheets, copyId) + OdString(u"."));
    }

private:
    OdDbLayoutManager* layoutManager() const {
        // The host's own layout manager is preferred; the library's global one serves when the
        // host lacks this interface or supplies none.
        auto* host = dynamic_cast<OdDbHostAppServices2*>(m_db->appServices());
        OdDbLayoutManagerPtr manager = host ? host->layoutManager() : OdDbLayoutManagerPtr();
        return manager.isNull() ? odDbLayoutManager() : manager.get();
    }

    OdDbDictionaryPtr layouts(OdDb::OpenMode mode) const {
        // Passing true asks for the dictionary to be created if the drawing has none.
        // safeOpenObject throws on failure instead of returning null, which is why callers use the
        // result untested.
        return OdDbDictionary::cast(m_db->getLayoutDictionaryId(true).safeOpenObject(mode));
    }

    static OdString layoutName(const OdDbObjectId& id) {
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
        return layout ? layout->getLayoutName() : OdString();
    }

    bool isModel(const OdDbObjectId& id) const {
        OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
        // Model is recognised by the block it shows, not by its name or tab order.
        return layout && layout->getBlockTableRecordId() == m_db->getModelSpaceId();
    }

    OdDbObjectId find(const OdString& name) const {
        const OdDbObjectId id = m_db->findLayoutNamed(name);
        // The failure is reported here, so callers just return on a null id and print nothing
        // more.
        if (id.isNull())
            report(OdString(u"No sheet named ") + quoted(name) + OdString(u"."));
        return id;
    }

    // A sheet of that name, not the Model tab.
    OdDbObjectId findSheet(const OdString& name, const char16_t* action) const {
        const OdDbObjectId id = find(name);
        if (!id.isNull() && isModel(id)) {
            report(OdString(u"The Model tab cannot be ") + OdString(action) + OdString(u"."));
            return OdDbObjectId();
        }
        return id;
    }

    static bool checkName(const OdString& name) {
        // The limit is inclusive: 255 characters pass, 256 are refused.
        if (name.isEmpty() || name.getLength() > kMaxNameLength) {
            report(OdString(u"Invalid name."));
            return false;
        }
        if (name.findOneOf(OdString(u"<>/\\\":;?*|,=`")) >= 0) {
            report(OdString(u"The following characters are not valid in Sheet names: <>/\\\":;?*|,=`"));
            return false;
        }
        return true;
    }

    bool checkNewName(const OdString& name) const {
        if (!checkName(name))
            return false;
        // Applies to new sheets and copies. Renaming uses checkName alone, since there the name
        // may already belong to the sheet itself.
        if (!m_db->findLayoutNamed(name).isNull()) {
            report(OdString(u"Name already exists."));
            return false;
        }
        return true;
    }

    static bool readPosition(const OdString& text, int& position) {
        // Accepts plain digits only: "007" gives 7, while "", "0", "+3" and "2a" are refused. The
        // output is written only on success.
        long long value = 0;
        bool digits = !text.isEmpty();
        for (int i = 0; digits && i < text.getLength(); ++i) {
            const OdChar c = text[i];
            digits = c >= u'0' && c <= u'9';
            // Capping at every digit keeps the product far inside long long however long the text
            // is: "99999999999" stays at 2147483647, which insertAt then treats as the end.
            value = std::min<long long>(value * 10 + (c - u'0'), INT_MAX);
        }
        if (!digits || value < 1) {
            report(OdString(u"Invalid position ") + quoted(text) + OdString(u"."));
            return false;
        }
        position = static_cast<int>(value);
        return true;
    }

    // The sheets left to right: by tab order, equal ones in dictionary order.
    std::vector<OdDbObjectId> inTabOrder() const {
        // A multimap keeps entries with equal keys in the order they were inserted, which here is
        // the dictionary's sorted order. With A and B at 1 and C at 0 the result is C, A, B.
        std::multimap<int, OdDbObjectId> byOrder;
        for (OdDbDictionaryIteratorPtr it = layouts(OdDb::kForRead)->newIterator(OdRx::kDictSorted);
             !it->done(); it->next()) {
            OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
            if (layout && layout->getBlockTableRecordId() != m_db->getModelSpaceId())
                byOrder.emplace(layout->getTabOrder(), it->objectId());
        }
        std::vector<OdDbObjectId> sheets;
        for (const auto& entry : byOrder)
            sheets.push_back(entry.second);
        return sheets;
    }

    static void insertAt(std::vector<OdDbObjectId>& sheets, const OdDbObjectId& id, int position) {
        // Expects a position of at least 1, as readPosition ensures. Anything past the end is
        // capped: with three sheets, position 2 is index 1 and position 9 is index 3, the end.
        const std::size_t index =
            std::min<std::size_t>(static_cast<std::size_t>(position - 1), sheets.size());
        sheets.insert(sheets.begin() + static_cast<std::ptrdiff_t>(index), id);
    }

    // The position a sheet has among the sheets, counted from 1, as text.
    static OdString positionOf(const std::vector<OdDbObjectId>& sheets, const OdDbObjectId& id) {
        // The id must be in the list. Looking it up after the insertion makes the message tell the
        // real place, so a request for 9 among four sheets is reported as 4.
        const auto at = std::find(sheets.begin(), sheets.end(), id);
        return OdString::formatted(u"%d", static_cast<int>(at - sheets.begin()) + 1);
    }

    static void renumber(const std::vector<OdDbObjectId>& sheets) {
        OdInt16 order = 1;
        for (const OdDbObjectId& id : sheets) {
            OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
            // Layouts are opened for writing only where the number differs, so sheets already in
            // place stay unmodified. Orders 1, 3, 4 become 1, 2, 3 with two writes.
            if (layout && layout->getTabOrder() != order)
                OdDbLayout::cast(id.openObject(OdDb::kForWrite))->setTabOrder(order);
            ++order;
        }
    }

    OdDbSymbolTablePtr blockTable(OdDb::OpenMode mode) const {
        return OdDbSymbolTable::cast(m_db->getBlockTableId().safeOpenObject(mode));
    }

    // "*Paper_Space<n>" with the lowest n that no block has, erased ones included.
    OdString freeBlockName() const {
        OdDbSymbolTablePtr blocks = blockTable(OdDb::kForRead);
        // With "*Paper_Space", "*Paper_Space0" and "*Paper_Space2" in the table the result is
        // "*Paper_Space1". The plain name is never returned.
        for (int n = 0;; ++n) {
            const OdString name = OdString(kPaperSpace) + OdString::formatted(u"%d", n);
            if (blocks->getAt(name, true).isNull())
                return name;
        }
    }

    // Files know the drawing's first sheet by its block name; the neighbour takes the name over.
    void handOverPaperSpaceName(OdDbBlockTableRecord* block, const OdDbObjectId& neighbour) {
        // The old block must give the name up first, so that two blocks never carry it at once.
        block->setName(freeBlockName());
        OdDbLayoutPtr next = OdDbLayout::cast(neighbour.openObject());
        OdDbBlockTableRecordPtr nextBlock =
            OdDbBlockTableRecord::cast(next->getBlockTableRecordId().openObject(OdDb::kForWrite));
        if (nextBlock)
            nextBlock->setName(OdString(kPaperSpace));
    }

    // A new sheet with its own block; a copy takes the source's settings and objects.
    OdDbObjectId makeSheet(const OdString& name, OdInt16 tabOrder, const OdDbLayout* source = nullptr) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(freeBlockName());
        // The order matters: the block needs an id before the layout can refer to it, and the
        // layout needs one from the dictionary before the block can point back.
        const OdDbObjectId blockId = blockTable(OdDb::kForWrite)->add(block);
        OdDbLayoutPtr layout = source ? OdDbLayout::cast(source->clone()) : OdDbLayout::createObject();
        layout->setLayoutName(name);
        layout->setTabOrder(tabOrder);
        // A cloned layout arrives with the source's block and active viewport. Both are replaced,
        // or the copy would show and work in the source sheet.
        layout->setBlockTableRecordId(blockId);
        layout->setActiveViewportId(OdDbObjectId());
        // A new sheet of a metric drawing is an A3 page, as its first sheet is.
        if (!source && m_db->getMEASUREMENT() == 1)
            layout->setLimMax(OdGePoint2d(420.0, 297.0));
        const OdDbObjectId layoutId = layouts(OdDb::kForWrite)->setAt(name, layout);
        block->setLayoutId(layoutId);
        // Objects are copied last, when the block is already in the drawing and linked to its
        // layout.
        if (source)
            copyObjects(source->getBlockTableRecordId(), block);
        return layoutId;
    }

    static void copyObjects(const OdDbObjectId& fromId, OdDbBlockTableRecord* to) {
        OdDbBlockTableRecordPtr from = OdDbBlockTableRecord::cast(fromId.openObject());
        if (from.isNull())
            return;
        for (OdDbObjectIteratorPtr it = from->newIterator(); !it->done(); it->step()) {
            // The clone belongs to no block until it is appended, and the source block is only
            // read. An object that yields no entity clone is passed over.
            OdDbEntityPtr copy = OdDbEntity::cast(it->entity()->clone());
            if (copy)
                to->appendOdDbEntity(copy);
        }
    }

    OdDbDatabase* m_db;
    OdEdUserIO* m_io;
};

// The option's name without the leading underscore, in capitals.
OdString optionName(OdString text) {
    // One underscore is removed, so "_new" becomes "NEW", but "__new" becomes "_NEW" and matches
    // no option.
    if (!text.isEmpty() && text[0] == u'_')
        text = text.mid(1);
    return text.makeUpper();
}

} // namespace

void merrion::sheetControl(OdEdCommandContext* context) {
    OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* db = dbContext ? dbContext->database() : nullptr;
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    if (!db || !io)
        throw OdEdCancel();
    // In each branch below all questions are asked before the operation starts, so cancelling at a
    // later prompt leaves the drawing unchanged.
    Sheets sheets(db, io);
    const OdString option = optionName(
        io->getString(OdString(u"Enter an option [Activate/New/Template/Delete/Rename/Taborder/Copy]: "),
                      OdEdUserIO::kInpThrowEmpty));
    if (option == OdString(u"ACTIVATE")) {
        sheets.activate(sheets.ask(u"Enter sheet name: "));
    } else if (option == OdString(u"NEW") || option == OdString(u"TEMPLATE")) {
        sheets.create(sheets.ask(u"Enter new sheet name: "));
    } else if (option == OdString(u"DELETE")) {
        sheets.remove(sheets.ask(u"Enter sheet name: "));
    } else if (option == OdString(u"RENAME")) {
        // The first answer goes into a variable because C++ does not fix the order in which
        // arguments are evaluated; with both calls inside the argument list the prompts could
        // appear reversed.
        const OdString oldName = sheets.ask(u"Enter sheet to rename: ");
        sheets.rename(oldName, sheets.ask(u"Enter new sheet name: "));
    } else if (option == OdString(u"TABORDER")) {
        const OdString name = sheets.ask(u"Enter sheet name: ");
        sheets.moveTo(name, sheets.ask(u"Enter new position: "));
    } else if (option == OdString(u"COPY")) {
        const OdString source = sheets.ask(u"Enter sheet to copy: ");
        const OdString newName = sheets.ask(u"Enter new sheet name: ");
        sheets.copy(source, newName, sheets.ask(u"Enter position: "));
    } else {
        report(OdString(u"Invalid option keyword."));
    }
}

namespace {
// The current sheet; null, and said, on the Model tab.
OdDbLayoutPtr currentSheet(OdDbDatabase* db) {
    OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().openObject());
    // A current layout that cannot be opened is treated like the Model tab, so callers need only
    // test for null.
    if (db->getTILEMODE() || layout.isNull() || layout->getBlockTableRecordId() == db->getModelSpaceId()) {
        report(OdString(u"The Model tab is always worked in model space."));
        return OdDbLayoutPtr();
    }
    return layout;
}

// CVPORT makes the viewport current, as the variable would when typed.
void setViewportNumber(OdDbDatabase* db, long number) {
    db->setSysVar(OdString(u"CVPORT"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(number)).get());
}
} // namespace

void merrion::modelMode(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    OdDbLayoutPtr sheet = currentSheet(db);
    // When a viewport is already being worked in, it stays the current one instead of giving way
    // to the first.
    if (sheet.isNull() || !sheet->activeModelViewport().isNull())
        return;
    long first = 0;
    sheet->visitModelViewports([&](const OdDbViewport&, long number) {
        first = number;
        // Returning false ends the visit after one viewport. If none is visited the number stays
        // 0, which is the test for "no viewport" below.
        return false;
    });
    // The sheet is let go before CVPORT is set, so this function does not hold it open while the
    // change is made.
    sheet.release();
    if (first == 0) {
        report(OdString(u"The sheet has no viewport that is on."));
        return;
    }
    setViewportNumber(db, first);
}

void merrion::sheetMode(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    if (!currentSheet(db).isNull())
        setViewportNumber(db, 1);
}
