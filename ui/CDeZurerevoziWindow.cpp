#include "CDeZurerevoziWindow.h"

CDeZurerevoziWindow::CDeZurerevoziWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CDeZurerevoziWindow"));
}

CDeZurerevoziWindow::~CDeZurerevoziWindow() = default;
