/*
 * Three tables translate between Win32-style numbers and Qt's message-box values: two turn the
 * flags into a style, and the third turns the pressed button back into a result code. The button
 * and icon fields are looked up independently, so an unknown value in one leaves the other intact.
 */
#include "FxMessageBoxFlags.h"

namespace {

struct ButtonSet {
    int flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

const ButtonSet kButtonSets[] = {
    {0, QMessageBox::Ok, QMessageBox::Ok},
    {1, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
    {2, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry},
    {3, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
    {4, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
    {9, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save},
};

const struct {
    int flags;
    QMessageBox::Icon icon;
} kIcons[] = {
    {0x10, QMessageBox::Critical},
    {0x20, QMessageBox::Question},
    {0x30, QMessageBox::Warning},
    {0x40, QMessageBox::Information},
};

// Yes and Save share a code, as do No and Discard, so the table can be read only from button to
// result.
const struct {
    QMessageBox::StandardButton button;
    int result;
} kResults[] = {
    {QMessageBox::Ok, kIdOk},       {QMessageBox::Cancel, kIdCancel}, {QMessageBox::Abort, kIdAbort},
    {QMessageBox::Retry, kIdRetry}, {QMessageBox::Ignore, kIdIgnore}, {QMessageBox::Yes, kIdYes},
    {QMessageBox::Save, kIdYes},    {QMessageBox::No, kIdNo},         {QMessageBox::Discard, kIdNo},
};

} // namespace

FxMessageBoxStyle FxMessageBoxStyleFromFlags(int flags) {
    // These values stay where no row matches. For 0x34, the low four bits give 4, Yes and No with
    // Yes as default, and the next four give 0x30, the warning icon; higher bits are masked off.
    FxMessageBoxStyle style{QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoIcon};
    for (const ButtonSet& set : kButtonSets)
        if (set.flags == (flags & 0x0F)) {
            style.buttons = set.buttons;
            style.defaultButton = set.defaultButton;
        }
    for (const auto& icon : kIcons)
        if (icon.flags == (flags & 0xF0))
            style.icon = icon.icon;
    return style;
}

int FxMessageBoxResultFromButton(int button) {
    for (const auto& entry : kResults)
        if (entry.button == button)
            return entry.result;
    return kIdOk;
}
