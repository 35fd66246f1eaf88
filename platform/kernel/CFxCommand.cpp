#include "CFxCommand.h"

#include "CFxDocument.h"

#include <QString>

CFxString CFxCommand::GetBuiltInGroupName() {
    return CFxString("FX_BUILTIN");
}

CFxString CFxCommand::GetLISPGroupName(const CFxDocument* document) {
    const unsigned number = document ? document->GetFxNumber() : 0u;
    return CFxString(QStringLiteral("FX_LISP_%1").arg(number));
}
