// The test extension's DCL dialog: one edit box named "name" with OK and Cancel, which its LISP
// function (kvtdialog "probe.dcl" "probe" "<text>") runs.
#pragma once

#include <QFileInfo>
#include <QString>

inline const QString kFxProbeExtension = QFileInfo(QStringLiteral(FX_KVTPROBE)).absoluteFilePath();

inline const char* const kFxProbeDcl = R"(probe : dialog {
    label = "Probe";
    : edit_box { key = "name"; label = "Name:"; edit_width = 20; }
    ok_cancel;
}
)";
