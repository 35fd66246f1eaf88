/*
 * Shares one gate through a property of the application object, which holds the address of the
 * setter's static as a number; the asking side reads it back and calls the gate there.
 */
#include "FxShellBoxGate.h"

#include <QCoreApplication>
#include <QVariant>

namespace {
const char* const kGateProperty = "FxShellBoxGate";
} // namespace

void FxSetShellBoxGate(FxShellBoxGate gate) {
    static FxShellBoxGate held;
    held = std::move(gate);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kGateProperty, held ? QVariant::fromValue(quintptr(&held)) : QVariant());
}

bool FxShellBoxTakesDefault(FxShellBox box, const QString& question, const QString& defaultAnswer) {
    QCoreApplication* app = QCoreApplication::instance();
    // A missing property converts to 0, hence a null gate.
    auto* gate =
        app ? reinterpret_cast<FxShellBoxGate*>(app->property(kGateProperty).value<quintptr>()) : nullptr;
    return gate && *gate && (*gate)(box, question, defaultAnswer);
}
