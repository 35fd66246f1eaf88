/*
 * Builds a dialog in code: a prompt, the drawing's name, a masked entry field and the OK and
 * Cancel buttons, stacked in one grid column. The buttons end the dialog through accept or reject,
 * and the entry stays in the field, so the caller can read it afterwards while the dialog object
 * still exists.
 */
#include "CDaZedPassword.h"

#include "CFxQtDialogButtonBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>

CDaZedPassword::CDaZedPassword(const QString& drawingName, QWidget* parent)
    : CFxDialog(FxBox::Password, parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CDaZedPasswordClass"));
    resize(285, 109);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    auto* prompt = new QLabel(this);
    prompt->setObjectName(QStringLiteral("label"));
    grid->addWidget(prompt, 0, 0);

    // A long path wraps instead of widening the dialog.
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("label_drawingName"));
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(name->sizePolicy().hasHeightForWidth());
    name->setSizePolicy(policy);
    // Placeholder only; drawingName replaces it further down in this constructor.
    name->setText(QStringLiteral("drawingname"));
    name->setWordWrap(true);
    grid->addWidget(name, 1, 0);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("lePassword"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setInputMask(QString());
    grid->addWidget(m_edit, 2, 0);

    auto* buttons = new CFxQtDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, 3, 0);

    // The translation context differs from the class name, so tr() would look these texts up under
    // another context.
    setWindowTitle(QCoreApplication::translate("CDaZedPasswordClass", "Password"));
    prompt->setText(QCoreApplication::translate("CDaZedPasswordClass", "Enter password to open drawing:"));
    name->setText(drawingName);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QMetaObject::connectSlotsByName(this);
    m_edit->setFocus();
}

// Returns the text after a cancel as well, so the caller has to check the dialog's result first.
// An entry of "aBc1" comes back as "ABC1".
QString CDaZedPassword::GetPassword() const {
    return m_edit->text().toUpper();
}
