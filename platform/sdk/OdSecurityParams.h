/*
 * A plain value record that checks nothing itself; the flag bits combine in nFlags, with none set
 * initially.
 */
#pragma once
// Password protection of a drawing file.

#include "OdString.h"

struct OdSecurityParams {
    enum Flags { kEncryptData = 0x01, kEncryptProps = 0x02, kSignData = 0x10 };

    OdUInt32 nFlags = 0;
    OdString password;
    OdUInt32 nProvType = 0;
    OdString provName;
    OdUInt32 nAlgId = 0x6801;
    OdUInt32 nKeyLength = 40;
};
