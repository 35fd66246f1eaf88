// What the plot library asks of the program to show a plot preview.
#pragma once

class OdRxObject;

class CFxPreviewDialog {
public:
    virtual ~CFxPreviewDialog() = default;
    // Shows the preview of the plot described by the settings, modally: 1 when the user accepted
    // it (and wants to plot), 2 otherwise.
    virtual int ShowPreview(OdRxObject* plotSettings) = 0;
};
