/*
 * Shows a drawing's name with its creation and save records in a dialog without editable fields.
 * The constructor lays out the controls with their template texts, and OnInitDialog then fills
 * them from m_strFileName and m_pDrawing, so both have to be set before the dialog opens. The two
 * stored times go through FormatFileTime before they are put into the label texts.
 */
#include "cad/gui/FileInfoDlg.h"

#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>

namespace {

enum : int { IDS_CREATED = 64470, IDS_SAVED = 64471 };

QPushButton* MakeButton(QWidget* owner, int id)
{
    auto* button = new QPushButton(DialogText(CFileInfoDlg::IDD, unsigned(id)), owner);
    SetCtrlId(button, id);
    // With auto-default off, Enter goes to the button made default below, even while Help has the
    // focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// dateFormat is a strftime pattern: "%d/%m/%Y" with time 0 gives "01/01/1970 - 00:00:00" where
// local time is UTC.
std::string FormatFileTime(int32_t time, const std::string& dateFormat)
{
    // localtime_r takes the address of a time_t, so the 32-bit value is widened into one first.
    const std::time_t t = time;
    std::tm local{};
    localtime_r(&t, &local);
    char text[128] = {};
    const std::string format = dateFormat + " - %H:%M:%S";
    std::strftime(text, sizeof text, format.c_str(), &local);
    return text;
}

CFileInfoDlg::CFileInfoDlg(QWidget* parent)
    : CContextDialog(IDD, parent), m_created(new QLabel(DialogText(IDD, IDC_CREATED), this)),
      m_saved(new QLabel(DialogText(IDD, IDC_SAVED), this))
{
    setWindowTitle(DialogText(IDD, 0));
    SetCtrlId(m_created, IDC_CREATED);
    SetCtrlId(m_saved, IDC_SAVED);
    auto* root = new QVBoxLayout(this);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(DialogText(IDD, kUnnamedTextItem), this));
    auto* edit = new QLineEdit(this);
    edit->setReadOnly(true);
    edit->setMinimumWidth(360);
    SetCtrlId(edit, IDC_FILE_NAME);
    name->addWidget(edit, 1);
    root->addLayout(name);
    root->addWidget(m_created);
    root->addWidget(m_saved);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* close = MakeButton(this, IDOK);
    close->setDefault(true);
    buttons->addWidget(close);
    buttons->addWidget(MakeButton(this, IDHELP));
    root->addLayout(buttons);
}

CFileInfoDlg::~CFileInfoDlg() = default;

bool CFileInfoDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // The edit is looked up by type, which is enough while the dialog has a single QLineEdit.
    if (auto* edit = findChild<QLineEdit*>())
        edit->setText(QString::fromStdString(m_strFileName));
    // Without a drawing both labels keep the template texts set by the constructor.
    if (!m_pDrawing)
        return false;
    const std::string created = FormatFileTime(m_pDrawing->m_tCreated, g_strDateFormat);
    const std::string saved = FormatFileTime(m_pDrawing->m_tSaved, g_strDateFormat);
    // The string takes the time first and the program second; its temporary lives until the whole
    // statement ends, so c_str() stays valid inside FormatC.
    m_created->setText(QString::fromStdString(
        FormatC(LoadString(IDS_CREATED).c_str(), created.c_str(), m_pDrawing->m_strCreator.c_str())));
    m_saved->setText(QString::fromStdString(
        FormatC(LoadString(IDS_SAVED).c_str(), saved.c_str(), m_pDrawing->m_strSaver.c_str())));
    return true;
}
