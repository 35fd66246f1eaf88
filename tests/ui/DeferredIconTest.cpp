// Icons made when first drawn: made once whoever asks, shared by copies, and the same as the made
// icon for drawing, changing and saving.
#include "CFxDeferredIconEngine.h"
#include "CFxDeferredIconStyle.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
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

namespace {

// A 10 x 20 SVG: a red rectangle whose left half is blue, so that the drawn size and aspect show.
const char kTwoColourSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">
<rect x="0" y="0" width="10" height="20" fill="#ff0000"/><rect x="0" y="0" width="5" height="20" fill="#0000ff"/></svg>)";

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
}

} // namespace

// An SVG file's icon draws like Qt's own icon of that file, at every size and mode, keeps its
// aspect, and saves as that icon does; a missing or broken file gives a null icon.
TEST(DeferredIconTest, SvgFileIconsDrawAsTheFileAtEachSizeAndMode) {
    QTemporaryDir dir;
    const QString svg = WriteFile(dir, "two.SVG", kTwoColourSvg);
    const QIcon fast = FxDeferredFileIcon(svg);
    const QIcon plain(svg);
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(24, 48)}) {
        SCOPED_TRACE(size.width());
        EXPECT_EQ(fast.actualSize(size), plain.actualSize(size));
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
            const QImage mine = fast.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage theirs = plain.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(mine.size(), theirs.size());
            EXPECT_EQ(mine, theirs);
        }
    }
    const QImage drawn = fast.pixmap(QSize(32, 32)).toImage();
    EXPECT_EQ(drawn.size(), QSize(16, 32));
    EXPECT_EQ(drawn.pixelColor(2, 16), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(13, 16), QColor(Qt::red));

    QByteArray saved;
    {
        QDataStream out(&saved, QIODevice::WriteOnly);
        out << fast;
    }
    QIcon loaded;
    QDataStream in(saved);
    in >> loaded;
    EXPECT_EQ(loaded.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32),
              plain.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32));

    EXPECT_TRUE(FxIsIconNull(FxDeferredFileIcon(WriteFile(dir, "broken.svg", "<svg><rect"))));
    EXPECT_TRUE(FxIsIconNull(FxDeferredFileIcon(dir.filePath("missing.svg"))));
    EXPECT_TRUE(FxDeferredFileIcon(dir.filePath("missing.svg")).pixmap(16, 16).isNull());
}
