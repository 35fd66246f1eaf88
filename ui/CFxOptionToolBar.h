// The toolbar of the current prompt's keyword actions. It lives in a palette of the main window
// and turns vertical when that palette docks at the left or the right.
#pragma once

#include <QToolBar>

class CFxDockWidgetImpl;

class CFxOptionToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CFxOptionToolBar(QWidget* parent = nullptr);
    ~CFxOptionToolBar() override;

    // Moves into the palette's widget and follows its floating state and dock area.
    void AttachToDock(CFxDockWidgetImpl* palette);
    CFxDockWidgetImpl* GetDock() const { return m_dock; }

private slots:
    void OnTopLevelChanged(bool floating);
    void OnDockLocationChanged(Qt::DockWidgetArea area);

private:
    CFxDockWidgetImpl* m_dock = nullptr;
};
