#include "CFxUIImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "OdResBuf.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "CFxUIImplEventHandlerImpl.h"

#include <QAction>
#include <QCursor>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>

namespace {

class GroupIterator : public CFxUIGroupIterator {
public:
    explicit GroupIterator(const std::vector<std::unique_ptr<CFxUIGroup>>& groups) : m_groups(groups) {}
    bool done() const override { return m_index >= m_groups.size(); }
    CFxUIGroup* current() override { return done() ? nullptr : m_groups[m_index].get(); }
    void next() override { ++m_index; }

private:
    const std::vector<std::unique_ptr<CFxUIGroup>>& m_groups;
    std::size_t m_index = 0;
};

CFxPreferencesDisplay* DisplayPreferences() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    return preferences ? preferences->GetDisplayPreferences() : nullptr;
}

const short kLockDocked = 1;
const short kLockFloating = 4;

} // namespace

CFxUIImpl::CFxUIImpl() : m_eventHandler(CreateUIImplEventHandler()) {}

CFxUIImpl::~CFxUIImpl() = default;

void CFxUIImpl::ResetUserActivity() {
    m_cursorAtReset = QCursor::pos();
    if (m_eventHandler)
        m_eventHandler->ResetUserActivity();
}

bool CFxUIImpl::CheckUserActivity(bool mouse, bool wheel, bool move, bool key) {
    if ((mouse || mouse != move) && QCursor::pos() != m_cursorAtReset)
        return true;
    return m_eventHandler && m_eventHandler->HasUserActivity(mouse, wheel, move, key);
}

void CFxUIImpl::RunMouseButtonAction(int button, int modifier) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxSystemServices* services = GetFxSystemServices();
    if (button != 2 || modifier != 0 || !document || !document->IsCommandActive() || !services)
        return;
    OdResBufPtr enter = OdResBuf::newRb(OdResBuf::kRtString, OdString(u" "));
    enter->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
    services->RunCommandChain(nullptr, enter);
}

void CFxUIImpl::SaveMainWindowGeometry(QMainWindow* window) {
    if (window)
        m_geometry = window->saveGeometry();
}

void CFxUIImpl::RestoreMainWindowGeometry(QMainWindow* window) {
    if (window && !m_geometry.isEmpty())
        window->restoreGeometry(m_geometry);
}

CFxUIMenuItem* CFxUIImpl::GetPopMenu(int number) {
    return number == 0 ? m_cursorMenu : nullptr;
}

void CFxUIImpl::SetPopMenu(int number, CFxUIMenuItem* item) {
    if (number == 0)
        m_cursorMenu = item;
}

void CFxUIImpl::AddGroup(std::unique_ptr<CFxUIGroup> group) {
    if (!group)
        return;
    auto place = std::upper_bound(m_groups.begin(), m_groups.end(), group,
                                  [](const auto& a, const auto& b) { return a->GetName() < b->GetName(); });
    m_groups.insert(place, std::move(group));
}

void CFxUIImpl::UnloadAll() {
    m_currentToolbars = nullptr;
    m_groups.clear();
    m_toolbarWidgets.clear();
}

CFxUIGroupIterator* CFxUIImpl::GetGroups() {
    return m_groups.empty() ? nullptr : new GroupIterator(m_groups);
}

QSize CFxUIImpl::ToolbarIconSize() {
    CFxPreferencesDisplay* display = DisplayPreferences();
    if (!display)
        return QSize();
    const int edge = display->GetUseLargeToolbarsButtons() ? display->GetLargeToolbarsIconSize()
                                                           : display->GetSmallToolbarsIconSize();
    return QSize(edge, edge);
}

bool CFxUIImpl::UseLargeToolbarButtons() {
    CFxPreferencesDisplay* display = DisplayPreferences();
    return display && display->GetUseLargeToolbarsButtons();
}

QAction* CFxUIImpl::CreateToolbarAction(CFxUIItemDefinition* definition) {
    if (!definition)
        return nullptr;
    auto* action = new QAction(definition->GetName().toQString());
    const QIcon small = definition->GetSmallIcon();
    action->setIcon(UseLargeToolbarButtons() || small.isNull() ? definition->GetLargeIcon() : small);
    action->setToolTip(definition->GetName().toQString());
    action->setStatusTip(definition->GetDescription().toQString());
    action->setData(QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(definition))));
    // The macro runs like a typed menu macro on the active drawing; the text is copied so that
    // the action stays harmless should the definition go first.
    const CFxString macro = definition->GetCommand();
    QObject::connect(action, &QAction::triggered, [macro] {
        if (CFxSystemServices* services = GetFxSystemServices())
            services->RunMacro(macro, nullptr);
    });
    return action;
}

void CFxUIImpl::ApplyToolbarLocks() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    if (!window || !host)
        return;
    const short flags = host->getLOCKUI();
    std::unique_ptr<CFxUIGroupIterator> groups(GetGroups());
    for (; groups && !groups->done(); groups->next()) {
        CFxUIToolbarItemCollection* toolbars = groups->current()->GetToolbars();
        for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
            CFxUIToolbarItem* item = toolbars->GetItem(i);
            auto* toolbar = item ? window->findChild<QToolBar*>(item->GetAlias().toQString()) : nullptr;
            if (!toolbar || !toolbar->inherits("CFxToolBarImpl"))
                continue;
            if (!toolbar->isFloating() || item->IsInMatrix()) {
                toolbar->setMovable(!(flags & kLockDocked));
            } else {
                toolbar->setMovable(!(flags & kLockFloating));
                toolbar->setAllowedAreas((flags & kLockDocked) ? Qt::ToolBarAreas() : Qt::AllToolBarAreas);
            }
        }
    }
}
