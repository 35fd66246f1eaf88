#pragma once
// Code pages by the descriptions users see and type: one word each, so that a description can
// serve as a keyword at a prompt.

#include "OdCodePageId.h"
#include "OdResult.h"
#include "OdString.h"

class OdCharMapper {
public:
    // eOk with the description, eInvalidInput for an id without one (CP_UNDEFINED, out of range).
    static OdResult codepageIdToDesc(OdCodePageId id, OdString& description);
    // eOk with the id of a description, ignoring case; eInvalidInput (id unchanged) otherwise.
    static OdResult codepageDescToId(const OdString& description, OdCodePageId& id);
};
