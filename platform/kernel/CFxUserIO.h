// The document's user-input service.
#pragma once

#include "CFxString.h"
#include "OdCodePageId.h"
#include "OdDbUserIO.h"

#include <vector>

class CFxDeviceReactor;
class CFxDWGDirectTracker;
class CFxInputContext;
class CFxInputContextReactor;
class CFxInputPointManager;
class CFxKeywordArray;
class CFxKeywordsResolver;
class CFxSelectionSet;
class CFxTracker;
class CFxUnitsFormatter;
class CFxUserIOImpl;
class OdDbObjectId;
class OdGeMatrix3d;
class OdGePlanarEnt;
class OdGePlane;
class OdGePoint2d;
class OdGePoint3d;
class OdGsView;
class OdResBuf;
template <class T> class OdArray;
template <class T> class OdSmartPtr;
struct HWND__;
struct kvt_resbufW;

// The requests every command, LISP program, extension and automation client puts to the user, and
// what a document needs of its user input: trackers, input-context reactors, the current request's
// state and the hit test. The requests answer an RT status: RTNORM (5100), RTKWORD (-5005, the
// keyword or text in GetInputText), RTCAN (-5002), RTERROR (-5001), and for selections RTNONE
// (5000). A user input that offers no requests keeps the defaults, which answer RTERROR and write
// nothing.
class CFxUserIO : public OdDbUserIO {
public:
    enum _FileNameRetVal : int;
    enum _FileNameType : int;
    enum _FileNameFlags : int;

    // What kind of request the current input context runs.
    enum InputContextFlags {
        kEntitySelection = 1,
        kSingleEntitySelection = 2,
        kCrosslineSelection = 4,
    };

    ~CFxUserIO() override = default;

    // The requests, in the order of the interface, after those of the drawing SDK.
    // Writes a message for the user on the command line.
    virtual void Write(const CFxString& text) { WriteToCommandLine(text); }
    // Object selection into the set (mode in the low byte of modeWord; 0x200 nested selection).
    virtual int GetSelectionSet(int modeWord, CFxSelectionSet* set, int keywordFlags, const CFxString& prompt,
                                const CFxString& removePrompt, const kvt_resbufW* filter,
                                OdArray<OdGePoint3d>* points, bool single, int removeFlags,
                                std::vector<CFxTracker*>* extraTrackers);
    // One picked object, and the nested pick with the references that hold it.
    virtual int GetEntity(const CFxString& prompt, CFxSelectionSet* set, const kvt_resbufW* filter,
                          OdGePoint3d* pickedPoint, bool* pointValid, int keywordFlags, int removeFlags,
                          std::vector<CFxTracker*>* trackers);
    virtual int GetNestedEntity(const CFxString& prompt, CFxSelectionSet* set, const kvt_resbufW* filter,
                                OdGePoint3d* point, bool usePoint, OdGeMatrix3d* transform,
                                OdArray<OdDbObjectId>* containers, int keywordFlags, int removeFlags,
                                std::vector<CFxTracker*>* trackers);
    // The text of the last answer: a typed value, a keyword's global name, a message-box button.
    virtual const CFxString& GetInputText() const;
    virtual int CopyInputText(CFxString& text) const;
    virtual bool IsInputKeyword() const { return false; }
    virtual int GetPoint(const CFxString& prompt, const OdGePoint3d* defaultPoint,
                         const OdGePoint3d* basePoint, OdGePoint3d* result, CFxDWGDirectTracker* dragTracker,
                         const CFxString& errorMessage, bool lineFlag,
                         const std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane);
    virtual int GetString(bool allowSpaces, const CFxString& prompt, const CFxString& defaultValue,
                          CFxString& result, CFxDWGDirectTracker* dragTracker,
                          const std::vector<CFxTracker*>* extraTrackers);
    virtual int GetKeyword(const CFxString& prompt, const CFxString& defaultKeyword, CFxString& result,
                           CFxDWGDirectTracker* dragTracker, const std::vector<CFxTracker*>* extraTrackers);
    virtual int GetReal(const CFxString& prompt, const double* defaultValue, double* result,
                        const double* range, CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                        const std::vector<CFxTracker*>* extraTrackers);
    virtual int GetInteger(const CFxString& prompt, const int* defaultValue, int* result, const int* range,
                           CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                           const std::vector<CFxTracker*>* extraTrackers);
    // Angles in radians: from ANGBASE in the sense of ANGDIR (GetAngle), in a given plane, or as an
    // absolute direction (GetOrientation); the range of GetAngle and GetOrientation is ignored.
    virtual int GetAngle(const CFxString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                         double* result, const double* range, CFxDWGDirectTracker* dragTracker,
                         const CFxString& errorMessage, bool lineFlag,
                         std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane);
    virtual int GetAngleInPlane(const CFxString& prompt, const double* defaultValue,
                                const OdGePoint3d* basePoint, double* result, int unused,
                                CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage, int first,
                                int second, const OdGePlanarEnt* plane);
    virtual int GetOrientation(const CFxString& prompt, const double* defaultValue,
                               const OdGePoint3d* basePoint, double* result, const double* range,
                               CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage, bool lineFlag,
                               std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane);
    virtual int GetCorner(const CFxString& prompt, const OdGePoint3d* defaultPoint,
                          const OdGePoint3d& firstCorner, OdGePoint3d* result,
                          CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage,
                          std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane);
    virtual int GetDistance(const CFxString& prompt, const double* defaultValue, const OdGePoint3d* basePoint,
                            double* result, const double* range, CFxDWGDirectTracker* dragTracker,
                            const CFxString& errorMessage, bool lineFlag,
                            std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane);
    virtual int GetFileName(bool* useDialog, const CFxString& prompt, const CFxString& defaultName,
                            _FileNameRetVal* retVal, CFxString* result, HWND__* parent, _FileNameType type,
                            const CFxString& s1, const CFxString& s2, const CFxString& s3,
                            const CFxString& s4, int* index, CFxString* extra, _FileNameFlags flags);
    virtual int GetFileNames(bool* useDialog, const CFxString& prompt, const CFxString& defaultName,
                             _FileNameRetVal* retVal, std::vector<CFxString>* result, HWND__* parent,
                             _FileNameType type, const CFxString& s1, const CFxString& s2,
                             const CFxString& s3, const CFxString& s4, int* index, CFxString* extra,
                             _FileNameFlags flags, OdCodePageId** codePage);
    // A question with buttons (the low four bits of flags), as a dialog or as keywords.
    virtual int MessageBox(bool asDialog, const CFxString& text, const CFxString& caption, unsigned flags);
    // Option bits and keywords for the next request; ResetKeywords keeps the request prompt.
    virtual void SetKeywords(int options, const CFxKeywordArray& keywords);
    virtual void SetKeywordLists(int, const std::vector<CFxString>&, const std::vector<CFxString>&) {}
    virtual void ResetKeywords(int options);
    // Whether the selection requests report what they selected (for the next request).
    virtual void SetReservedFlag(bool) {}
    // The units formatter of the document's drawing; null without one.
    virtual CFxUnitsFormatter* GetUnitsFormatter() { return nullptr; }
    // The text that stands for the keywords in the next prompts.
    virtual void SetPrompt(const CFxString&) {}
    // Prompt texts in HTML with the keywords of the next request and an optional default.
    virtual CFxString FormatPromptInline(const CFxString& prompt, const CFxString& inlineText);
    virtual CFxString FormatPrompt(const CFxString& prompt);
    virtual CFxString FormatPointPrompt(const CFxString& prompt, const OdGePoint3d* defaultPoint);
    virtual CFxString FormatPoint2dPrompt(const CFxString& prompt, const OdGePoint2d* defaultPoint);
    virtual CFxString FormatStringPromptInline(const CFxString& prompt, const CFxString* defaultText,
                                               const CFxString& inlineText);
    virtual CFxString FormatStringPrompt(const CFxString& prompt, const CFxString* defaultText);
    virtual CFxString FormatDistancePrompt(const CFxString& prompt, const double* defaultValue);
    virtual CFxString FormatRealPrompt(const CFxString& prompt, const double* defaultValue);
    virtual CFxString FormatAnglePrompt(const CFxString& prompt, const double* defaultValue, bool measure);
    virtual CFxString FormatIntegerPromptInline(const CFxString& prompt, const int* defaultValue,
                                                const CFxString& inlineText);
    virtual CFxString FormatIntegerPrompt(const CFxString& prompt, const int* defaultValue);
    virtual CFxString FormatConfirmPrompt(const CFxString& confirmation, const CFxString* defaultText);
    virtual CFxString FormatOptionPrompt(const CFxString* defaultText, const CFxString* prompt);
    // Any input (a pick, a key, a typed entry) as a result buffer.
    virtual void GetAnyInput(bool acceptPress, bool ignoreWhiteSpace, CFxTracker* tracker,
                             OdSmartPtr<OdResBuf>& result, const std::vector<CFxTracker*>* extraTrackers);
    // Object ids handed in and out of a request; an empty array does not replace them.
    virtual const OdArray<OdDbObjectId>& GetInputObjectIds() const;
    virtual void SetInputObjectIds(const OdArray<OdDbObjectId>&) {}
    // A number with an optional "X" (of the current scale) or "XP" (of the sheet) suffix.
    virtual int ParseScaleFactor(double* result, const CFxString& text, OdGsView* view);
    // The selection set the running request fills, else the document's main set.
    virtual CFxSelectionSet* GetInputSelectionSet() { return GetInputView(); }
    // Polling for a user break in long operations.
    virtual void EnableBreakCheck(bool) {}
    virtual bool IsUserBreak() { return false; }
    virtual void SetUserBreak(bool, int) {}
    // Whether a request waits for input.
    virtual bool IsPending() const { return false; }
    virtual const CFxUnitsFormatter* GetUnitsFormatterConst() const { return nullptr; }
    // The keywords of the coming or running request; null for user input without keywords.
    virtual CFxKeywordsResolver* GetKeywordsResolver() = 0;
    // Waits for one pick or typed entry; the answer is left in result (null when none came).
    virtual void WaitForInput(bool acceptPress, bool acceptRelease, bool ignoreWhiteSpace,
                              CFxTracker* tracker, OdSmartPtr<OdResBuf>& result,
                              const std::vector<CFxTracker*>* extraTrackers);
    // The document's drawing goes away: the input contexts drop what they hold of it.
    virtual void ReleaseInputContexts() {}
    // The input context of the running request; null only while the service is taken down.
    virtual CFxInputContext* GetInputContext() { return nullptr; }
    virtual const CFxInputContext* GetInputContextConst() const { return nullptr; }

    // What the document and the views need of the user input.
    virtual void AddTracker(CFxTracker* tracker) = 0;
    virtual void RemoveTracker(CFxTracker* tracker) = 0;
    virtual void AddInputContextReactor(CFxInputContextReactor* reactor) = 0;
    virtual void RemoveInputContextReactor(CFxInputContextReactor* reactor) = 0;
    // Tells every input-context reactor that the document is idle at the command prompt.
    virtual void FireBeginQuiescentState() = 0;
    // Drops the object-snap points computed for the current request.
    virtual void InvalidateOsnapCache() = 0;
    // The InputContextFlags of the current input context (there is always at least the base one).
    virtual int GetInputContextFlags() const = 0;
    // Tells the current request that the layout it ran in is gone.
    virtual void OnLayoutSwitched() = 0;
    virtual CFxInputPointManager* GetInputPointManager() = 0;
    // The user input hears of its document's display device.
    virtual CFxDeviceReactor* GetDeviceReactor() = 0;
    // Whether the parser that feeds the input keeps its entries out of the command history.
    virtual bool IsHistoryDisabled() const = 0;
    // The program's own class behind the interface.
    virtual CFxUserIOImpl* GetUserIOImpl() = 0;

    // What the command parser keeps of a request while a transparent command runs, and gives back
    // afterwards. The defaults stand for user input without requests.
    // Tells every input-context reactor that the document leaves the idle state.
    virtual void FireEndQuiescentState() {}
    // The prompt of the current request, and setting it back without output.
    virtual const CFxString& GetPrompt() const;
    virtual void RestorePrompt(const CFxString&) {}
    // The input option bits of the current request.
    virtual int GetInputOptions() const { return 0; }
    // The selection set of the current input context; null when the document's own applies.
    virtual CFxSelectionSet* GetInputView() const { return nullptr; }

    // The system services' PrintLine for the active document; nothing before they exist.
    static void WriteToCommandLine(const CFxString& text);
    // A message of plain text on a line of its own, with the prompt shown again below it, so that
    // what the user types next does not join the message.
    static void WriteMessage(const CFxString& text);
    // Plain text (a path may hold "<" or "&") on the command line, and the same line on standard
    // error: for what a person may not see in the window (a batch run, the program's exit).
    // A notice written before the command window exists (while the program starts) is held, and
    // shown by ShowHeldNotices once it does.
    static void WriteNotice(const CFxString& text);
    static void ShowHeldNotices();
};
