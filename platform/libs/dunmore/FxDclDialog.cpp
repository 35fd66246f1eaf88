/*
 * Turns a tree of DCL tile definitions into a Qt dialog, runs it modally and reports what the user
 * does to callbacks. The constructor builds the widgets recursively and records the non-container
 * tiles, each under a number. Qt signals carry that number to Triggered, which looks the tile up
 * and either calls an action through Act or closes the dialog. The functions that read or change
 * values, lists, modes and images work on the same tile records, so a tile has to be found by key
 * or number first. Run comes after construction and gives the closing status.
 */
#include "FxDclDialog.h"

#include "CFxBoxes.h"
#include "OdCmColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextCodec>
#include <QVBoxLayout>

namespace {

// Shared by all dialogs of the process, so two dialogs open at once never have a tile number in
// common.
int g_nextTileNumber = 1;

// Only the word "true" counts, in any letter case; "1" and a missing attribute are both false.
bool IsTrue(const QString& value) {
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// DCL sizes are in characters: an average character's width and a line's height.
int CharWidth(const QWidget* widget) {
    return widget->fontMetrics().averageCharWidth();
}

int LineHeight(const QWidget* widget) {
    return widget->fontMetrics().height();
}

} // namespace

// A negative index gives the window's background colour. Others use their low eight bits, so 257
// gives the colour of 1. The looked-up value holds red in bits 16 to 23, green in 8 to 15 and blue
// in 0 to 7: 0xFF8000 becomes (255, 128, 0).
QColor FxDclColor(int index) {
    if (index < 0)
        return QApplication::palette().color(QPalette::Window);
    const std::uint32_t rgb = OdCmColor::lookUpRGB(static_cast<std::uint8_t>(index & 0xFF));
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

FxDclDialog::FxDclDialog(int handle, const FxDclTile& definition, intptr_t defaultAction, bool ansi,
                         QWidget* parent)
    : QDialog(parent), m_handle(handle), m_defaultAction(defaultAction), m_ansi(ansi) {
    setWindowTitle(definition.Attribute(QStringLiteral("label")));
    setObjectName(QStringLiteral("dclDialog"));
    m_initialFocus = definition.Attribute(QStringLiteral("initial_focus"));
    auto* layout = new QVBoxLayout(this);
    // Tile references and pointers are held while other code runs, so the storage must not move.
    // Build stops making tiles once this capacity is used up instead of letting the list grow;
    // further tiles are left out of the dialog.
    m_tiles.reserve(256);
    for (const FxDclTile& child : definition.children)
        if (QWidget* widget = Build(child, this))
            layout->addWidget(widget);
}

// Returns the widget to put in the parent's layout, or null when the definition makes none.
// Containers recurse and get no tile record, so they can't be found by key.
QWidget* FxDclDialog::Build(const FxDclTile& definition, QWidget* parent) {
    const QString& type = definition.type;
    const QString label = definition.Attribute(QStringLiteral("label"));
    if (type == QLatin1String("row") || type == QLatin1String("column") ||
        type == QLatin1String("boxed_row") || type == QLatin1String("boxed_column")) {
        const bool boxed = type.startsWith(QLatin1String("boxed"));
        QWidget* box = boxed ? new QGroupBox(label, parent) : new QWidget(parent);
        // The ending decides the direction for the plain and the boxed kind alike: "boxed_row"
        // lays out sideways, "boxed_column" downwards.
        QBoxLayout* layout = type.endsWith(QLatin1String("row"))
                                 ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                 : new QVBoxLayout(box);
        // Without this each nested plain group would indent its tiles further; a boxed group keeps
        // its margins to clear the frame.
        if (!boxed)
            layout->setContentsMargins(0, 0, 0, 0);
        for (const FxDclTile& child : definition.children)
            if (QWidget* widget = Build(child, box))
                layout->addWidget(widget);
        return box;
    }
    if (type == QLatin1String("spacer") || type == QLatin1String("dialog"))
        return nullptr;
    // A tile whose value can be read: numbered and kept.
    if (m_tiles.size() == m_tiles.capacity())
        return nullptr;
    m_tiles.emplace_back();
    Tile& tile = m_tiles.back();
    tile.number = g_nextTileNumber++;
    tile.type = type;
    tile.key = definition.Attribute(QStringLiteral("key"));
    // Kept because Triggered still reads is_cancel long after the build.
    tile.attributes = definition.attributes;
    // The signal handlers capture this copy and look the tile up again when they fire, so they
    // hold no reference to the record.
    const int number = tile.number;
    const QString value = definition.Attribute(QStringLiteral("value"));
    QWidget* control = nullptr;
    QWidget* shown = nullptr;
    if (type == QLatin1String("button")) {
        auto* button = new QPushButton(label, parent);
        // Keeps Enter from pressing whichever button has the focus; only a button marked
        // is_default answers it.
        button->setAutoDefault(false);
        button->setDefault(IsTrue(definition.Attribute(QStringLiteral("is_default"))));
        connect(button, &QPushButton::clicked, this, [this, number] { Triggered(number, DLG_CB_SELECTED); });
        control = shown = button;
    } else if (type == QLatin1String("toggle")) {
        auto* box = new QCheckBox(label, parent);
        // Set before the signal is connected, so the starting state doesn't trigger an action.
        box->setChecked(value == QLatin1String("1"));
        connect(box, &QCheckBox::toggled, this, [this, number] { Triggered(number, DLG_CB_SELECTED); });
        control = shown = box;
    } else if (type == QLatin1String("text")) {
        control = shown = new QLabel(value.isEmpty() ? label : value, parent);
    } else if (type == QLatin1String("image")) {
        auto* picture = new QLabel(parent);
        // With characters 7 pixels wide, a width of 10 gives 70 pixels. A missing size reads as 0
        // and is raised to 1, so the image is never empty; the upper bound is 2048 each way.
        const int width =
            qMax(1, qRound(definition.Attribute(QStringLiteral("width")).toDouble() * CharWidth(picture)));
        const int height =
            qMax(1, qRound(definition.Attribute(QStringLiteral("height")).toDouble() * LineHeight(picture)));
        tile.image = QImage(qMin(width, 2048), qMin(height, 2048), QImage::Format_RGB32);
        const QString color = definition.Attribute(QStringLiteral("color"));
        tile.image.fill(color.isEmpty() ? FxDclColor(-1) : FxDclColor(color.toInt()));
        control = shown = picture;
        // ShowImage draws through tile.widget, so it has to be set here, ahead of the common
        // assignment below.
        tile.widget = control;
        ShowImage(tile);
    } else {
        // Tiles with a label beside them.
        QWidget* field = new QWidget(parent);
        auto* layout = new QHBoxLayout(field);
        layout->setContentsMargins(0, 0, 0, 0);
        if (!label.isEmpty())
            layout->addWidget(new QLabel(label, field));
        if (type == QLatin1String("edit_box")) {
            auto* edit = new QLineEdit(value, field);
            const int limit = definition.Attribute(QStringLiteral("edit_limit")).toInt();
            // Zero or a missing limit leaves Qt's own maximum. A starting value longer than the
            // limit is cut to it.
            if (limit > 0)
                edit->setMaxLength(limit);
            const int width = definition.Attribute(QStringLiteral("edit_width")).toInt();
            if (width > 0)
                edit->setMinimumWidth(qMin(width, 200) * CharWidth(edit));
            // Qt sends this signal on Enter as well as on leaving the field, so both arrive as a
            // lost focus.
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, number] { Triggered(number, DLG_CB_LOST_FOCUS); });
            control = edit;
        } else if (type == QLatin1String("list_box")) {
            auto* list = new QListWidget(field);
            connect(list, &QListWidget::currentRowChanged, this,
                    [this, number] { Triggered(number, DLG_CB_SELECTED); });
            connect(list, &QListWidget::itemDoubleClicked, this,
                    [this, number] { Triggered(number, DLG_CB_DOUBLE_CLICK); });
            control = list;
        } else {
            // Any type not matched above also ends up as a drop-down list.
            auto* popup = new QComboBox(field);
            connect(popup, QOverload<int>::of(&QComboBox::activated), this,
                    [this, number] { Triggered(number, DLG_CB_SELECTED); });
            control = popup;
        }
        layout->addWidget(control, 1);
        // The layout gets the field with its label, while the tile keeps the inner control.
        // Enabling, focus and values therefore act on the control and leave the label alone.
        shown = field;
    }
    tile.widget = control;
    control->setObjectName(tile.key);
    if (definition.attributes.contains(QStringLiteral("is_enabled")))
        control->setEnabled(IsTrue(definition.Attribute(QStringLiteral("is_enabled"))));
    const QString list = definition.Attribute(QStringLiteral("list"));
    if (!list.isEmpty())
        SetList(tile, list.split(QLatin1Char('\n')));
    // The value is an index into the items, so it can only be applied once the list is filled.
    if (!value.isEmpty() && (type == QLatin1String("list_box") || type == QLatin1String("popup_list")))
        SetValue(tile, value);
    return shown;
}

// An empty key matches nothing, and of tiles sharing a key the first one built wins.
FxDclDialog::Tile* FxDclDialog::FindTile(const QString& key) {
    for (Tile& tile : m_tiles)
        if (!key.isEmpty() && tile.key == key)
            return &tile;
    return nullptr;
}

FxDclDialog::Tile* FxDclDialog::FindTileNumber(int number) {
    for (Tile& tile : m_tiles)
        if (tile.number == number)
            return &tile;
    return nullptr;
}

// Lists answer the zero-based index of the current row as text, or an empty string when none is
// current; a toggle answers "1" or "0".
QString FxDclDialog::Value(const Tile& tile) const {
    if (auto* edit = qobject_cast<QLineEdit*>(tile.widget))
        return edit->text();
    if (auto* box = qobject_cast<QCheckBox*>(tile.widget))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* list = qobject_cast<QListWidget*>(tile.widget))
        return list->currentRow() < 0 ? QString() : QString::number(list->currentRow());
    if (auto* popup = qobject_cast<QComboBox*>(tile.widget))
        return popup->currentIndex() < 0 ? QString() : QString::number(popup->currentIndex());
    if (auto* button = qobject_cast<QPushButton*>(tile.widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(tile.widget))
        return tile.type == QLatin1String("image") ? QString() : label->text();
    return QString();
}

// For lists, text that is no number or an index past the end clears the selection: "5" with three
// items selects nothing. Images refuse a value.
bool FxDclDialog::SetValue(Tile& tile, const QString& value) {
    bool isIndex = false;
    const int index = value.toInt(&isIndex);
    if (auto* edit = qobject_cast<QLineEdit*>(tile.widget)) {
        edit->setText(value);
    } else if (auto* box = qobject_cast<QCheckBox*>(tile.widget)) {
        const QSignalBlocker quiet(box);
        box->setChecked(value == QLatin1String("1"));
    } else if (auto* list = qobject_cast<QListWidget*>(tile.widget)) {
        // currentRowChanged also fires for changes made by code; unblocked, setting a value would
        // call the tile's action as if the user had clicked. The drop-down needs no blocker, as
        // activated is sent for user choices only.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(isIndex && index < list->count() ? index : -1);
    } else if (auto* popup = qobject_cast<QComboBox*>(tile.widget)) {
        popup->setCurrentIndex(isIndex && index < popup->count() ? index : -1);
    } else if (auto* button = qobject_cast<QPushButton*>(tile.widget)) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(tile.widget)) {
        if (tile.type == QLatin1String("image"))
            return false;
        label->setText(value);
    }
    return true;
}

QStringList FxDclDialog::List(const Tile& tile) const {
    QStringList items;
    if (auto* list = qobject_cast<QListWidget*>(tile.widget))
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    if (auto* popup = qobject_cast<QComboBox*>(tile.widget))
        for (int i = 0; i < popup->count(); ++i)
            items << popup->itemText(i);
    return items;
}

// A list box is left with no current row, whereas a drop-down selects its first item when filled.
// Other tiles are left unchanged.
void FxDclDialog::SetList(Tile& tile, const QStringList& items) {
    if (auto* list = qobject_cast<QListWidget*>(tile.widget)) {
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(items);
        list->setCurrentRow(-1);
    } else if (auto* popup = qobject_cast<QComboBox*>(tile.widget)) {
        popup->clear();
        popup->addItems(items);
    }
}

// Modes 0 and 1 enable and disable, 2 moves the focus, 3 selects the text of an edit box and 4
// inverts an image. False means the mode is unknown or doesn't suit the tile.
bool FxDclDialog::SetMode(Tile& tile, int mode) {
    switch (mode) {
    case 0:
    case 1:
        tile.widget->setEnabled(mode == 0);
        return true;
    case 2:
        tile.widget->setFocus(Qt::OtherFocusReason);
        return true;
    case 3:
        if (auto* edit = qobject_cast<QLineEdit*>(tile.widget)) {
            edit->selectAll();
            return true;
        }
        return false;
    case 4:
        if (tile.type != QLatin1String("image"))
            return false;
        // The stored image itself is inverted, so applying the mode a second time restores the
        // picture.
        tile.image.invertPixels();
        ShowImage(tile);
        return true;
    default:
        return false;
    }
}

// An image answers its size in pixels, which follows the last picture set; other tiles answer
// their preferred size, not the one laid out.
QSize FxDclDialog::Dimensions(const Tile& tile) const {
    return tile.type == QLatin1String("image") ? tile.image.size() : tile.widget->sizeHint();
}

void FxDclDialog::SetImage(Tile& tile, const QImage& image) {
    tile.image = image;
    ShowImage(tile);
}

void FxDclDialog::ShowImage(Tile& tile) {
    if (auto* label = qobject_cast<QLabel*>(tile.widget))
        label->setPixmap(QPixmap::fromImage(tile.image));
}

int FxDclDialog::Run() {
    // Behind a running script or a client's call nobody fills the dialog in: it is cancelled at
    // once, and the command line says so.
    if (CFxBoxes::Ask(FxBox::DclDialog, windowTitle(), this) != FxAsker::kPerson) {
        CFxScriptedAnswers::ReportUnattended(windowTitle(), tr("Cancel"));
        return 0;
    }
    m_running = true;
    // An empty or unknown initial_focus finds no tile, and the first edit box takes its place.
    Tile* focus = FindTile(m_initialFocus);
    if (!focus)
        for (Tile& tile : m_tiles)
            if (tile.type == QLatin1String("edit_box") && !focus)
                focus = &tile;
    if (focus) {
        focus->widget->setFocus(Qt::TabFocusReason);
        // With the text selected, typing replaces the starting value.
        if (auto* edit = qobject_cast<QLineEdit*>(focus->widget))
            edit->selectAll();
    }
    // Blocks until the dialog closes; actions run inside this call. The status is what done was
    // given, and Escape yields 0 like cancel.
    const int status = exec();
    m_running = false;
    return status;
}

void FxDclDialog::Triggered(int number, int reason) {
    Tile* tile = FindTileNumber(number);
    if (!tile)
        return;
    // A tile's own action comes first and replaces the closing behaviour: an accept button that
    // has one doesn't close the dialog by itself. The default action is reached only by tiles with
    // neither.
    if (tile->action) {
        Act(*tile, reason, tile->action, tile->ansiAction);
        return;
    }
    // The closing buttons end the dialog unless an action of their own says otherwise.
    if (tile->type == QLatin1String("button")) {
        if (tile->key == QLatin1String("accept")) {
            done(1);
            return;
        }
        if (tile->key == QLatin1String("cancel") ||
            IsTrue(tile->attributes.value(QStringLiteral("is_cancel")))) {
            done(0);
            return;
        }
    }
    if (m_defaultAction)
        Act(*tile, reason, m_defaultAction, m_ansi);
}

// The ansi flag must match the signature behind the address, since it alone picks the packet type
// the callback receives.
void FxDclDialog::Act(Tile& tile, int reason, intptr_t action, bool ansi) {
    const QString value = Value(tile);
    if (ansi) {
        QTextCodec* codec = QTextCodec::codecForLocale();
        // These arrays own the bytes the packet points to, so the callback must copy any text it
        // wants to keep after it returns.
        const QByteArray key = codec->fromUnicode(tile.key);
        const QByteArray text = codec->fromUnicode(value);
        const dlg_packetA packet{
            m_handle, tile.number, key.constData(), text.constData(), tile.clientData, reason, 0, 0};
        reinterpret_cast<dlg_actionA>(action)(&packet);
        return;
    }
    // The key pointer leads into the tile's own string and the value pointer into the local copy,
    // which ends with this call.
    const dlg_packetW packet{m_handle,
                             tile.number,
                             reinterpret_cast<const char16_t*>(tile.key.utf16()),
                             reinterpret_cast<const char16_t*>(value.utf16()),
                             tile.clientData,
                             reason,
                             0,
                             0};
    reinterpret_cast<dlg_actionW>(action)(&packet);
}
