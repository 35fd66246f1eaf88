// What the plot library asks of the program to show a plot preview.
#pragma once

class CFxPlPreviewEngine;

class CFxPreviewDialog {
public:
    virtual ~CFxPreviewDialog() = default;
    // Shows the engine's preview modally: 1 when the user chose to plot, 2 otherwise.
    virtual int ShowPreview(CFxPlPreviewEngine* engine) = 0;
};
