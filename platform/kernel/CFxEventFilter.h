// Application-wide event filter. It sees every event the application dispatches and hands it to
// the innermost input wait of the event's document. It never swallows an event.
#pragma once

#include <QObject>

#include <vector>

class CFxDocument;
class CFxModalEventLoop;
class QEvent;

class CFxEventFilter : public QObject {
    Q_OBJECT
public:
    CFxEventFilter();
    ~CFxEventFilter() override;

    // The filter the application holds; the first one made while none exists.
    static CFxEventFilter* GetInstance();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Installs the filter on the application object, where it sees every event dispatched.
    void InstallOn(QObject* application);
    bool IsInstalled() const { return m_installed; }

    // The waiting loops, innermost last; not owned.
    void PushLoop(CFxModalEventLoop* loop) { m_loops.push_back(loop); }
    void RemoveLoop(CFxModalEventLoop* loop);
    const std::vector<CFxModalEventLoop*>& GetLoops() const { return m_loops; }

    // The document an event belongs to: the open document a program event names, else the
    // active document.
    static CFxDocument* ResolveDocument(QEvent* event);

private:
    std::vector<CFxModalEventLoop*> m_loops;
    bool m_installed = false;
};
