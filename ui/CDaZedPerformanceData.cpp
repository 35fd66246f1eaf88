/*
 * Shows the incremental timers in a table and offers buttons that reset, enable, disable or save
 * them together. The timers belong to CFxIncrementalTimerManager; the dialog keeps no copy apart
 * from the text in the table cells. That text is a snapshot, so each action that changes the
 * timers is followed by a Refresh that rebuilds the rows. Saving leaves the timers as they are and
 * speaks up only when the file could not be written or went to another place than usual.
 */
#include "CDaZedPerformanceData.h"

#include "CFxIncrementalTimerManager.h"
#include "CFxMessageBox.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Places the button in the top row of the grid. It is created without a parent; adding it to the
// grid, which is already installed on the dialog, makes the dialog its owner.
QPushButton* AddButton(QGridLayout* grid, const char* name, const QString& text, int column, int span) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    grid->addWidget(button, 0, column, 1, span);
    return button;
}

} // namespace

CDaZedPerformanceData::CDaZedPerformanceData()
    : CFxDialog(FxBox::PerformanceTimers, nullptr, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_table(new QTableWidget(0, 8)) {
    // Sets the default name only if none has been given yet.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CDaZedPerformanceData"));
    resize(805, 397);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Reset All spans columns 0 and 1 and the other three buttons take columns 2 to 4, which makes
    // the five columns the table spans below.
    QPushButton* reset = AddButton(grid, "btnResetAll", tr("Reset All"), 0, 2);
    QPushButton* save = AddButton(grid, "btnSaveAll", tr("Save All"), 2, 1);
    QPushButton* disable = AddButton(grid, "btnDisableAll", tr("Disable All"), 3, 1);
    QPushButton* enable = AddButton(grid, "btnEnableAll", tr("Enable All"), 4, 1);

    m_table->setObjectName(QStringLiteral("table"));
    m_table->setHorizontalHeaderLabels({tr("Status"), tr("Detail Data"), tr("Key"), tr("Visit Count"),
                                        tr("Total Time (ms)"), tr("Average Time (ms)"), tr("Reset"),
                                        tr("Save")});
    // Gives the table, created without a parent in the initializer list, to the dialog.
    grid->addWidget(m_table, 1, 0, 1, 5);

    auto* label = new QLabel(tr("Save Path"));
    label->setObjectName(QStringLiteral("label"));
    label->setLayoutDirection(Qt::RightToLeft);
    label->setIndent(2);
    grid->addWidget(label, 2, 0, 1, 1);
    auto* path = new QLineEdit;
    path->setObjectName(QStringLiteral("editPath"));
    grid->addWidget(path, 2, 1, 1, 4);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setCenterButtons(true);
    grid->addWidget(buttons, 3, 0, 1, 5);
    setWindowTitle(tr("Performance Data"));

    // A Close button has the reject role in Qt. Connecting the plain click to accept makes the
    // dialog finish as accepted instead.
    connect(buttons, &QDialogButtonBox::clicked, this, &QDialog::accept);
    connect(reset, &QPushButton::clicked, this, &CDaZedPerformanceData::resetAll);
    connect(enable, &QPushButton::clicked, this, &CDaZedPerformanceData::enableAll);
    connect(save, &QPushButton::clicked, this, &CDaZedPerformanceData::saveAll);
    connect(disable, &QPushButton::clicked, this, &CDaZedPerformanceData::disableAll);
    // Comes last because it fills the table set up above.
    Refresh();
}

// Joins folder and file name with exactly one separator when the folder may or may not end in one:
// "/tmp" and "/tmp/" both lead to "/tmp/" plus the name.
QString CDaZedPerformanceData::DefaultSavePath() {
    QString folder = CFxIncrementalTimerManager::getFolder().toQString();
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder + CFxIncrementalTimerManager::getDefaultFileName().toQString();
}

// The table does not follow the timers by itself, so the new values show only after the Refresh.
void CDaZedPerformanceData::resetAll() {
    CFxIncrementalTimerManager::resetAll();
    Refresh();
}

void CDaZedPerformanceData::enableAll() {
    CFxIncrementalTimerManager::enableAll(true);
    Refresh();
}

void CDaZedPerformanceData::disableAll() {
    CFxIncrementalTimerManager::enableAll(false);
    Refresh();
}

void CDaZedPerformanceData::saveAll() {
    const QString path = DefaultSavePath();
    CFxString written;
    CFxString failure;
    // The manager picks the file itself and reports through written where the data went, which can
    // differ from the usual path even on success.
    if (!CFxIncrementalTimerManager::saveAllInFolder(&written, &failure))
        CFxMessageBox::warning(FxBox::TimersNotWritten, this, windowTitle(),
                               tr("The timers could not be written to %1.").arg(path));
    else if (QDir::cleanPath(written.toQString()) != QDir::cleanPath(path))
        // Something not of the person's took the usual name: they learn where the timers went.
        CFxMessageBox::warning(
            FxBox::TimersNotWritten, this, windowTitle(),
            tr("The timers were written to %1: %2 is not a file of yours.").arg(written.toQString(), path));
}

void CDaZedPerformanceData::Refresh() {
    const CFxIncrementalTimerManager::Timers& timers = CFxIncrementalTimerManager::getTimers();
    // Deletes the old cell items but keeps the header labels; the row count is then fitted to the
    // current number of timers.
    m_table->clearContents();
    m_table->setRowCount(int(timers.size()));
    int row = 0;
    for (const auto& entry : timers) {
        const CFxIncrementalTimer& timer = entry.second;
        CFxIncrementalTimerInfo info;
        timer.getInfo(info);
        // The entries follow the order of the header labels. The detail flag is shown as 0 or 1,
        // and the times use the 'g' format with six significant digits, so 1234567 ms appears as
        // 1.23457e+06.
        const QString cells[] = {
            timer.isSuspended() ? tr("Suspended") : tr("Enabled"),
            QStringLiteral("%1").arg(int(timer.isRecordingDetailData())),
            entry.first.toQString(),
            QStringLiteral("%1").arg(info.visitCount),
            QStringLiteral("%1").arg(info.totalTime, 0, 'g'),
            QStringLiteral("%1").arg(info.getAverageTime(), 0, 'g'),
        };
        // The bound must match the number of entries in cells. The table takes ownership of the
        // new items. Sorting has to stay off while rows are filled, as setItem could otherwise
        // move a row halfway through.
        for (int column = 0; column < 6; ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells[column]));
        ++row;
    }
}
