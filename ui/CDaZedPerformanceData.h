#pragma once
// The performance timers in a table, with buttons that reset, enable, disable and save them all.

#include "CFxDialog.h"

class QTableWidget;

class CDaZedPerformanceData : public CFxDialog {
    Q_OBJECT

public:
    CDaZedPerformanceData();

    QTableWidget* GetTable() const { return m_table; }
    // Where Save All writes: allTimers.txt in the timer manager's folder.
    static QString DefaultSavePath();

public slots:
    void resetAll();
    void enableAll();
    // Writes every timer as text to the default file; a failed write is reported.
    void saveAll();
    void disableAll();

private:
    // Fills the table afresh from the timer manager, one row per timer in name order.
    void Refresh();

    QTableWidget* m_table;
};
