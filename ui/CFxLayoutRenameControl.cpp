/*
 * Edits a sheet's name in place on its tab: each text change is copied into the tab, and the
 * control is laid over the tab again at its new width. Enter, or losing the focus to a click or
 * the Tab key, leads to CommitRename, which sends the rename command or puts the initial text
 * back; Escape only puts it back. Two flags, each set for the length of a scope, keep a focus loss
 * caused by the context menu or the command itself from ending the edit.
 */
#include "CFxLayoutRenameControl.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxPreferences.h"
#include "CFxTabBar.h"
#include "FxSheetCommand.h"
#include "OdDbLayout.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// Longer texts are not copied into the tab while typing.
constexpr int kPreviewLength = 30;

// Clears the flag on each way out of the scope. It sets false rather than the former value, so
// scopes on one flag must not nest.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

} // namespace

CFxLayoutRenameControl::CFxLayoutRenameControl(const CFxString& initialText, int tabIndex, QWidget* parent)
    : QLineEdit(parent), m_initialText(initialText), m_tabIndex(tabIndex) {
    // close() deletes through the event loop, not at once, so the key handler may still call
    // close() after clearFocus() has already closed the control.
    setAttribute(Qt::WA_DeleteOnClose);
    if (auto* bar = qobject_cast<CFxTabBar*>(parent))
        connect(bar, &QTabBar::currentChanged, this, &CFxLayoutRenameControl::Destroy);
    connect(this, &QLineEdit::textChanged, this, &CFxLayoutRenameControl::OnTextChanged);
}

void CFxLayoutRenameControl::Destroy(int) {
    close();
}

void CFxLayoutRenameControl::OnTextChanged(const QString& text) {
    auto* bar = qobject_cast<QTabBar*>(parentWidget());
    // Beyond the limit the geometry stays too, so the control keeps its size and the text scrolls
    // inside it.
    if (!bar || text.size() > kPreviewLength)
        return;
    bar->setTabText(m_tabIndex, text);
    UpdateGeometry();
}

void CFxLayoutRenameControl::UpdateGeometry() {
    auto* bar = qobject_cast<CFxTabBar*>(parentWidget());
    if (!bar || m_tabIndex < 0 || m_tabIndex >= bar->count())
        return;
    // The left edge is the sum of the width hints before the tab: hints of 60 and 80 put the third
    // tab's control at 140.
    int left = 0;
    for (int i = 0; i < m_tabIndex; ++i)
        left += bar->tabSizeHint(i).width();
    QRect rect = bar->tabRect(m_tabIndex);
    rect.moveLeft(left);
    rect.setWidth(bar->tabSizeHint(m_tabIndex).width());
    // A tab 24 high gives 24 / 3 + 2 = 10 pixels free on both sides.
    const int inset = rect.height() / 3 + 2;
    rect.adjust(inset, 0, -inset, -1);
    resize(rect.size());
    move(rect.topLeft());

    int width = 0;
    for (int i = 0; i < bar->count(); ++i)
        width += bar->tabSizeHint(i).width();
    CFxDocument* document = ACTIVE_DOCUMENT();
    if (QWidget* view = document ? document->GetViewWidget() : nullptr) {
        // With a view 1200 wide, tabs of 900 in all keep 900, but get 800 when scroll bars are
        // displayed.
        width = qMin(width, view->width());
        CFxPreferencesDisplay* display = FxShellDisplayPreferences();
        if (display && display->GetDisplayScrollBars())
            width = qMin(width, 2 * view->width() / 3);
    }
    const int height = bar->count() > 0 ? bar->tabRect(bar->count() - 1).height() : bar->height();
    bar->resize(width, height);
}

void CFxLayoutRenameControl::RestoreTabText() {
    if (auto* bar = qobject_cast<QTabBar*>(parentWidget()))
        bar->setTabText(m_tabIndex, m_initialText.toQString());
    UpdateGeometry();
}

void CFxLayoutRenameControl::CommitRename() {
    auto* bar = qobject_cast<CFxTabBar*>(parentWidget());
    OdDbLayoutPtr layout =
        bar ? OdDbLayout::cast(bar->LayoutIdAt(m_tabIndex).openObject(OdDb::kForRead)) : OdDbLayoutPtr();
    if (layout.isNull()) {
        RestoreTabText();
        return;
    }
    const CFxString name(layout->getLayoutName());
    const CFxString newName(text());
    // The tab may show a shortened name; leaving it as it was renames nothing.
    if (newName.isEmpty() || newName == name || newName == m_initialText) {
        RestoreTabText();
        return;
    }
    // The command may take the focus away; the flag stops focusOutEvent from committing a second
    // time.
    FlagScope renaming(m_renaming);
    FxSendSheetControl(ACTIVE_DOCUMENT(), {CFxString(u"_RENAME"), name, newName});
}

void CFxLayoutRenameControl::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape) {
        RestoreTabText();
        clearFocus();
        close();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CommitRename();
        event->accept();
        clearFocus();
        close();
    }
}

void CFxLayoutRenameControl::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (m_menuOpen || m_renaming)
        return;
    // clearFocus() gives OtherFocusReason, so after Enter or Escape this handler only closes and
    // does not commit again.
    if (event->reason() != Qt::OtherFocusReason)
        CommitRename();
    close();
}

void CFxLayoutRenameControl::contextMenuEvent(QContextMenuEvent* event) {
    // Opening the menu sends this control a focus-out event, which must not commit the half-typed
    // name.
    FlagScope menuOpen(m_menuOpen);
    QLineEdit::contextMenuEvent(event);
}
