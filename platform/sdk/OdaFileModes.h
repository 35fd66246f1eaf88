#pragma once
// File access, sharing and creation modes of the system services' createFile.

namespace Oda {

enum FileAccessMode { kFileRead = static_cast<int>(0x80000000u), kFileWrite = 0x40000000 };

enum FileShareMode {
    kShareDenyReadWrite = 0x10,
    kShareDenyWrite = 0x20,
    kShareDenyRead = 0x30,
    kShareDenyNo = 0x40
};

enum FileCreationDisposition {
    kCreateNew = 1,
    kCreateAlways = 2,
    kOpenExisting = 3,
    kOpenAlways = 4,
    kTruncateExisting = 5
};

} // namespace Oda
