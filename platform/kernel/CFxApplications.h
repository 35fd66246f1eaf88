#pragma once
// The process-wide registry of add-on applications: which LISP files, extension libraries and
// SDK modules load, into which document and when.

#include "CFxString.h"

#include <vector>

class CFxAppInfo;
class CFxDocument;

class CFxApplications {
public:
    virtual ~CFxApplications() = default;
    // Clear the vector, then add the records with the STARTUP reason, or those of type 1.
    virtual void GetStartupApplications(std::vector<CFxAppInfo*>& records) = 0;
    virtual void GetUntypedApplications(std::vector<CFxAppInfo*>& records) = 0;
    // Loads the file's record, adding one with the COMMAND reason for an unknown file; the outcome
    // is in the record's state.
    virtual CFxAppInfo* LoadApplication(CFxDocument* document, const CFxString& file) = 0;
    virtual bool UnloadApplication(CFxDocument* document, const CFxString& file) = 0;
    // By file, ignoring case; else a TX record by name, with or without ".TX".
    virtual CFxAppInfo* FindApplication(const CFxString& text) = 0;
    virtual CFxAppInfo* AddApplication(const CFxString& file) = 0;
    virtual void RemoveApplication(CFxAppInfo* record) = 0;
    virtual int GetCount() const = 0;
    virtual CFxAppInfo* GetAt(int index) const = 0;
    virtual void RemoveApplications(int reasonMask) = 0;
    virtual CFxString GetFileDialogFilter() const = 0;
    virtual CFxString GetDefaultExtension() const = 0;
    virtual CFxString GetFileTypeName(const CFxString& file) const = 0;
};
