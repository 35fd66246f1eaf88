/*
 * Registers the program's own protocol extension objects on the SDK classes for layouts, views and
 * viewports, and takes them off again. The registrations point at members of CFxViewExtensions, so
 * that object must live until both Remove methods have run. Removal goes by class and protocol,
 * not by object, and puts no earlier extension back.
 */
#include "CFxViewExtensions.h"

#include "FxStartupHooks.h"

#include "OdAbstractViewPE.h"
#include "OdDbAbstractViewportData.h"
#include "OdDbLayout.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdGsView.h"
#include "OdRxClass.h"

#include <QString>

namespace {

QString Name(const OdRxClass* cls) {
    return QString::fromStdString(cls->name().toUtf8());
}

void Add(OdRxClass* target, OdRxClass* protocol, OdRxObject* extension) {
    FxTraceServiceStep(QStringLiteral("addX %1 %2").arg(Name(protocol), Name(target)));
    target->addX(protocol, extension);
}

void Remove(OdRxClass* target, OdRxClass* protocol) {
    FxTraceServiceStep(QStringLiteral("delX %1 %2").arg(Name(protocol), Name(target)));
    target->delX(protocol);
}

// The classes that carry viewport data, in order.
OdRxClass* ViewportClass(int index) {
    switch (index) {
    case 0:
        return OdDbViewport::desc();
    case 1:
        return OdDbViewportTableRecord::desc();
    default:
        return OdDbViewTableRecord::desc();
    }
}

} // namespace

void CFxViewExtensions::InstallLayoutPaper() {
    Add(OdDbLayout::desc(), OdDbLayoutPaperPE::desc(), &m_layoutPaper);
}

void CFxViewExtensions::RemoveLayoutPaper() {
    Remove(OdDbLayout::desc(), OdDbLayoutPaperPE::desc());
}

void CFxViewExtensions::InstallViews() {
    // Clears the class and protocol pairs first, so that the Add calls below do not meet an
    // extension from an earlier install.
    RemoveViews();
    // The order must match ViewportClass, since the index pairs them: 1 puts m_viewportRecord on
    // OdDbViewportTableRecord. Each object is registered twice, once per protocol.
    OdRxObject* const viewportExtensions[3] = {&m_viewport, &m_viewportRecord, &m_viewRecord};
    Add(OdGsView::desc(), OdAbstractViewPE::desc(), &m_view);
    for (int i = 0; i < 3; ++i)
        Add(ViewportClass(i), OdAbstractViewPE::desc(), viewportExtensions[i]);
    for (int i = 0; i < 3; ++i)
        Add(ViewportClass(i), OdDbAbstractViewportData::desc(), viewportExtensions[i]);
}

void CFxViewExtensions::RemoveViews() {
    Remove(OdGsView::desc(), OdAbstractViewPE::desc());
    for (int i = 0; i < 3; ++i)
        Remove(ViewportClass(i), OdAbstractViewPE::desc());
    for (int i = 0; i < 3; ++i)
        Remove(ViewportClass(i), OdDbAbstractViewportData::desc());
}
