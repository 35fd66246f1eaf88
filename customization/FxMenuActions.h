// The actions of the run-time lists in the menus: a recent file, a recent input, an open drawing
// and the switch of the start-up toolbars. Each acts on its own trigger; the menu that shows it
// owns it.
#pragma once

#include "CFxString.h"

#include <QAction>

class CFxDocument;

// Opens its file as a drawing.
class CFxRecentFileAction : public QAction {
    Q_OBJECT
public:
    CFxRecentFileAction(const QString& caption, const CFxString& fileName, QObject* parent);
    const CFxString& GetFileName() const { return m_fileName; }

public slots:
    void OnTriggered(bool checked);

private:
    CFxString m_fileName;
};

// Types its input, followed by a blank, into the command line.
class CFxRecentInputAction : public QAction {
    Q_OBJECT
public:
    CFxRecentInputAction(const CFxString& input, QObject* parent);

public slots:
    void OnTriggered(bool checked);

private:
    CFxString m_input;
};

// Makes its drawing the active one; nothing when it already is.
class CFxOpenedDocumentAction : public QAction {
    Q_OBJECT
public:
    CFxOpenedDocumentAction(const QString& caption, CFxDocument* document, QObject* parent);
    CFxDocument* GetDocument() const { return m_document; }

public slots:
    void OnTriggered(bool checked);

private:
    CFxDocument* m_document;
};

// Shows or hides the toolbars of the start-up menu group. Checked while the first of them shows;
// inert (and unchecked) while a drawing is open.
class CFxToolbarAction : public QAction {
    Q_OBJECT
public:
    CFxToolbarAction(const QString& caption, const QString& toolTip, QObject* parent);

public slots:
    void OnTriggered(bool checked);
};
