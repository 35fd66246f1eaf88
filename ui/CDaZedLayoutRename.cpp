/*
 * Shows a name field filled with the current sheet name and, on OK, validates the entry before
 * sending a rename command for the active drawing. A refused name brings up a message and leaves
 * the dialog open with the text intact. The name given at construction stays the reference for the
 * whole life of the dialog: the check and the command both use it as the old name.
 */
#include "CDaZedLayoutRename.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMessageBox.h"
#include "CFxQtDialogButtonBox.h"
#include "CFxUtils.h"
#include "FxSheetCommand.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Longest sheet name the drawing takes.
constexpr int kMaxNameLength = 255;

QString FormText(const char* text) {
    return QCoreApplication::translate("CDaZedLayoutRename", text);
}

OdDbDatabase* ActiveDatabase() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxDatabase() : nullptr;
}

} // namespace

CDaZedLayoutRename::CDaZedLayoutRename(const CFxString& sheetName, QWidget* parent)
    : CFxDialog(FxBox::RenameSheet, parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_sheetName(sheetName) {
    // Closing this dialog must not count as closing the last window, which could end the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("CDaZedLayoutRename"));
    resize(510, 75);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(true);
    setWindowTitle(FormText("Rename Sheet"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_label = new QLabel(FormText("Name:"), this);
    m_label->setObjectName(QStringLiteral("label"));
    grid->addWidget(m_label, 0, 0);
    m_layoutName = new QLineEdit(this);
    m_layoutName->setObjectName(QStringLiteral("layoutName"));
    m_layoutName->setText(sheetName.toQString());
    grid->addWidget(m_layoutName, 0, 1);
    m_buttonBox = new CFxQtDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setOrientation(Qt::Vertical);
    m_buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(m_buttonBox, 0, 2, 2, 1);
    m_copyPrintConfiguration = new QCheckBox(FormText("Copy active print configuration"), this);
    m_copyPrintConfiguration->setObjectName(QStringLiteral("cbCopyActivePrintCfg"));
    m_copyPrintConfiguration->setChecked(true);
    grid->addWidget(m_copyPrintConfiguration, 1, 0, 1, 2);
    // The slots are found by object name, so this has to follow the creation and naming of the
    // button box.
    QMetaObject::connectSlotsByName(this);
    m_copyPrintConfiguration->hide();
}

// Changes just the text in the field; the sheet to be renamed remains the one passed to the
// constructor.
void CDaZedLayoutRename::SetLayoutName(const CFxString& name) {
    m_layoutName->setText(name.toQString());
}

// Returns the text as typed, with any leading spaces still in it; they are removed when the dialog
// is accepted.
CFxString CDaZedLayoutRename::GetLayoutName() const {
    return CFxString(m_layoutName->text());
}

// The tests run from cheap to costly and the first that fails supplies the message. Being static
// and taking the database as an argument, it works without a dialog.
QString CDaZedLayoutRename::CheckName(OdDbDatabase* database, const CFxString& oldName,
                                      const CFxString& newName) {
    const QString name = newName.toQString();
    // A name of 255 characters passes and one of 256 is refused, counted in UTF-16 units as
    // QString does.
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return tr("Invalid name.");
    // The message spells the characters out by hand, so it must be kept in step with
    // InvalidNameCharacters().
    if (newName.findOneOf(CFxString(CFxUtils::InvalidNameCharacters())) >= 0)
        return tr("The following characters are not valid in Sheet names: &lt;&gt;/\\&quot;:;?*|,=`");
    // An unchanged name would find its own sheet, and without a database there is nothing to
    // search.
    if (database && newName != oldName) {
        // Renaming "Plan" to "PLAN" finds the id of the sheet itself and passes; renaming it to
        // the name of another sheet finds a different id and is refused.
        const OdDbObjectId found = database->findLayoutNamed(newName.toOdString());
        // The search ignores letter case, so a new spelling of the same name finds the sheet itself.
        if (!found.isNull() && found != database->findLayoutNamed(oldName.toOdString()))
            return tr("Name already exists.");
    }
    return QString();
}

void CDaZedLayoutRename::ShowMessage(const QString& text) {
    CFxMessageBox box(FxBox::SheetNameRefused, QMessageBox::Warning, FxShellProgramName().toQString(), text,
                      QMessageBox::Ok, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setModal(true);
    // Blocks until the message is dismissed, so the box can live on the stack.
    box.exec();
}

void CDaZedLayoutRename::on_buttonBox_accepted() {
    CFxString newName = GetLayoutName();
    // Strips spaces at the front only. A name made up of spaces becomes empty here and is then
    // refused as invalid.
    newName.trimLeft(CFxString(u" "));
    const QString refusal = CheckName(ActiveDatabase(), m_sheetName, newName);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }
    // An unchanged name sends no command, yet the dialog still closes as accepted.
    if (newName != m_sheetName)
        FxSendSheetControl(ACTIVE_DOCUMENT(), {CFxString(u"_RENAME"), m_sheetName, newName});
    accept();
}

void CDaZedLayoutRename::on_buttonBox_rejected() {
    reject();
}
