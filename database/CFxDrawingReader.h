#pragma once
// Reading and recovering drawings for the host services: the reader chosen by the file's
// extension (the SDK for DWG, DWT and DXF, the optional libraries for ZVK, DWF and SHP), the
// repairs a drawing gets after reading, its file record, the messages of a failed read and the
// offer to recover the drawing with an audit log beside it.

#include "CFxFileData.h"
#include "OdDbDatabase.h"

#include <QString>

#include <chrono>
#include <vector>

class CFxReadEnvironment;
class OdDbAuditInfo;
class OdDbHostAppServices;
class OdError;
class OdStreamBuf;

class CFxDrawingReader {
public:
    // The SDK's own read and recovery are the services' base operations.
    explicit CFxDrawingReader(OdDbHostAppServices& services);

    // Null when no drawing was read; failures are reported inside. Exceptions other than OdError
    // are printed and thrown on. An encrypted drawing gets its password from the services.
    OdDbDatabasePtr ReadFile(OdStreamBuf* stream, bool allowCPConversion);
    // Null, after a message, when the recovery fails with an OdError; null without a message for
    // a file type that cannot be recovered.
    OdDbDatabasePtr RecoverFile(OdStreamBuf* stream, OdDbAuditInfo* audit, const OdString& password);

    // The warning text for an error that reports objects of earlier versions of the
    // architectural object enabler (code 448 from module "AecBase", kind 1); false for others.
    static bool EarlierVersionObjectsText(const OdError& error, OdString& text);

    // The repairs, also used when drawings are created.
    static void EnsureCurrentTableStyle(OdDbDatabase* db);
    static bool HasUniqueLayoutNames(OdDbDatabase* db);
    static void FixActiveViewports(OdDbDatabase* db);
    static void AdjustTextAlignments(OdDbDatabase* db);

private:
    // The reader of the extension, as the file type it sets; -1 for an extension without one.
    static int FileTypeOf(const OdString& upperSuffix);
    OdDbDatabasePtr RunReader(const OdString& upperSuffix, OdStreamBuf* stream, bool allowCPConversion,
                              bool partialLoad, CFxFileData& data);
    void FinishRead(OdDbDatabase* db, OdStreamBuf* stream, CFxFileData& data, bool partialLoad,
                    bool afterRecovery);
    // Prints the error where the line says more than the box will, and gives the reason the box
    // names; true when the drawing should be offered for recovery.
    bool ReportReadError(const OdError& error, CFxString& reason);
    // Says on the command line which values of the file did not fit their groups and were read
    // changed.
    void NoteChangedValues(OdDbDatabase* db);
    // Says on the command line how many entities are not drawn because their values make no
    // shape, naming the first few and why.
    void NoteShapeless(OdDbDatabase* db);
    // One line of the drawing's that says how many entities a repair or shortfall met, with the
    // first few as examples: `one` takes the file's name and the examples, `many` the name, the
    // count and the examples.
    void NoteCounted(size_t count, const std::vector<OdString>& examples, const char* one, const char* many);
    // The one box that says the file was not opened, naming it and the reason.
    void ShowFailure(const OdString& fileName, const CFxString& reason, int icon);
    OdDbDatabasePtr RecoverAfterFailure(OdStreamBuf* stream, CFxFileData& data, bool partialLoad);
    void TellRecovered(const OdString& fileName, const CFxString& reason, OdDbDatabase* db);

    OdDbHostAppServices& m_services;
    CFxReadEnvironment& m_env;
    // The file of the read under way.
    QString m_fileName;
    // When the read began: the window answers only once an open has taken kQuiet.
    std::chrono::steady_clock::time_point m_started;
    static constexpr std::chrono::milliseconds kQuiet{250};
};
