// Icons made when first drawn: made once whoever asks, shared by copies, and the same as the made
// icon for drawing, changing and saving.
#include "CFxDeferredIconEngine.h"
#include "CFxDeferredIconStyle.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

QIcon Filled(Qt::GlobalColor color) {
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return QIcon(pixmap);
}

QColor Centre(const QIcon& icon) {
    return icon.pixmap(8, 8).toImage().pixelColor(4, 4);
}

} // namespace

TEST(DeferredIconTest, IsMadeOnceOnFirstUseAndSharedByCopies) {
    int made = 0;
    const QIcon icon = FxDeferredIcon([&made] {
        ++made;
        return Filled(Qt::red);
    });
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 0) << "laying out asks isNull; that reads nothing";

    EXPECT_EQ(copy.actualSize(QSize(16, 16)), QSize(8, 8));
    EXPECT_EQ(Centre(icon), QColor(Qt::red));
    QImage painted(8, 8, QImage::Format_ARGB32);
    painted.fill(Qt::white);
    QPainter painter(&painted);
    icon.paint(&painter, QRect(0, 0, 8, 8));
    painter.end();
    EXPECT_EQ(painted.pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(made, 1);
}

TEST(DeferredIconTest, ANullMadeIconIsNullOnceMade) {
    const QIcon icon = FxDeferredIcon([] { return QIcon(); });
    EXPECT_FALSE(icon.isNull());
    EXPECT_TRUE(FxIsIconNull(icon));
    EXPECT_TRUE(icon.isNull());
    EXPECT_TRUE(icon.pixmap(8, 8).isNull());
    EXPECT_TRUE(FxDeferredFileIcon(QString()).isNull());
}

// A change to one copy leaves the other as it was, as with any icon.
TEST(DeferredIconTest, ChangingACopyDetachesIt) {
    const QIcon icon = FxDeferredIcon([] { return Filled(Qt::red); });
    QIcon changed = icon;
    QPixmap large(32, 32);
    large.fill(Qt::blue);
    changed.addPixmap(large);
    EXPECT_EQ(changed.availableSizes(), (QList<QSize>{QSize(8, 8), QSize(32, 32)}));
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(8, 8)});
}

TEST(DeferredIconTest, SavesAsTheMadeIcon) {
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << FxDeferredIcon([] { return Filled(Qt::green); });
    }
    QDataStream in(bytes);
    QIcon read;
    in >> read;
    EXPECT_EQ(Centre(read), QColor(Qt::green));
}

// The shell's style hands out the standard icons of its base style, read when first drawn; an icon
// asked with a rich style option is made at once.
TEST(DeferredIconTest, TheShellStyleDefersStandardIconsAndDrawsThemAsItsBase) {
    auto* base = QStyleFactory::create(QStringLiteral("fusion"));
    const std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("fusion")));
    CFxDeferredIconStyle style(base);
    const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    QStyleOption plain;
    plain.direction = Qt::RightToLeft;
    const QStyleOption* const options[] = {nullptr, &plain};
    for (const QStyleOption* option : options) {
        for (QStyle::StandardPixmap icon :
             {QStyle::SP_TitleBarCloseButton, QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_MessageBoxWarning}) {
            const QIcon deferred = style.standardIcon(icon, option);
            EXPECT_TRUE(FxIsDeferredIconPending(deferred)) << icon;
            EXPECT_EQ(image(deferred), image(reference->standardIcon(icon, option))) << icon;
        }
    }
    QStyleOptionToolButton rich;
    EXPECT_FALSE(FxIsDeferredIconPending(style.standardIcon(QStyle::SP_TitleBarCloseButton, &rich)));
}
