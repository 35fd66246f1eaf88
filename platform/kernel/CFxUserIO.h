// The document's user-input service.
#pragma once

#include "OdEdUserIO.h"

class CFxDeviceReactor;
class CFxInputContextReactor;
class CFxInputPointManager;
class CFxKeywordsResolver;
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
};

// Tells whether a text is one of the current request's keywords, and gives its local form.
class CFxKeywordsResolver {
public:
    virtual ~CFxKeywordsResolver() = default;
    // True when the text names a keyword; local is set to the keyword's local form.
    virtual bool GetLocalKeyword(const OdString& text, OdString& local) const = 0;
};
