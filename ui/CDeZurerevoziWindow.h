// The content widget of the Properties palette: the class filter, the selection buttons and the
// panel of the selected objects' properties. It refreshes in two beats: Invalidate marks it, the
// next paint posts a CDeZurerevoziUpdateEvent to it, and that event runs Update, which fills the
// class filter from the active drawing's main selection set. Like every palette content it is
// disabled while a command runs.
#pragma once

#include "CFxUIControl.h"

#include "OdDbObjectId.h"

#include <QEvent>
#include <QWidget>

#include <vector>

class CFxMenu;
class OdRxClass;
class QComboBox;
class QGridLayout;
class QScrollArea;
class QToolButton;

// Asks the palette for a refresh; carries nothing else.
class CDeZurerevoziUpdateEvent : public QEvent {
public:
    enum { kType = 1268 };
    CDeZurerevoziUpdateEvent() : QEvent(static_cast<QEvent::Type>(kType)) {}
};

class CDeZurerevoziWindow : public QWidget, public CFxUIControl {
    Q_OBJECT
public:
    explicit CDeZurerevoziWindow(QWidget* parent = nullptr);
    ~CDeZurerevoziWindow() override;

    // Invalidates and refreshes at once, without waiting for a paint.
    void RefreshProperties();
    // Makes the PICKADD button show the current mode.
    void UpdatePickAddButton();
    // Switches the panel, the class filter and the PICKADD and Select buttons; Smart Select stays.
    void SetEnabled(bool enabled) override;
    // Enabled while the active drawing's command context is idle; disabled without a drawing.
    void UpdateEnabledState() override;
    QWidget* GetWidget() override { return this; }
    void Update() override { FillClassCombo(); }
    // Invalidates for a watched object, a selected one, the active viewport while nothing is
    // selected and the panel shows another object, and any other object but an expression node.
    void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;

    QComboBox* ClassFilter() const { return comboBox; }
    const std::vector<OdDbObjectId>& ShownIds() const { return m_ids; }
    bool IsShowingAll() const { return m_showingAll; }
    // The menu of the rows' display modes (icons, labels, both), the stored one checked; it
    // deletes itself when closed.
    CFxMenu* BuildDisplayModeMenu();

public slots:
    void ClassNameChanged(int value);
    void onSmartSelectClicked();
    void OnContextMenuRequested(const QPoint& pos);
    // Stores the display mode of the chosen menu entry.
    void OnAction();
    void OnSelectPressed();
    // Toggles PICKADD between 0 and 1.
    void OnPICKADDPressed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetupUi();
    static void RunMacro(const char* macro);
    // Chooses the objects the panel shows and fills the class filter with their classes.
    void FillClassCombo();
    // The panel of the class's properties for m_ids; empty until the property panel is built.
    void BuildPropertyPanel(const OdRxClass* rxClass, const std::vector<OdDbObjectId>& ids);

    QGridLayout* gridLayout = nullptr;
    QComboBox* comboBox = nullptr;
    QToolButton* tbSmartSelect = nullptr;
    QScrollArea* frame_properties = nullptr;
    QToolButton* tbSelect = nullptr;
    QToolButton* tbPICKADD = nullptr;
    std::vector<OdDbObjectId> m_ids;
    bool m_showingAll = true;
};
