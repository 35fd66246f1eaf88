// A plain list of choices of the commands-base library; the properties palette fills and applies
// it itself. The "varies" text is what a box shows when the objects it edits differ.
#pragma once

#include <QComboBox>
#include <QString>

class QAbstractItemModel;

class CFxQtComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CFxQtComboBox(QWidget* parent = nullptr) : QComboBox(parent), m_variesString(tr("*VARIES*")) {}

    // "*VARIES*" unless set; an empty text shows nothing where the objects differ.
    void SetVARIESString(const QString& text) { m_variesString = text; }
    const QString& GetVARIESString() const { return m_variesString; }
    // A long list drops down at least as wide as the entries around the current one.
    void showPopup() override;

protected:
    // Lists the model's entries, which may be a million (a drawing's layers): the box and its
    // entries are sized from one entry, and the list drops down below the box with a scroll bar,
    // as a list that pops up over the box measures every entry before it shows.
    void SetLongListModel(QAbstractItemModel* model);

private:
    bool m_longList = false;
    QString m_variesString;
};
