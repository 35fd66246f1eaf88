// The status bar at the bottom of the main window: the message and mode text at the left, the
// drafting toggles, the Model and Sheet buttons that stand in for hidden sheet tabs, the progress
// bar and the cursor coordinates at the right. The toggles change the drafting variables behind
// them and echo the new state; changes made elsewhere come back through the Update operations.
#pragma once

#include "CFxStatusBar.h"
#include "OdResBuf.h"

#include <QRect>
#include <QStatusBar>
#include <QVariant>

#include <functional>

class CFxMenu;
class QGroupBox;
class QLabel;
class QMainWindow;
class QMenu;
class QProgressBar;
class QToolButton;

class CFxStatusBarImpl : public QStatusBar, public CFxStatusBar {
    Q_OBJECT
public:
    // Runs a command chain for the bar (ignoreMacroSymbols, document, chain). Tests record them.
    using CommandRunner = std::function<void(bool, CFxDocument*, OdResBufPtr)>;

    explicit CFxStatusBarImpl(QMainWindow* parent);
    ~CFxStatusBarImpl() override;

    // CFxStatusBar
    void StartProgress(const CFxString& text) override;
    void StopProgress() override;
    void SetProgress(double percent) override;
    CFxString GetText(bool left) override;
    void SetText(const CFxString& text, bool left) override;
    void ShowCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* reference) override;

    void SetButtonsVisible(bool visible) override;
    void ShowLayoutButtons(bool show) override;
    void UpdateButtons(CFxDocument* document) override;
    void UpdateSNAPButton(bool on) override;
    void UpdateGRIDButton(bool on) override;
    void UpdateORTHOButton(bool on) override;
    void UpdatePOLARButton(bool on) override;
    // The check state is what the button shows; anyModes only tells why it is off.
    void UpdateESNAPButton(bool on, bool anyModes) override;
    void UpdateETRACKButton(bool on) override;
    void UpdateDYNButton(bool on) override;
    void UpdateLWTButton(bool on) override;
    void UpdateMODELButton(bool paperSpace) override;
    void UpdateModeMacro(CFxDatabase* database, const CFxString& name) override;
    void UpdateModeMacro();
    // What the left end shows now.
    QString LeftText() const;
    // The percentage the progress bar shows; -1 while it is hidden.
    int ProgressShown() const;

    void UpdateLayoutButtons();
    CFxMenu* BuildLayoutMenu(QWidget* parent);
    void CheckActiveLayoutInMenu(QMenu* menu);
    // The context menu DisplayContextMenu pops up for the widget; null when it has none.
    CFxMenu* BuildContextMenu(QObject* source);

    void SetCommandRunner(CommandRunner runner) { m_runCommand = std::move(runner); }

public slots:
    void OnSNAPButton(bool bOptionActivated);
    void OnGRIDButton(bool bOptionActivated);
    bool OnORTHOButton(bool bOptionActivated) override;
    void OnPOLARButton(bool bOptionActivated);
    void OnENTSNAPButton(bool bOptionActivated);
    void OnENTTRACKButton(bool bOptionActivated);
    void OnDYNButton(bool bOptionActivated);
    void OnLWTButton(bool bOptionActivated);
    void OnMODELButton(bool bOptionActivated);
    void DisplayContextMenu(const QPoint& pos);
    void OnAction();
    void OnSetCurrentLayout();
    void OnMODELLAYOUTButton(bool bOptionActivated);

private:
    void AddToggleGroup(const char* layoutName, int group);
    QToolButton* Button(const char* name) const;
    void SetChecked(const char* name, bool on);
    void Echo(const char* word);
    void RunChain(bool ignoreMacroSymbols, OdResBufPtr chain);
    void ActivateLayout(const OdString& name);
    bool DisplayLayoutTabs() const;

    QLabel* m_leftLabel = nullptr;
    QLabel* m_rightLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QGroupBox* m_group1 = nullptr;
    QGroupBox* m_group2 = nullptr;
    QWidget* m_layoutButtons = nullptr;
    QToolButton* m_modelButton = nullptr;
    QToolButton* m_sheetButton = nullptr;
    // The Model layout's handle in the active drawing; resolved again on use so that a layout
    // (or drawing) that is gone starts nothing.
    QVariant m_modelLayoutId;
    QRect m_sheetGeometry;
    CFxString m_modeText;
    bool m_rebuildLayoutMenu = true;
    CommandRunner m_runCommand;
};
