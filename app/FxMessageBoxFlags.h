// Message-box flags and results in the Win32 style that callers of the system
// services use: buttons in bits 0 to 3, icon in bits 4 to 7, and the Win32 code
// of the pressed button as the result.
#pragma once

#include <QMessageBox>

struct FxMessageBoxStyle {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
};

// Buttons, default button and icon for the flags. Unknown button sets give Ok
// without a default; unknown icons give none.
FxMessageBoxStyle FxMessageBoxStyleFromFlags(int flags);

// Win32 result codes.
enum FxMessageBoxResult {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7
};

// The Win32 code of a pressed button: Save counts as Yes and Discard as No; a
// button without a code of its own gives Ok.
int FxMessageBoxResultFromButton(int button);
