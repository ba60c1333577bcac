#include "app/LanguageDlg.h"

#include "core/LanguageTable.h"
#include "core/StringTable.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"

#include <QComboBox>

namespace {

using K = DialogControlKind;
const DialogTemplate kTemplate{
    CLanguageDlg::IDD,
    {150, 62},
    {{IDC_STATIC, K::Label, {10, 12, 40, 8}}, {IDOK, K::DefPushButton, {50, 40, 50, 14}}}};

} // namespace

CLanguageDlg::CLanguageDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    CreateDialogControls(this, kTemplate);
    m_list =
        CreateControl<QComboBox>(this, IDC_LANGUAGE_LIST, CDialogUnits(this).MapDialogRect({52, 10, 88, 12}));
    // The menu items' texts are the languages' own names.
    for (int code = 0; code < kLanguageCount; ++code)
        m_list->addItem(QString::fromStdString(LoadString(int(FindLanguage(code)->menuId))));
}

void CLanguageDlg::DoDataExchange(bool saveAndValidate)
{
    CContextDialog::DoDataExchange(saveAndValidate);
    if (saveAndValidate)
        m_nLanguage = m_list->currentIndex();
    else
        m_list->setCurrentIndex(m_nLanguage);
}
