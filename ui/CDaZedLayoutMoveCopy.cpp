/*
 * Builds the dialog, lists the paper sheets of the active drawing in tab order, and turns the
 * chosen row into a tab position for a sheet-control command. The dialog does not change the
 * layouts itself; on OK it sends either a move or a copy and then closes. Positions count from 1,
 * while list rows count from 0 and end with an extra row for the end of the tabs. The row
 * arithmetic of both commands relies on that last row.
 */
#include "CDaZedLayoutMoveCopy.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxQtDialogButtonBox.h"
#include "FxSheetCommand.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include <map>

namespace {

// These texts use the translation context of the form, which ends in UI, while tr() uses the class
// name. Moving a text from one to the other loses its translation.
QString FormText(const char* text) {
    return QCoreApplication::translate("CDaZedLayoutMoveCopyUI", text);
}

// Null when no document is active, which the callers have to allow for.
OdDbDatabase* ActiveDatabase() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxDatabase() : nullptr;
}

} // namespace

CDaZedLayoutMoveCopy::CDaZedLayoutMoveCopy(const CFxString& sheetName, QWidget* parent)
    : CFxDialog(FxBox::MoveOrCopySheet, parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_sheetName(sheetName) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("CDaZedLayoutMoveCopyUI"));
    resize(357, 280);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(FormText("Move/Copy"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_buttonBox = new CFxQtDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setOrientation(Qt::Vertical);
    m_buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(m_buttonBox, 0, 1, 3, 1);
    m_label2 = new QLabel(FormText("Move or copy sheets before this sheet:"), this);
    m_label2->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(m_label2, 1, 0);
    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    grid->addWidget(m_listWidget, 2, 0);
    m_checkBox = new QCheckBox(FormText("Copy sheet"), this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    grid->addWidget(m_checkBox, 3, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    grid->addWidget(m_label, 4, 0);
    // Connects the on_buttonBox slots by object name, so the button box must already exist as a
    // child with exactly that name. Renaming the box or a slot breaks the connection without a
    // compile error.
    QMetaObject::connectSlotsByName(this);
    FillList();
}

void CDaZedLayoutMoveCopy::FillList() {
    OdDbDatabase* database = ActiveDatabase();
    // Stays null without a drawing or when the dictionary cannot be opened; the list then holds
    // just the end entry.
    OdDbDictionaryPtr layouts =
        database ? OdDbDictionary::cast(database->getLayoutDictionaryId(true).openObject(OdDb::kForRead))
                 : OdDbDictionaryPtr();
    if (!layouts.isNull()) {
        // Sheets of equal tab order keep dictionary order, as on the tabs.
        std::multimap<int, OdString> sheets;
        for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done();
             it->next()) {
            OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject(OdDb::kForRead));
            // Model space has a layout too, but it is no sheet to place others before, so it is
            // recognized by its block record and skipped.
            if (layout && layout->getBlockTableRecordId() != database->getModelSpaceId())
                sheets.emplace(layout->getTabOrder(), layout->getLayoutName());
        }
        for (const auto& sheet : sheets)
            m_listWidget->addItem(CFxString(sheet.second).toQString());
    }
    m_listWidget->addItem(tr("(move to end)"));
    // Selects a row from the start, so the position code begins with a valid row.
    m_listWidget->setCurrentRow(0);
}

int CDaZedLayoutMoveCopy::MovePosition() const {
    const int row = m_listWidget->currentRow();
    const int last = m_listWidget->count() - 1;
    // With four sheets the list has five rows, so last is 4, which is also the final tab position
    // once the sheet has been taken out and put back.
    if (row == last)
        return last;
    // Before a sheet further right: once the sheet has left its place, that sheet's position is
    // one less.
    for (int own = 0; own < row; ++own) {
        if (m_listWidget->item(own)->text() == m_sheetName.toQString())
            return row;
    }
    return row + 1;
}

void CDaZedLayoutMoveCopy::Move() {
    FxSendSheetControl(ACTIVE_DOCUMENT(), {CFxString(u"_TABORDER"), m_sheetName,
                                           CFxString(QString::asprintf("%i", MovePosition()))});
}

void CDaZedLayoutMoveCopy::Copy() {
    OdDbDatabase* database = ActiveDatabase();
    CFxString newName;
    // Tries "Plan(1)", then "Plan(2)" and so on until the drawing has no such layout. Without a
    // drawing the first name is taken.
    for (int n = 1;; ++n) {
        newName = CFxString(m_sheetName.toQString() + QStringLiteral("(%1)").arg(n));
        if (!database || database->findLayoutNamed(newName.toOdString()).isNull())
            break;
    }
    const int row = m_listWidget->currentRow();
    // The original stays in place, so nothing shifts as it does for a move. With four sheets, the
    // end row gives 5 and the row of the second sheet gives 2.
    const int position = row == m_listWidget->count() - 1 ? m_listWidget->count() : row + 1;
    FxSendSheetControl(ACTIVE_DOCUMENT(), {CFxString(u"_COPY"), m_sheetName, newName,
                                           CFxString(QString::asprintf("%i", position))});
}

void CDaZedLayoutMoveCopy::on_buttonBox_accepted() {
    if (m_checkBox->checkState() == Qt::Checked)
        Copy();
    else
        Move();
    accept();
}

void CDaZedLayoutMoveCopy::on_buttonBox_rejected() {
    reject();
}
