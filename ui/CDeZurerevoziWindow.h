// The content widget of the Properties palette. It shows nothing yet; the properties issue fills
// it. Like every palette content it is disabled while a command runs.
#pragma once

#include "CFxUIControl.h"

#include <QWidget>

class CDeZurerevoziWindow : public QWidget, public CFxUIControl {
    Q_OBJECT
public:
    explicit CDeZurerevoziWindow(QWidget* parent = nullptr);
    ~CDeZurerevoziWindow() override;
};
