// A modeless Qt dialog of the test extension, registered with the host for the dialog keyboard
// interface. The command KVTDLG shows it (two edit boxes, "first" and "second", over OK and
// Cancel) with the focus in "first" and prints "KVTDLG <status>" of the registration; closing it
// unregisters it; the dialog is kept. (kvtdlgkeys) gives how many key presses reached the dialog's widgets,
// so that a test sees which keys the host's routing handled before any widget did.
#include "kvt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdint>

#define PROBE_EXPORT __attribute__((visibility("default")))

namespace {

class KeyCounter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
    int presses = 0;
};

QPointer<QDialog> g_dialog;
KeyCounter* g_counter = nullptr;

kvt_hwnd Handle(QWidget* widget) {
    return reinterpret_cast<kvt_hwnd>(static_cast<uintptr_t>(widget->winId()));
}

QDialog* MakeDialog() {
    auto* dialog = new QDialog(QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("KvtProbeDialog"));
    dialog->setWindowTitle(QStringLiteral("Probe dialog"));
    auto* layout = new QVBoxLayout(dialog);
    g_counter = new KeyCounter(dialog);
    for (const char* name : {"first", "second"}) {
        auto* edit = new QLineEdit(dialog);
        edit->setObjectName(QLatin1String(name));
        edit->installEventFilter(g_counter);
        layout->addWidget(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    const kvt_hwnd handle = Handle(dialog);
    // Closed, it stays for the key count and is registered again when shown again; the keyboard
    // goes back to the window it was opened over.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, handle](int) {
        kvt_unregistermodelessdialog(handle);
        if (QWidget* parent = dialog->parentWidget())
            parent->activateWindow();
    });
    return dialog;
}

} // namespace

extern "C" PROBE_EXPORT int kvtprobe_modeless(void) {
    if (!g_dialog)
        g_dialog = MakeDialog();
    g_dialog->show();
    g_dialog->raise();
    g_dialog->activateWindow();
    if (QWidget* first = g_dialog->findChild<QLineEdit*>(QStringLiteral("first")))
        first->setFocus(Qt::OtherFocusReason);
    kvt_printf("\nKVTDLG %d", kvt_registermodelessdialog(Handle(g_dialog), nullptr));
    kvt_retvoid();
    return 0;
}

extern "C" PROBE_EXPORT int kvtprobe_modeless_keys(void) {
    kvt_retint(g_counter && g_dialog ? g_counter->presses : -1);
    return 0;
}

// The dialog's code lives in this library: it goes before the library is unloaded.
extern "C" void kvtprobe_close_modeless(void) {
    if (g_dialog)
        kvt_unregistermodelessdialog(Handle(g_dialog));
    delete g_dialog;
    g_counter = nullptr;
}

extern "C" int kvtprobe_register_modeless(void) {
    return kvt_register("C:KVTDLG", "kvtprobe_modeless") == 5100 &&
           kvt_register("kvtdlgkeys", "kvtprobe_modeless_keys") == 5100;
}
