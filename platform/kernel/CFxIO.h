// Reading and writing of the drawing formats that optional libraries handle: ZVK (also files with
// the suffix qcd), DWF and SHP. A format whose library is missing fails quietly: a null database
// or false.
#pragma once

#include "CFxFileData.h"
#include "CFxString.h"
#include "OdDbDatabase.h"

class CFxIO {
public:
    CFxIO();
    virtual ~CFxIO();
    CFxIO(const CFxIO&) = delete;
    CFxIO& operator=(const CFxIO&) = delete;

    // The version argument starts with the caller's value and receives the version of the file
    // read; a read that cannot reach its library leaves it as it was.
    virtual OdDbDatabasePtr ReadZvkFile(const CFxString& path, CFxFileData::ZvkVersion& version) = 0;
    virtual bool WriteZvkFile(OdDbDatabasePtr database, const CFxString& path,
                              CFxFileData::ZvkVersion version) = 0;
    virtual OdDbDatabasePtr ReadDwfFile(const CFxString& path) = 0;
    virtual bool WriteDwfFile(OdDbDatabasePtr database, const CFxString& path) = 0;
    virtual OdDbDatabasePtr ReadShpFile(const CFxString& path) = 0;
    virtual bool WriteShpFile(OdDbDatabasePtr database, const CFxString& path) = 0;
};
