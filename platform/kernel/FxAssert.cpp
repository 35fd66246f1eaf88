/*
 * Counts and logs each failed assertion, then may ask the user how to go on. FX_ASSERT and, while
 * the custom handler is on, the drawing SDK's hook both end in FxAssertFailed. The flags and the
 * counter are globals shared by the functions here, so Ignore All chosen in the box also changes
 * what IsIgnoreAll returns.
 */
#include "FxAssert.h"

#include "CFxMessageBox.h"

#include "OdAssert.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QtGlobal>

#include <cstdlib>

namespace {

bool g_ignoreAll = false;
bool g_customAssert = false;
int g_failures = 0;
OdAssertFuncType g_previousSdkAssert = nullptr;

} // namespace

void SetIgnoreAll(bool ignore) {
    g_ignoreAll = ignore;
}
bool IsIgnoreAll() {
    return g_ignoreAll;
}
// The handler also takes the drawing SDK's assertions while it is on; switching it off puts
// back the hook that was installed before.
void UseCustomAssert(bool use) {
    // Turning the handler on twice would make odSetAssertFunc hand back FxAssertFailed itself, and
    // the earlier hook would be lost.
    if (use == g_customAssert)
        return;
    g_customAssert = use;
    if (use)
        g_previousSdkAssert = odSetAssertFunc(&FxAssertFailed);
    else
        odSetAssertFunc(g_previousSdkAssert);
}
bool IsCustomAssertUsed() {
    return g_customAssert;
}
int FxAssertFailureCount() {
    return g_failures;
}

void FxAssertFailed(const char* expression, const char* file, int line) {
    ++g_failures;
    const QString text =
        QStringLiteral("Assertion failed: %1\nFile: %2\nLine: %3")
            .arg(QString::fromUtf8(expression ? expression : ""), QString::fromUtf8(file ? file : ""))
            .arg(line);
    qWarning("%s", qPrintable(text));
    // The box needs an application object; without one the failure ends with the log line.
    if (g_ignoreAll || !g_customAssert || !QCoreApplication::instance())
        return;
    CFxMessageBox box(FxBox::AssertionFailed, QMessageBox::Critical,
                      QCoreApplication::translate("FxAssert", "Assertion Failed"), text,
                      QMessageBox::NoButton);
    box.setStandardButtons(QMessageBox::Abort | QMessageBox::Ignore | QMessageBox::YesToAll,
                           QMessageBox::Ignore);
    box.button(QMessageBox::YesToAll)->setText(QCoreApplication::translate("FxAssert", "Ignore All"));
    switch (box.exec()) {
    case QMessageBox::Abort:
        std::abort();
    case QMessageBox::YesToAll:
        g_ignoreAll = true;
        break;
    // Ignore stores nothing, so the next failure asks again.
    default:
        break;
    }
}
