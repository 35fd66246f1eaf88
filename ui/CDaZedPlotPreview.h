// The print preview window: the page of a plot on a canvas that pans, zooms and fits, with Print
// offered when the plot may go to a device. Its window geometry is kept in the profile.
#pragma once

#include "CFxDialog.h"

class CFxPlPreviewEngine;
class CFxPlotPreviewScrollArea;
class QAction;
class QToolBar;

class CDaZedPlotPreview : public CFxDialog {
    Q_OBJECT
public:
    // The result of exec when the user chose to plot, and when the preview was closed.
    enum { kPrint = 1, kClose = 2 };

    CDaZedPlotPreview(CFxPlPreviewEngine* engine, QWidget* parent = nullptr);

    // Runs the dialog and saves the geometry it was shown with.
    int exec() override;
    int GetHelpId() const override { return 2205; }

    CFxPlotPreviewScrollArea* GetCanvas() const { return m_canvas; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    // The actions in tool-bar order: Print, Pan, Zoom, Zoom Window, Zoom Original, Close.
    QList<QAction*> GetActions() const;
    // The settings group that keeps the window geometry.
    QString GetGeometryGroup() const;

public slots:
    void print();
    void pan();
    void zoom();
    void window();
    void reset();
    void cancel();

protected:
    // Restores the window geometry of the last run, once the person is to answer.
    void BeforeShowing() override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QAction* AddAction(const QString& text, const QString& icon, void (CDaZedPlotPreview::*slot)());
    void RestoreGeometry();
    void SaveGeometry();

    CFxPlPreviewEngine* m_engine = nullptr;
    QAction* m_print = nullptr;
    QAction* m_pan = nullptr;
    QAction* m_zoom = nullptr;
    QAction* m_zoomWindow = nullptr;
    QAction* m_zoomOriginal = nullptr;
    QAction* m_close = nullptr;
    QToolBar* m_toolBar = nullptr;
    CFxPlotPreviewScrollArea* m_canvas = nullptr;
    bool m_geometryRestored = false;
};
