/*
 * Lets a combo box open a very long list without measuring every entry. SetLongListModel switches
 * a box over to a model, a shared drop-down style and size rules that look at one entry; showPopup
 * then widens the list for the entries near the current one before the base class opens it. Boxes
 * that were not switched over open as usual.
 */
#include "CFxQtComboBox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QAbstractItemView>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>

namespace {

// The application's style with lists that drop down below their box.
class DropDownListStyle : public QProxyStyle {
public:
    // The proxy takes ownership of its base style, so it gets a fresh instance made by name and
    // not the application's own.
    DropDownListStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->objectName())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style for every long list, owned by the application.
QStyle* SharedDropDownListStyle() {
    // A widget does not own the style set on it. The guarded pointer turns null once the
    // application deletes the style, and the next call makes another.
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownListStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

void CFxQtComboBox::SetLongListModel(QAbstractItemModel* model) {
    m_longList = true;
    setModel(model);
    setStyle(SharedDropDownListStyle());
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
}

void CFxQtComboBox::showPopup() {
    if (m_longList) {
        // Measured over the entries that can show first, not over every entry.
        const int around = maxVisibleItems();
        // With entry 50 current and ten visible, rows 40 to 60 are measured; with no current entry
        // (-1), rows 0 to 10, as far as they exist.
        const int first = qMax(0, currentIndex() - around);
        const int last = qMin(count(), qMax(currentIndex(), 0) + around + 1);
        int widest = 0;
        for (int row = first; row < last; ++row)
            widest = qMax(widest, fontMetrics().horizontalAdvance(itemText(row)));
        QAbstractItemView* list = view();
        list->setMinimumWidth(widest + list->verticalScrollBar()->sizeHint().width() +
                              4 * list->frameWidth() + fontMetrics().averageCharWidth() * 2);
    }
    QComboBox::showPopup();
}
