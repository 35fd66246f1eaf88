#pragma once
// The SDK command that stands for a LISP function named C:<name> in one document. It lives in
// the document's own LISP command group; running it hands the text "(C:<name>) " to the
// document's parameter parser, which has the LISP engine evaluate the function.

#include "CFxCommand.h"
#include "OdRxObjectImpl.h"

class CDaVIRIKernelImpl;

class CDaVIRICommand : public OdRxObjectImpl<CFxCommand> {
public:
    // Transparent, uses the pick set, LISP-defined, no undo marker.
    static constexpr OdInt32 kFlags = 0x01000803;

    // A new command held by the returned pointer's single reference.
    static OdSmartPtr<CDaVIRICommand> Create(const CFxString& name, short flags, CDaVIRIKernelImpl* kernel);

    // Commands live in SDK-allocated memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    const OdString groupName() const override;
    const OdString globalName() const override { return m_name.toOdString(); }
    const OdString localName() const override { return m_name.toOdString(); }
    // 5100, or -5001 / -5002 when the evaluation failed or was cancelled.
    int Execute(OdEdCommandContext* context) override;

    void SetNames(const CFxString& globalName, const CFxString& localName);
    const CFxString& GetName() const { return m_name; }
    const CFxString& GetStoredGlobalName() const { return m_globalName; }
    const CFxString& GetStoredLocalName() const { return m_localName; }
    short GetDefinedFlags() const { return m_definedFlags; }

private:
    CDaVIRICommand(const CFxString& name, short flags, CDaVIRIKernelImpl* kernel);

    short m_definedFlags;
    CFxString m_name;
    CFxString m_globalName;
    CFxString m_localName;
    CDaVIRIKernelImpl* m_kernel;
};
