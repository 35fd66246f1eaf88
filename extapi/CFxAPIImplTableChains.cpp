// The data chains of table records: each kind of record laid out group by group as extensions
// read it, built in one call of the list builder; line-type dashes and group members are linked
// behind it. Records of the dictionary-kept tables other than groups travel as their object data
// chain.

#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "OdAbstractViewPE.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbGroup.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewportTableRecord.h"
#include "OdDmUtil.h"
#include "kvt_resbufW.h"

#include <vector>

namespace {

// The list builder's code for group 0.
constexpr int kGroupZero = 5020;

// A point, vector or 2D point as the three doubles of a chain (z 0 for 2D).
struct Triple {
    // Callers keep a Triple in a local variable because BuildListW is handed the address of v,
    // which must stay valid until the list is built.
    double v[3] = {0.0, 0.0, 0.0};
    template <class T> explicit Triple(const T& value) { CFxAPI::GetPointKVT(value, v); }
};

// An entity name of an object id; {0, 0} for none.
struct Name {
    int64_t v[2] = {0, 0};
    bool valid = false;
    explicit Name(const OdDbObjectId& id) { valid = CFxAPI::GetEntityName(id, v) == 5100; }
};

// The flags every symbol-table record has in group 70: external dependence.
int DependenceFlags(const OdDbSymbolTableRecord* record) {
    // A record that is both dependent and resolved gives 48. The callers add their own bits below
    // 16, so the two sets do not collide.
    return (record->isDependent() ? 16 : 0) | (record->isResolved() ? 32 : 0);
}

OdString RecordName(const OdDbObjectId& id) {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
    return record ? record->getName() : OdString();
}

// The record kinds laid out here, in the order the table id is compared.
enum RecordKind {
    // The values are also indexes into the array in KindOfTable, so a new kind needs its table id
    // at the same position there. The search loop ends at kGroup: a kind placed after it would
    // never be found.
    kBlock,
    kLayer,
    kLinetype,
    kStyle,
    kUcs,
    kView,
    kViewport,
    kAppId,
    kDimStyle,
    kGroup,
    kOther
};

RecordKind KindOfTable(OdDbDatabase* db, const OdDbObjectId& tableId) {
    // The layer table's id, for example, matches tables[1] and gives kLayer. The argument true
    // lets the database create the group dictionary when there is none yet, so this lookup can
    // change the drawing.
    const OdDbObjectId tables[] = {db->getBlockTableId(),    db->getLayerTableId(),
                                   db->getLinetypeTableId(), db->getTextStyleTableId(),
                                   db->getUCSTableId(),      db->getViewTableId(),
                                   db->getViewportTableId(), db->getRegAppTableId(),
                                   db->getDimStyleTableId(), db->getGroupDictionaryId(true)};
    for (int kind = kBlock; kind <= kGroup; ++kind)
        if (tables[kind] == tableId)
            return static_cast<RecordKind>(kind);
    return kOther;
}

// Links the buffers behind the chain's last buffer; when not all of them could be made, the
// chain and those that were are released and the result is null.
kvt_resbufW* LinkAtEnd(CFxAPIImpl& api, kvt_resbufW* chain, const std::vector<kvt_resbufW*>& buffers,
                       int expected) {
    // The buffers are not linked to each other yet, so each is freed by itself. A loop that broke
    // off early ends here too: three dashes expected and two made means no chain at all.
    if (!chain || static_cast<int>(buffers.size()) != expected) {
        for (kvt_resbufW* rb : buffers)
            api.FreeResbufChainW(rb);
        api.FreeResbufChainW(chain);
        return nullptr;
    }
    kvt_resbufW* tail = chain;
    while (tail->next)
        tail = tail->next;
    // The buffers keep their order in the vector: the 7 records of a line type followed by 3
    // dashes become a chain of 10.
    for (kvt_resbufW* rb : buffers) {
        tail->next = rb;
        tail = rb;
    }
    return chain;
}

kvt_resbufW* BlockChain(CFxAPIImpl& api, const OdDbBlockTableRecord* block) {
    // A record of another class arrives here as null from the cast and is reported by an
    // exception, whereas a layout block just returns null.
    if (!block)
        throw OdError(eNotThatKindOfClass);
    if (block->isLayout())
        return nullptr;
    // The first entity, erased or not: the walk of the block starts there; an empty block's walk
    // starts at its end object.
    OdDbObjectIteratorPtr it = block->newIterator(true, false);
    OdDbObjectId firstId = it->done() ? OdDbObjectId() : it->objectId();
    if (firstId.isNull())
        if (OdDbObjectPtr end = block->openBlockEnd())
            firstId = end->objectId();
    const Name first(firstId);
    // An external reference marked resolved gives 4 + 32 = 36; an anonymous block with attribute
    // definitions gives 1 + 2 = 3.
    const int flags = (block->isAnonymous() ? 1 : 0) | (block->hasAttributeDefinitions() ? 2 : 0) |
                      (block->isFromExternalReference() ? 4 : 0) | (block->isFromOverlayReference() ? 8 : 0) |
                      DependenceFlags(block);
    const OdString name = block->getName(), comments = block->comments(), path = block->pathName();
    const Triple origin(block->origin());
    // The description and the path appear only when the block has them.
    if (comments.isEmpty() && !block->isFromExternalReference())
        return api.BuildListW(kGroupZero, u"BLOCK", 2, name.c_str(), 70, flags, 10, origin.v, -2, first.v, 0);
    // Groups cannot be left out of a variadic call at run time, so each combination has a call of
    // its own, and a new group must go into all four. The closing 0 ends the list, which is why
    // the record type's own group 0 is passed as kGroupZero.
    if (comments.isEmpty())
        return api.BuildListW(kGroupZero, u"BLOCK", 2, name.c_str(), 70, flags, 10, origin.v, 1, path.c_str(),
                              -2, first.v, 0);
    if (!block->isFromExternalReference())
        return api.BuildListW(kGroupZero, u"BLOCK", 2, name.c_str(), 70, flags, 4, comments.c_str(), 10,
                              origin.v, -2, first.v, 0);
    return api.BuildListW(kGroupZero, u"BLOCK", 2, name.c_str(), 70, flags, 4, comments.c_str(), 10, origin.v,
                          1, path.c_str(), -2, first.v, 0);
}

kvt_resbufW* LinetypeChain(CFxAPIImpl& api, const OdDbLinetypeTableRecord* linetype) {
    if (!linetype)
        throw OdError(eNotThatKindOfClass);
    // Group 73 matches the number of 49 records behind the list, since LinkAtEnd returns a chain
    // only when all numDashes() of them were made.
    kvt_resbufW* chain = api.BuildListW(kGroupZero, u"LTYPE", 2, linetype->getName().c_str(), 70,
                                        DependenceFlags(linetype), 3, linetype->comments().c_str(), 72, 65,
                                        73, linetype->numDashes(), 40, linetype->patternLength(), 0);
    std::vector<kvt_resbufW*> dashes;
    // A failed list keeps the loop from making any dash, and a failed dash breaks it off; in both
    // cases LinkAtEnd releases what exists. A line type with 0 dashes gets its list back
    // unchanged.
    for (int i = 0; chain && i < linetype->numDashes(); ++i) {
        kvt_resbufW* dash = api.NewRbW(49);
        if (!dash)
            break;
        dash->value.real = linetype->dashLengthAt(i);
        dashes.push_back(dash);
    }
    return LinkAtEnd(api, chain, dashes, linetype->numDashes());
}

kvt_resbufW* ViewChain(CFxAPIImpl& api, const OdDbViewTableRecord* view) {
    if (!view)
        throw OdError(eNotThatKindOfClass);
    OdGePoint3d ucsOrigin;
    // The axes start as zero vectors and stay so when the view has no such extension;
    // ViewportChain starts from the world axes instead.
    OdGeVector3d ucsX(0.0, 0.0, 0.0), ucsY(0.0, 0.0, 0.0);
    if (OdAbstractViewPEPtr pe = OdAbstractViewPE::cast(view))
        pe->getUcs(view, ucsOrigin, ucsX, ucsY);
    const int flags = (view->isPaperspaceView() ? 1 : 0) | DependenceFlags(view);
    const int associated = view->isUcsAssociatedToView() ? 1 : 0;
    const Triple center(view->centerPoint()), direction(view->viewDirection()), target(view->target());
    const Triple origin(ucsOrigin), xAxis(ucsX), yAxis(ucsY);
    const Name ucs(view->ucsName());
    const OdString name = view->getName();
    // Group 340 is sent only for an associated view. The two argument lists are otherwise the same
    // and have to be changed together.
    if (associated)
        return api.BuildListW(kGroupZero, u"VIEW", 2, name.c_str(), 70, flags, 40, view->height(), 10,
                              center.v, 41, view->width(), 11, direction.v, 12, target.v, 42,
                              view->lensLength(), 43, view->frontClipDistance(), 44, view->backClipDistance(),
                              50, view->viewTwist(), 71, 0, 72, associated, 110, origin.v, 111, xAxis.v, 112,
                              yAxis.v, 340, ucs.v, 79, 0, 146, 0.0, 0);
    // A variadic call does not convert to the type the group needs: 146 is a real group and gets
    // 0.0, because a plain 0 would be passed as an int and read as a double.
    return api.BuildListW(kGroupZero, u"VIEW", 2, name.c_str(), 70, flags, 40, view->height(), 10, center.v,
                          41, view->width(), 11, direction.v, 12, target.v, 42, view->lensLength(), 43,
                          view->frontClipDistance(), 44, view->backClipDistance(), 50, view->viewTwist(), 71,
                          0, 72, associated, 110, origin.v, 111, xAxis.v, 112, yAxis.v, 79, 0, 146, 0.0, 0);
}

kvt_resbufW* ViewportChain(CFxAPIImpl& api, const OdDbViewportTableRecord* vport) {
    if (!vport)
        throw OdError(eNotThatKindOfClass);
    OdGePoint3d ucsOrigin;
    OdGeVector3d ucsX = OdGeVector3d::kXAxis, ucsY = OdGeVector3d::kYAxis;
    // A viewport without a named UCS, or with an id that does not open as one, keeps the default
    // origin and the world axes set above.
    if (OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(vport->ucsName().openObject())) {
        ucsOrigin = ucs->origin();
        ucsX = ucs->xAxis();
        ucsY = ucs->yAxis();
    }
    const Triple lowerLeft(vport->lowerLeftCorner()), upperRight(vport->upperRightCorner()),
        center(vport->centerPoint()), snapBase(vport->snapBase()), snap(vport->snapIncrements()),
        grid(vport->gridIncrements()), direction(vport->viewDirection()), target(vport->target()),
        origin(ucsOrigin), xAxis(ucsX), yAxis(ucsY);
    // The groups come out in argument order, not in numeric order: 65 stands between 78 and 110.
    // Rearranging the arguments changes the chain that extensions read.
    return api.BuildListW(
        kGroupZero, u"VPORT", 2, vport->getName().c_str(), 70, DependenceFlags(vport), 10, lowerLeft.v, 11,
        upperRight.v, 12, center.v, 13, snapBase.v, 14, snap.v, 15, grid.v, 16, direction.v, 17, target.v, 40,
        vport->height(), 41, vport->width(), 42, vport->lensLength(), 43, vport->frontClipDistance(), 44,
        vport->backClipDistance(), 50, vport->snapAngle(), 51, vport->viewTwist(), 71,
        vport->ucsFollowMode() ? 1 : 0, 72, int(vport->circleSides()), 73, vport->fastZoomsEnabled() ? 1 : 0,
        74, vport->iconEnabled() ? 1 : 0, 75, vport->snapEnabled() ? 1 : 0, 76, vport->gridEnabled() ? 1 : 0,
        77, vport->isometricSnapEnabled() ? 1 : 0, 78, int(vport->snapPair()), 65,
        vport->isUcsSavedWithViewport() ? 1 : 0, 110, origin.v, 111, xAxis.v, 112, yAxis.v, 79,
        vport->isUcsOrthographic() ? 1 : 0, 146, vport->elevation(), 0);
}

// The list builder's arguments of one dimension variable: its group and its value.
#define FX_DIMVAR_REAL(code, getter) code, style->getter(),
// Each macro ends in a comma so that the group lists need no separators: INT(71, dimtol) turns
// into 71, int(style->dimtol()), with the next group right behind it. The cast hands the variadic
// call an int whatever type the getter returns.
#define FX_DIMVAR_INT(code, getter) code, int(style->getter()),
#define FX_DIMVAR_COLOR(code, getter) code, style->getter().colorIndex(),

// The dimension variables of a style's chain behind its group 70, in chain order.
#define FX_DIMSTYLE_CHAIN_GROUPS(REAL, INT, COLOR)                                                           \
    REAL(40, dimscale)                                                                                       \
    REAL(41, dimasz) REAL(42, dimexo) REAL(43, dimdli) REAL(44, dimexe) REAL(45, dimrnd) REAL(46, dimdle)    \
        REAL(47, dimtp) REAL(48, dimtm) REAL(140, dimtxt) REAL(141, dimcen) REAL(142, dimtsz)                \
            REAL(143, dimaltf) REAL(144, dimlfac) REAL(145, dimtvp) REAL(146, dimtfac) REAL(147, dimgap)     \
                INT(71, dimtol) INT(72, dimlim) INT(73, dimtih) INT(74, dimtoh) INT(75, dimse1)              \
                    INT(76, dimse2) INT(77, dimtad) INT(78, dimzin) INT(170, dimalt) INT(171, dimaltd)       \
                        INT(172, dimtofl) INT(173, dimsah) INT(174, dimtix) INT(175, dimsoxd)                \
                            COLOR(176, dimclrd) COLOR(177, dimclre) COLOR(178, dimclrt) INT(270, dimlunit)   \
                                INT(271, dimdec) INT(272, dimtdec) INT(273, dimaltu) INT(274, dimalttd)

// Kept apart from the list above because groups 340, 275 and 280 go between the two.
#define FX_DIMSTYLE_TAIL_GROUPS(INT)                                                                         \
    INT(281, dimsd1) INT(282, dimsd2) INT(283, dimtolj) INT(284, dimtzin) INT(285, dimaltz) INT(286, dimalttz)

kvt_resbufW* DimStyleChain(CFxAPIImpl& api, const OdDbDimStyleTableRecord* style) {
    if (!style)
        throw OdError(eNotThatKindOfClass);
    // Group 340 needs a real text style, so a dimension style whose text style has no entity name
    // gets no chain rather than a 340 of zeros.
    const Name textStyle(style->dimtxsty());
    if (!textStyle.valid)
        return nullptr;
    const OdString blk = OdDmUtil::arrowName(style->dimblk()), blk1 = OdDmUtil::arrowName(style->dimblk1()),
                   blk2 = OdDmUtil::arrowName(style->dimblk2());
    // No comma follows the two group lists, since their macros supply it. Group 280 keeps the low
    // 8 bits of dimjust, and 287 merges dimatfit and dimtmove into one value through dimfit.
    return api.BuildListW(
        kGroupZero, u"DIMSTYLE", 2, style->getName().c_str(), 70, DependenceFlags(style), 3,
        style->dimpost().c_str(), 4, style->dimapost().c_str(), 5, blk.c_str(), 6, blk1.c_str(), 7,
        blk2.c_str(), FX_DIMSTYLE_CHAIN_GROUPS(FX_DIMVAR_REAL, FX_DIMVAR_INT, FX_DIMVAR_COLOR) 340,
        textStyle.v, 275, int(style->dimaunit()), 280, style->dimjust() & 0xff,
        FX_DIMSTYLE_TAIL_GROUPS(FX_DIMVAR_INT) 287, OdDmUtil::dimfit(style->dimatfit(), style->dimtmove()),
        288, style->dimupt() ? 1 : 0, 0);
}

#undef FX_DIMVAR_REAL
#undef FX_DIMVAR_INT
#undef FX_DIMVAR_COLOR
#undef FX_DIMSTYLE_CHAIN_GROUPS
#undef FX_DIMSTYLE_TAIL_GROUPS

kvt_resbufW* GroupChain(CFxAPIImpl& api, const OdDbGroup* group) {
    if (!group)
        throw OdError(eNotThatKindOfClass);
    const std::vector<OdDbObjectId> members = group->allEntityIds();
    std::vector<kvt_resbufW*> buffers;
    for (const OdDbObjectId& id : members) {
        const Name member(id);
        // One member without an entity name ends the loop, and the shortfall in buffers then costs
        // the group its whole chain: an extension never gets a partial member list.
        kvt_resbufW* rb = member.valid ? api.NewRbW(340) : nullptr;
        if (!rb)
            break;
        rb->value.name[0] = member.v[0];
        rb->value.name[1] = member.v[1];
        buffers.push_back(rb);
    }
    const OdString description = group->description();
    // With a member missing the list is not built at all, and the null chain makes LinkAtEnd free
    // the member buffers. The description goes out twice, under 3 and under 300.
    kvt_resbufW* chain = buffers.size() != members.size()
                             ? nullptr
                             : api.BuildListW(kGroupZero, u"GROUP", 2, group->name().c_str(), 70,
                                              group->isAnonymous() ? 1 : 0, 3, description.c_str(), 71,
                                              group->isSelectable() ? 1 : 0, 300, description.c_str(), 0);
    return LinkAtEnd(api, chain, buffers, static_cast<int>(members.size()));
}

} // namespace

// The table decides how the record is laid out; a table that KindOfTable does not know sends the
// record through EntGetW. Null means that there is no drawing or that no chain could be made. An
// OdError from opening the record or from the helpers' class checks is not caught here and reaches
// the caller.
kvt_resbufW* CFxAPIImpl::TableRecordToChain(const OdDbObjectId& tableId, const OdDbObjectId& recordId) {
    OdDbDatabase* db = GetDatabaseIfAny();
    if (!db)
        return nullptr;
    const RecordKind kind = KindOfTable(db, tableId);
    if (kind == kOther) {
        const Name name(recordId);
        return name.valid ? EntGetW(name.v, 0) : nullptr;
    }
    // safeOpenObject throws where openObject would return null, so object is set past this line.
    // It also keeps the record open while the helpers work on the raw pointers they are given.
    OdDbObjectPtr object = recordId.safeOpenObject();
    switch (kind) {
    case kBlock:
        return BlockChain(*this, OdDbBlockTableRecord::cast(object).get());
    case kLayer: {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object);
        const int flags = (layer->isFrozen() ? 1 : 0) | (layer->isLocked() ? 4 : 0) | DependenceFlags(layer);
        // A layer that is off shows it by a negative colour, not by a bit in group 70: colour 7
        // becomes -7.
        const int color = layer->isOff() ? -layer->colorIndex() : layer->colorIndex();
        // The temporary name strings live until the end of this statement, long enough for the
        // builder to read them.
        return BuildListW(kGroupZero, u"LAYER", 2, layer->getName().c_str(), 70, flags, 62, color, 6,
                          RecordName(layer->linetypeObjectId()).c_str(), 0);
    }
    case kLinetype:
        return LinetypeChain(*this, OdDbLinetypeTableRecord::cast(object).get());
    case kStyle: {
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(object);
        const int flags =
            (style->isShapeFile() ? 1 : 0) | (style->isVertical() ? 4 : 0) | DependenceFlags(style);
        // Text that is both backwards and upside down gives 6. These bits travel in group 71,
        // apart from the flags of group 70.
        const int generation = (style->isBackwards() ? 2 : 0) | (style->isUpsideDown() ? 4 : 0);
        return BuildListW(kGroupZero, u"STYLE", 2, style->getName().c_str(), 70, flags, 40, style->textSize(),
                          41, style->xScale(), 50, style->obliquingAngle(), 71, generation, 42,
                          style->priorSize(), 3, style->fileName().c_str(), 4,
                          style->bigFontFileName().c_str(), 0);
    }
    case kUcs: {
        OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(object);
        const Triple origin(ucs->origin()), xAxis(ucs->xAxis()), yAxis(ucs->yAxis());
        return BuildListW(kGroupZero, u"UCS", 2, ucs->getName().c_str(), 10, origin.v, 11, xAxis.v, 12,
                          yAxis.v, 79, 0, 146, 0.0, 0);
    }
    case kView:
        return ViewChain(*this, OdDbViewTableRecord::cast(object).get());
    case kViewport:
        return ViewportChain(*this, OdDbViewportTableRecord::cast(object).get());
    case kAppId: {
        OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::cast(object);
        return BuildListW(kGroupZero, u"APPID", 2, app->getName().c_str(), 70, DependenceFlags(app), 0);
    }
    case kDimStyle:
        return DimStyleChain(*this, OdDbDimStyleTableRecord::cast(object).get());
    case kGroup:
        return GroupChain(*this, OdDbGroup::cast(object).get());
    default:
        return nullptr;
    }
}
