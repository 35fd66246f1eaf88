// Typed values of the Properties palette as the user types and sees them.
#pragma once

#include "CFxVariant.h"

#include <QString>

class QWidget;

// The typed text as a value of the kind (0 and 2 real, 3 text, 4 integer, 5 colour) read in the
// active drawing's units; an empty value when the text does not read, for any other kind, or
// (except texts) without an active drawing.
CFxVariant ParseTypedValue(const QString& text, int kind);

// The text shortened in the middle with an ellipsis to the widget's width in its font.
QString ElideText(const QWidget* widget, const QString& text);
