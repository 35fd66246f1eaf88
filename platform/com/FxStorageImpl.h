// A storage of a compound file: the root or one nested in it.
#pragma once

#include "FxUnknownImpl.h"
#include "FxDocfile.h"

class FxStorageImpl final : public FxUnknownImpl<IStorage> {
public:
    // `node` null stands for the file's root, which Revert may replace.
    FxStorageImpl(std::shared_ptr<FxDocfile> docfile, std::shared_ptr<FxStorageNode> node, DWORD mode);
    FxStorageImpl(const FxStorageImpl&) = delete;
    FxStorageImpl& operator=(const FxStorageImpl&) = delete;

    HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                         IStream** stream) override;
    HRESULT OpenStream(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2,
                       IStream** stream) override;
    HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                          IStorage** storage) override;
    HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                        IStorage** storage) override;
    HRESULT CopyTo(DWORD excludeCount, const IID* excludeIids, SNB exclude, IStorage* target) override;
    HRESULT MoveElementTo(const OLECHAR* name, IStorage* target, const OLECHAR* newName,
                          DWORD flags) override;
    HRESULT Commit(DWORD commitFlags) override;
    HRESULT Revert() override;
    HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** elements) override;
    HRESULT DestroyElement(const OLECHAR* name) override;
    HRESULT RenameElement(const OLECHAR* oldName, const OLECHAR* newName) override;
    HRESULT SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME* accessed,
                            const FILETIME* modified) override;
    HRESULT SetClass(REFCLSID clsid) override;
    HRESULT SetStateBits(DWORD stateBits, DWORD mask) override;
    HRESULT Stat(STATSTG* stat, DWORD statFlag) override;

private:
    ~FxStorageImpl();
    FxStorageNode& Node() const;
    bool Writable() const;
    // Checks an element name and the reserved arguments; fills `text`.
    static HRESULT CheckName(const OLECHAR* name, std::u16string& text);
    // The name and the access mode of a create or an open: S_OK, STG_E_INVALIDNAME or
    // STG_E_INVALIDFLAG.
    static HRESULT CheckRequest(const OLECHAR* name, DWORD mode, std::u16string& text);
    HRESULT Create(const OLECHAR* name, DWORD mode, bool storage, std::shared_ptr<FxStorageNode>& node);
    HRESULT Open(const OLECHAR* name, DWORD mode, bool storage, std::shared_ptr<FxStorageNode>& node);
    // The common frame of the calls that create or open a child stream or storage (Element): the
    // out pointer is checked and cleared, the reserved arguments must be empty, and the node made
    // or found is handed out as a new Element.
    template <class Element, class Interface>
    HRESULT Child(const OLECHAR* name, DWORD mode, bool create, bool reservedGiven, Interface** out);
    // Applies a change and, in direct mode, writes it.
    HRESULT Changed();

    std::shared_ptr<FxDocfile> m_docfile;
    std::shared_ptr<FxStorageNode> m_node;
    DWORD m_mode;
};
