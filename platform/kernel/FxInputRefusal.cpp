#include "FxInputRefusal.h"

namespace {

QString& LastRefusal() {
    static QString text;
    return text;
}

} // namespace

void FxNoteInputRefusal(const QString& text) {
    LastRefusal() = text.trimmed();
}

QString FxTakeInputRefusal() {
    QString text;
    text.swap(LastRefusal());
    return text;
}
