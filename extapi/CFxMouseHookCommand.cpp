/*
 * Creates the mouse reactor together with the command and turns the command's input into one call
 * of the mouse hook. The constructor publishes the reactor, Execute reads an integer and two
 * points for CallMouseHook, and the destructor withdraws the reactor before deleting it.
 */
#include "CFxMouseHookCommand.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxUserIO.h"
#include "CKVTMouseReactor.h"

CFxMouseHookCommand::CFxMouseHookCommand() : m_reactor(new CKVTMouseReactor) {
    SetFlags(flags() | kFlags);
    SetMouseReactor(m_reactor);
}

CFxMouseHookCommand::~CFxMouseHookCommand() {
    // A different reactor published meanwhile stays in place; only the one about to be deleted is
    // withdrawn.
    if (GetMouseReactor() == m_reactor)
        SetMouseReactor(nullptr);
    delete m_reactor;
}

const OdString CFxMouseHookCommand::groupName() const {
    return GetBuiltInGroupName().toOdString();
}

int CFxMouseHookCommand::Execute(OdEdCommandContext*) {
    constexpr int kRtNorm = 5100;
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxUserIO* input = document ? document->GetFxUserIO() : nullptr;
    if (!input)
        return kRtNorm;
    int kind = 0;
    OdGePoint3d first, second;
    const CFxString none;
    // The reads run in input order, and the first that does not give 5100 ends the command without
    // calling the hook.
    if (input->GetInteger(none, nullptr, &kind, nullptr, nullptr, none, nullptr) != kRtNorm ||
        input->GetPoint(none, nullptr, nullptr, &first, nullptr, none, false, nullptr, nullptr) != kRtNorm ||
        input->GetPoint(none, nullptr, nullptr, &second, nullptr, none, false, nullptr, nullptr) != kRtNorm)
        return kRtNorm;
    CallMouseHook(kind, first, second);
    return kRtNorm;
}
