// The two widgets of one toolbar in the Tool Matrix: the column widget, and the continuation
// widget that shows, in the small view, the button groups the column widget hides when the
// toolbar is split across the end of a column. The entry owns both.
#pragma once

class CFxMatrixToolbarWidget;
class CFxUIToolbarItem;

class CFxMatrixToolbarEntry {
public:
    CFxMatrixToolbarEntry(CFxUIToolbarItem* item, bool smallView);
    ~CFxMatrixToolbarEntry();
    CFxMatrixToolbarEntry(const CFxMatrixToolbarEntry&) = delete;
    CFxMatrixToolbarEntry& operator=(const CFxMatrixToolbarEntry&) = delete;

    CFxMatrixToolbarWidget* GetWidget() const { return m_widget; }
    CFxMatrixToolbarWidget* GetContinuationWidget() const { return m_continuation; }

    // Shows (or hides) every group button of the column widget, the continuation the opposite.
    void SetAllButtonsVisible(bool visible);
    // The continuation shows exactly the group buttons that the column widget hides.
    void SyncContinuation();
    // Hides group-button rows of the column widget from the end until the toolbar fits in the
    // column of height H with reserve R, used height U and toolbar height h; false (all shown
    // again) when even the first row does not fit.
    bool SplitToFit(int h, int U, int H, int R);

private:
    CFxMatrixToolbarWidget* NewWidget(CFxUIToolbarItem* item, bool continuation, bool smallView);

    CFxMatrixToolbarWidget* m_widget;
    CFxMatrixToolbarWidget* m_continuation;
};
