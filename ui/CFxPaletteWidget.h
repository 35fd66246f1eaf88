// The Qt side that both palette forms share over their different Qt bases (a dock widget of the
// main window, a main window of its own): each Qt handler runs the base's handler and the
// palette's handler of the same name, and the toggle action shows or closes the palette.
#pragma once

#include "CFxDockWidgetImpl.h"

#include <QAction>
#include <QMoveEvent>
#include <QPoint>

template <class QtBase> class CFxPaletteWidget : public QtBase, public CFxDockWidgetImpl {
public:
    using QtBase::QtBase;

    QWidget* GetWidget() const override { return const_cast<CFxPaletteWidget*>(this); }

protected:
    // What the form does when it has moved: it tells its listeners.
    virtual void Moved(QPoint fromPos, QPoint toPos) = 0;
    // What the form does with an event that is not the palette's own, before its base sees it.
    virtual void BeforeBaseEvent(QEvent* event) { (void)event; }

    // The toggle action's effect: a checked action shows and raises the palette, else it closes.
    void ToggleFromAction(QObject* sender) {
        auto* action = qobject_cast<QAction*>(sender);
        if (!action)
            return;
        if (action->isChecked()) {
            QtBase::show();
            QtBase::raise();
        } else {
            QtBase::close();
        }
    }

    bool event(QEvent* event) override {
        if (CFxDockWidgetImpl::event(event))
            return true;
        BeforeBaseEvent(event);
        return QtBase::event(event);
    }
    void hideEvent(QHideEvent* event) override {
        QtBase::hideEvent(event);
        CFxDockWidgetImpl::hideEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        QtBase::closeEvent(event);
        CFxDockWidgetImpl::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        QtBase::keyPressEvent(event);
        CFxDockWidgetImpl::keyPressEvent(event);
    }
    void moveEvent(QMoveEvent* event) override {
        QtBase::moveEvent(event);
        Moved(event->oldPos(), event->pos());
    }
};
