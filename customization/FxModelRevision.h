// The revision of the customization model: a count that grows at every change of what the
// customization files hold (an item's name, command or placement, an item added or removed, a
// group loaded or unloaded). The files need not be put together again at exit while it stands
// where it stood when they were read or last written.
#pragma once

#include <QtGlobal>

// One change more; nothing while a FxQuietModelScope is open.
void FxNoteModelChange();
quint64 FxModelRevision();

// Stores value in field; a different value is a change of the model.
template <class Value> void FxKeepValue(Value& field, const Value& value) {
    if (field == value)
        return;
    field = value;
    FxNoteModelChange();
}

// While one is open, what the model does is not a change: making items from text kept since the
// file was read gives the items the file already held.
class FxQuietModelScope {
public:
    FxQuietModelScope();
    ~FxQuietModelScope();
    FxQuietModelScope(const FxQuietModelScope&) = delete;
    FxQuietModelScope& operator=(const FxQuietModelScope&) = delete;
};
