#include "CDaZedPassword.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDaZedPassword::CDaZedPassword(const QString& drawingName, QWidget* parent)
    : CFxDialog(parent), m_edit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("CDaZedPassword"));
    setWindowTitle(tr("Password"));
    m_edit->setObjectName(QStringLiteral("password"));
    m_edit->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Enter the password for %1:").arg(drawingName), this));
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

QString CDaZedPassword::GetPassword() const {
    return m_edit->text().toUpper();
}
