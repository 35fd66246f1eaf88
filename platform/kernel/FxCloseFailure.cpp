/*
 * Keeps one shared text that FxNoteCloseFailure overwrites and FxTakeCloseFailure hands out once,
 * leaving it empty.
 */
#include "FxCloseFailure.h"

#include <utility>

namespace {

QString& LastFailure() {
    static QString text;
    return text;
}

} // namespace

void FxNoteCloseFailure(const QString& text) {
    LastFailure() = text;
}

QString FxTakeCloseFailure() {
    return std::exchange(LastFailure(), QString());
}
