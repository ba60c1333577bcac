/*
 * Lets the user edit a block's attribute values page by page and writes them into the caller's
 * vector. The constructor finds the first row that is not fixed, counts the pages and builds every
 * kind of editor for each grid line. ShowPage then reveals the editor that fits a row's value
 * type, and StorePage reads it back by the same type. The widgets are reused from page to page, so
 * the page must be stored before it is left. The service registers itself for its lifetime and
 * opens the dialog on request.
 */
#include "cad/gui/AttributeValuesDlg.h"

#include "core/NumberFormat.h"
#include "core/OleDateTime.h"
#include "core/SystemFunctions.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/FilteredEdit.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(QWidget* owner, int id)
{
    auto* button = new QPushButton(DialogText(CAttributeValuesDlg::IDD, unsigned(id)), owner);
    SetCtrlId(button, id);
    // An auto-default button takes the Enter key while it has the focus; with this off, Enter
    // stays with OK, the default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The vector is kept by pointer and edited in place, so it must outlive the dialog. Null counts as
// empty.
CAttributeValuesDlg::CAttributeValuesDlg(const std::string& blockName, std::vector<CAttributeValueRow>* rows,
                                         QWidget* parent)
    : CContextDialog(IDD, parent), m_rows(rows), m_next(MakeButton(this, IDC_NEXT)),
      m_previous(MakeButton(this, IDC_PREVIOUS))
{
    setWindowTitle(DialogText(IDD, 0));
    const int count = m_rows ? int(m_rows->size()) : 0;
    // The pages run from the first row not fixed to the end of the vector. If there is none,
    // m_first stays negative and no row is shown.
    for (int i = 0; i < count; ++i) {
        if (!(*m_rows)[size_t(i)].fixed) {
            m_first = i;
            break;
        }
    }
    // Rounds up, so a part-filled last page counts. If kRowsPerPage were 4, 11 rows starting at
    // index 2 would give (9 + 3) / 4 = 3 pages.
    if (m_first >= 0)
        m_pages = (count - m_first + kRowsPerPage - 1) / kRowsPerPage;

    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(DialogText(IDD, kUnnamedTextItem), this));
    auto* name = new QLabel(QString::fromStdString(blockName), this);
    SetCtrlId(name, IDC_BLOCK_NAME);
    head->addWidget(name, 1);
    root->addLayout(head);
    auto* grid = new QGridLayout;
    for (int r = 0; r < kRowsPerPage; ++r) {
        m_labels[r] = new QLabel(this);
        m_editors[r] = new CCharSetEdit(this);
        m_wholes[r] = new CUIntEdit(this);
        m_reals[r] = new CPosRealEdit(this);
        m_dates[r] = new QDateEdit(QDate::currentDate(), this);
        m_dates[r]->setCalendarPopup(true);
        m_dates[r]->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        SetCtrlId(m_labels[r], IDC_FIRST_LABEL + 3 * r);
        SetCtrlId(m_editors[r], IDC_FIRST_LABEL + 3 * r + 1);
        SetCtrlId(m_wholes[r], IDC_FIRST_LABEL + 3 * r + 1);
        SetCtrlId(m_reals[r], IDC_FIRST_LABEL + 3 * r + 1);
        SetCtrlId(m_dates[r], IDC_FIRST_LABEL + 3 * r + 2);
        m_editors[r]->setMinimumWidth(240);
        grid->addWidget(m_labels[r], r, 0);
        grid->addWidget(m_editors[r], r, 1);
        grid->addWidget(m_wholes[r], r, 1);
        grid->addWidget(m_reals[r], r, 1);
        grid->addWidget(m_dates[r], r, 2);
    }
    root->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addStretch(1);
    QPushButton* ok = MakeButton(this, IDOK);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(this, IDHELP));
    root->addLayout(buttons);
    // A page's numbers are taken as it is left: what a field cannot take is refused first.
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (CheckNumberFields(this))
            OnNext();
    });
    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (CheckNumberFields(this))
            OnPrevious();
    });
}

CAttributeValuesDlg::~CAttributeValuesDlg() = default;

bool CAttributeValuesDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (m_pages < 2) {
        m_next->hide();
        m_previous->hide();
    }
    ShowPage();
    return true;
}

void CAttributeValuesDlg::ShowPage()
{
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < m_pages - 1);
    const int count = m_rows ? int(m_rows->size()) : 0;
    const int start = m_first + kRowsPerPage * m_page;
    // The last page may be short: with 4 lines a page, 11 rows and m_first 2, page 2 starts at 10
    // and also ends at 10, so one line shows.
    const int last = std::min(start + kRowsPerPage, count) - 1;
    for (int r = 0; r < kRowsPerPage; ++r) {
        const bool shown = m_first >= 0 && start + r <= last;
        // Type -1 matches no editor, so a line without a row hides them all.
        const int type = shown ? (*m_rows)[size_t(start + r)].valueType : -1;
        m_labels[r]->setVisible(shown);
        m_editors[r]->setVisible(type == 0 || type > 3);
        m_wholes[r]->setVisible(type == 1);
        m_reals[r]->setVisible(type == 2);
        m_dates[r]->setVisible(type == 3);
        if (!shown)
            continue;
        const CAttributeValueRow& row = (*m_rows)[size_t(start + r)];
        QString prompt = QString::fromStdString(row.prompt);
        if (!prompt.endsWith(':'))
            prompt += ':';
        m_labels[r]->setText(prompt);
        if (type == 3) {
            const COleDateTime date = ParseDateEnUs(row.value);
            if (date.GetStatus() == COleDateTime::valid)
                m_dates[r]->setDate(QDate(date.GetYear(), date.GetMonth(), date.GetDay()));
            continue;
        }
        QLineEdit* edit = GetNumberEdit(r);
        if (!edit) {
            m_editors[r]->SetForbiddenChars(QString());
            edit = m_editors[r];
        }
        // The limit is set before the text, because the editor still has the limit of the row it
        // showed last, which would cut a longer value. Without a limit of its own a row gets
        // 32767, the default of QLineEdit.
        edit->setMaxLength(row.maxLength > 0 ? row.maxLength : 32767);
        edit->setText(QString::fromStdString(row.value));
    }
}

CNumberEdit* CAttributeValuesDlg::GetNumberEdit(int row) const
{
    // isVisibleTo tells whether the field would show along with the dialog, so it also answers
    // correctly before the dialog is on the screen, when isVisible is still false.
    if (m_wholes[row]->isVisibleTo(this))
        return m_wholes[row];
    if (m_reals[row]->isVisibleTo(this))
        return m_reals[row];
    return nullptr;
}

// Reads the widgets into the rows that m_page points at, so it must run while m_page is still the
// page on display.
void CAttributeValuesDlg::StorePage()
{
    const int count = m_rows ? int(m_rows->size()) : 0;
    const int start = m_first + kRowsPerPage * m_page;
    if (m_first < 0)
        return;
    for (int r = 0; r < kRowsPerPage && start + r < count; ++r) {
        CAttributeValueRow& row = (*m_rows)[size_t(start + r)];
        switch (row.valueType) {
        case 1:
            row.value = FormatC("%li", long(m_wholes[r]->GetValue()));
            break;
        case 2:
            // The text gets six decimals: 2.5 is stored as 2.500000.
            row.value = FormatC("%lf", m_reals[r]->GetValue());
            break;
        case 3: {
            const QDate date = m_dates[r]->date();
            row.value = FormatDateEnUs(COleDateTime(date.year(), date.month(), date.day()));
            break;
        }
        default:
            row.value = m_editors[r]->text().toStdString();
            break;
        }
    }
}

void CAttributeValuesDlg::OnNext()
{
    if (m_page >= m_pages - 1)
        return;
    // Store, move, show: both StorePage and ShowPage find their rows through m_page, so another
    // order would write these values into the next page's rows.
    StorePage();
    ++m_page;
    ShowPage();
}

void CAttributeValuesDlg::OnPrevious()
{
    if (m_page <= 0)
        return;
    StorePage();
    --m_page;
    ShowPage();
}

void CAttributeValuesDlg::OnOK()
{
    // Only the current page is left to store; the others were stored as they were left.
    StorePage();
    EndDialog(IDOK);
}

CAttributeValuesDialogService::CAttributeValuesDialogService() : m_previous(SetAttributeValuesService(this))
{
}

// Puts back the service found at construction, so nested services must be destroyed in reverse
// order.
CAttributeValuesDialogService::~CAttributeValuesDialogService()
{
    SetAttributeValuesService(m_previous);
}

bool CAttributeValuesDialogService::AskAttributeValues(const std::string& blockName,
                                                       std::vector<CAttributeValueRow>& rows)
{
    CAttributeValuesDlg dialog(blockName, &rows, QApplication::activeWindow());
    // With no editable row nothing is shown, and the caller gets the same answer as for a dialog
    // not closed with OK.
    if (dialog.GetFirstIndex() < 0)
        return false;
    return dialog.DoModal() == IDOK;
}
