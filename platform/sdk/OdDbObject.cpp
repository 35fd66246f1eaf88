/*
 * Opens resident objects through their ids, follows their open state, and records and reports
 * their changes. An open goes from the id's stub to the object, sets the mode and hands out a
 * reference; the release that leaves a single reference closes the object and tells the database's
 * reactors of a change. The flags for new, modified and snapshot taken last for one open and
 * decide what is recorded and who hears of it. Filing writes the class name, the fields and then
 * the extended data, and copyFrom passes the same fields through a memory filer.
 */
#include "OdDbObject.h"

#include "OdDbBagFiling.h"

#include "CFxDbExtension.h"

#include "OdDbDatabase.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbStub.h"
#include "OdDbSymbolTable.h"
#include "OdDbUndoHistory.h"
#include "OdDbVertexList.h"
#include "OdDxfCode.h"
#include "OdRxClass.h"

#include <vector>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbObject, OdGiDrawable)

// Opens resident objects for OdDbObjectId: sets the open mode and hands out a reference.
class OdDbObjectIdAccess {
public:
    // An object that is already open keeps at least the mode it has: a read open of one that is
    // open for write leaves it writable. The read-only test comes before the result takes its
    // reference, so a refused open leaves the object as it was.
    static OdResult open(OdDbObject* object, OdDb::OpenMode mode, OdDbObjectPtr& result) {
        if (mode == OdDb::kForWrite && object->openMode() != OdDb::kForWrite &&
            object->database()->isReadOnly())
            return eLockViolation;
        result = object;
        if (object->m_openMode == OdDb::kNotOpen)
            object->m_openMode = OdDb::kForRead;
        if (mode == OdDb::kForWrite)
            return object->upgradeOpen();
        return eOk;
    }
};

// ---------------------------------------------------------------------------------------------
// Object ids

OdDbDatabase* OdDbObjectId::database() const {
    return isNull() ? nullptr : stub()->database;
}

OdDbHandle OdDbObjectId::getHandle() const {
    return isNull() ? OdDbHandle() : stub()->handle;
}

bool OdDbObjectId::isValid() const {
    return !isNull() && stub()->database && stub()->object;
}

bool OdDbObjectId::isErased() const {
    // False also for a null id or one whose stub has lost its database or object; openObject tells
    // these cases apart by its result.
    return isValid() && stub()->object->isErased();
}

OdResult OdDbObjectId::openObject(OdDbObjectPtr& object, OdDb::OpenMode mode, bool openErased) const {
    // Released first, so that every failure below leaves the caller with null; the overload that
    // returns the pointer relies on this.
    object.release();
    if (isNull())
        return eNullObjectId;
    OdDbStub* s = stub();
    if (!s->database || !s->object)
        return ePermanentlyErased;
    if (s->object->isErased() && !openErased)
        return eWasErased;
    return OdDbObjectIdAccess::open(s->object, mode, object);
}

OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode mode, bool openErased) const {
    OdDbObjectPtr object;
    openObject(object, mode, openErased);
    return object;
}

OdDbObjectPtr OdDbObjectId::safeOpenObject(OdDb::OpenMode mode, bool openErased) const {
    OdDbObjectPtr object;
    OdResult res = openObject(object, mode, openErased);
    if (res != eOk)
        throw OdError(res);
    return object;
}

// ---------------------------------------------------------------------------------------------
// Reference counting and the open state

OdDbObject::OdDbObject() = default;

OdDbObject::~OdDbObject() {
    // The program's caches are keyed by the object; a later object at the same place must not
    // find them.
    if (CFxDbExtension* extension = GetFxDbExtension())
        extension->ResetObjectCache(nullptr, this);
}

void OdDbObject::dropCachedState() {
    // A database is itself an OdDbObject and is not noted among its own changed objects. An object
    // in no database skips only this step; the caches below are dropped for it too.
    if (OdDbDatabase* db = database(); db && this != db)
        db->noteObjectChange(this);
    odDbVertexChanged(this);
    if (m_gsNode)
        m_gsNode->invalidate();
    if (CFxDbExtension* extension = GetFxDbExtension())
        extension->ResetObjectCache(nullptr, this);
}

void OdDbObject::addRef() {
    ++m_refs;
}

void OdDbObject::release() {
    long n = --m_refs;
    if (n == 0) {
        delete this;
        return;
    }
    // Only the database's own reference is left: the last opener has let go.
    if (n == 1 && m_stub && m_openMode != OdDb::kNotOpen)
        close();
}

void OdDbObject::close() {
    if (m_closing)
        return;
    m_closing = true;
    // Runs while the open mode and the flags still stand, so a change that subClose makes through
    // assertWriteEnabled still counts for the cache drop and the notice below.
    subClose();
    // Undo replay changes objects without a write open of their own; the close catches them.
    if (m_modifiedInOpen)
        dropCachedState();
    // A new object counts as modified: its database's reactors hear of it once it is closed.
    const bool notify = m_modifiedInOpen || m_newInOpen;
    // Cleared ahead of the notice: a reactor that asks isModified or isNewObject while being told
    // gets false.
    m_newInOpen = false;
    m_modifiedInOpen = false;
    m_snapshotTaken = false;
    OdDbDatabase* db = database();
    if (notify && db) {
        // Reactors read the object they are told about: it stays open for reading until they
        // have heard, and a reader letting go meanwhile does not close it under them.
        m_openMode = OdDb::kForRead;
        db->fireObjectModified(this);
    }
    m_openMode = OdDb::kNotOpen;
    m_closing = false;
}

OdDbObjectId OdDbObject::objectId() const {
    return OdDbObjectId(m_stub);
}

void OdDbObject::setOwnerId(const OdDbObjectId& ownerId) {
    assertWriteEnabled();
    m_ownerId = ownerId;
}

OdDbDatabase* OdDbObject::database() const {
    return m_stub ? m_stub->database : m_ownDatabase;
}

OdResult OdDbObject::upgradeOpen() {
    // An object outside a database counts as writable without being opened, so there is nothing to
    // upgrade.
    if (!m_stub)
        return eOk;
    OdDbDatabase* db = database();
    if (!db)
        return ePermanentlyErased;
    // Tested before the read-only state, so a repeated upgrade succeeds and the reactors are not
    // told a second time.
    if (m_openMode == OdDb::kForWrite)
        return eOk;
    if (db->isReadOnly())
        return eLockViolation;
    m_openMode = OdDb::kForWrite;
    db->fireObjectOpenedForModify(this);
    return eOk;
}

OdResult OdDbObject::downgradeOpen() {
    if (!m_stub || m_openMode != OdDb::kForWrite)
        return eOk;
    bool notify = m_modifiedInOpen || m_newInOpen;
    m_openMode = OdDb::kForRead;
    m_modifiedInOpen = false;
    // With this flag cleared, a change after a later upgrade takes a new snapshot, even though the
    // object was never closed in between.
    m_snapshotTaken = false;
    m_newInOpen = false;
    if (notify && database())
        database()->fireObjectModified(this);
    return eOk;
}

void OdDbObject::assertReadEnabled() const {
    if (m_stub && m_openMode == OdDb::kNotOpen)
        throw OdError(eNotOpenForRead);
}

// Must be called before the caller changes a member. Take two setOwnerId calls in one write open
// of an older object with undo recording on: the first drops the caches, sets m_modifiedInOpen and
// takes a snapshot while the old owner is still in place; the second finds both flags set and
// records nothing more.
void OdDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
    if (m_stub && m_openMode != OdDb::kForWrite)
        throw OdError(eNotOpenForWrite);
    OdDbDatabase* db = database();
    // Stands before the early return below, so a running transaction also learns of changes made
    // with recordModified false, such as those of dxfInFields.
    if (db && this != db && db->numActiveTransactions() > 0)
        db->noteTransactionChange(this);
    if (!db || !recordModified) {
        if (recordModified && !db)
            dropCachedState();
        return;
    }
    // Later changes in the same open skip this; close() drops once more whatever was cached in the
    // meantime.
    if (!m_modifiedInOpen)
        dropCachedState();
    m_modifiedInOpen = true;
    OdDbUndoHistory& history = db->undoHistory();
    // The database's own flag is the recording switch, which the history holds still while it
    // replays a step; the history's filer tells whether the database records now.
    const bool undoDisabled = this == db ? history.filer() == nullptr : m_undoDisabled;
    if (undoDisabled) {
        // What the caller now writes through the database's undo filer must not run into the
        // previous record: it goes into a record that replay passes over.
        if (!autoUndo && this != db)
            history.beginIgnoredRecord(this);
        return;
    }
    // Each call without autoUndo begins a record of its own for the caller to fill. A snapshot
    // holds the whole state, so one per open is enough; none is taken for an object still new in
    // this open, nor for one without a stub, such as the database itself.
    if (!autoUndo) {
        history.beginPartialRecord(this);
    } else if (m_stub && !m_newInOpen && !m_snapshotTaken) {
        m_snapshotTaken = true;
        history.recordSnapshot(this);
    }
}

OdResult OdDbObject::erase(bool erasing) {
    if (!m_stub)
        return eNotInDatabase;
    if (m_openMode != OdDb::kForWrite)
        return eNotOpenForWrite;
    // Asking for the state the object already has succeeds without calling subErase, recording
    // anything or telling the reactors.
    if (m_erased == erasing)
        return eOk;
    const OdResult allowed = subErase(erasing);
    if (allowed != eOk)
        return allowed;
    OdDbDatabase* db = database();
    // Recorded while m_erased still holds the old value, and only after subErase has agreed, so a
    // refused change leaves no record behind.
    if (!m_undoDisabled)
        db->undoHistory().recordErasedState(this);
    m_erased = erasing;
    db->fireObjectErased(this, erasing);
    return eOk;
}

// ---------------------------------------------------------------------------------------------
// Extended data

OdResBufPtr OdDbObject::xData(const OdString& regappName) const {
    assertReadEnabled();
    OdResBufPtr head, tail;
    // Adds one application's section to the result. For an application A that holds groups 1000
    // and 1040, the chain grows by 1001 A, 1000, 1040. The items are copied, so a caller may
    // relink or change the result without touching the object's own data.
    auto appendSection = [&](const OdString& app, const OdResBufPtr& items) {
        OdResBufPtr marker = OdResBuf::newRb(OdResBuf::kDxfRegAppName, app);
        if (tail)
            tail->setNext(marker);
        else
            head = marker;
        tail = marker;
        for (OdResBufPtr rb = items; rb; rb = rb->next()) {
            OdResBufPtr copy = OdResBuf::newRb(rb->restype());
            copy->copyFrom(rb);
            // Cut so that the new chain cannot lead into the stored one; the next pass links the
            // following copy.
            copy->setNext(nullptr);
            tail->setNext(copy);
            tail = copy;
        }
    };
    const XDataSections& sections = xdataSections();
    if (regappName.isEmpty()) {
        for (const auto& section : sections)
            appendSection(section.first, section.second);
    } else {
        // The map ignores case, and the marker carries the name as stored, not as it was asked
        // for.
        auto it = sections.find(regappName);
        if (it != sections.end())
            appendSection(it->first, it->second);
    }
    return head;
}

void OdDbObject::setXData(const OdResBuf* xdata) {
    // Split into sections and check every application before changing anything.
    // A copy of the chain is cut after each section's last group.
    std::vector<std::pair<OdString, OdResBufPtr>> sections;
    OdResBufPtr tail;
    // For the chain 1001 A, 1000, 1001 B, the first marker opens section A, the 1000 group becomes
    // its head, and the second marker cuts the chain after that group and opens section B. B stays
    // without groups, so its data is removed below. A group ahead of the first marker is invalid
    // input.
    for (OdResBufPtr rb = odDbCopyChain(xdata); rb; rb = rb->next()) {
        if (rb->restype() == OdResBuf::kDxfRegAppName) {
            if (tail)
                tail->setNext(nullptr);
            tail.release();
            sections.emplace_back(rb->getString(), OdResBufPtr());
            continue;
        }
        if (sections.empty())
            throw OdError(eInvalidInput);
        if (!tail)
            sections.back().second = rb;
        tail = rb;
    }
    OdDbDatabase* db = database();
    // Applies to sections without groups as well, so even removing data needs a registered name.
    // An object in no database has no table to check against and takes any name.
    for (const auto& section : sections)
        if (db && !db->isRegAppRegistered(section.first))
            throw OdError(eInvalidRegApp);
    assertWriteEnabled();
    for (auto& section : sections) {
        // Applications not named in the input keep their data. When a name comes twice, the later
        // section decides.
        if (section.second) {
            if (!m_xdata)
                m_xdata.reset(new XDataSections);
            (*m_xdata)[section.first] = section.second;
        } else if (m_xdata) {
            m_xdata->erase(section.first);
        }
    }
    if (m_xdata && m_xdata->empty())
        m_xdata.reset();
}

const OdDbObject::XDataSections& OdDbObject::xdataSections() const {
    // Stands in for the null map, so that readers can search and loop without a test. It is shared
    // by all objects, hence the const reference.
    static const XDataSections none;
    return m_xdata ? *m_xdata : none;
}

namespace {
// How a group of one value kind goes to and comes from a filer: the filer's and the result
// buffer's calls of a kind share the kind's name (wrBool/rdBool, getBool/setBool ...).
struct GroupIo {
    void (*write)(OdDbDxfFiler* filer, int code, const OdResBuf* rb);
    void (*read)(OdDbDxfFiler* filer, OdResBuf* rb);
};

// clang-format off
#define FX_GROUP_IO(Kind)                                                                                  \
    {[](OdDbDxfFiler* filer, int code, const OdResBuf* rb) { filer->wr##Kind(code, rb->get##Kind()); }, \
     [](OdDbDxfFiler* filer, OdResBuf* rb) { rb->set##Kind(filer->rd##Kind()); }}
// clang-format on

// The calls for the value kind of a group code; a code of no value kind is filed as text.
const GroupIo& groupIoOf(int code) {
    static const GroupIo kBool = FX_GROUP_IO(Bool), kInt8 = FX_GROUP_IO(Int8), kInt16 = FX_GROUP_IO(Int16),
                         kInt32 = FX_GROUP_IO(Int32), kInt64 = FX_GROUP_IO(Int64),
                         kDouble = FX_GROUP_IO(Double), kPoint = FX_GROUP_IO(Point3d),
                         kBinary = FX_GROUP_IO(BinaryChunk), kHandle = FX_GROUP_IO(Handle),
                         kObjectId = FX_GROUP_IO(ObjectId), kString = FX_GROUP_IO(String);
    switch (OdResBuf::kindOfCode(code)) {
    case OdResBuf::kBool:
        return kBool;
    case OdResBuf::kInt8:
        return kInt8;
    case OdResBuf::kInt16:
        return kInt16;
    case OdResBuf::kInt32:
        return kInt32;
    case OdResBuf::kInt64:
        return kInt64;
    case OdResBuf::kDouble:
        return kDouble;
    case OdResBuf::kPoint:
        return kPoint;
    case OdResBuf::kBinary:
        return kBinary;
    case OdResBuf::kHandle:
        return kHandle;
    case OdResBuf::kObjectId:
        return kObjectId;
    default:
        return kString;
    }
}
#undef FX_GROUP_IO
} // namespace

void odDbWriteResBufGroup(OdDbDxfFiler* filer, const OdResBuf* rb) {
    groupIoOf(rb->restype()).write(filer, rb->restype(), rb);
}

// The caller has already taken the code with nextItem, so only the value is read here. Writing
// picks its calls from the same table, so a group is read in the value kind it was written in.
OdResBufPtr odDbReadResBufGroup(OdDbDxfFiler* filer, int code) {
    OdResBufPtr rb = OdResBuf::newRb(code);
    groupIoOf(code).read(filer, rb);
    return rb;
}

void OdDbObject::writeXData(OdDbDxfFiler* filer) const {
    // Without extended data not even the start marker is written.
    if (!m_xdata || m_xdata->empty())
        return;
    filer->writeXDataStart();
    for (const auto& section : *m_xdata) {
        filer->wrString(OdResBuf::kDxfRegAppName, section.first);
        for (OdResBufPtr rb = section.second; rb; rb = rb->next())
            odDbWriteResBufGroup(filer, rb);
    }
}

void OdDbObject::readXData(OdDbDxfFiler* filer) {
    // The data read replaces what the object held, where setXData changes only the applications it
    // is given.
    m_xdata.reset();
    OdString app;
    OdResBufPtr tail;
    for (int code = filer->nextItem(); code != OdDbDxfFiler::kEndOfData && code != 0;
         code = filer->nextItem()) {
        if (code == OdDbMemoryDxfFiler::kXDataStart)
            continue;
        if (code == OdResBuf::kDxfRegAppName) {
            // The section begins with an empty chain, and releasing tail makes the next group its
            // head. An application that appears twice keeps only the groups of its later section.
            app = filer->rdString();
            if (!m_xdata)
                m_xdata.reset(new XDataSections);
            (*m_xdata)[app] = OdResBufPtr();
            tail.release();
            continue;
        }
        if (app.isEmpty())
            continue; // groups outside any application section carry nothing we can keep
        OdResBufPtr rb = odDbReadResBufGroup(filer, code);
        if (tail)
            tail->setNext(rb);
        else
            (*m_xdata)[app] = rb;
        tail = rb;
    }
    if (!m_xdata)
        return;
    // Sections that got no groups are dropped, as in setXData. The erase returns the following
    // element, which keeps the loop valid while it removes.
    for (auto it = m_xdata->begin(); it != m_xdata->end();)
        it = it->second ? std::next(it) : m_xdata->erase(it);
    if (m_xdata->empty())
        m_xdata.reset();
}

// ---------------------------------------------------------------------------------------------
// Filing

OdString OdDbObject::dxfName() const {
    OdRxClass* cls = isA();
    return cls->dxfName().isEmpty() ? cls->name() : cls->dxfName();
}

void OdDbObject::dxfOut(OdDbDxfFiler* filer) const {
    if (filer->filerType() == OdDbDwgFiler::kBagFiler) {
        OdDbBagFiling::dxfOut(this, filer);
        return;
    }
    filer->wrString(0, dxfName());
    dxfOutFields(filer);
    writeXData(filer);
}

OdResult OdDbObject::dxfIn(OdDbDxfFiler* filer) {
    if (filer->filerType() == OdDbDwgFiler::kBagFiler) {
        OdDbBagFiling::dxfIn(this, filer);
        return eOk;
    }
    // Passes over the leading group 0 that dxfOut writes; data that starts with another group gets
    // it put back for dxfInFields.
    if (filer->nextItem() != 0)
        filer->pushBackItem();
    // The order must match dxfOut: the extended data follows the fields, and readXData runs on
    // until a group 0 or the end of the data.
    OdResult res = dxfInFields(filer);
    if (res == eOk)
        readXData(filer);
    return res;
}

void OdDbObject::dxfOutFields(OdDbDxfFiler* filer) const {
    if (m_stub)
        filer->wrHandle(5, m_stub->handle);
    filer->wrObjectId(330, m_ownerId);
}

OdResult OdDbObject::dxfInFields(OdDbDxfFiler* filer) {
    // With both arguments false this checks for the write open and notes the object for a running
    // transaction, but records no undo and does not mark the object modified.
    assertWriteEnabled(false, false);
    // The handle is the object's identity and is not taken from the data.
    for (;;) {
        // Takes groups 5 and 330 in whatever order they come and stops at the first other code.
        // With 5, 330, 100 the first two are consumed and 100 is put back, so that a derived class
        // or readXData can go on from there.
        int code = filer->nextItem();
        if (code == 5) {
            filer->rdHandle();
        } else if (code == 330) {
            m_ownerId = filer->rdObjectId();
        } else {
            filer->pushBackItem();
            break;
        }
    }
    return eOk;
}

void OdDbObject::applyPartialUndo(OdDbDwgFiler*, OdRxClass* objClass) {
    throw OdError_NotThatKindOfClass(objClass, isA());
}

OdResult OdDbObject::audit(OdDbAuditInfo*) {
    assertReadEnabled();
    return eOk;
}

// ---------------------------------------------------------------------------------------------
// Drawing and copies

OdUInt32 OdDbObject::setAttributes(OdGiDrawableTraits*) const {
    return kDrawableNone;
}

bool OdDbObject::worldDraw(OdGiWorldDraw*) const {
    return true;
}

void OdDbObject::copyFrom(const OdRxObject* other) {
    const OdDbObject* source = OdDbObject::cast(other).get();
    // Testing both ways admits only the very same class: an object of a derived class passes one
    // test and fails the other, and its groups would not fit.
    if (!source || !source->isKindOf(isA()) || !isKindOf(source->isA()))
        throw OdError_NotThatKindOfClass(other ? other->isA() : nullptr, isA());
    source->assertReadEnabled();
    OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createNew(source->database());
    source->dxfOutFields(groups);
    groups->rewind();
    // The source's groups include its owner as group 330, which dxfInFields stores here, so the
    // object's own owner is kept aside and put back.
    OdDbObjectId owner = m_ownerId;
    dxfInFields(groups);
    m_ownerId = owner;
    // Copies the map but shares the group chains, since its values are smart pointers. This holds
    // because stored chains are replaced whole and never edited in place, and xData gives out
    // copies; code that changed a stored group would change both objects.
    m_xdata.reset(source->m_xdata ? new XDataSections(*source->m_xdata) : nullptr);
}
