// The toolbar of the keyword options of the active drawing's current prompt: one button each, or
// "No command options available" when the prompt has none. Attached to its palette it is one bar
// high and turns vertical in a side dock area; standalone it sizes and shows the "OptionsWidget"
// box around it, which is hidden while there are no options.
#pragma once

#include <QList>
#include <QToolBar>

#include <functional>
#include <vector>

class CFxDockWidgetImpl;
class QAction;
class QLabel;

class CFxOptionToolBar : public QToolBar {
    Q_OBJECT
public:
    // Fills the list with the keyword actions of the active drawing's current prompt (the flag
    // says the option toolbar asks); true when there are any. The UI-customization subsystem
    // registers it at start-up; unset, there are never options.
    using KeywordActionBuilder = std::function<bool(QList<QAction*>& actions, bool forOptionToolbar)>;
    static void SetKeywordActionBuilder(KeywordActionBuilder builder);

    explicit CFxOptionToolBar(QWidget* parent = nullptr);
    ~CFxOptionToolBar() override;

    // Moves into the palette, one bar high, and follows its floating state and dock area; null
    // does nothing.
    void AttachToPalette(CFxDockWidgetImpl* palette);
    // Shows the options of the current prompt.
    void UpdateOptions();
    bool IsStandalone() const { return m_standalone; }
    QLabel* GetLabel() const { return m_label; }
    int GetBarHeight() const { return m_barHeight; }
    // The actions of the buttons shown now, one per keyword of the prompt.
    QList<QAction*> ShownActions() const;

public slots:
    void OnTopLevelChanged(bool bValue);
    void OnLocationChanged(Qt::DockWidgetArea area);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The bar keeps its buttons and shows the keywords of the prompt on them: a script changes
    // the prompt thousands of times while it keeps the event loop away, and buttons made and
    // dropped per prompt would pile up until it returns.
    void ShowKeywords(const QList<QAction*>& keywords);
    void OnButtonTriggered(int index);
    void DropRetiredKeywords();
    void UpdateStandalone(const QList<QAction*>& actions);
    void UpdateAttached();
    bool PaletteShown();
    CFxDockWidgetImpl* Palette() const;

    QLabel* m_label = nullptr;
    int m_barHeight = 30;
    int m_margin = 10;
    bool m_standalone = true;
    // One action per button ever needed, hidden when the prompt has fewer keywords.
    std::vector<QAction*> m_buttons;
    // The keyword actions the buttons stand for, owned by the bar.
    std::vector<QAction*> m_keywords;
    // Keyword actions replaced while one of them was running, deleted once it returns.
    std::vector<QAction*> m_retired;
    int m_triggerDepth = 0;
};
