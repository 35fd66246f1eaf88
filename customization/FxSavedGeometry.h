// The main window's saved geometry, read field by field from the bytes of QWidget::saveGeometry,
// and fitted back onto the screens that exist now.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QVector>

struct FxSavedGeometry {
    QRect frame;
    QRect normal;
    int screen = 0;
    bool maximized = false;
    bool fullScreen = false;
};

// Reads the geometry bytes; false for bytes that are too short, carry another magic or a major
// version this Qt does not write (1 to 3).
bool FxReadSavedGeometry(const QByteArray& bytes, FxSavedGeometry& geometry);

// Gives invalid rectangles the size hint and pulls a window that lies off its screen back into
// that screen's available area. A screen number that no longer exists takes the primary screen.
// available holds each screen's available geometry; primary indexes it.
void FxFitSavedGeometry(FxSavedGeometry& geometry, const QVector<QRect>& available, int primary,
                        const QSize& sizeHint);
