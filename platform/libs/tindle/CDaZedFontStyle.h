// Modal choice of a font file to use in place of a missing one: offers the font files of the
// kind asked for and returns the one chosen.
#pragma once

#include "CFxDialog.h"

class QComboBox;

class CDaZedFontStyle : public CFxDialog {
    Q_OBJECT
public:
    // fontType is the kind of the missing font (1 shape font, 2 TrueType, 3 shape file, 4 big
    // font); the offered files are of the same family of kinds.
    CDaZedFontStyle(int fontType, const QString& fontName, QWidget* parent = nullptr);

    // The file chosen; empty when none was.
    QString getSelectedFile() const;
    void setSelectedFile(const QString& fileName);
    QComboBox* GetFileBox() const { return m_files; }

private:
    QComboBox* m_files;
};
