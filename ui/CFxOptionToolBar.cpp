/*
 * Shows the current command's keywords as toolbar buttons, either in a standalone box or attached
 * to a dock palette. UpdateOptions asks the registered builder for fresh actions, and ShowKeywords
 * takes them over and copies their looks onto a lasting row of button actions. A click goes by
 * index to the keyword now in that place. Once attached, the bar also refills itself when shown
 * and adapts its size limits and orientation as the palette floats or docks.
 */
#include "CFxOptionToolBar.h"

#include "CFxDockWidgetImpl.h"
#include "CFxMainWindowImpl.h"
#include "FxPaletteHost.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// A function-local static exists from its first use, so the builder can be set before any bar is
// created.
CFxOptionToolBar::KeywordActionBuilder& Builder() {
    static CFxOptionToolBar::KeywordActionBuilder builder;
    return builder;
}

QString NoOptionsText() {
    return QCoreApplication::translate("CFxOptionToolBar", "No command options available");
}

QList<QAction*> KeywordActions() {
    QList<QAction*> actions;
    // With no builder set the list stays empty, which the callers treat as no options.
    if (Builder())
        Builder()(actions, true);
    return actions;
}

// A widget's real size: polished and fitted to its contents, as rendering it would leave it, without
// painting it into a pixmap.
QSize RenderedSize(QWidget& widget) {
    widget.ensurePolished();
    widget.adjustSize();
    return widget.size();
}

} // namespace

void CFxOptionToolBar::SetKeywordActionBuilder(KeywordActionBuilder builder) {
    Builder() = std::move(builder);
}

CFxOptionToolBar::CFxOptionToolBar(QWidget* parent) : QToolBar(parent) {}

CFxOptionToolBar::~CFxOptionToolBar() = default;

CFxDockWidgetImpl* CFxOptionToolBar::Palette() const {
    auto* main = dynamic_cast<CFxMainWindowImpl*>(FxPaletteHost::MainWindow());
    return main ? main->CastToDockWidget(parentWidget()) : nullptr;
}

void CFxOptionToolBar::AttachToPalette(CFxDockWidgetImpl* palette) {
    if (!palette)
        return;
    m_standalone = false;
    QWidget* paletteWidget = palette->GetWidget();
    // Reparenting hides a widget; UpdateAttached shows the bar again once the palette is visible.
    if (parentWidget() != paletteWidget)
        setParent(paletteWidget);
    palette->SetMaximumSize(QWIDGETSIZE_MAX, paletteWidget->isWindow() ? m_barHeight : QWIDGETSIZE_MAX);
    if (auto* dock = qobject_cast<QDockWidget*>(paletteWidget)) {
        connect(dock, &QDockWidget::topLevelChanged, this, &CFxOptionToolBar::OnTopLevelChanged);
        connect(dock, &QDockWidget::dockLocationChanged, this, &CFxOptionToolBar::OnLocationChanged);
    }

    // The bar is as high as the taller of a label and a button.
    QLabel probeLabel(NoOptionsText());
    QPushButton probeButton(QStringLiteral("Test"));
    const QSize labelSize = RenderedSize(probeLabel);
    // For example, a label 17 high and a button 25 high give a bar 25 high.
    const int height = std::max(labelSize.height(), RenderedSize(probeButton).height());
    setMinimumHeight(height);
    setMaximumHeight(height);
    setMovable(false);

    // The label is a plain child and not a toolbar action, so the toolbar's layout does not place
    // it; it is moved and sized by hand here and on later updates.
    m_label = new QLabel(NoOptionsText(), this);
    m_label->setMinimumWidth(labelSize.width());
    m_label->setMaximumHeight(height);
    m_label->move(m_margin, 0);
    resize(width(), height);
}

void CFxOptionToolBar::UpdateOptions() {
    if (m_standalone)
        UpdateStandalone(KeywordActions());
    else
        UpdateAttached();
}

// Takes ownership of the keywords and frees the previous ones. Buttons are reused: after 5
// keywords, a list of 3 hides the last two buttons, and a list of 4 brings one of them back.
void CFxOptionToolBar::ShowKeywords(const QList<QAction*>& keywords) {
    for (QAction* old : m_keywords) {
        if (m_triggerDepth > 0)
            m_retired.push_back(old);
        else
            delete old;
    }
    m_keywords.assign(keywords.begin(), keywords.end());
    for (int i = 0; i < keywords.size(); ++i) {
        QAction* keyword = keywords[i];
        keyword->setParent(this);
        // Each pass adds at most one button, so i never runs past the end. The lambda keeps the
        // index and not the keyword, which is why a button stays valid when the keywords change.
        if (i == int(m_buttons.size())) {
            auto* button = new QAction(this);
            connect(button, &QAction::triggered, this, [this, i] { OnButtonTriggered(i); });
            m_buttons.push_back(button);
            addAction(button);
        }
        QAction* button = m_buttons[i];
        button->setText(keyword->text());
        button->setToolTip(keyword->toolTip());
        button->setStatusTip(keyword->statusTip());
        button->setIcon(keyword->icon());
        button->setEnabled(keyword->isEnabled());
        button->setCheckable(keyword->isCheckable());
        // Follows setCheckable, since a check needs a checkable action. It emits toggled but not
        // triggered, so copying the state runs no keyword.
        button->setChecked(keyword->isChecked());
        button->setVisible(true);
    }
    for (std::size_t i = keywords.size(); i < m_buttons.size(); ++i)
        m_buttons[i]->setVisible(false);
}

// The keyword may run input that reaches the next prompt, which replaces the keywords: the running
// one is kept until it returns.
void CFxOptionToolBar::OnButtonTriggered(int index) {
    // There can be more buttons than keywords after a shorter list.
    if (index >= int(m_keywords.size()))
        return;
    ++m_triggerDepth;
    m_keywords[index]->trigger();
    --m_triggerDepth;
    // In a nested trigger the inner call returns at depth 1 and frees nothing; the outer one
    // reaches 0 and deletes what was retired.
    DropRetiredKeywords();
}

void CFxOptionToolBar::DropRetiredKeywords() {
    if (m_triggerDepth > 0)
        return;
    for (QAction* old : m_retired)
        delete old;
    m_retired.clear();
}

QList<QAction*> CFxOptionToolBar::ShownActions() const {
    QList<QAction*> shown;
    for (QAction* button : m_buttons)
        if (button->isVisible())
            shown << button;
    return shown;
}

// The box shows the options as one column and nothing at all while there are none.
void CFxOptionToolBar::UpdateStandalone(const QList<QAction*>& actions) {
    QWidget* box = parentWidget();
    if (!box)
        return;
    if (actions.isEmpty()) {
        // Still needed with an empty list: it frees the old keywords and hides their buttons.
        ShowKeywords(actions);
        box->hide();
        return;
    }
    box->setVisible(true);
    // The last update fixed the box at its size then, and those limits would clamp the new one, so
    // they are lifted first.
    box->setMinimumSize(0, 0);
    box->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setUpdatesEnabled(false);
    setOrientation(Qt::Vertical);
    ShowKeywords(actions);
    resize(sizeHint());
    setUpdatesEnabled(true);
    box->resize(sizeHint());
    box->setMinimumSize(sizeHint());
    box->setMaximumSize(sizeHint());
}

bool CFxOptionToolBar::PaletteShown() {
    CFxDockWidgetImpl* palette = Palette();
    return palette && palette->GetWidget()->isVisible();
}

void CFxOptionToolBar::UpdateAttached() {
    // Showing a workspace's toolbars hides every toolbar of the main window, this bar too: it
    // comes back whenever its palette shows, and its show event fills it. The show waits for the
    // event loop: it lays out the docks again, which may rebuild other palettes' widgets while
    // their own events are still being handled.
    if (isHidden() && PaletteShown()) {
        QTimer::singleShot(0, this, [this] {
            // Checked again because the palette may have closed, or the bar been shown, before the
            // event loop got here.
            if (isHidden() && PaletteShown())
                show();
        });
        return;
    }
    if (!isVisible())
        return;
    if (m_label) {
        m_label->move(m_margin, 0);
        m_label->resize(width(), height());
    }
    const QList<QAction*> keywords = KeywordActions();
    CFxDockWidgetImpl* palette = Palette();
    // Comes before the palette check because it takes over the actions just built.
    ShowKeywords(keywords);
    if (!palette)
        return;
    if (!keywords.isEmpty()) {
        if (m_label)
            m_label->hide();
        palette->SetMinimumSize(sizeHint().width(), m_barHeight);
    } else {
        if (m_label)
            m_label->show();
        const int labelWidth = m_label ? m_label->sizeHint().width() : 0;
        // A label 150 wide with a margin of 5 needs 160.
        palette->SetMinimumSize(labelWidth + 2 * m_margin, m_barHeight);
    }
    auto* dock = qobject_cast<QDockWidget*>(palette->GetWidget());
    if (dock && dock->isFloating())
        repaint();
}

void CFxOptionToolBar::OnTopLevelChanged(bool bValue) {
    CFxDockWidgetImpl* palette = Palette();
    if (!palette)
        return;
    const bool labelShown = m_label && m_label->isVisible();
    const int width = labelShown ? m_label->sizeHint().width() + 2 * m_margin : sizeHint().width();
    palette->SetMinimumSize(width, m_barHeight);
    if (bValue) {
        // A floating palette may grow in width only; docking lifts the height limit again.
        palette->SetMaximumSize(QWIDGETSIZE_MAX, m_barHeight);
        if (m_label) {
            m_label->move(10, 0);
            m_label->resize(geometry().width(), geometry().height());
        }
    } else {
        palette->SetMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void CFxOptionToolBar::OnLocationChanged(Qt::DockWidgetArea area) {
    // Any area other than left or right gives a horizontal bar.
    const bool side = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    setOrientation(side ? Qt::Vertical : Qt::Horizontal);
}

void CFxOptionToolBar::showEvent(QShowEvent* event) {
    QToolBar::showEvent(event);
    // A standalone bar is left out because UpdateStandalone itself shows the box, and filling from
    // here would start a second update inside the first.
    if (!m_standalone)
        UpdateOptions();
}
