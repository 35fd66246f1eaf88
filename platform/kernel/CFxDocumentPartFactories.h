#pragma once
// The parts of a document that later subsystems make: the user input and its main tracker, the
// main selection set, the window and the extension interface. Those subsystems register their
// factories at start-up, so that the documents subsystem makes the parts without knowing their
// classes. A part whose factory is not registered is missing, and the document does without it.

#include <functional>
#include <memory>

class CFxKVTDocumentLink;
class CFxDocument;
class CFxDocumentFrame;
class CFxSelectionSet;
class CFxTracker;
class CFxUserIO;

struct CFxDocumentPartFactories {
    std::function<std::unique_ptr<CFxUserIO>(CFxDocument*)> userIO;
    std::function<std::unique_ptr<CFxTracker>(CFxDocument*)> mainTracker;
    std::function<std::unique_ptr<CFxSelectionSet>(CFxDocument*)> mainSelectionSet;
    std::function<std::unique_ptr<CFxDocumentFrame>(CFxDocument*)> window;
    std::function<std::unique_ptr<CFxKVTDocumentLink>(CFxDocument*)> api;
};

// The registered factories (all empty at first). Each subsystem fills its own members.
CFxDocumentPartFactories& GetFxDocumentPartFactories();
