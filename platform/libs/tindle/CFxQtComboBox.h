// A plain list of choices of the commands-base library; the properties palette fills and applies
// it itself. The "varies" text is what a box shows when the objects it edits differ.
#pragma once

#include <QComboBox>
#include <QString>

class CFxQtComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CFxQtComboBox(QWidget* parent = nullptr) : QComboBox(parent), m_variesString(tr("*VARIES*")) {}

    // "*VARIES*" unless set; an empty text shows nothing where the objects differ.
    void SetVARIESString(const QString& text) { m_variesString = text; }
    const QString& GetVARIESString() const { return m_variesString; }

private:
    QString m_variesString;
};
