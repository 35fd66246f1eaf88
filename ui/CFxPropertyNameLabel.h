// The name of a row of the Properties palette. Where the palette is too narrow for the whole
// name beside the value, the name gives way, not the value: it shrinks to a few characters with
// its end elided, and the tooltip holds the whole name. Where there is room it asks for the width
// of the widest name of the panel, so that the value columns of all groups line up.
#pragma once

#include <QLabel>

class CFxPropertyNameLabel : public QLabel {
    Q_OBJECT
public:
    explicit CFxPropertyNameLabel(const QString& text, QWidget* parent = nullptr);

    // The width the label asks for where there is room (at least its own text's).
    void SetPreferredWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the name is shown shortened now.
    bool IsElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_preferredWidth = 0;
};
