// The document's user-input service.
#pragma once

#include "CFxString.h"
#include "OdEdUserIO.h"

#include <vector>

class CFxDeviceReactor;
class CFxInputContextReactor;
class CFxInputPointManager;
class CFxKeywordsResolver;
class CFxSelectionSet;
class CFxTracker;
class CFxUserIOImpl;

// The file-dialog types of the system services' file dialogs, and what a document needs of its
// user input: trackers, input-context reactors, the current request's state and the hit test.
class CFxUserIO : public OdEdUserIO {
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
    // The keyword resolver of the current keyword request; null when none waits.
    virtual CFxKeywordsResolver* GetKeywordsResolver() = 0;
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
    // Option bits and keyword lists (global, local) for the next request.
    virtual void SetKeywordLists(int, const std::vector<CFxString>&, const std::vector<CFxString>&) {}
    // The selection set of the current input context; null when the document's own applies.
    virtual CFxSelectionSet* GetInputView() const { return nullptr; }
    // Writes a message for the user on the command line.
    virtual void Write(const CFxString& text) { WriteToCommandLine(text); }

    // The system services' PrintLine for the active document; nothing before they exist.
    static void WriteToCommandLine(const CFxString& text);
};

// Tells whether a text is one of the current request's keywords, and gives its local form.
class CFxKeywordsResolver {
public:
    virtual ~CFxKeywordsResolver() = default;
    // True when the text names a keyword; local is set to the keyword's local form.
    virtual bool GetLocalKeyword(const OdString& text, OdString& local) const = 0;
    // The request's keywords in their global and in their local form.
    virtual std::vector<CFxString> GetKeywords() const { return {}; }
    virtual std::vector<CFxString> GetKeywordsLocal() const { return {}; }
};
