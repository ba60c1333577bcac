#pragma once

#include "cad/SelProperties.h"
#include "ui/DynamicDialog.h"

#include <functional>
#include <memory>

class CCadDrawing;
class CKeyedPropertyTreeCtrl;
class CPropertyTreeItem;
class QComboBox;
class QLabel;
class QPushButton;

// Dialog 472 "Selected object(s) properties": the selection grouped by kind
// in a combo, the group's rows in a property grid, and OK or Apply writing
// only the edited rows into the group's elements. It records no undo: the
// calling view saves the selection before and asks IsModified after.
class CSelPropertiesDlg : public cdxCDynamicDialog
{
    Q_OBJECT

public:
    enum : int {
        IDD = 472,
        IDC_GRID = 1046,
        IDC_PLACEHOLDER = 2079,
        IDC_KIND = 2080,
        IDC_APPLY = 2081,
        ID_MODIFY_TEXT_STYLE = 3000,
        ID_MODIFY_RTF_TEXT = 3001,
    };

    CSelPropertiesDlg(CCadDrawing* drawing, QWidget* parent = nullptr);
    ~CSelPropertiesDlg() override;

    // Redraws the calling view after an apply.
    std::function<void()> m_refreshView;
    // Runs the dialogs opened from the grid's buttons (tests answer them).
    std::function<int(QDialog& dialog)> m_dialogRunner;

    bool IsModified() const { return m_modified; }
    CSelPropertiesModel& GetModel() { return m_model; }
    CKeyedPropertyTreeCtrl* GetGrid() const { return m_grid; }
    QComboBox* GetKindCombo() const { return m_kind; }
    QPushButton* GetApplyButton() const { return m_apply; }

    // The grid's editors as the model reads them.
    CEditorValues ReadGrid() const;
    bool HasPendingChanges();
    // A number typed over a row's value that the row refuses is refused:
    // a message names the row and the reason, and the row is opened on the
    // text. False then.
    bool CheckTypedNumbers();
    void ShowGroup();
    void OnSelChangeKind();
    void OnApply();
    void OnItemCommitted(CPropertyTreeItem* item);
    void OnModifyTextStyle();
    void OnModifyRtfText();
    void UpdateCircleItems(int key);
    void UpdateRegionItems();

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Rows;
    friend class Rows;
    int CurrentCode() const;
    QString CurrentCaption() const;
    bool Ask(int stringId, const QString& caption) const;
    int RunDialog(QDialog& dialog);
    void BuildGroups();
    // Moves the grid's column line so that every label shows whole, as far
    // as the values keep half the grid.
    void FitLabelColumn();

    CCadDrawing* m_drawing;
    CSelPropertiesModel m_model;
    CKeyedPropertyTreeCtrl* m_grid;
    QComboBox* m_kind;
    QLabel* m_placeholder;
    QPushButton* m_apply;
    int m_current = -1;
    int m_comboItemHeight = 20;
    bool m_modified = false;
    bool m_initialised = false;
};

// Opens the dialog on the drawing's selection: true when it changed an element.
bool RunSelPropertiesDialog(CCadDrawing* drawing, QWidget* parent, const std::function<void()>& refreshView);
// Tests run the dialog in place of the user (null: modally).
void SetSelPropertiesRunner(std::function<void(CSelPropertiesDlg& dialog)> runner);
