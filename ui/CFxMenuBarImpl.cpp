#include "CFxMenuBarImpl.h"

#include <QStyle>

namespace {

// Stands where a maximized drawing window's icon goes, as large as it.
class IconPlace : public QWidget {
public:
    explicit IconPlace(QWidget* parent) : QWidget(parent) {
        const int side = style()->pixelMetric(QStyle::PM_TitleBarButtonIconSize, nullptr, parent);
        setFixedSize(side, side);
    }
    // The bar places its corner widgets by their size hint.
    QSize sizeHint() const override { return minimumSize(); }
};

} // namespace

CFxMenuBarImpl::CFxMenuBarImpl(QWidget* parent) : QMenuBar(parent) {
    // A maximized drawing window shows its icon at the bar's left, before the titles. A blank of
    // the icon's size stands there while none does (the drawing window hides it and gives it back),
    // so that the titles keep their place: the first drawing's window comes during its open, and
    // a title a person aims at then would move from under the pointer.
    setCornerWidget(new IconPlace(this), Qt::TopLeftCorner);
}

CFxMenuBarImpl::~CFxMenuBarImpl() = default;
