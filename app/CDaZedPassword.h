// Modal prompt for the password of a protected drawing.
#pragma once

#include "CFxDialog.h"

class QLineEdit;

class CDaZedPassword : public CFxDialog {
    Q_OBJECT
public:
    CDaZedPassword(const QString& drawingName, QWidget* parent = nullptr);

    // The entry, upper-cased: drawing passwords do not depend on letter case.
    QString GetPassword() const;
    QLineEdit* GetPasswordEdit() const { return m_edit; }

private:
    QLineEdit* m_edit = nullptr;
};
