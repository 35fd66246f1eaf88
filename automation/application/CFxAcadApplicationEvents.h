// The events part of an application object: an editor reactor that turns the
// editor's save and open notifications, the command stack's begin and end and
// the LISP engine's notifications into events on the connected sinks. It lives
// exactly as long as the application object that contains it.
#pragma once

#include "CFxEditorReactor.h"
#include "CProxy_DAcadApplicationEvents.h"
#include "FxAcadSdkMemory.h"
#include "OdRxObjectImpl.h"

template <class T>
class CFxAcadApplicationEvents : public OdStaticRxObject<CFxEditorReactor>,
                                 public CProxy_DAcadApplicationEvents<T>,
                                 public FxAcadSdkMemory {
public:
    void beginSave(OdDbDatabase*, const OdString& intendedName) override {
        this->Fire_BeginSave(intendedName);
    }
    void saveComplete(OdDbDatabase*, const OdString& actualName) override { this->Fire_EndSave(actualName); }
    void beginDwgOpen(const OdString& fileName) override { this->Fire_BeginOpen(fileName); }
    void endDwgOpen(const OdString& fileName) override { this->Fire_EndOpen(fileName); }
    void commandWillStart(OdEdCommand* command, OdEdCommandContext*) override {
        if (command)
            this->Fire_BeginCommand(command->localName());
    }
    void commandEnded(OdEdCommand* command, OdEdCommandContext*) override {
        if (command)
            this->Fire_EndCommand(command->localName());
    }
    void lispWillStart(OdEdCommandContext*, const OdString& expression) override {
        this->Fire_BeginLisp(expression);
    }
    void lispEnded(OdEdCommandContext*) override { this->Fire_EndLisp(); }
    void lispCancelled(OdEdCommandContext*) override { this->Fire_LispCancelled(); }

    // Made in the SDK's memory, as every reactor is.
    using FxAcadSdkMemory::operator new;
    using FxAcadSdkMemory::operator delete;

    // The reactor as the editor's reactor list holds it.
    OdRxEventReactor* AsEditorReactor() { return static_cast<OdStaticRxObject<CFxEditorReactor>*>(this); }
};
