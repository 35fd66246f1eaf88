// The dimension history of one drawing: the dimension commands that ended in the drawing, newest
// on top. While it lives it hears command ends through the editor.
#pragma once

#include "CFxEditorReactor.h"
#include "CFxHistoryStack.h"
#include "CFxString.h"
#include "OdRxObjectImpl.h"

#include <memory>
#include <vector>

class OdDbDatabase;

class CFxDimensionHistoryItem : public CFxHistoryItem {
public:
    explicit CFxDimensionHistoryItem(const CFxString& commandName) : m_commandName(commandName) {}
    const CFxString& GetCommandName() const { return m_commandName; }
    CFxHistoryItem* Clone() const override { return new CFxDimensionHistoryItem(*this); }

private:
    CFxString m_commandName;
};

class CFxDimensionHistory : public CFxHistoryStack {
public:
    // Registers with the editor when the drawing SDK is initialised.
    explicit CFxDimensionHistory(OdDbDatabase* database);
    ~CFxDimensionHistory() override;
    CFxDimensionHistory(const CFxDimensionHistory&) = delete;
    CFxDimensionHistory& operator=(const CFxDimensionHistory&) = delete;

    bool IsEmpty() const override { return m_items.empty(); }
    CFxHistoryItem& Top() override { return *m_items.back(); }
    void Pop() override;
    void Push(const CFxHistoryItem& item) override;
    int GetStackDepth() const override { return static_cast<int>(m_items.size()); }

private:
    // Pushes the command when it is a dimension command that ran in this drawing.
    class Reactor : public CFxEditorReactor {
    public:
        explicit Reactor(CFxDimensionHistory* history) : m_history(history) {}
        void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;

    private:
        CFxDimensionHistory* m_history;
    };

    OdDbDatabase* m_database;
    std::vector<std::unique_ptr<CFxHistoryItem>> m_items;
    // Not reference counted: the history owns it and takes it out of the editor when it goes.
    OdStaticRxObject<Reactor> m_reactor;
};
