#pragma once
// The command history of one document: the commands started at the idle prompt (for the empty
// Enter repeat and PREVCMD), and twelve records of earlier answers (command lines, points,
// angles ...), which the command line's Up and Down keys walk through for the request that waits.

#include "CFxInputContextReactor.h"
#include "CFxLastPointTracker.h"
#include "OdResBuf.h"

#include <vector>

class CFxCommandToken;
class CFxDocument;

class CViRuvavudaHistoryImpl : public CFxInputContextReactor {
public:
    // The input records, by the kind of request they answer.
    enum Record {
        kCommandLines = 0,
        kPoints = 1,
        kAngles = 2,
        kDistances = 3,
        kOrientations = 4,
        kScaleFactors = 6,
        kStrings = 7,
        kKeywords = 8,
        kColors = 9,
        kIntegers = 10,
        kReals = 11,
        kRecordCount = 12
    };

    CViRuvavudaHistoryImpl();
    ~CViRuvavudaHistoryImpl() override;

    void BeginGetPoint(CFxUserIO*) override { Select(kPoints); }
    void EndGetPoint(int status, CFxUserIO*, const OdGePoint3d& value) override;
    void BeginGetAngle(CFxUserIO*) override { Select(kAngles); }
    void EndGetAngle(int status, CFxUserIO*, double value) override;
    void BeginGetDistance(CFxUserIO*) override { Select(kDistances); }
    void EndGetDistance(int status, CFxUserIO*, double value) override;
    void BeginGetOrientation(CFxUserIO*) override { Select(kOrientations); }
    void EndGetOrientation(int status, CFxUserIO*, double value) override;
    void BeginGetCorner(CFxUserIO*) override { Select(kPoints); }
    void EndGetCorner(int status, CFxUserIO*, const OdGePoint3d& value) override;
    void BeginGetScaleFactor(CFxUserIO*) override { Select(kScaleFactors); }
    void EndGetScaleFactor(int status, CFxUserIO*, double value) override;
    void BeginGetString(CFxUserIO*) override { Select(kStrings); }
    void EndGetString(int status, CFxUserIO*, const CFxString& value) override;
    void BeginGetKeyword(CFxUserIO*) override { Select(kKeywords); }
    void EndGetKeyword(int status, CFxUserIO*, const CFxString& value) override;
    void BeginGetInteger(CFxUserIO*) override { Select(kIntegers); }
    void EndGetInteger(int status, CFxUserIO*, int value) override;
    void BeginGetColor(CFxUserIO*) override { Select(kColors); }
    void EndGetColor(int status, CFxUserIO*, int value) override;
    void BeginGetReal(CFxUserIO*) override { Select(kReals); }
    void EndGetReal(int status, CFxUserIO*, double value) override;

    // The document this history belongs to.
    virtual CFxDocument* GetDocument() = 0;

    // Records a dispatched command or LISP token.
    void AddCommandLine(const CFxCommandToken& token);
    // The text a token with a command is recorded as and repeated by: the command's local name
    // (without a leading "+"), or the text as typed for a variable name or a LISP-defined command.
    static CFxString CommandLineText(const CFxCommandToken& token);
    void ClearHistory();
    // The newest command started at the idle prompt, or empty; the browse position goes to the end.
    CFxString GetLastCommandLine();
    // The earlier (later) answer fitting the waiting request; null when there is none. showPoint
    // shows a recalled point with the last-point marker.
    OdResBufPtr RecallPreviousInput(bool showPoint);
    OdResBufPtr RecallNextInput(bool showPoint);

    CFxLastPointTracker* GetLastPointTracker() { return &m_lastPoint; }
    const std::vector<CFxString>& GetRecentCommands() const { return m_recent; }
    const std::vector<OdResBufPtr>& GetRecord(int index) const { return m_records[index].values; }
    // The record of the waiting request, or -1.
    int GetCurrentRecord() const { return m_current; }

private:
    struct InputRecord {
        std::vector<OdResBufPtr> values;
        std::size_t position = 0;
    };

    void Select(Record record) { m_current = record; }
    // Appends an answer (status 5100 only) to the record and resets the browse positions.
    void End(int status, Record record, OdResBufPtr value);
    void Append(InputRecord& record, OdResBufPtr value);
    void ResetPositions();
    OdResBufPtr Recall(bool previous, bool showPoint);
    OdResBufPtr RecallKeyword(bool previous);
    static OdResBufPtr StepBack(InputRecord& record);
    static OdResBufPtr StepForward(InputRecord& record);

    std::vector<CFxString> m_recent;
    std::size_t m_recentPosition = 0;
    InputRecord m_records[kRecordCount];
    int m_current = -1;
    CFxLastPointTracker m_lastPoint;
};
