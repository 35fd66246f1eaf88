#include "CFxOutputWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextDocument>

namespace {

bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool IsCopyKey(const QKeyEvent* event) {
    return (event->modifiers() & Qt::ControlModifier) &&
           (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert);
}

bool ClipboardHasText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

CFxOutputWindow::CFxOutputWindow(QWidget* parent) : QTextEdit(parent) {
    setDocument(new QTextDocument(this));
    setTabStopDistance(kTabStopWidth);
    setUndoRedoEnabled(false);
}

int CFxOutputWindow::GetVisibleLineCount() const {
    const int spacing = fontMetrics().lineSpacing();
    return spacing > 0 ? height() / spacing : 0;
}

bool CFxOutputWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Copying in the pane wins over the application's shortcuts; Ctrl+V goes to the command
        // line when there is text to paste.
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsCopyKey(key)) {
            QTextEdit::event(event);
            event->accept();
            return true;
        }
        if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_V) {
            event->setAccepted(ClipboardHasText());
            return true;
        }
        return QTextEdit::event(event);
    }
    case QEvent::KeyPress: {
        const bool handled = QTextEdit::event(event);
        if (!event->isAccepted() && m_commandLine)
            return QCoreApplication::sendEvent(m_commandLine, event);
        return handled;
    }
    default:
        return QTextEdit::event(event);
    }
}

// Typing goes to the command line: the focus moves there and the key is left unaccepted, so that
// event() hands it on. Navigation and Ctrl combinations other than Ctrl+V stay in the pane.
void CFxOutputWindow::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    if ((!control || event->key() == Qt::Key_V) && !IsNavigationKey(event->key())) {
        if (m_commandLine)
            m_commandLine->setFocus();
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
    event->accept();
}

void CFxOutputWindow::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    QScrollBar* bar = verticalScrollBar();
    if (bar->isVisible())
        bar->setValue(bar->maximum());
}
