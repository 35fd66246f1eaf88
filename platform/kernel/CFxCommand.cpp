/*
 * Names the command groups and translates the status of Execute for the command stack: -5002
 * becomes a thrown OdEdCancel, other statuses return normally.
 */
#include "CFxCommand.h"

#include "CFxDocument.h"
#include "OdEdCancel.h"

#include <QString>

CFxString CFxCommand::GetBuiltInGroupName() {
    return CFxString("FX_BUILTIN");
}

// A null document counts as number 0, giving FX_LISP_0.
CFxString CFxCommand::GetLISPGroupName(const CFxDocument* document) {
    const unsigned number = document ? document->GetFxNumber() : 0u;
    return CFxString(QStringLiteral("FX_LISP_%1").arg(number));
}

void CFxCommand::execute(OdEdCommandContext* context) {
    if (Execute(context) == -5002)
        throw OdEdCancel();
}

void CFxCommand::undefine(bool undefineIt) {
    m_flags = undefineIt ? (m_flags | kUndefined) : (m_flags & ~OdInt32(kUndefined));
}
