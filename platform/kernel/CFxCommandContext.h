#pragma once
// The command context of a document: what a running command reaches (user input, drawing,
// selection set) and the stack of command tokens running in the document, outermost first.

#include "CFxCommandToken.h"
#include "CFxString.h"
#include "OdDbCommandContext.h"
#include "OdEdUserIO.h"
#include "OdResBuf.h"

#include <map>

class CFxDocument;
class CFxSelectionSet;

class CFxCommandContext : public OdDbCommandContext {
public:
    OdEdUserIO* userIO() override = 0;
    // The input of functions run by LISP: the same user input here.
    virtual OdEdUserIO* funcIO() { return userIO(); }
    OdRxObject* baseDatabase() override = 0;
    // Named objects a command leaves for another; held with a reference.
    virtual void setArbitraryData(const OdString& name, OdRxObject* data);
    virtual OdRxObjectPtr arbitraryData(const OdString& name) const;
    OdDbDatabase* database() override { return OdDbCommandContext::database(); }
    virtual CFxDocument* GetFxDocument() = 0;
    virtual CFxDocument* GetOwnerDocument() = 0;
    virtual CFxSelectionSet* GetFxSelectionSet() = 0;
    // The macro-repeat flag: set by a menu macro that repeats; a cancelled input clears it.
    virtual bool GetRepeatFlag() const { return false; }
    virtual void SetRepeatFlag(bool) {}
    virtual CFxString GetCurrentCommandName() const = 0;
    virtual const CFxString& GetCommandGroup() const = 0;
    virtual void SetCommandGroup(const CFxString& group) = 0;
    virtual bool IsIdle() const = 0;
    virtual bool IsSetVarActive() const = 0;
    virtual bool IsCommandActive() const = 0;
    virtual bool IsLISPActive() const = 0;
    virtual bool IsTransparentCommandActive() const = 0;
    virtual bool IsScriptActive() const = 0;
    virtual unsigned GetCommandCount() const = 0;
    virtual const CFxCommandToken* GetCurrentCommandToken() const = 0;
    virtual const CFxCommandToken* GetCommandToken(unsigned index) const = 0;
    virtual int GetCommandState() const = 0;
    virtual void SetScriptInput(OdResBufPtr chain) = 0;
    // The selection set a command works on.
    virtual CFxSelectionSet* selectionSet() { return GetFxSelectionSet(); }
    virtual void PushCommandToken(const CFxCommandToken& token) = 0;
    virtual void PopCommandToken() = 0;

private:
    std::map<OdString, OdRxObjectPtr> m_arbitraryData;
};
