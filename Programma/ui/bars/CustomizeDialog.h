#pragma once

#include <QDialog>

class CToolBarEx;
class QComboBox;
class QListWidget;

// The toolbar's customisation: buttons added, removed and reordered on the
// bar as the user goes, the text options, and Reset.
class CCustomizeDialog : public QDialog
{
    Q_OBJECT
public:
    enum : int { IDC_CB_TEXTOPTIONS = 1000, IDC_CB_ICONOPTIONS = 1001 };
    // Control ids of the button lists and buttons.
    enum : int {
        IDC_AVAILABLE = 201,
        IDC_CURRENT = 202,
        IDC_ADD = 203,
        IDC_REMOVE = 204,
        IDC_RESET = 205,
        IDC_MOVEUP = 206,
        IDC_MOVEDOWN = 207,
        IDC_CLOSE = 208,
    };

    CCustomizeDialog(CToolBarEx* toolBar, int textOptions, int iconOptions);
    ~CCustomizeDialog() override;

    void SetTextOptions(int option);
    void SetIconOptions(int option);
    int GetTextOptions() const { return m_eTextOptions; }
    int GetIconOptions() const { return m_eIconOptions; }

    // The customisation running now, or null.
    static CCustomizeDialog* GetCustomizeInProgress();

    // The list operations, as the buttons run them.
    void AddSelected();
    void RemoveSelected();
    void MoveSelected(int step);
    void Reset();
    QListWidget* GetAvailableList() const { return m_available; }
    QListWidget* GetCurrentList() const { return m_current; }

private:
    void FillLists();

    CToolBarEx* m_pToolBar;
    QComboBox* m_cbTextOptions = nullptr;
    QListWidget* m_available = nullptr;
    QListWidget* m_current = nullptr;
    int m_eTextOptions;
    int m_eIconOptions;
};

// The dialog's texts: a table of its own (pseudo dialog id 0x7FFE).
constexpr unsigned kCustomizeDialogTextId = 0x7FFE;
