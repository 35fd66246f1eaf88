// A keyword of the current prompt as a clickable action: triggering it types the keyword into the
// command line and enters it, as if the user had. The option toolbar shows these as buttons and
// the command context menu as entries; the widget that shows an action owns it.
#pragma once

#include "CFxString.h"

#include <QAction>
#include <QList>

class CFxKeywordAction : public QAction {
    Q_OBJECT
public:
    // text is the caption, keyword what is typed.
    CFxKeywordAction(const CFxString& text, const CFxString& keyword);

    const CFxString& GetText() const { return m_text; }
    const CFxString& GetKeyword() const { return m_keyword; }

public slots:
    void OnTriggered(bool checked);

private:
    CFxString m_text;
    CFxString m_keyword;
};

// Appends one new action per keyword that the active drawing's current prompt offers; true when
// the request has keywords to offer. The option toolbar (forOptionToolbar) also falls back on the
// request's own keywords when the prompt names none, and gets no "_FENCE" button.
bool BuildKeywordActions(QList<QAction*>& actions, bool forOptionToolbar);
