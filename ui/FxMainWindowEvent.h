// The events with heap data that reach the main window: the drawing a second instance forwards
// (1278) and a set of files to open (1280). The event owns its data, so the data goes with an
// event that is never delivered; the handler takes it out.
#pragma once

#include "CFxCustomEvent.h"
#include "CFxString.h"

#include <QString>

#include <memory>
#include <vector>

// What event 1280 carries: the last open option and the files, in the order they open.
struct CFxOpenFilesRecord {
    int option = 0;
    std::vector<CFxString> files;
};

template <class Data> class FxOwningCustomEvent : public CFxCustomEvent {
public:
    FxOwningCustomEvent(CFxDocument* document, int type, std::unique_ptr<Data> data)
        : CFxCustomEvent(document, type, data.get()), m_data(std::move(data)) {}
    std::unique_ptr<Data> Take() { return std::move(m_data); }

private:
    std::unique_ptr<Data> m_data;
};

// The event's data, now the caller's. A plain custom event hands its data pointer over as the
// poster gave it up; an owning one hands it over once.
template <class Data> std::unique_ptr<Data> FxTakeEventData(QEvent* event) {
    if (auto* owning = dynamic_cast<FxOwningCustomEvent<Data>*>(event))
        return owning->Take();
    auto* custom = dynamic_cast<CFxCustomEvent*>(event);
    return std::unique_ptr<Data>(custom ? static_cast<Data*>(custom->GetData()) : nullptr);
}
