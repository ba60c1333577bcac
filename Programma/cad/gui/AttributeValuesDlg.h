#pragma once

#include "core/AttributeValuesService.h"
#include "ui/ContextDialog.h"

#include <QDate>

class CCharSetEdit;
class CNumberEdit;
class CPosRealEdit;
class CUIntEdit;
class QDateEdit;
class QLabel;
class QPushButton;

// Dialog 463 "Input attribute values": the attributes that are not fixed,
// ten a page, each with a text, number or date editor by its value type (a
// whole number or a number with a point, neither below 0). OK and the page
// buttons refuse a number its field cannot take, then write the values
// back into the rows; Esc stores nothing.
class CAttributeValuesDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : int {
        IDD = 463,
        IDC_BLOCK_NAME = 2037,
        IDC_NEXT = 1008,
        IDC_PREVIOUS = 2062,
        IDC_FIRST_LABEL = 2063, // label, editor, date picker of row r at 2063 + 3r; its number field too
        kRowsPerPage = 10,
    };

    CAttributeValuesDlg(const std::string& blockName, std::vector<CAttributeValueRow>* rows,
                        QWidget* parent = nullptr);
    ~CAttributeValuesDlg() override;

    int GetFirstIndex() const { return m_first; }
    int GetPageCount() const { return m_pages; }
    int GetPage() const { return m_page; }
    QLabel* GetLabel(int row) const { return m_labels[row]; }
    CCharSetEdit* GetEditor(int row) const { return m_editors[row]; }
    // The number field shown for a row of whole (type 1) or real (type 2) numbers, else null.
    CNumberEdit* GetNumberEdit(int row) const;
    QDateEdit* GetDatePicker(int row) const { return m_dates[row]; }
    QPushButton* GetNextButton() const { return m_next; }
    QPushButton* GetPreviousButton() const { return m_previous; }

    void ShowPage();
    void StorePage();
    void OnNext();
    void OnPrevious();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<CAttributeValueRow>* m_rows;
    int m_first = -1;
    int m_pages = 0;
    int m_page = 0;
    QLabel* m_labels[kRowsPerPage];
    CCharSetEdit* m_editors[kRowsPerPage];
    CUIntEdit* m_wholes[kRowsPerPage];
    CPosRealEdit* m_reals[kRowsPerPage];
    QDateEdit* m_dates[kRowsPerPage];
    QPushButton* m_next;
    QPushButton* m_previous;
};

// The application's attribute values service: dialog 463 over the active
// window; installed while it lives.
class CAttributeValuesDialogService : public IAttributeValuesService
{
public:
    CAttributeValuesDialogService();
    ~CAttributeValuesDialogService() override;
    bool AskAttributeValues(const std::string& blockName, std::vector<CAttributeValueRow>& rows) override;

private:
    IAttributeValuesService* m_previous;
};
