/*
 * Turns a drawing object into a result-buffer chain through its DXF output, and applies such a
 * chain to an object through its DXF input. Writing goes through the object's cache record, which
 * holds the plain chain and the one with default values in separate slots; binary chunks are
 * stripped before a chain is cached. Reading optionally merges stored extended data, picks a DXF
 * version from the chain's shape, adds the buffers that version expects and lets dxfIn take them
 * from a bag filer. A scope guard then removes the added buffers.
 */
#include "FxObjectChains.h"

#include "CFxAPIImpl.h"
#include "CFxBagFilerImpl.h"
#include "CFxDatabase.h"
#include "CFxObjectCache.h"
#include "OdDbXrecord.h"
#include "OdDxfCode.h"

#include <vector>

namespace {

constexpr int kXDataStart = -3;
constexpr int kRegAppName = 1001;

bool IsBinaryChunk(const kvt_resbufW* rb) {
    return rb->restype >= 310 && rb->restype <= 319;
}

// Unlinks and frees every binary chunk of the chain, the first buffer included.
void StripBinaryChunks(kvt_resbufW*& chain, CFxAPIImpl* api) {
    // The walk holds the link that leads to the current buffer, the head pointer included, so
    // removing the first buffer needs no special case and a chain of nothing but binary chunks
    // becomes null.
    kvt_resbufW** link = &chain;
    while (*link) {
        kvt_resbufW* rb = *link;
        if (!IsBinaryChunk(rb)) {
            link = &rb->next;
            continue;
        }
        *link = rb->next;
        // Cut off first, because the free call takes a whole chain and would follow next into
        // buffers still in use.
        rb->next = nullptr;
        api->FreeResbufChainW(rb);
    }
}

kvt_resbufW* WriteChain(const OdDbObject* object, CFxAPIImpl* api, bool withDefaults) {
    OdSmartPtr<CFxBagFilerImpl> filer = FxNewBagFiler();
    filer->Init(object->database(), OdDb::vAC24, nullptr);
    filer->SetFallbackApi(api);
    filer->SetIncludesDefaultValues(withDefaults);
    object->dxfOut(filer);
    kvt_resbufW* chain = filer->GetResBufChain();
    StripBinaryChunks(chain, api);
    return chain;
}

// A cached chain is handed out as a new copy; a chain written afresh goes to the caller as it
// is, once the cache has kept its copy.
kvt_resbufW* CachedChain(const OdDbObject* object, CFxAPIImpl* api, bool withDefaults) {
    CFxObjectCache* record = CFxObjectCache::Get(object);
    // An object without a cache record is written afresh on every call.
    if (!record)
        return WriteChain(object, api, withDefaults);
    CFxKVTCache* cache = record->GetKVTCache();
    if (kvt_resbufW* cached = withDefaults ? cache->GetEntgetWithDefaults() : cache->GetEntget())
        return cached;
    kvt_resbufW* chain = WriteChain(object, api, withDefaults);
    // An object that wrote nothing is not cached, so the next call writes it again.
    if (!chain)
        return nullptr;
    if (withDefaults)
        cache->SetEntgetWithDefaults(chain);
    else
        cache->SetEntget(chain);
    return chain;
}

// One application's extended data: from its 1001 buffer to the buffer before the next one.
struct Section {
    kvt_resbufW* head;
    kvt_resbufW* tail;
};

// Cuts the buffers into sections before every 1001 buffer; buffers before the first one are
// the loose part.
std::vector<Section> CutSections(kvt_resbufW* first, kvt_resbufW*& loose) {
    // Buffers 1000, 1001 A, 1070, 1001 B give the loose part 1000 and two sections, 1001 A with
    // 1070, and 1001 B. The input chain is taken apart in doing so: the caller must relink or free
    // the sections and the loose part.
    std::vector<Section> sections;
    loose = nullptr;
    kvt_resbufW* looseTail = nullptr;
    for (kvt_resbufW* rb = first; rb;) {
        kvt_resbufW* next = rb->next;
        // Cleared before the buffer is filed, so the last buffer of a section or of the loose part
        // ends its own chain.
        rb->next = nullptr;
        if (rb->restype == kRegAppName) {
            sections.push_back(Section{rb, rb});
        } else if (!sections.empty()) {
            sections.back().tail->next = rb;
            sections.back().tail = rb;
        } else {
            (looseTail ? looseTail->next : loose) = rb;
            looseTail = rb;
        }
        rb = next;
    }
    return sections;
}

bool SameApplication(const Section& a, const Section& b) {
    const char16_t* x = a.head->value.string;
    const char16_t* y = b.head->value.string;
    // A section whose name is null matches no other, not even one that also lacks a name.
    return x && y && OdString(x).iCompare(OdString(y)) == 0;
}

// Puts the buffers that an old version gives under code + 10 and code + 20 after every point
// buffer; each is listed so that it can be taken out again.
std::vector<kvt_resbufW*> SplitPoints(kvt_resbufW* chain, CFxAPIImpl* api) {
    std::vector<kvt_resbufW*> added;
    for (kvt_resbufW* rb = chain; rb; rb = rb->next) {
        if (rb->restype < 0 || OdDxfCode::_getType(rb->restype) != OdDxfCode::Point)
            continue;
        // A point under 10 keeps its buffer and gets y under 20 and z under 30. Both are allocated
        // before either is linked, so no point is left with y alone.
        kvt_resbufW* y = api->NewRbW(rb->restype + 10);
        kvt_resbufW* z = api->NewRbW(rb->restype + 20);
        if (!y || !z) {
            api->FreeResbufChainW(y);
            api->FreeResbufChainW(z);
            throw OdError(eOutOfMemory);
        }
        y->value.real = rb->value.point[1];
        z->value.real = rb->value.point[2];
        z->next = rb->next;
        y->next = z;
        rb->next = y;
        added.push_back(y);
        added.push_back(z);
        // Continues after z, so that the new buffers are not themselves tested as points.
        rb = z;
    }
    return added;
}

// Gives the chain back as it came: the buffers put in for the reading are taken out again,
// also when the reading fails.
class FxChainRestorer {
public:
    FxChainRestorer(kvt_resbufW*& chain, CFxAPIImpl* api) : m_chain(chain), m_api(api) {}
    ~FxChainRestorer() {
        for (kvt_resbufW** link = &m_chain; *link;) {
            kvt_resbufW* rb = *link;
            // Added buffers are recognised by address, not by code, so a caller's own 100 or 20
            // buffer stays.
            if (std::find(m_added.begin(), m_added.end(), rb) == m_added.end()) {
                link = &rb->next;
                continue;
            }
            *link = rb->next;
            rb->next = nullptr;
            m_api->FreeResbufChainW(rb);
        }
    }
    FxChainRestorer(const FxChainRestorer&) = delete;
    FxChainRestorer& operator=(const FxChainRestorer&) = delete;
    void Added(const std::vector<kvt_resbufW*>& added) {
        m_added.insert(m_added.end(), added.begin(), added.end());
    }
    void Added(kvt_resbufW* rb) { m_added.push_back(rb); }

private:
    // A reference to the caller's head pointer: when a marker was put in front, removing it makes
    // the original first buffer the head again.
    kvt_resbufW*& m_chain;
    CFxAPIImpl* m_api;
    std::vector<kvt_resbufW*> m_added;
};

} // namespace

OdSmartPtr<CFxBagFilerImpl> FxNewBagFiler() {
    OdRxClass* cls = odrxFindClass(OdString("CFxBagFilerImpl"));
    OdSmartPtr<CFxBagFilerImpl> filer =
        cls ? CFxBagFilerImpl::cast(cls->create()) : OdSmartPtr<CFxBagFilerImpl>();
    if (!filer)
        throw OdError(eNotInitializedYet);
    return filer;
}

kvt_resbufW* ObjectToResbufChain(const OdDbObject* object, CFxAPIImpl* api) {
    return object && api ? CachedChain(object, api, false) : nullptr;
}

kvt_resbufW* ObjectToResbufChainWithDefaults(const OdDbObject* object, CFxAPIImpl* api) {
    return object && api ? CachedChain(object, api, true) : nullptr;
}

kvt_resbufW* ObjectIdToResbufChain(const OdDbObjectId& id, CFxAPIImpl* api, bool openErased) {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead, openErased) != eOk || !object)
        return nullptr;
    return ObjectToResbufChain(object, api);
}

void MergeXdata(const OdDbObject* object, kvt_resbufW*& chain, CFxAPIImpl* api) {
    kvt_resbufW* old = nullptr;
    OdResBufPtr stored = object->xData();
    if (stored)
        api->ConvertFromOdResBuf(stored.get(), &old, true, false);
    kvt_resbufW* marker = chain;
    // Whatever follows the -3 buffer is treated as extended data, so that must be the last part of
    // the chain.
    while (marker && marker->restype != kXDataStart)
        marker = marker->next;
    kvt_resbufW* loose = nullptr;
    kvt_resbufW* oldLoose = nullptr;
    std::vector<Section> fresh = CutSections(marker ? marker->next : nullptr, loose);
    std::vector<Section> kept = CutSections(old, oldLoose);
    // Stored buffers ahead of the first 1001 belong to no application and are dropped.
    api->FreeResbufChainW(oldLoose);
    if (marker)
        marker->next = nullptr;
    // The new -3 buffer goes to the end of the chain, or becomes the head of an empty one.
    if (!marker && !kept.empty()) {
        marker = api->NewRbW(kXDataStart);
        if (!marker) {
            for (const Section& s : kept)
                api->FreeResbufChainW(s.head);
            return;
        }
        kvt_resbufW** end = &chain;
        while (*end)
            end = &(*end)->next;
        *end = marker;
    }
    // Stored sections of the applications the chain names give way to the chain's.
    std::vector<Section> merged = fresh;
    // If the chain names A and the object stores a and B, the result is the chain's A, then the
    // stored B. A 1001 buffer with nothing after it also displaces the stored section of that
    // name.
    for (const Section& s : kept) {
        const bool replaced =
            std::any_of(fresh.begin(), fresh.end(), [&](const Section& f) { return SameApplication(f, s); });
        if (replaced)
            api->FreeResbufChainW(s.head);
        else
            merged.push_back(s);
    }
    // No marker at this point means that neither side has extended data.
    if (!marker)
        return;
    kvt_resbufW* tail = marker;
    if (loose) {
        tail->next = loose;
        while (tail->next)
            tail = tail->next;
    }
    for (const Section& s : merged) {
        tail->next = s.head;
        tail = s.tail;
    }
    tail->next = nullptr;
}

int ResbufChainToObject(OdDbObject* object, kvt_resbufW*& chain, bool mergeXdata, CFxAPIImpl* api) {
    // Merged sections are not listed with the restorer, so they stay in the caller's chain
    // afterwards.
    if (mergeXdata)
        MergeXdata(object, chain, api);
    // Declared before the filer: locals are destroyed in reverse order, so the filer reference is
    // released before the added buffers are freed.
    FxChainRestorer restorer(chain, api);
    bool hasMarker = false;
    for (const kvt_resbufW* rb = chain; rb && !hasMarker; rb = rb->next)
        hasMarker = rb->restype == 100;
    int version = OdDb::vAC24;
    kvt_resbufW* first = chain;
    if (!hasMarker && object->isKindOf(OdDbXrecord::desc())) {
        version = OdDb::vAC14;
        kvt_resbufW* marker = api->NewRbW(100);
        if (!marker || !(marker->value.string = api->StrDupW(u"AcDbXrecord"))) {
            api->FreeResbufChainW(marker);
            throw OdError(eOutOfMemory);
        }
        marker->next = chain;
        chain = marker;
        first = marker;
        restorer.Added(marker);
    } else if (!hasMarker) {
        version = OdDb::vAC09;
    }
    // Applies to the flat reading alone. The new buffers go in behind their points, so first still
    // names the head of the chain.
    if (version <= OdDb::vAC09)
        restorer.Added(SplitPoints(chain, api));
    OdSmartPtr<CFxBagFilerImpl> filer = FxNewBagFiler();
    // An object that is not yet in the drawing reads names of records from the API's drawing.
    OdDbDatabase* database = object->database();
    if (!database && api)
        database = api->GetDatabaseIfAny();
    filer->Init(database, version, first);
    filer->SetFallbackApi(api);
    if (filer->atEOF())
        filer->nextItem();
    object->dxfIn(filer);
    return 0;
}
