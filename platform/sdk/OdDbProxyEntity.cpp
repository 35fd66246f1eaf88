#include "OdDbProxyEntity.h"

#include "OdDbDatabase.h"
#include "OdDbGroupCursor.h"
#include "OdDbSymbolTable.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

ODDB_DEFINE_MEMBERS(OdDbProxyEntity, OdDbEntity)

namespace {

// The kinds whose groups give node points: the subclass marker the points follow and their codes.
struct NodeGroups {
    const char* name;
    const char* marker;
    std::vector<int> codes;
};
const NodeGroups kNodeGroups[] = {
    {"POINT", "AcDbPoint", {10}},
    {"DIMENSION", "AcDbDimension", {10, 13, 14, 15, 16}},
    {"ARC_DIMENSION", "AcDbDimension", {10, 13, 14, 15, 16}},
    {"LARGE_RADIAL_DIMENSION", "AcDbDimension", {10, 13, 14, 15, 16}},
};

// The groups of the entity's common part in the order files give them; a group found elsewhere
// is no part of it.
const int kEntityGroupOrder[] = {67, 410, 8, 6, 347, 62, 370, 48, 60, 420, 430, 440, 390, 284};

int entityGroupRank(int code) {
    const auto at = std::find(std::begin(kEntityGroupOrder), std::end(kEntityGroupOrder), code);
    return at == std::end(kEntityGroupOrder) ? -1 : int(at - std::begin(kEntityGroupOrder));
}

bool isEntityMarker(const OdResBuf* rb) {
    return rb->restype() == 100 && rb->kind() == OdResBuf::kString &&
           rb->getString().iCompare(OdString("AcDbEntity")) == 0;
}

// Moves the common-part groups that the entity did not have before (`had` lists the codes it had)
// from wherever a change put them into the common part, at their place in its order: a group
// added through the entity's group list (at the end, as a list is usually extended) then stands
// where a file has it. Groups the entity had keep the places they came in.
void placeNewEntityGroups(OdResBufPtr& chain, std::vector<bool>& is2d, const std::set<int>& had) {
    std::vector<std::pair<OdResBufPtr, bool>> groups;
    size_t i = 0;
    for (OdResBufPtr rb = chain; rb; rb = rb->next(), ++i)
        groups.emplace_back(rb, i < is2d.size() && is2d[i]);
    const auto marker =
        std::find_if(groups.begin(), groups.end(), [](const auto& g) { return isEntityMarker(g.first); });
    if (marker == groups.end())
        return;
    const size_t markerAt = size_t(marker - groups.begin());
    std::vector<std::pair<OdResBufPtr, bool>> moved;
    size_t end = markerAt + 1;
    while (end < groups.size() && groups[end].first->restype() != 100)
        ++end;
    for (size_t k = end; k < groups.size();) {
        const int code = groups[k].first->restype();
        if (entityGroupRank(code) >= 0 && !had.count(code)) {
            moved.push_back(groups[k]);
            groups.erase(groups.begin() + std::ptrdiff_t(k));
        } else {
            ++k;
        }
    }
    if (moved.empty())
        return;
    for (const auto& group : moved) {
        const int rank = entityGroupRank(group.first->restype());
        size_t at = markerAt + 1;
        size_t sectionEnd = at;
        while (sectionEnd < groups.size() && groups[sectionEnd].first->restype() != 100)
            ++sectionEnd;
        for (size_t k = at; k < sectionEnd; ++k)
            if (entityGroupRank(groups[k].first->restype()) <= rank)
                at = k + 1;
        groups.insert(groups.begin() + std::ptrdiff_t(at), group);
    }
    chain = groups.front().first;
    is2d.clear();
    for (size_t k = 0; k < groups.size(); ++k) {
        groups[k].first->setNext(k + 1 < groups.size() ? groups[k + 1].first.get() : nullptr);
        is2d.push_back(groups[k].second);
    }
}

} // namespace

void OdDbProxyEntity::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    // The entity's own properties (layer, line type, colour, line type scale, line weight) stand
    // where the kept groups had them. One the groups lack, given a value other than its default
    // since, goes into the common part at its place in the order files give it.
    std::vector<int> missing;
    for (int code : {8, 6, 62, 370, 48, 420}) {
        bool kept = false;
        for (OdResBufPtr rb = m_data; rb && !kept; rb = rb->next())
            kept = rb->restype() == code;
        if (!kept && !holdsDefault(code))
            missing.push_back(code);
    }
    std::sort(missing.begin(), missing.end(),
              [](int a, int b) { return entityGroupRank(a) < entityGroupRank(b); });
    bool inCommonPart = m_data && !isEntityMarker(m_data); // old files have no markers
    const auto putMissing = [&](OdDbDxfFiler* out, const OdResBuf* next) {
        if (!inCommonPart) {
            inCommonPart = next && isEntityMarker(next);
            return;
        }
        // Those that come before the next group, or all where the common part ends.
        const bool ends = !next || next->restype() == 100;
        while (!missing.empty() && (ends || entityGroupRank(next->restype()) < 0 ||
                                    entityGroupRank(missing.front()) < entityGroupRank(next->restype()))) {
            writeOwnGroup(out, missing.front());
            missing.erase(missing.begin());
        }
        if (ends)
            inCommonPart = false;
    };
    // A true colour is the entity's only in the common part; groups 420 elsewhere are the kind's.
    bool common = false;
    const auto before = [&](OdDbDxfFiler* out, const OdResBuf* next) {
        if (next && next->restype() == 100)
            common = isEntityMarker(next);
        putMissing(out, next);
    };
    odDbWriteGroupChain(
        filer, m_data, m_is2d,
        [this, &common](OdDbDxfFiler* out, int code) {
            // The colour a change made no true colour drops the kept one.
            if (code == 420)
                return common && (trueColor() == 0 || writeOwnGroup(out, code));
            return writeOwnGroup(out, code);
        },
        before);
}

bool OdDbProxyEntity::holdsDefault(int code) const {
    switch (code) {
    case 8: {
        const OdString name = layerId().isNull() ? OdString() : layer();
        return name.isEmpty() || name == OdString("0");
    }
    case 6:
        return linetypeId().isNull() || (database() && linetypeId() == database()->getLinetypeByLayerId());
    case 62:
        return colorIndex() == kOdColorByLayer;
    case 370:
        return lineWeight() == OdDb::kLnWtByLayer;
    case 48:
        return linetypeScale() == 1.0;
    case 420:
        return trueColor() == 0;
    default:
        return true;
    }
}

void OdDbProxyEntity::takeDefaults() {
    setColorIndex(kOdColorByLayer);
    setLinetypeScale(1.0);
    setLineWeight(OdDb::kLnWtByLayer);
    if (OdDbDatabase* db = database()) {
        setLinetype(db->getLinetypeByLayerId());
        const OdDbObjectPtr layers = db->getLayerTableId().openObject();
        if (const OdDbSymbolTable* table = OdDbSymbolTable::cast(layers.get())) {
            const OdDbObjectId zero = table->getAt(OdString("0"));
            if (!zero.isNull())
                setLayer(zero);
        }
    }
}

bool OdDbProxyEntity::writeOwnGroup(OdDbDxfFiler* out, int code) const {
    switch (code) {
    case 8:
        out->wrObjectId(8, layerId());
        return true;
    case 6:
        out->wrObjectId(6, linetypeId());
        return true;
    case 62:
        out->wrInt16(62, colorIndex());
        return true;
    case 48:
        out->wrDouble(48, linetypeScale());
        return true;
    case 370:
        out->wrInt16(370, static_cast<OdInt16>(lineWeight()));
        return true;
    case 420:
        if (trueColor() == 0)
            return false;
        out->wrInt32(420, OdInt32(trueColor() & 0xFFFFFF));
        return true;
    default:
        return false;
    }
}

OdResult OdDbProxyEntity::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    std::set<int> had;
    for (OdResBufPtr rb = m_data; rb; rb = rb->next())
        had.insert(rb->restype());
    // The state kept before a change (undo) lacks the properties that held their defaults then.
    if (filer->filerType() == OdDbDwgFiler::kUndoFiler)
        takeDefaults();
    // The true colour of the common part, read after its colour index whatever their order.
    bool common = false;
    OdUInt32 trueColorRead = 0;
    m_data = odDbReadGroupChain(filer, m_is2d, [&](OdDbDxfFiler* in, int code) {
        OdResBufPtr rb;
        switch (code) {
        case 100: {
            const OdString marker = in->rdString();
            common = marker.iCompare(OdString("AcDbEntity")) == 0;
            rb = OdResBuf::newRb(code, marker);
            break;
        }
        case 420:
            if (common) {
                const OdInt32 value = in->rdInt32();
                trueColorRead = odCmTrueColor(value);
                rb = OdResBuf::newRb(code, value);
            }
            break;
        case 8:
        case 6: {
            OdString name = in->rdString();
            OdDbObjectId id = in->rdObjectId();
            if (code == 8)
                setLayer(id);
            else
                setLinetype(id);
            rb = OdResBuf::newRb(code, name);
            break;
        }
        case 62:
            setColorIndex(in->rdInt16());
            rb = OdResBuf::newRb(code, colorIndex());
            break;
        case 48:
            setLinetypeScale(in->rdDouble());
            rb = OdResBuf::newRb(code, linetypeScale());
            break;
        case 370:
            setLineWeight(static_cast<OdDb::LineWeight>(in->rdInt16()));
            rb = OdResBuf::newRb(code, static_cast<OdInt16>(lineWeight()));
            break;
        }
        return rb;
    });
    if (trueColorRead != 0)
        readTrueColor(trueColorRead);
    else if (trueColor() != 0)
        setColorIndex(colorIndex());
    // A fresh entity (read from a file, copied) keeps its groups as they come.
    if (!had.empty() && m_data)
        placeNewEntityGroups(m_data, m_is2d, had);
    return eOk;
}

void OdDbProxyEntity::getNodePoints(OdGePoint3dArray& points) const {
    assertReadEnabled();
    for (const NodeGroups& kind : kNodeGroups) {
        if (dxfName().iCompare(OdString(kind.name)) != 0)
            continue;
        OdDbGroupCursor in(keptGroups());
        if (!in.seekMarker(kind.marker))
            return;
        for (; !in.atEnd(); in.next())
            if (std::find(kind.codes.begin(), kind.codes.end(), in.code()) != kind.codes.end())
                points.append(in.point());
        return;
    }
}
