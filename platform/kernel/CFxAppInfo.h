#pragma once
// The record of one add-on application: a LISP file, an extension library or an SDK module, why
// and when it loads, and its load state. The registry owns the records, so counting does nothing.

#include "CFxString.h"
#include "OdRxObject.h"

#include <vector>

class CFxDocument;
class CFxSettings;

class CFxAppInfo : public OdRxObject {
public:
    enum Type { kUntyped = 1, kLisp = 2, kDll = 4, kTx = 8 };
    enum Reason { kProxy = 1, kStartup = 2, kCommand = 4, kLoad = 8, kDisable = 16, kTransparent = 32 };
    enum State { kNotLoaded = 1, kLoaded = 2, kLoadFailed = 4 };

    void addRef() override {}
    void release() override {}

    virtual int GetType() const = 0;
    virtual void SetType(int type) = 0;
    virtual int GetReasons() const = 0;
    virtual void SetReasons(int reasons) = 0;
    virtual CFxString GetFile() const = 0;
    virtual void SetFile(const CFxString& file) = 0;
    virtual CFxString GetName() const = 0;
    virtual void SetName(const CFxString& name) = 0;
    virtual CFxString GetDescription() const = 0;
    virtual void SetDescription(const CFxString& description) = 0;
    virtual void SetUserFlag(bool flag) = 0;
    virtual bool GetUserFlag() const = 0;
    virtual bool ReadFromSettings(CFxSettings* settings, const CFxString& group) = 0;
    virtual bool WriteToSettings(CFxSettings* settings, const CFxString& group) const = 0;
    virtual void SetGlobalNames(const std::vector<CFxString>& names) = 0;
    virtual std::vector<CFxString> GetGlobalNames() const = 0;
    virtual void SetLocalNames(const std::vector<CFxString>& names) = 0;
    virtual std::vector<CFxString> GetLocalNames() const = 0;
    virtual void SetGroups(const std::vector<CFxString>& groups) = 0;
    virtual std::vector<CFxString> GetGroups() const = 0;
    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
    // Loads into the document (LISP, DLL) or the process (TX); the outcome is also in the state.
    virtual bool Load(CFxDocument* document) = 0;
    virtual bool Unload(CFxDocument* document) = 0;
};
