// Watches the windows a test shows: every dialog window (a QDialog, so also a message box, a file,
// print or page-setup dialog, a progress window) that shows is noted, with whether the one place
// for boxes was asked about that window (CFxBoxes::Ask naming it) before it showed. A box that
// shows without asking, or shows first and asks later, is a box outside the one place.
#pragma once

#include "CFxBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

class FxBoxWatch : public QObject {
public:
    FxBoxWatch() {
        qApp->installEventFilter(this);
        m_previous = CFxBoxes::SetWitness([this](const CFxBoxes::Asked& asked) {
            if (asked.window)
                m_asked.push_back(asked.window);
            ++m_asks;
            if (m_previous)
                m_previous(asked);
        });
    }
    ~FxBoxWatch() override {
        qApp->removeEventFilter(this);
        CFxBoxes::SetWitness(m_previous);
    }
    FxBoxWatch(const FxBoxWatch&) = delete;
    FxBoxWatch& operator=(const FxBoxWatch&) = delete;

    // The classes of the dialog windows that showed without having asked first, in order.
    const QStringList& Unasked() const { return m_unasked; }
    // How many dialog windows showed, and how many asks the one place heard.
    int Shown() const { return m_shown; }
    int Asks() const { return m_asks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        if (event->type() == QEvent::Show) {
            ++m_shown;
            if (!Asked(dialog))
                m_unasked << dialog->metaObject()->className();
        } else if (event->type() == QEvent::Hide) {
            // An ask covers one showing: the next one asks again.
            Forget(dialog);
        }
        return false;
    }

private:
    bool Asked(QDialog* dialog) const {
        for (const QPointer<QWidget>& window : m_asked)
            if (window == dialog)
                return true;
        return false;
    }
    void Forget(QDialog* dialog) {
        for (QPointer<QWidget>& window : m_asked)
            if (window == dialog)
                window = nullptr;
    }

    CFxBoxes::Witness m_previous;
    std::vector<QPointer<QWidget>> m_asked;
    QStringList m_unasked;
    int m_shown = 0;
    int m_asks = 0;
};
