#include "CFxEditor.h"

#include "CFxEditorReactor.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(CFxEditor, OdEditorImpl, OdRxObjectImpl<CFxEditor>::createObject())

namespace {

// Replaces the reactor list of an editor with the given one.
void replaceReactors(OdEditorImpl* editor, const OdArray<OdRxEventReactorPtr>& reactors) {
    // Hold the old reactors until the end, so that removing the last registration destroys none.
    const OdArray<OdRxEventReactorPtr> old = editor->reactors();
    for (unsigned i = 0; i < old.size(); ++i)
        editor->removeReactor(old[i].get());
    for (unsigned i = 0; i < reactors.size(); ++i)
        editor->addReactor(reactors[i].get());
}

OdEditorImplPtr asEditorImpl(OdEditor* editor) {
    OdEditorImplPtr impl = OdEditorImpl::cast(editor);
    if (editor && impl.isNull())
        throw OdError_NotThatKindOfClass(editor->isA(), OdEditorImpl::desc());
    return impl;
}

} // namespace

void CFxEditor::CopyFrom(OdEditor* source) {
    OdEditorImplPtr from = asEditorImpl(source);
    if (from.isNull() || from.get() == this)
        return;
    replaceReactors(this, from->reactors());
    replaceReactors(from.get(), OdArray<OdRxEventReactorPtr>());
}

void CFxEditor::CopyTo(OdEditor* target) const {
    OdEditorImplPtr to = asEditorImpl(target);
    if (!to.isNull() && to.get() != this)
        replaceReactors(to.get(), reactors());
}

void CFxEditor::Clear() {
    replaceReactors(this, OdArray<OdRxEventReactorPtr>());
}

// Walks a snapshot of the list, so that a reactor may add or remove reactors while it is called;
// one that an earlier callback removed is skipped.
template <class Callback> void CFxEditor::walkEditorReactors(Callback callback) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const OdArray<OdRxEventReactorPtr> snapshot = m_reactors;
    for (unsigned i = 0; i < snapshot.size(); ++i) {
        bool stillRegistered = false;
        for (unsigned j = 0; j < m_reactors.size() && !stillRegistered; ++j)
            stillRegistered = m_reactors[j] == snapshot[i];
        if (!stillRegistered)
            continue;
        if (auto* reactor = dynamic_cast<CFxEditorReactor*>(snapshot[i].get()))
            callback(reactor);
    }
}

void CFxEditor::fire_mainFrameCreated(QWidget* mainWindow) {
    walkEditorReactors([&](CFxEditorReactor* r) { r->mainFrameCreated(mainWindow); });
}

void CFxEditor::fire_mainFrameDestroyed(QWidget* mainWindow) {
    walkEditorReactors([&](CFxEditorReactor* r) { r->mainFrameDestroyed(mainWindow); });
}

void CFxEditor::fire_selectionSetCreated(CFxSelectionSet* selectionSet) {
    walkEditorReactors([&](CFxEditorReactor* r) { r->selectionSetCreated(selectionSet); });
}

void CFxEditor::fire_selectionSetDestroyed(CFxSelectionSet* selectionSet) {
    walkEditorReactors([&](CFxEditorReactor* r) { r->selectionSetDestroyed(selectionSet); });
}
