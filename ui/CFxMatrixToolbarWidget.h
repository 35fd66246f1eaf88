// One toolbar inside the Tool Matrix. It shows the toolbar in one of two arrangements: the
// extended one (a header with the name and a collapse arrow over one button per command) and the
// small one (a thin line over one button per button group; a group of several commands becomes a
// drop-down button). Dragging it by its header out of the palette turns the toolbar back into a
// floating main-window toolbar.
#pragma once

#include <QWidget>

class CFxMatrixToolbarEntry;
class CFxMatrixToolbarWidgetHeader;
class CFxUIToolbarItem;
class QAction;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The widget's form, built once.
struct CFxMatrixToolbarWidgetForm {
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    CFxMatrixToolbarWidgetHeader* textFrame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* name = nullptr;
    QToolButton* toolButton = nullptr;
    QWidget* buttonWidget = nullptr;
    QWidget* separator = nullptr;
    QGridLayout* gridLayout = nullptr;
    QFrame* frame_2 = nullptr;
    QWidget* groupButtonWidget = nullptr;
};

class CFxMatrixToolbarWidget : public QWidget {
    Q_OBJECT
public:
    explicit CFxMatrixToolbarWidget(bool continuation, QWidget* parent = nullptr);
    ~CFxMatrixToolbarWidget() override;

    void SetToolbarItem(CFxUIToolbarItem* item);
    CFxUIToolbarItem* GetToolbarItem() const { return m_item; }
    bool IsContinuation() const { return m_continuation; }
    bool IsExpanded() const { return m_expanded; }
    QWidget* GetButtonWidget() const { return m_form->buttonWidget; }
    QWidget* GetGroupButtonWidget() const { return m_form->groupButtonWidget; }
    QWidget* GetSeparator() const { return m_form->separator; }
    QToolButton* GetArrowButton() const { return m_form->toolButton; }
    CFxMatrixToolbarWidgetHeader* GetHeader() const { return m_form->textFrame; }
    int SeparatorHeight() const { return m_groupVerticalSpacing - 2 * m_separatorMargin; }
    CFxMatrixToolbarEntry* GetEntry() const { return m_entry; }
    void SetEntry(CFxMatrixToolbarEntry* entry) { m_entry = entry; }

signals:
    void toolbarWidgetHide();

public slots:
    void setSmallView(bool smallView);
    void syncToolbar();
    void toggleToolbar();
    void expandToolbar(bool expand = true);
    void OnIconSizeChanged();
    void changeIcon(QAction* action);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void BuildForm();
    void RetranslateForm();
    void ClearButtons();
    void AddButton(QAction* action, bool newGroup, const QSize& iconSize);
    void ShowButtonArea(bool show);
    QPoint MapToParent(const QPoint& global) const;
    bool HasPress() const { return m_pressX != 0 || m_pressY != 0; }
    void ClearPress() { m_pressX = m_pressY = 0; }
    // Hands the toolbar back to the main window as a floating toolbar under the cursor.
    void DragOut(const QPoint& global);

    CFxMatrixToolbarWidgetForm* m_form;
    CFxUIToolbarItem* m_item = nullptr;
    bool m_expanded = false;
    bool m_continuation;
    int m_pressX = 0;
    int m_pressY = 0;
    CFxMatrixToolbarEntry* m_entry = nullptr;
    int m_separatorMargin = 1;
    int m_groupVerticalSpacing = 0;
};
