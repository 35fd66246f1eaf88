/*
 * Lets the user pick a colour from a palette, from buttons for the logical colours, or by typing.
 * Cells, buttons, setColor and accepted text all end in choose, which stores the colour and has
 * showChoice refresh the entry box and swatch. Typed text goes through acceptTyped and chooseText
 * first, so the stored colour changes only when the text can be read.
 */
#include "CFxQtColorPicker.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// With 24 cells to a row the 255 colours fill ten full rows and an eleventh of 15.
const int kCellsPerRow = 24;
const int kCellSize = 14;
const int kLastIndex = 255;

// Unpacks red, green and blue from the high to the low byte: 0xFF8000 gives 255, 128, 0. The index
// must be within 0 to 255, as the cast would wrap it.
QColor PaletteColor(int index) {
    const std::uint32_t rgb = OdCmColor::lookUpRGB(static_cast<std::uint8_t>(index));
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// ByLayer and ByBlock have no colour of their own outside a drawing, so black stands for them.
QColor ScreenColor(const OdCmColor& color) {
    if (color.isByLayer() || color.isByBlock())
        return QColor(Qt::black);
    return QColor(color.red(), color.green(), color.blue());
}

} // namespace

CFxQtColorPicker::CFxQtColorPicker(QWidget* parent, const QColor& foreground, bool logicalColors,
                                   bool trueColors)
    : CFxDialog(FxBox::ColorPicker, parent), m_foreground(foreground), m_logicalColors(logicalColors),
      m_trueColors(trueColors) {
    setWindowTitle(tr("Select Color"));
    setObjectName(QStringLiteral("CFxQtColorPicker"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    // The cells cover indices 1 to 255; the logical colours get buttons of their own below.
    for (int index = 1; index <= kLastIndex; ++index) {
        auto* cell = new QToolButton(this);
        cell->setObjectName(QStringLiteral("cell%1").arg(index));
        cell->setFixedSize(kCellSize, kCellSize);
        cell->setToolTip(QString::number(index));
        cell->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid gray;").arg(PaletteColor(index).name()));
        connect(cell, &QToolButton::clicked, this, [this, index] { choose(OdCmColor(index)); });
        // Subtracting 1 puts index 1 at row 0, column 0; index 24 ends that row and index 25
        // starts row 1.
        grid->addWidget(cell, (index - 1) / kCellsPerRow, (index - 1) % kCellsPerRow);
    }
    layout->addLayout(grid);
    if (m_logicalColors) {
        auto* row = new QHBoxLayout;
        for (const int index : {int(OdCmColor::kACIbyLayer), int(OdCmColor::kACIbyBlock)}) {
            auto* button = new QPushButton(colorText(OdCmColor(index)), this);
            button->setObjectName(button->text());
            connect(button, &QPushButton::clicked, this, [this, index] { choose(OdCmColor(index)); });
            row->addWidget(button);
        }
        layout->addLayout(row);
    }
    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(
        new QLabel(m_trueColors ? tr("Color (index or red,green,blue):") : tr("Color:"), this));
    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("entry"));
    // Fires on Enter and when the box loses focus, so typed text takes effect without OK.
    connect(m_entry, &QLineEdit::editingFinished, this, [this] { acceptTyped(); });
    entryRow->addWidget(m_entry);
    m_swatch = new QLabel(this);
    m_swatch->setFixedSize(2 * kCellSize, kCellSize);
    entryRow->addWidget(m_swatch);
    layout->addLayout(entryRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Typed text must be taken in before the dialog closes. If it was already accepted, this
        // second call finds it equal to the choice and does nothing.
        acceptTyped();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Comes last because showChoice writes to both the entry box and the swatch.
    showChoice();
}

// When on, the entry text is written in the chosen colour, otherwise in the foreground given to
// the constructor.
void CFxQtColorPicker::setWriteForeground(bool on) {
    m_writeForeground = on;
    showChoice();
}

// Takes any colour, even a kind that the dialog's flags would refuse as typed text.
void CFxQtColorPicker::setColor(const OdCmColor& color) {
    choose(color);
}

QString CFxQtColorPicker::getColor() const {
    return colorText(m_color);
}

// The forms given here are those chooseText reads back, as far as the flags allow: index 7 gives
// "7", a true colour "RGB:255,128,0".
QString CFxQtColorPicker::colorText(const OdCmColor& color) {
    if (color.isByLayer())
        return QStringLiteral("ByLayer");
    if (color.isByBlock())
        return QStringLiteral("ByBlock");
    if (color.isByColor())
        return QStringLiteral("RGB:%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue());
    return QString::number(color.colorIndex());
}

// Tries the logical names, then a plain index, then three components. Returns false, with the
// choice unchanged, when none fits.
bool CFxQtColorPicker::chooseText(const QString& text) {
    const QString typed = text.trimmed();
    if (m_logicalColors && typed.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0) {
        choose(OdCmColor(OdCmColor::kACIbyLayer));
        return true;
    }
    if (m_logicalColors && typed.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0) {
        choose(OdCmColor(OdCmColor::kACIbyBlock));
        return true;
    }
    bool isNumber = false;
    const int index = typed.toInt(&isNumber);
    // A number is settled here: 0 or 256 is refused and never tried as components.
    if (isNumber)
        return index >= 1 && index <= kLastIndex ? (choose(OdCmColor(index)), true) : false;
    // The prefix is optional, so "RGB:255,128,0" and "255, 128, 0" both match. At most three
    // digits each keeps the conversion to int from overflowing.
    static const QRegularExpression rgb(
        QStringLiteral("^(?:RGB:)?\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = rgb.match(typed);
    if (!m_trueColors || !match.hasMatch())
        return false;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = match.captured(i + 1).toInt();
        // The pattern lets through up to 999; without this check the cast to a byte would turn 256
        // into 0.
        if (parts[i] > 255)
            return false;
    }
    OdCmColor color;
    color.setRGB(static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                 static_cast<std::uint8_t>(parts[2]));
    choose(color);
    return true;
}

void CFxQtColorPicker::choose(const OdCmColor& color) {
    m_color = color;
    showChoice();
}

// Unchanged text is skipped, which also keeps a colour from setColor that chooseText would refuse,
// such as ByLayer in a dialog without logical colours.
void CFxQtColorPicker::acceptTyped() {
    // Text that names no colour is put back to the current choice.
    if (m_entry->text() != getColor() && !chooseText(m_entry->text()))
        showChoice();
}

void CFxQtColorPicker::showChoice() {
    if (!m_entry)
        return;
    const QColor shown = m_writeForeground ? ScreenColor(m_color) : m_foreground;
    // Setting the text from code does not emit editingFinished, so this cannot lead back into
    // acceptTyped.
    m_entry->setText(getColor());
    m_entry->setStyleSheet(QStringLiteral("color: %1;").arg(shown.name()));
    m_swatch->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(ScreenColor(m_color).name()));
}
