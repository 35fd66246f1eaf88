/*
 * Asks the user for a font to stand in for a missing one. The constructor fills an editable list
 * with the names the system services report for that kind of font, and the edit text is the single
 * place where the choice lives. A caller may preset it, runs the dialog and then reads it back.
 */
#include "CDaZedFontStyle.h"

#include "CFxSystemServices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The font names of the system services: TrueType families for a TrueType font, shape files for
// every other kind.
QStringList OfferedFiles(int fontType) {
    QStringList names;
    // Without system services the list stays empty, and a name can still be typed.
    if (CFxSystemServices* services = GetFxSystemServices())
        for (const CFxString& name : services->GetFontNames(fontType == 2 ? 2 : 1))
            names << name.toQString();
    return names;
}
} // namespace

CDaZedFontStyle::CDaZedFontStyle(int fontType, const QString& fontName, QWidget* parent)
    : CFxDialog(FxBox::FontStyle, parent), m_files(new QComboBox(this)) {
    setObjectName(QStringLiteral("CDaZedFontStyle"));
    setWindowTitle(tr("Missing font"));
    m_files->setObjectName(QStringLiteral("fontFiles"));
    m_files->setEditable(true);
    m_files->addItems(OfferedFiles(fontType));
    // Adding items to an empty combo box selects the first one; this clears it, so that OK without
    // a choice gives an empty name.
    m_files->setCurrentIndex(-1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        tr("The font %1 cannot be found. Choose a font to use in its place:").arg(fontName), this));
    layout->addWidget(m_files);
    layout->addWidget(buttons);
}

QString CDaZedFontStyle::getSelectedFile() const {
    // Reads the edit text and not the list entry, so typed names that are not in the list count
    // too.
    return m_files->currentText().trimmed();
}

void CDaZedFontStyle::setSelectedFile(const QString& fileName) {
    m_files->setEditText(fileName);
}
