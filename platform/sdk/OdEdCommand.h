#pragma once
// A command of the command stack, and the context a command runs in.

#include "OdRxModule.h"
#include "OdRxObject.h"
#include "OdString.h"

class OdEdUserIO;

// What a command runs against: the program passes its document here.
class OdEdCommandContext : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdEdCommandContext);

public:
    // Where the command asks for its input; null when it may ask for none.
    virtual OdEdUserIO* userIO() { return nullptr; }
    virtual OdRxObject* baseDatabase() { return nullptr; }
};

typedef OdSmartPtr<OdEdCommandContext> OdEdCommandContextPtr;

class OdEdCommand : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdEdCommand);

public:
    // Command flag bits.
    enum {
        kModal = 0x00000000,
        kTransparent = 0x00000001,
        kUsePickset = 0x00000002,
        kRedraw = 0x00000004,
        kNoPerspective = 0x00000008,
        kNoMultiple = 0x00000010,
        kNoTileMode = 0x00000020,
        kNoPaperSpace = 0x00000040,
        kNoOEM = 0x00000100,
        kUndefined = 0x00000200,
        kInProgress = 0x00000400,
        kDefun = 0x00000800,
        kNoNewStack = 0x00010000,
        kNoInternalLock = 0x00020000,
        kDocReadLock = 0x00080000,
        kDocExclusiveLock = 0x00100000,
        kSession = 0x00200000,
        kInterruptible = 0x00400000,
        kNoHistory = 0x00800000,
        kNoUndoMarker = 0x01000000,
        kNoBedit = 0x02000000
    };

    virtual const OdString groupName() const = 0;
    // The untranslated name ("_LINE" is typed for it).
    virtual const OdString globalName() const = 0;
    // The name in the user's language; the global name unless overridden.
    virtual const OdString localName() const { return globalName(); }
    virtual OdInt32 flags() const { return kModal; }
    virtual void execute(OdEdCommandContext* context) = 0;
    // The module that added the command, or null.
    virtual OdRxModule* module() const { return nullptr; }
    // Hides the command (true) or brings it back (false); a command that keeps no flags of its
    // own ignores it.
    virtual void undefine(bool undefineIt) { (void)undefineIt; }
};

typedef OdSmartPtr<OdEdCommand> OdEdCommandPtr;
