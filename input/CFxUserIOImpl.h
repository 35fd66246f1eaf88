#pragma once
// The user input of one document: its input contexts (the base one always present), trackers,
// input-context reactors and input point manager. Requests take their answers from the parameter
// parser; a request that finds no queued answer waits in a nested event loop of its own.

#include "CFxDeviceReactor.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxKeywordsResolver.h"
#include "CFxUserIO.h"
#include "CFxUserIOContext.h"
#include "assign_ptr.h"
#include "OdGePoint2d.h"
#include "OdResBuf.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CFxAPI;
class CFxDocument;
struct kvt_resbufW;

// The object is at the same time the document's input point manager, its second base.
class CFxUserIOImpl : public CFxUserIO, public CFxInputPointManagerImpl {
public:
    explicit CFxUserIOImpl(CFxDocument* document);
    ~CFxUserIOImpl() override;

    // Owned by its document: counting does nothing.
    void addRef() override {}
    void release() override {}

    // The drawing SDK's requests, run as the service's own requests. A chosen keyword raises
    // OdEdKeyword with its index in the keyword string, a cancel OdEdCancel, any other failure
    // OdError ("error in getPoint()"). Option bits are ignored, except the save bit of
    // getFilePath, for getString kInpThrowEmpty (an empty answer then cancels) and for getPoint
    // kGptRubberBand (the default point is the base point), on which the program's commands rely.
    int getKeyword(const OdString& prompt, const OdString& keywords, int defaultIndex = -1,
                   int options = kInpDefault, OdEdInputTracker* tracker = nullptr) override;
    int getInt(const OdString& prompt, int options = kInpDefault, int defaultValue = 0,
               const OdString& keywords = OdString(), OdEdInputTracker* tracker = nullptr) override;
    double getReal(const OdString& prompt, int options = kInpDefault, double defaultValue = 0.0,
                   const OdString& keywords = OdString(), OdEdInputTracker* tracker = nullptr) override;
    OdString getString(const OdString& prompt, int options = kInpDefault,
                       const OdString& defaultValue = OdString(), const OdString& keywords = OdString(),
                       OdEdInputTracker* tracker = nullptr) override;
    // Written as it is, without a line break.
    void putString(const OdString& text) override;
    OdString getFilePath(const OdString& prompt, int options = kInpDefault,
                         const OdString& dialogCaption = OdString(),
                         const OdString& defaultExtension = OdString(), const OdString& fileName = OdString(),
                         const OdString& filter = OdString(), const OdString& keywords = OdString(),
                         OdEdInputTracker* tracker = nullptr) override;
    OdGePoint3d getPoint(const OdString& prompt, int options = kInpDefault,
                         const OdGePoint3d* defaultValue = nullptr, const OdString& keywords = OdString(),
                         OdEdPointTracker* tracker = nullptr) override;
    double getAngle(const OdString& prompt, int options = kInpDefault, double defaultValue = 0.0,
                    const OdString& keywords = OdString(), OdEdInputTracker* tracker = nullptr) override;
    double getDist(const OdString& prompt, int options = kInpDefault, double defaultValue = 0.0,
                   const OdString& keywords = OdString(), OdEdInputTracker* tracker = nullptr) override;
    // No colour prompt: answers the default colour at once.
    OdCmColor getColor(const OdString& prompt, int options = kInpDefault,
                       const OdCmColor* defaultValue = nullptr, const OdString& keywords = OdString(),
                       OdEdInputTracker* tracker = nullptr) override;
    // Objects chosen by the user as a new set of the document's drawing; Enter with nothing
    // chosen gives an empty set.
    OdDbSelectionSetPtr select(const OdString& prompt, int options = kInpDefault,
                               const OdDbSelectionSet* defaultValue = nullptr,
                               const OdString& keywords = OdString(),
                               const OdResBuf* filter = nullptr) override;
    // The SDK's status conversion: true for RTNORM, and for RTKWORD whose text is empty or no
    // keyword; OdEdKeyword for a keyword's text, OdEdCancel for RTCAN; false otherwise.
    bool TranslateResult(int status, const CFxKeywordArray& keywords);

    void AddTracker(CFxTracker* tracker) override;
    void RemoveTracker(CFxTracker* tracker) override;
    void AddInputContextReactor(CFxInputContextReactor* reactor) override;
    void RemoveInputContextReactor(CFxInputContextReactor* reactor) override;
    void FireBeginQuiescentState() override;
    void FireEndQuiescentState() override;
    void InvalidateOsnapCache() override { InvalidateOsnapNodes(); }
    int GetInputContextFlags() const override { return GetInputContext().flags; }
    void OnLayoutSwitched() override { m_contexts.back()->layoutValid = false; }
    CFxInputPointManager* GetInputPointManager() override { return this; }
    CFxDeviceReactor* GetDeviceReactor() override { return this; }
    // The keywords of the coming or running request.
    CFxKeywordsResolver* GetKeywordsResolver() override { return &m_keywords; }
    const CFxKeywordsResolver& GetKeywordsResolverConst() const { return m_keywords; }
    bool IsHistoryDisabled() const override;
    CFxUserIOImpl* GetUserIOImpl() override { return this; }

    // Waits in a nested event loop until a left pick in the document's view (when accepted) or
    // typed text answers; RTCAN at once while the application quits. An error raised while the
    // answer is processed leaves the wait after the loop has ended.
    void WaitForInput(bool acceptPress, bool acceptRelease, bool ignoreWhiteSpace, CFxTracker* tracker,
                      OdSmartPtr<OdResBuf>& result, const std::vector<CFxTracker*>* extraTrackers) override;
    // The trackers of the innermost wait are the only ones registered with the point manager.
    void PushInputTrackers(CFxTracker* tracker, const std::vector<CFxTracker*>* extraTrackers);
    void PopInputTrackers(CFxTracker* tracker, const std::vector<CFxTracker*>* extraTrackers);

    CFxDocument* GetDocument() const { return m_document; }
    const CFxUserIOContext& GetInputContext() const { return *m_contexts.back(); }
    const CFxUserIOContext& GetCurrentInputContextConst() const { return *m_contexts.back(); }
    CFxUserIOContext& GetCurrentInputContext() { return *m_contexts.back(); }
    bool IsPending() const override { return CFxInputPointManagerImpl::IsPending(); }
    bool IsInputPending() const { return IsPending(); }
    const CFxString& GetPrompt() const override { return m_requestPrompt; }
    void RestorePrompt(const CFxString& prompt) override { m_requestPrompt = prompt; }
    int GetInputOptions() const override { return m_contexts.back()->inputOptions; }

    // Keywords. The options go to the current context, so that the next request inherits them;
    // the keywords last until that request's context is popped.
    void SetKeywordLists(int options, const std::vector<CFxString>& global,
                         const std::vector<CFxString>& local) override;
    void ResetKeywords(int options) override;
    // The last answer's text: a typed value, or the global name of the chosen keyword.
    const CFxString& GetInputText() const override { return m_inputText; }
    void SetInputText(const CFxString& text) { m_inputText = text; }
    bool IsInputKeyword() const override;

    // Prompt texts in HTML: a line break, the default in bold colour, the keywords and the
    // prompt in bold closed by a double angle quote. Empty when the default cannot be formatted.
    void SetPrompt(const CFxString& keywordPrompt) override { m_customKeywordPrompt = keywordPrompt; }
    CFxString FormatPromptInline(const CFxString& prompt, const CFxString& inlineText) override;
    CFxString FormatPrompt(const CFxString& prompt) override;
    CFxString FormatPointPrompt(const CFxString& prompt, const OdGePoint3d* defaultPoint) override;
    CFxString FormatPoint2dPrompt(const CFxString& prompt, const OdGePoint2d* defaultPoint) override;
    CFxString FormatStringPromptInline(const CFxString& prompt, const CFxString* defaultText,
                                       const CFxString& inlineText) override;
    CFxString FormatStringPrompt(const CFxString& prompt, const CFxString* defaultText) override;
    CFxString FormatDistancePrompt(const CFxString& prompt, const double* defaultValue) override;
    CFxString FormatRealPrompt(const CFxString& prompt, const double* defaultValue) override;
    CFxString FormatAnglePrompt(const CFxString& prompt, const double* defaultValue, bool measure) override;
    CFxString FormatIntegerPromptInline(const CFxString& prompt, const int* defaultValue,
                                        const CFxString& inlineText) override;
    CFxString FormatIntegerPrompt(const CFxString& prompt, const int* defaultValue) override;
    CFxString FormatConfirmPrompt(const CFxString& confirmation, const CFxString* defaultText) override;
    CFxString FormatOptionPrompt(const CFxString* defaultText, const CFxString* prompt) override;

    // Point requests: a pick, a typed point ("3,4", "@5<0"), a direct distance along the rubber
    // band, a keyword, or (with option bit 128) any text. Bad text is refused with a message and
    // asked again; the request ends only with an answer, a cancel or an error.
    int GetPoint(const CFxString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d* basePoint,
                 OdGePoint3d* result, CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                 bool lineFlag, const std::vector<CFxTracker*>* extraTrackers,
                 const OdGePlane* workingPlane) override;
    // The opposite corner of a rectangle from firstCorner; only presses answer.
    int GetCorner(const CFxString& prompt, const OdGePoint3d* defaultPoint, const OdGePoint3d& firstCorner,
                  OdGePoint3d* result, CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                  std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane) override;
    // The answer loop the point-style requests share.
    int PointInputLoop(bool acceptRelease, const CFxString& prompt, const OdGePoint3d* defaultPoint,
                       OdGePoint3d* result, CFxTracker* tracker, const CFxString& errorMessage,
                       const std::vector<CFxTracker*>* extraTrackers);
    // One answer while the request is pending: a queued token the parser answers with, else a
    // pick or typed entry waited for. The prompt is written for either; the answer is recorded in
    // the running command's history. Never null afterwards.
    void AcquireAnswer(const CFxString& prompt, bool acceptPress, bool acceptRelease, CFxTracker* tracker,
                       const std::vector<CFxTracker*>* extraTrackers, OdResBufPtr& answer,
                       bool ignoreWhiteSpace = false);
    // The answer loop of GetCorner: as PointInputLoop, with the first corner as the base of
    // relative input and direct distances, and no UCS conversion.
    int CornerInputLoop(const CFxString& prompt, const OdGePoint3d* defaultPoint,
                        const OdGePoint3d& firstCorner, OdGePoint3d* result, CFxDWGDirectTracker* dragTracker,
                        const CFxString& errorMessage, const std::vector<CFxTracker*>* trackers,
                        CFxTracker* frame);
    // Typed answers; picks never answer these. GetString keeps blanks inside the text when
    // allowSpaces is set; a typed "(" is text, never a LISP expression. GetKeyword answers RTNORM
    // with the chosen keyword's global name. GetReal and GetInteger refuse text that is no number,
    // values outside the range (minimum, maximum) and what option bits 2 and 4 forbid, and ask
    // again. All answer RTERROR for a null result pointer.
    int GetString(bool allowSpaces, const CFxString& prompt, const CFxString& defaultValue, CFxString& result,
                  CFxDWGDirectTracker* dragTracker, const std::vector<CFxTracker*>* extraTrackers) override;
    int GetKeyword(const CFxString& prompt, const CFxString& defaultKeyword, CFxString& result,
                   CFxDWGDirectTracker* dragTracker, const std::vector<CFxTracker*>* extraTrackers) override;
    int GetReal(const CFxString& prompt, const double* defaultValue, double* result, const double* range,
                CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                const std::vector<CFxTracker*>* extraTrackers) override;
    int GetInteger(const CFxString& prompt, const int* defaultValue, int* result, const int* range,
                   CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                   const std::vector<CFxTracker*>* extraTrackers) override;
    // The next answer as it comes, a token or a pick; no prompt, no echo.
    void GetAnyInput(bool acceptPress, bool ignoreWhiteSpace, CFxTracker* tracker,
                     OdSmartPtr<OdResBuf>& result, const std::vector<CFxTracker*>* extraTrackers) override;

    // Object selection into the set. The low byte of modeWord is the mode: 1 interactive, 2 the
    // document's pick-first set, 3 crossing, 4 nothing, 5 crossing polygon, 6 fence, 7 last,
    // 8 previous, 9 window, 10 window polygon, 11 all, 12 box, 14 a pick; bit 0x200 selects the
    // entities nested in block references. keywordFlags choose the selection keywords offered
    // beside the caller's. removeFlags are the set's for the request. Answers RTNORM, RTNONE
    // (nothing selected), RTKWORD (a caller keyword or text in the input text), RTCAN or RTERROR.
    // Has the set's selections test each candidate with the API's filter test (none for null).
    void SetApiEntityFilter(CFxSelectionSet* set, const kvt_resbufW* filter);
    int GetSelectionSet(int modeWord, CFxSelectionSet* set, int keywordFlags, const CFxString& prompt,
                        const CFxString& removePrompt, const kvt_resbufW* filter,
                        OdArray<OdGePoint3d>* points, bool single, int removeFlags,
                        std::vector<CFxTracker*>* extraTrackers) override;
    // One mode: modes that come with enough points select at once, the others ask in the loop.
    int RunSelectionMode(int mode, const CFxString& prompt, const CFxString& removePrompt,
                         CFxSelectionSet* set, const kvt_resbufW* filter, OdArray<OdGePoint3d>* points,
                         int keywordFlags, bool single, int removeFlags, std::vector<CFxTracker*>* trackers,
                         bool usePickfirst);
    // The interactive selection: picks, areas and the selection keywords until Enter, Escape, an
    // error, a caller keyword or (single) the first selection. RTKWORD with an empty input text
    // means the user ended the selection.
    int SelectEntitiesLoop(const CFxString& prompt, const CFxString& removePrompt, int mode,
                           CFxSelectionSet* set, const kvt_resbufW* filter, OdArray<OdGePoint3d>* points,
                           int keywordFlags, bool single, int removeFlags, std::vector<CFxTracker*>* trackers,
                           bool usePickfirst, const OdGePoint3d* presetFirstPoint);
    // The rest of one area selection from its first point: a pick or implied window (1), box (12),
    // crossing (3) or window (9) corner, polygon (5, 10) or fence (6) points.
    int SelectFromFirstPoint(const OdGePoint3d& firstPoint, CFxSelectionSet* set, int state,
                             const kvt_resbufW* filter, OdArray<OdGePoint3d>* points,
                             std::vector<CFxTracker*>* trackers);
    // One picked object into the set; the nested pick also gives the block references that hold
    // it (outermost first) and its transform to the world.
    int GetEntity(const CFxString& prompt, CFxSelectionSet* set, const kvt_resbufW* filter,
                  OdGePoint3d* pickedPoint, bool* pointValid, int keywordFlags, int removeFlags,
                  std::vector<CFxTracker*>* trackers) override;
    int GetNestedEntity(const CFxString& prompt, CFxSelectionSet* set, const kvt_resbufW* filter,
                        OdGePoint3d* point, bool usePoint, OdGeMatrix3d* transform,
                        OdArray<OdDbObjectId>* containers, int keywordFlags, int removeFlags,
                        std::vector<CFxTracker*>* trackers) override;
    // The pick box in drawing units: PICKBOX pixels through the active view.
    double GetPickboxSize() const;
    // Writes what the last selection found, unless the report is off for this request or the
    // parser suppresses output.
    void ReportSelection(CFxSelectionSet* set);

    // Numbers typed or shown by two points. The distance request refuses values outside the
    // range; angles ignore it. GetOrientation answers the absolute direction in the working
    // plane, GetAngle the same measured from ANGBASE in the sense of ANGDIR.
    int GetDistance(const CFxString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                    double* result, const double* range, CFxDWGDirectTracker* dragTracker,
                    const CFxString& errorMessage, bool lineFlag, std::vector<CFxTracker*>* extraTrackers,
                    const OdGePlane* workingPlane) override;
    int GetAngle(const CFxString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                 double* result, const double* range, CFxDWGDirectTracker* dragTracker,
                 const CFxString& errorMessage, bool lineFlag, std::vector<CFxTracker*>* extraTrackers,
                 const OdGePlane* workingPlane) override;
    int GetOrientation(const CFxString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                       double* result, const double* range, CFxDWGDirectTracker* dragTracker,
                       const CFxString& errorMessage, bool lineFlag, std::vector<CFxTracker*>* extraTrackers,
                       const OdGePlane* workingPlane) override;
    int OrientationInputLoop(const CFxString& prompt, const double* defaultValue,
                             const OdGePoint3d* basePoint, double* result, CFxDWGDirectTracker* dragTracker,
                             const CFxString& errorMessage, bool lineFlag,
                             const std::vector<CFxTracker*>* extraTrackers, CFxString* rawText);
    int AngleInputLoop(const CFxString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                       double* result, CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                       bool lineFlag, const std::vector<CFxTracker*>* extraTrackers, CFxString* rawText);
    // An angle in a plane (null: the working plane), answered in the arbitrary-axis frame of its
    // normal.
    int GetAngleInPlane(const CFxString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                        double* result, int unused, CFxDWGDirectTracker* dragTracker,
                        const CFxString& errorMessage, int first, int second,
                        const OdGePlanarEnt* plane) override;

    // File names from the system services' dialog (when *useDialog is set) or typed; a queued
    // name comes first in both modes. Typing "~" switches to the dialog and sets *useDialog.
    // GetFileNames appends to result (a typed name only once) and offers the CODEPAGE keyword,
    // which chooses the code page *codePage then points to.
    int GetFileName(bool* useDialog, const CFxString& prompt, const CFxString& defaultName,
                    _FileNameRetVal* retVal, CFxString* result, HWND__* parent, _FileNameType type,
                    const CFxString& s1, const CFxString& s2, const CFxString& s3, const CFxString& s4,
                    int* index, CFxString* extra, _FileNameFlags flags) override;
    int GetFileNames(bool* useDialog, const CFxString& prompt, const CFxString& defaultName,
                     _FileNameRetVal* retVal, std::vector<CFxString>* result, HWND__* parent,
                     _FileNameType type, const CFxString& s1, const CFxString& s2, const CFxString& s3,
                     const CFxString& s4, int* index, CFxString* extra, _FileNameFlags flags,
                     OdCodePageId** codePage) override;

    // The extension API's prompted entry: a chain that starts with the kind of the answer (see
    // the file), null with ERRNO 52 when none can be built. A point is given in world and UCS
    // coordinates; a point outside the drawing limits is refused and asked again.
    kvt_resbufW* ReadInputString(const char16_t* prompt, int trackerValue);
    // One input event for the extension API: type 2 with a key's character (5003) or a typed text
    // (5005), 3 with a picked point in the UCS, 5 with a tracked cursor point. allKeys is the
    // tracker's tracking switch: with it cursor moves answer. RTERROR with ERRNO 52 without a
    // result.
    int GrRead(int trackFlags, int* type, kvt_resbufW* result, bool allKeys);

    // A question with buttons: as the system services' dialog, or as keywords on the command line.
    // The chosen button's global name is left in the input text.
    int MessageBox(bool asDialog, const CFxString& text, const CFxString& caption, unsigned flags) override;
    // "2" (relative to the limits), "2x" (of the current view) or "2xp" (of the sheet).
    int ParseScaleFactor(double* result, const CFxString& text, OdGsView* view) override;

    // Point modifiers (object snaps, filters, FROm, M2P, tracking) typed at a point prompt. True
    // when the text was one; status then tells how the request goes on: RTNORM with the point,
    // RTNONE or RTERROR to ask again, RTCAN, or RTKWORD for a keyword of the request.
    bool ParsePointModifier(const CFxString& text, OdGePoint3d* result, int* status, CFxTracker* tracker,
                            const std::vector<CFxTracker*>* extraTrackers, assign* defaultAssigner);
    // The selection set of the current context, or null (the document's main set then applies).
    CFxSelectionSet* GetInputView() const override { return m_contexts.back()->selectionSet; }

    // Every request runs in a context of its own, pushed at its start and popped at its end. A new
    // context inherits the options of the one below; popping keeps the primary point the request
    // set. The base context is never popped.
    void PushInputContext();
    void PopInputContext();
    int GetInputContextCount() const { return static_cast<int>(m_contexts.size()); }
    // The document's drawing goes away: the contexts drop what they hold of it.
    void ReleaseInputContexts() override;

    // The input-context reactor events, each sent to a copy of the reactor list so that a reactor
    // may add or remove reactors while it is called.
    void FireBeginGetPoint();
    void FireEndGetPoint(int status, const OdGePoint3d& value);
    void FireBeginGetAngle();
    void FireEndGetAngle(int status, double value);
    void FireBeginGetDistance();
    void FireEndGetDistance(int status, double value);
    void FireBeginGetOrientation();
    void FireEndGetOrientation(int status, double value);
    void FireBeginGetCorner();
    void FireEndGetCorner(int status, const OdGePoint3d& value);
    void FireBeginGetScaleFactor();
    void FireEndGetScaleFactor(int status, double value);
    void FireBeginGetString();
    void FireEndGetString(int status, const CFxString& value);
    void FireBeginGetKeyword();
    void FireEndGetKeyword(int status, const CFxString& value);
    void FireBeginGetInteger();
    void FireEndGetInteger(int status, int value);
    void FireBeginGetFileName();
    void FireEndGetFileName(int status, const CFxString& value);
    void FireBeginGetColor();
    void FireEndGetColor(int status, int value);
    void FireBeginGetReal();
    void FireEndGetReal(int status, double value);
    void FireBeginEntsel();
    void FireEndEntsel(int status, const OdDbObjectIdArray& value);
    void FireBeginNentsel();
    void FireEndNentsel(int status, const OdDbObjectId& value);
    void FireBeginSSGet();
    void FireEndSSGet(int status, const OdDbObjectIdArray& value);

    // User-break polling for long operations. Polls of all documents share one last-poll tick,
    // taken from the monotonic clock (milliseconds), which tests replace; null restores it.
    void EnableBreakCheck(bool enable) override;
    bool IsUserBreak() override;
    void SetUserBreak(bool on, int interval) override;
    static void SetMonotonicClock(std::function<std::uint32_t()> clock);
    bool IsBreakCheckDisabled() const { return m_breakCheckDisabled; }

    // Writes a request's answer to the command window, unless the parser feeding the request
    // suppresses system output.
    void EchoInput(const OdSmartPtr<OdResBuf>& answer);
    void EndEchoedLine(CFxDocument* document);

    // The input hook of the selection requests: entity names and pick sets go into the record's
    // set, a point is kept; any other item refuses the chain (false). A consumed chain answers
    // true with RTERROR as status, the request then reads the record's flags.
    static bool SelectionInputHook(const OdResBufPtr& chain, int* status, CFxUserIOImpl* io);

    // The message with which a request refuses a value of a kind: 0 integer, 1 real, 2 distance,
    // 3 and 4 angles, 5 and 6 points.
    CFxString GetValidationMessage(int kind) const;
    // Whether a point may be used under the drawing-limits check.
    bool CheckDrawingLimits(const OdGePoint3d& point) const;
    // The limits rule itself: bounds included, z not tested.
    static bool IsWithinLimits(const OdGePoint3d& point, bool limitsChecked, const OdGePoint2d& lower,
                               const OdGePoint2d& upper, int inputOptions, bool paperSpaceView);

    // The set the running selection request fills, else the document's main selection set.
    CFxSelectionSet* GetInputSelectionSet() override;
    CFxUnitsFormatter* GetUnitsFormatter() override;
    const CFxUnitsFormatter* GetUnitsFormatterConst() const override;
    bool IsEntitySelectionActive() const { return (GetInputContextFlags() & kEntitySelection) != 0; }
    bool IsSingleEntitySelectionActive() const {
        return (GetInputContextFlags() & kSingleEntitySelection) != 0;
    }
    bool IsNestedEntitySelectionActive() const { return GetInputContext().nestedPick; }
    bool IsCrosslineSelectionActive() const { return (GetInputContextFlags() & kCrosslineSelection) != 0; }

    // Whether the selection requests report what they selected.
    void SetReservedFlag(bool report) { m_reportSelection = report; }
    bool IsSelectionReportOn() const { return m_reportSelection; }
    const OdArray<OdDbObjectId>& GetInputObjectIds() const override { return m_inputObjectIds; }
    void SetInputObjectIds(const OdArray<OdDbObjectId>& ids) override;

    // The parser the document's requests read their answers from; not owned.
    CFxExpressionParser* GetParameterParser() const override {
        return CFxInputPointManagerImpl::GetParameterParser();
    }
    void SetParameterParser(CFxExpressionParser* parser) override {
        CFxInputPointManagerImpl::SetParameterParser(parser);
    }

    // Cached object-snap points become invalid; counted for the views that compute them again.
    void InvalidateOsnapNodes() { ++m_osnapGeneration; }
    int GetOsnapGeneration() const { return m_osnapGeneration; }
    using CFxInputPointManagerImpl::GetInputContextReactors;
    using CFxInputPointManagerImpl::GetTrackers;

private:
    struct TrackerEntry {
        const std::vector<CFxTracker*>* extraTrackers;
        CFxTracker* tracker;
    };
    void AddTrackers(const TrackerEntry& entry);
    void RemoveTrackers(const TrackerEntry& entry);
    void NotifyWait(int eventType);
    template <typename Event, typename... Args> void Fire(Event event, const Args&... args);
    void RecordHistoryArgument(const OdResBufPtr& answer);
    void WritePrompt(const CFxString& prompt);
    CFxString KeywordText(bool inclOr);
    CFxString PromptWithDefault(const CFxString& value, const CFxString& optionsLabel, const CFxString& tail);
    // The blank line and the option line of keywords, if there are any.
    CFxString OptionsHead();
    // The prompt with its default value as the units formatter writes it; the plain prompt without a
    // default; an empty text when the formatter refuses the value.
    using ValueFormat = std::function<int(CFxUnitsFormatter&, CFxString&)>;
    CFxString ValuePrompt(const CFxString& prompt, bool hasDefault, const ValueFormat& format,
                          const CFxString& tail, const CFxString& optionsLabel);
    OdGePoint3d LastPoint() const;
    void StoreLastPoint(const OdGePoint3d& point);
    void RejectPoint(const CFxString& errorMessage);
    // One answer with the request's drag tracker shown in the views, the input text cleared first.
    OdResBufPtr AskWithDragTracker(const CFxString& prompt, bool acceptPress,
                                   CFxDWGDirectTracker* dragTracker,
                                   const std::vector<CFxTracker*>* extraTrackers,
                                   bool ignoreWhiteSpace = false);
    // A cancel or an error, which ends every request, is echoed and true.
    bool EndsWithCancelOrError(const OdResBufPtr& answer);
    // A typed answer at a point prompt: echoed, trimmed and its keyword matches found; the answer
    // becomes the resolved text (the input text) or, for Enter, an empty text. Gives the trimmed text.
    CFxString TakeTypedPointText(OdResBufPtr& answer, std::vector<int>& matches);
    // The text is the whole local name of the one keyword it matches, not a shortened form.
    bool IsWholeKeyword(const CFxString& text, const std::vector<int>& matches) const;
    // WordAnswerStatus at a point prompt; Enter with a default writes the default point to result.
    int PointWordStatus(const std::vector<int>& matches, const OdGePoint3d* defaultPoint,
                        OdGePoint3d* result);
    // A typed point (true; answer becomes the point) or a number (answer becomes the value);
    // otherwise the answer stays as it is. Architectural forms always with architectural, else
    // by the drawing's LUNITS.
    bool ParsePointOrDistance(const CFxString& text, const OdGePoint3d* base, bool architectural,
                              OdResBufPtr& answer);

    // One answer of a stage of the distance and angle requests, read as a point, a number or text.
    struct StageAnswer;
    enum class NumberKind { kDistance, kOrientation, kAngle };
    void ReadStageAnswer(const CFxString& prompt, CFxTracker* tracker,
                         const std::vector<CFxTracker*>* extraTrackers, const OdGePoint3d* pointBase,
                         NumberKind numbers, StageAnswer& out);
    // Enter or a word (with its keyword matches) at a number prompt: RTNORM for Enter with a
    // default, another status to end with, or RTERROR to refuse it.
    int WordAnswerStatus(const std::vector<int>& matches, bool hasDefault);
    // The same for a stage answer (Enter with a default writes the
    // default to the result), or RTERROR to refuse it.
    int TextAnswerStatus(const StageAnswer& answer, const double* defaultValue, double* result);
    // A distance or angle request's own input context for its span, with the working plane it names
    // and its prompt as the current one.
    class RequestFrame {
    public:
        RequestFrame(CFxUserIOImpl& io, const CFxString& prompt, const OdGePlane* workingPlane);
        ~RequestFrame() { m_io.PopInputContext(); }
        RequestFrame(const RequestFrame&) = delete;
        RequestFrame& operator=(const RequestFrame&) = delete;

    private:
        CFxUserIOImpl& m_io;
    };
    // The answer loop of GetReal and GetInteger: rules say how their kind of number is read and told.
    // An accepted number, or the default on Enter, goes to value.
    struct NumberRules;
    int NumberInputLoop(const CFxString& prompt, const double* defaultValue, const double* range,
                        CFxDWGDirectTracker* dragTracker, const std::vector<CFxTracker*>* extraTrackers,
                        const NumberRules& rules, double& value);
    // What the stages of one distance or angle request share.
    struct StageRequest {
        CFxDWGDirectTracker* dragTracker;
        const std::vector<CFxTracker*>* extraTrackers;
        const double* defaultValue;
        double* result;
        // Where the last typed text is kept, if the caller wants it.
        CFxString* rawText;
    };
    // Asks a stage until its answer is a point or a number for the stage to weigh (true), or the
    // request ends (false, with its status): statuses, keywords, Enter with a default and refused
    // entries (answered with refusal) are settled here alike for every stage. A null tracker asks
    // with the request's drag tracker alone.
    bool AskStage(const StageRequest& request, const CFxString& prompt, CFxTracker* tracker,
                  const OdGePoint3d* pointBase, NumberKind numbers, const QString& refusal,
                  StageAnswer& answer, int& status);
    int TwoPointAngleLoop(bool relativeToBase, const CFxString& prompt, const double* defaultValue,
                          const OdGePoint3d* basePoint, double* result, CFxDWGDirectTracker* dragTracker,
                          const CFxString& errorMessage, const std::vector<CFxTracker*>* extraTrackers,
                          CFxString* rawText);
    int DistanceStages(const CFxString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                       double* result, const double* range, CFxDWGDirectTracker* dragTracker,
                       const CFxString& errorMessage, bool lineFlag,
                       const std::vector<CFxTracker*>* extraTrackers);
    int AngleRequest(bool relativeToBase, const CFxString& prompt, const double* defaultValue,
                     const OdGePoint3d* basePoint, double* result, CFxDWGDirectTracker* dragTracker,
                     const CFxString& errorMessage, bool lineFlag, std::vector<CFxTracker*>* extraTrackers,
                     const OdGePlane* workingPlane);
    bool TakeQueuedFileName(const CFxString& defaultName, CFxString& name, int& status);
    void ChooseCodePage(OdCodePageId** codePage);
    void SetErrno(short value);
    CFxAPI* GetExtensionAPI() const;
    bool TypedPoint(const CFxString& text, int flags, OdGePoint3d& point) const;
    OdGePoint3d ToUCS(const OdGePoint3d& world) const;
    // Answers until one is not empty: a queued token the parser answers with, else a pick or typed
    // entry waited for. A prompt, if given, is written before each wait and after a queued answer.
    // Never null.
    OdResBufPtr NextAnswer(const CFxString* prompt, bool acceptPress, bool acceptRelease,
                           bool ignoreWhiteSpace, CFxTracker* tracker,
                           const std::vector<CFxTracker*>* extraTrackers);
    kvt_resbufW* BuildInputChain(int status, int kind, const OdGePoint3d& point, double number,
                                 const CFxString& text, const CFxString& keyword);
    bool HasKeywords() const { return !m_keywords.GetKeywords().empty(); }
    // Arms the selection input hook of the current context for the set.
    void ArmSelectionHook(CFxSelectionSet* set);
    // Ends a selection that Escape stopped during a step over many objects: "*Cancel*" is said,
    // as for other long work that Escape ends, and the set is emptied. Answers RTCAN.
    int CancelSelection(CFxSelectionSet* set);
    // The group-name dialogue of the selection loop.
    void SelectGroupDialogue(CFxSelectionSet* set, const kvt_resbufW* filter,
                             std::vector<std::vector<OdDbObjectId>>& undoStack);

    CFxDocument* m_document;
    std::vector<TrackerEntry> m_trackerStack;
    std::vector<std::unique_ptr<CFxUserIOContext>> m_contexts;
    CFxKeywordsResolver m_keywords;
    CFxString m_inputText;
    CFxString m_requestPrompt;
    CFxString m_customKeywordPrompt;
    int m_osnapGeneration = 0;
    OdArray<OdDbObjectId> m_inputObjectIds;
    bool m_reportSelection = true;
    bool m_userBreak = false;
    int m_breakCheckLevel = -1;
    int m_pollInterval = 5;
    bool m_breakCheckDisabled = false;
};
