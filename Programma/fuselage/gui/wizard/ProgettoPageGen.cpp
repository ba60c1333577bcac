#include "fuselage/gui/wizard/ProgettoPageGen.h"

#include "core/UnitsDialog.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <iterator>
#include <utility>

namespace {

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageGenControls = {
    {IDC_STATIC, K::Label, {10, 22, 70, 10}},  // "Project name :"
    {IDC_STATIC, K::Label, {10, 42, 70, 10}},  // "Description :"
    {IDC_STATIC, K::Label, {10, 122, 70, 10}}, // "Fuselage length :"
    {IDC_STATIC, K::Label, {10, 140, 70, 10}}, // "Fuselage height :"
    {IDC_STATIC, K::Label, {10, 158, 70, 10}}, // "Fuselage width :"
    {CProgettoPageGen::IDC_UNIT_LENGTH, K::Label, {150, 122, 30, 10}},
    {CProgettoPageGen::IDC_UNIT_HEIGHT, K::Label, {150, 140, 30, 10}},
    {CProgettoPageGen::IDC_UNIT_WIDTH, K::Label, {150, 158, 30, 10}},
    {CProgettoPageGen::IDC_APPROX_HEIGHT, K::Label, {185, 140, 60, 10}},
    {CProgettoPageGen::IDC_APPROX_WIDTH, K::Label, {185, 158, 60, 10}},
};

} // namespace

CProgettoPageGen::CProgettoPageGen(CProgettoSheet* sheet) : CProgettoPageBase(IDD, sheet)
{
    CreatePageControls(this, IDD, kProgettoPageGenControls);
    const CDialogUnits units(this);
    m_name = CreateControl<QLineEdit>(this, IDC_NAME, units.MapDialogRect({85, 20, 230, 13}));
    m_description =
        CreateControl<QPlainTextEdit>(this, IDC_DESCRIPTION, units.MapDialogRect({85, 40, 290, 70}));
    m_length = CreateControl<CPosLengthEdit>(this, IDC_LENGTH, units.MapDialogRect({85, 120, 60, 13}));
    m_height = CreateControl<CPosLengthEdit>(this, IDC_HEIGHT, units.MapDialogRect({85, 138, 60, 13}));
    m_width = CreateControl<CPosLengthEdit>(this, IDC_WIDTH, units.MapDialogRect({85, 156, 60, 13}));
    // The sizes a project keeps; a fuselage too short is refused by the
    // project's check, which says how long it must be.
    m_length->SetRange(0.0, kStoredLengthMM.high);
    m_height->SetRange(0.0, kStoredLengthMM.high);
    m_width->SetRange(0.0, kStoredLengthMM.high);
    m_approxHeight = qobject_cast<QLabel*>(GetDlgItem(this, IDC_APPROX_HEIGHT));
    m_approxWidth = qobject_cast<QLabel*>(GetDlgItem(this, IDC_APPROX_WIDTH));
    m_strUnit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    setTabOrder(m_name, m_description);
    setTabOrder(m_description, m_length);
    setTabOrder(m_length, m_height);
    setTabOrder(m_height, m_width);
    // Page 1 feeds no computation: an edit only marks the project unsaved.
    const auto unsaved = [this] {
        if (m_pProgetto)
            m_pProgetto->m_bModified = 1;
    };
    connect(m_name, &QLineEdit::textEdited, this, unsaved);
    connect(m_description, &QPlainTextEdit::textChanged, this, [this, unsaved] {
        if (m_description->hasFocus())
            unsaved();
    });
}

void CProgettoPageGen::DoDataExchange(bool saveAndValidate)
{
    CProgettoPageBase::DoDataExchange(saveAndValidate);
    if (!m_pProgetto)
        return;
    if (saveAndValidate) {
        m_pProgetto->m_strName = m_name->text().toStdString();
        m_pProgetto->Descrizione = m_description->toPlainText().toStdString();
    } else {
        m_name->setText(QString::fromStdString(m_pProgetto->m_strName));
        if (m_description->toPlainText().toStdString() != m_pProgetto->Descrizione)
            m_description->setPlainText(QString::fromStdString(m_pProgetto->Descrizione));
    }
    for (int id : {IDC_UNIT_LENGTH, IDC_UNIT_HEIGHT, IDC_UNIT_WIDTH})
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(m_strUnit);
}

void CProgettoPageGen::ApplySizes()
{
    if (!m_pProgetto || !IsDialogInitialized())
        return;
    UpdateData(true);
    // A size is taken only when its text was edited: the shown text is
    // rounded to the display unit, and a size left alone stays as it was.
    const std::pair<CPosLengthEdit*, double*> sizes[] = {{m_length, &m_pProgetto->LunghezzaMM},
                                                         {m_height, &m_pProgetto->AltezzaApproxMM},
                                                         {m_width, &m_pProgetto->LarghezzaApproxMM}};
    // A size taken is the text's from then on: a size refused and typed back
    // to what the page first showed is taken again.
    for (size_t i = 0; i < std::size(sizes); ++i)
        if (sizes[i].first->text() != m_shownSizes[i]) {
            *sizes[i].second = sizes[i].first->GetValue();
            m_shownSizes[i] = sizes[i].first->text();
        }
}

void CProgettoPageGen::FocusNameEdit()
{
    m_name->setFocus();
}

void CProgettoPageGen::FocusLengthEdit()
{
    m_length->setFocus();
    m_length->selectAll();
}

bool CProgettoPageGen::OnSetActive()
{
    LogCall("OnSetActive");
    m_length->SetValue(m_pProgetto->LunghezzaMM);
    m_height->SetValue(m_pProgetto->AltezzaApproxMM);
    m_width->SetValue(m_pProgetto->LarghezzaApproxMM);
    m_shownSizes = {m_length->text(), m_height->text(), m_width->text()};
    // The sizes of a new project are guesses until its outlines are drawn.
    const bool approximate = m_pProgetto->m_bNewProject && m_pProgetto->m_nLastDirection != -1;
    m_approxHeight->setVisible(approximate);
    m_approxWidth->setVisible(approximate);
    m_bActivated = 1;
    return CProgettoPageBase::OnSetActive();
}

bool CProgettoPageGen::OnKillActive()
{
    LogCall("OnKillActive");
    ApplySizes();
    return CProgettoPageBase::OnKillActive();
}
