#pragma once
// The colour picker: the 255 index colours as a grid of cells, ByLayer and ByBlock, and a true
// colour typed as "red,green,blue". The choice reads back as text: "ByLayer", "ByBlock", the
// index ("1" to "255"), or "RGB:r,g,b" for a true colour.

#include "CFxDialog.h"
#include "OdCmColor.h"

#include <QColor>

class QLabel;
class QLineEdit;

class CFxQtColorPicker : public CFxDialog {
    Q_OBJECT
public:
    // logicalColors offers ByLayer and ByBlock; trueColors offers the typed true colour. The
    // foreground colour is the one the choice text is written in while foreground writing is off.
    CFxQtColorPicker(QWidget* parent, const QColor& foreground, bool logicalColors, bool trueColors);

    // When on, the choice text is written in the chosen colour itself.
    void setWriteForeground(bool on);
    void setColor(const OdCmColor& color);
    // The choice as text; empty for none.
    QString getColor() const;
    OdCmColor color() const { return m_color; }

    // A typed choice: an index, "ByLayer", "ByBlock" or "r,g,b"; false (nothing changed) for text
    // that names no colour this picker offers.
    bool chooseText(const QString& text);

    static QString colorText(const OdCmColor& color);

private:
    void choose(const OdCmColor& color);
    void showChoice();
    void acceptTyped();

    OdCmColor m_color;
    QColor m_foreground;
    bool m_logicalColors;
    bool m_trueColors;
    bool m_writeForeground = true;
    QLineEdit* m_entry = nullptr;
    QLabel* m_swatch = nullptr;
};
