// Window style used in place of a Windows-family style that Qt chose: it draws the
// dock-widget resize handle with the classic Windows look first, then with the
// chosen style on top, and leaves every other element to the chosen style.
#pragma once

#include <QProxyStyle>
#include <memory>

class CFxWindowsStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit CFxWindowsStyle(QStyle* base = nullptr);
    ~CFxWindowsStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // True for the classic Windows style and every style derived from it.
    static bool IsWindowsStyle(const QStyle* style);

private:
    std::unique_ptr<QStyle> m_classic;
};
