/*
 * Implements IStorage over a tree of nodes that the storages and streams of one compound file
 * share through an FxDocfile. Creating and opening elements goes through Child, which finds or
 * makes a node and wraps it in a new object holding the same docfile. Edits change the shared tree
 * directly and are then reported to the docfile by Touch, with Settle or Commit following. Nodes
 * are held by shared pointers, so an element that has been destroyed or replaced lives on for the
 * objects that still hold it, outside the tree.
 */
#include "FxStorageImpl.h"

#include "FxOleAuto.h"
#include "FxStreamImpl.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr DWORD kAccessMask = 0x3;

bool ValidMode(DWORD mode) {
    return (mode & kAccessMask) != kAccessMask;
}

// Copies at most kMaxNameLength + 1 characters, one more than is allowed, so that an overlong name
// still shows as too long without being read to its end.
std::u16string Text(const OLECHAR* name) {
    std::u16string text;
    // Bounded: a name longer than any valid one is refused by its length.
    for (size_t i = 0; name[i] && i <= FxCompoundFile::kMaxNameLength; ++i)
        text.push_back(name[i]);
    return text;
}

// The caller frees the copy with CoTaskMemFree. Null when the allocation fails, in which case Stat
// still succeeds, without a name.
LPOLESTR TaskCopy(const std::u16string& text) {
    const size_t bytes = (text.size() + 1) * sizeof(OLECHAR);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (copy)
        std::memcpy(copy, text.c_str(), bytes);
    return copy;
}

// Overwrites the whole structure without freeing a name it may already hold. A storage reports
// size 0.
void FillStat(const FxStorageNode& node, DWORD mode, DWORD statFlag, STATSTG* stat) {
    *stat = STATSTG();
    stat->type = node.isStorage ? STGTY_STORAGE : STGTY_STREAM;
    stat->cbSize.QuadPart = node.isStorage ? 0 : node.Size();
    stat->grfMode = mode;
    stat->mtime = node.modified;
    stat->ctime = node.created;
    stat->clsid = node.clsid;
    stat->grfStateBits = node.stateBits;
    if (!(statFlag & STATFLAG_NONAME))
        stat->pwcsName = TaskCopy(node.name);
}

// A snapshot of a storage's elements, taken when the enumeration starts.
class FxEnumElements final : public FxUnknownImpl<IEnumSTATSTG> {
public:
    // The list is fixed at this point, but the nodes are shared: an element destroyed later is
    // still listed, and one renamed later appears under its new name.
    explicit FxEnumElements(std::vector<std::shared_ptr<FxStorageNode>> nodes) : m_nodes(std::move(nodes)) {}
    // With 5 elements and the position at 3, a request for 4 fills 2 and returns S_FALSE.
    // `fetched` may be null only for a count of at most 1, where the result code alone tells what
    // was filled. The caller frees each name.
    HRESULT Next(ULONG count, STATSTG* elements, ULONG* fetched) override {
        if (!elements || (count > 1 && !fetched))
            return STG_E_INVALIDPOINTER;
        ULONG done = 0;
        for (; done < count && m_next < m_nodes.size(); ++done, ++m_next)
            FillStat(*m_nodes[m_next], 0, STATFLAG_DEFAULT, &elements[done]);
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        const size_t left = m_nodes.size() - m_next;
        // Limited to what is left, so the position does not pass the end and the subtraction above
        // cannot wrap around.
        m_next += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_next = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumSTATSTG** copy) override {
        if (!copy)
            return STG_E_INVALIDPOINTER;
        // The clone starts at the same position and then moves on its own.
        auto* clone = new FxEnumElements(m_nodes);
        clone->m_next = m_next;
        *copy = clone;
        return S_OK;
    }

private:
    ~FxEnumElements() = default;
    std::vector<std::shared_ptr<FxStorageNode>> m_nodes;
    size_t m_next = 0;
};

} // namespace

// A null `node` stands for the root of the file; a nested storage brings its own node. `docfile`
// must not be null, since the destructor already uses it.
FxStorageImpl::FxStorageImpl(std::shared_ptr<FxDocfile> docfile, std::shared_ptr<FxStorageNode> node,
                             DWORD mode)
    : m_docfile(std::move(docfile)), m_node(std::move(node)), m_mode(mode) {}

FxStorageImpl::~FxStorageImpl() {
    // The result is lost here, because a destructor cannot report it; a caller who must know
    // whether changes were settled calls Commit before the last Release.
    m_docfile->Settle();
}

// The root is asked of the docfile on each call, while a nested storage keeps its own node even
// after that node has left the tree.
FxStorageNode& FxStorageImpl::Node() const {
    return m_node ? *m_node : *m_docfile->Root();
}

// Both this object's own mode and the docfile must permit writing.
bool FxStorageImpl::Writable() const {
    return (m_mode & (STGM_WRITE | STGM_READWRITE)) != 0 && m_docfile->Writable();
}

// The last step of methods that alter existing nodes or remove one; their result is that of
// Settle.
HRESULT FxStorageImpl::Changed() {
    m_docfile->Touch();
    return m_docfile->Settle();
}

HRESULT FxStorageImpl::CheckName(const OLECHAR* name, std::u16string& text) {
    if (!name)
        return STG_E_INVALIDNAME;
    text = Text(name);
    return FxCompoundFile::IsValidName(text) ? S_OK : STG_E_INVALIDNAME;
}

HRESULT FxStorageImpl::CheckRequest(const OLECHAR* name, DWORD mode, std::u16string& text) {
    const HRESULT hr = CheckName(name, text);
    if (FAILED(hr))
        return hr;
    return ValidMode(mode) ? S_OK : STG_E_INVALIDFLAG;
}

// Keeps names unique among the children. The mode's access bits need not ask for writing, but this
// storage must be writable. With STGM_CREATE, an element of the same name is replaced even when it
// is of the other kind, so a stream can take the place of a storage.
HRESULT FxStorageImpl::Create(const OLECHAR* name, DWORD mode, bool storage,
                              std::shared_ptr<FxStorageNode>& node) {
    std::u16string text;
    const HRESULT hr = CheckRequest(name, mode, text);
    if (FAILED(hr))
        return hr;
    if (!Writable())
        return STG_E_ACCESSDENIED;
    auto& children = Node().children;
    auto existing = std::find_if(children.begin(), children.end(), [&](const auto& child) {
        return FxCompoundFile::CompareNames(child->name, text) == 0;
    });
    if (existing != children.end() && !(mode & STGM_CREATE))
        return STG_E_FILEALREADYEXISTS;
    node = std::make_shared<FxStorageNode>();
    node->name = text;
    node->isStorage = storage;
    // Replacing an element leaves anyone holding the old one with a detached copy.
    if (existing != children.end())
        *existing = node;
    else
        children.push_back(node);
    // Touch without Settle, unlike Changed: the new element is only marked here, and a later
    // Settle follows, for instance when this storage is released.
    m_docfile->Touch();
    return S_OK;
}

HRESULT FxStorageImpl::Open(const OLECHAR* name, DWORD mode, bool storage,
                            std::shared_ptr<FxStorageNode>& node) {
    std::u16string text;
    const HRESULT hr = CheckRequest(name, mode, text);
    if (FAILED(hr))
        return hr;
    // An element cannot be opened for writing through a storage that is itself read-only.
    if ((mode & (STGM_WRITE | STGM_READWRITE)) && !Writable())
        return STG_E_ACCESSDENIED;
    node = Node().Find(text);
    // A stream asked for as a storage, or the reverse, counts as not found.
    if (!node || node->isStorage != storage)
        return STG_E_FILENOTFOUND;
    return S_OK;
}

// The common path of the four create and open methods. The element class decides whether a storage
// or a stream node is wanted, so the two cannot disagree. `out` is cleared before the other
// checks, so a later failure leaves it null.
template <class Element, class Interface>
HRESULT FxStorageImpl::Child(const OLECHAR* name, DWORD mode, bool create, bool reservedGiven,
                             Interface** out) {
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (reservedGiven)
        return STG_E_INVALIDPARAMETER;
    constexpr bool storage = std::is_same<Element, FxStorageImpl>::value;
    std::shared_ptr<FxStorageNode> node;
    const HRESULT hr = create ? Create(name, mode, storage, node) : Open(name, mode, storage, node);
    if (FAILED(hr))
        return hr;
    *out = new Element(m_docfile, node, mode);
    return S_OK;
}

HRESULT FxStorageImpl::CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                    IStream** stream) {
    return Child<FxStreamImpl>(name, mode, true, reserved1 || reserved2, stream);
}

HRESULT FxStorageImpl::OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                                  IStream** stream) {
    return Child<FxStreamImpl>(name, mode, false, reserved1 || reserved2, stream);
}

HRESULT FxStorageImpl::CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                     IStorage** storage) {
    return Child<FxStorageImpl>(name, mode, true, reserved1 || reserved2, storage);
}

HRESULT FxStorageImpl::OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude,
                                   DWORD reserved, IStorage** storage) {
    return Child<FxStorageImpl>(name, mode, false, priority || exclude || reserved, storage);
}

// Copies the class and the children, calling itself for nested storages. The exclusions hold for
// this level only, since the nested calls pass none. A failure stops the copy and leaves what was
// already copied in the target.
HRESULT FxStorageImpl::CopyTo(DWORD excludeCount, const IID* excludeIids, SNB exclude, IStorage* target) {
    if (!target)
        return STG_E_INVALIDPOINTER;
    if (excludeCount && !excludeIids)
        return STG_E_INVALIDPOINTER;
    // With a count of 0 the range is empty, so a null `excludeIids` is not read. Identifiers other
    // than those of IStorage and IStream exclude nothing.
    const bool skipStorages = std::any_of(excludeIids, excludeIids + excludeCount,
                                          [](const IID& iid) { return iid == IStorage::kIid; });
    const bool skipStreams = std::any_of(excludeIids, excludeIids + excludeCount,
                                         [](const IID& iid) { return iid == IStream::kIid; });
    auto excluded = [&](const std::u16string& name) {
        for (OLECHAR** entry = exclude; entry && *entry; ++entry)
            if (FxCompoundFile::CompareNames(Text(*entry), name) == 0)
                return true;
        return false;
    };
    const FxStorageNode& node = Node();
    HRESULT hr = target->SetClass(node.clsid);
    if (FAILED(hr))
        return hr;
    // STGM_CREATE makes the copy replace elements of the same name in the target.
    constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    // Walks a copy of the list, because the target may be this same storage, and creating elements
    // there would change the list during the loop.
    for (const auto& child : std::vector<std::shared_ptr<FxStorageNode>>(node.children)) {
        if (excluded(child->name) || (child->isStorage ? skipStorages : skipStreams))
            continue;
        if (child->isStorage) {
            IStorage* sub = nullptr;
            hr = target->CreateStorage(child->name.c_str(), kCreate, 0, 0, &sub);
            if (FAILED(hr))
                return hr;
            // A temporary read-only storage on the child's node, which lets the nested level run
            // through the same method.
            auto* source = new FxStorageImpl(m_docfile, child, STGM_READ | STGM_SHARE_EXCLUSIVE);
            hr = source->CopyTo(0, nullptr, nullptr, sub);
            source->Release();
            sub->Release();
        } else {
            IStream* sub = nullptr;
            hr = target->CreateStream(child->name.c_str(), kCreate, 0, 0, &sub);
            if (FAILED(hr))
                return hr;
            ULONG written = 0;
            // A stream's data may not be in memory yet, so it is loaded from the lock bytes before
            // `data` is read.
            hr = child->Load(m_docfile->Bytes());
            if (SUCCEEDED(hr))
                hr = sub->Write(child->data.data(), ULONG(child->data.size()), &written);
            // Released before `hr` is examined, so that a failed load or write does not leak the
            // target stream.
            sub->Release();
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT FxStorageImpl::MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) {
    return STG_E_UNIMPLEMENTEDFUNCTION;
}

HRESULT FxStorageImpl::Commit(DWORD) {
    // Nested storages share the file's tree: the file is written from the root.
    return m_node ? m_docfile->Settle() : m_docfile->Commit();
}

HRESULT FxStorageImpl::Revert() {
    // Without transactions there is nothing held back to undo, so the call succeeds and changes
    // nothing.
    return m_docfile->Transacted() ? m_docfile->Revert() : S_OK;
}

HRESULT FxStorageImpl::EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                    IEnumSTATSTG** elements) {
    if (!elements)
        return STG_E_INVALIDPOINTER;
    *elements = nullptr;
    if (reserved1 || reserved2 || reserved3)
        return STG_E_INVALIDPARAMETER;
    *elements = new FxEnumElements(Node().children);
    return S_OK;
}

HRESULT FxStorageImpl::DestroyElement(const OLECHAR* name) {
    std::u16string text;
    HRESULT hr = CheckName(name, text);
    if (FAILED(hr))
        return hr;
    if (!Writable())
        return STG_E_ACCESSDENIED;
    auto& children = Node().children;
    auto found = std::find_if(children.begin(), children.end(), [&](const auto& child) {
        return FxCompoundFile::CompareNames(child->name, text) == 0;
    });
    if (found == children.end())
        return STG_E_FILENOTFOUND;
    // Only the tree's reference goes; a stream or storage object opened earlier keeps its node and
    // works on outside the tree.
    children.erase(found);
    return Changed();
}

HRESULT FxStorageImpl::RenameElement(const OLECHAR* oldName, const OLECHAR* newName) {
    std::u16string from;
    std::u16string to;
    HRESULT hr = CheckName(oldName, from);
    if (SUCCEEDED(hr))
        hr = CheckName(newName, to);
    if (FAILED(hr))
        return hr;
    if (!Writable())
        return STG_E_ACCESSDENIED;
    auto node = Node().Find(from);
    if (!node)
        return STG_E_FILENOTFOUND;
    // A new name that compares equal to the old one is let through: Find would return the element
    // itself, and the rename would be refused as a clash.
    if (FxCompoundFile::CompareNames(from, to) != 0 && Node().Find(to))
        return STG_E_FILEALREADYEXISTS;
    node->name = to;
    return Changed();
}

// A null `name` means this storage itself. A null time leaves that field as it is, and the access
// time is ignored.
HRESULT FxStorageImpl::SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME*,
                                       const FILETIME* modified) {
    if (!Writable())
        return STG_E_ACCESSDENIED;
    FxStorageNode* node = &Node();
    std::shared_ptr<FxStorageNode> child;
    if (name) {
        std::u16string text;
        HRESULT hr = CheckName(name, text);
        if (FAILED(hr))
            return hr;
        child = Node().Find(text);
        if (!child)
            return STG_E_FILENOTFOUND;
        node = child.get();
    }
    if (created)
        node->created = *created;
    if (modified)
        node->modified = *modified;
    return Changed();
}

HRESULT FxStorageImpl::SetClass(REFCLSID clsid) {
    if (!Writable())
        return STG_E_ACCESSDENIED;
    Node().clsid = clsid;
    return Changed();
}

HRESULT FxStorageImpl::SetStateBits(DWORD stateBits, DWORD mask) {
    if (!Writable())
        return STG_E_ACCESSDENIED;
    FxStorageNode& node = Node();
    // Only bits set in `mask` change: state 0x0C with mask 0x06 and new bits 0x03 keeps 0x08,
    // takes 0x02 and becomes 0x0A.
    node.stateBits = (node.stateBits & ~mask) | (stateBits & mask);
    return Changed();
}

HRESULT FxStorageImpl::Stat(STATSTG* stat, DWORD statFlag) {
    if (!stat)
        return STG_E_INVALIDPOINTER;
    // The name is left out here because the root takes its name from the lock bytes and not from
    // its node.
    FillStat(Node(), m_mode, STATFLAG_NONAME, stat);
    if (statFlag & STATFLAG_NONAME)
        return S_OK;
    if (m_node) {
        stat->pwcsName = TaskCopy(m_node->name);
        return S_OK;
    }
    // The root is named after its file, when it has one.
    STATSTG bytes;
    // The string allocated by the lock bytes is passed on, not copied, and becomes the caller's to
    // free. If they cannot tell, the name stays null and the call still succeeds.
    if (SUCCEEDED(m_docfile->Bytes()->Stat(&bytes, STATFLAG_DEFAULT)))
        stat->pwcsName = bytes.pwcsName;
    return S_OK;
}
