#include "CFxQtComboBox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// The application's style with lists that drop down below their box.
class DropDownListStyle : public QProxyStyle {
public:
    DropDownListStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->objectName())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style for every long list, owned by the application.
QStyle* SharedDropDownListStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownListStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

void CFxQtComboBox::SetLongListModel(QAbstractItemModel* model) {
    setModel(model);
    setStyle(SharedDropDownListStyle());
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
}
