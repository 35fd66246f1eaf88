#pragma once
// Result codes of SDK operations. The numbers are part of the SDK's contract: callers test them
// and the message table of the system services is indexed by them.

enum OdResult {
    eOk = 0,                  // "No error"
    eNotImplemented = 1,      // "Not implemented"
    eNotApplicable = 4,       // "Not Applicable"
    eNotImplementedYet = 3,   // "Not implemented yet"
    eInvalidInput = 5,        // "Invalid input"
    eAmbiguousInput = 6,      // "Ambiguous input"
    eInvalidIndex = 7,        // "Invalid index"
    eKeyNotFound = 8,         // "Key not found"
    eDuplicateKey = 9,        // "Duplicate key"
    eOutOfMemory = 10,        // "Out of memory"
    eNullObjectPointer = 11,  // "Null object pointer"
    eNullObjectId = 12,       // "Null object Id"
    eNotThatKindOfClass = 13, // "Not that kind of class"
    eInvalidResBuf = 14,      // "Invalid result buffer"
    eInvalidDxfCode = 15,     // "Invalid DXF code"
    eWasErased = 16,          // "Object was erased"
    eWasOpenForRead = 17,     // "Object was open for read"
    eWasOpenForWrite = 18,    // "Object was open for write"
    eNotOpenForWrite = 19,    // "Object is not open for write"
    eNotOpenForRead = 20,     // "Object is not open for read"
    eAlreadyInDb = 21,        // "Object is already in a database"
    eNotInDatabase = 22,      // "Object is not in a database"
    eNoDatabase = 23,         // "No database"
    eWrongDatabase = 24,      // "Wrong database"
    eInvalidOpenState = 25,   // "Invalid open state"
    ePermanentlyErased = 26,  // "Object was permanently erased"
    eLockViolation = 27,      // "Lock violation"
    eFileNotFound = 28,       // "File not found"
    eInvalidExtents = 35,     // "Invalid Extents"
    eEndOfFile = 46,          // "Unexpected end of file"
    eFileAccessErr = 47,      // "File access error"
    eCantOpenFile = 48,       // "Can't open file"
    eFileWriteError = 49,     // "File write error"
    eFileInternalErr = 50,    // "Internal file error"
    eNoFileName = 51,         // "No filename"
    eInvalidFileVersion = 52, // "Invalid file version"
    eDwgCRCError = 53,        // "CRC does not match"
    eInvalidKey = 60,         // "Invalid key"
    eInvalidDwgVersion = 61,  // "Invalid drawing version"
    eModuleNotFound = 70,     // "Module not found"
    eUnsupportedFileVersion = 42, // "Unsupported drawing file version"
    eNotValidDrawingFile = 77,    // "Not a valid drawing file"
    eNoPassword = 306,            // "A password is required"
    eInvalidPassword = 308,       // "Invalid password"
    eInvalidRegApp = 126,     // "Invalid RegApp"
    eIteratorDone = 129,      // "Iterator done"
    eNullExtents = 211,       // "Null Extents"
    eNotInitializedYet = 254, // "Not initialized yet"
    eGuidNoAddress = 273,     // "eGuidNoAddress"
    eExtendedError = 313,     // "Extended error"
    eDuplicateRecordName = 618, // "Duplicate record name"
    eLastErrorNum = 827
};

// Diagnostic message numbers the runtime itself formats (they share the result-code numbering).
enum OdMessageCode {
    sidNotThatKindOfClass = 795, // "Object of class %ls can't be cast to %ls."
    sidMessageTableSize = 828    // codes from here on have no text of their own
};
