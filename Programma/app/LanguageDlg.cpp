#include "app/LanguageDlg.h"

#include "core/LanguageTable.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"

#include <QComboBox>

#include <algorithm>

namespace {

using K = DialogControlKind;
const DialogTemplate kLanguageDlgTemplate{
    CLanguageDlg::IDD,
    {150, 62},
    {{IDC_STATIC, K::Label, {10, 12, 40, 8}}, {IDOK, K::DefPushButton, {50, 40, 50, 14}}}};

} // namespace

CLanguageDlg::CLanguageDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    CreateDialogControls(this, kLanguageDlgTemplate);
    m_list =
        CreateControl<QComboBox>(this, IDC_LANGUAGE_LIST, CDialogUnits(this).MapDialogRect({52, 10, 88, 12}));
    // The menu items' texts are the languages' own names.
    for (int code = 0; code < kLanguageCount; ++code) {
        if (!IsLanguageAvailable(code, g_strProgramFolder))
            continue;
        m_codes.push_back(code);
        m_list->addItem(QString::fromStdString(LoadString(int(FindLanguage(code)->menuId))));
    }
}

void CLanguageDlg::DoDataExchange(bool saveAndValidate)
{
    CContextDialog::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        const int index = m_list->currentIndex();
        m_nLanguage =
            index >= 0 && size_t(index) < m_codes.size() ? m_codes[size_t(index)] : kLanguageEnglish;
        return;
    }
    const auto at = std::find(m_codes.begin(), m_codes.end(), m_nLanguage);
    m_list->setCurrentIndex(at == m_codes.end() ? -1 : int(at - m_codes.begin()));
}
