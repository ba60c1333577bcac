/*
 * Edits the G-code output settings on a private copy, so that the writer's own object changes only
 * on OK. The constructor builds the controls and connects the clicks, OnInitDialog sets the layout
 * and shows the copy, and DoDataExchange moves values between copy and controls. Click handlers
 * first read the controls into the copy, then adjust the copy or the enabling from it. OnOK reads
 * once more, assigns the copy to the caller's object and saves it.
 */
#include "hotwire/gui/GCode4AxisDlgWnd.h"

#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/gui/CutDialogControls.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

using K = DialogControlKind;
const DialogTemplate kGCode4AxisDlgWndTemplate{
    CGCode4AxisDlg::IDD,
    {330, 252},
    {{IDC_STATIC, K::Label, {7, 7, 150, 8}},
     {IDC_STATIC, K::Label, {168, 7, 150, 8}},
     {CGCode4AxisDlgWnd::IDC_NUMBERING, K::CheckBox, {7, 74, 118, 10}},
     {IDC_STATIC, K::Label, {130, 75, 44, 8}},
     {IDC_STATIC, K::Label, {222, 75, 24, 8}},
     {CGCode4AxisDlgWnd::IDC_RELATIVE, K::CheckBox, {7, 90, 200, 10}},
     {CGCode4AxisDlgWnd::IDC_BLANKS, K::CheckBox, {7, 102, 200, 10}},
     {CGCode4AxisDlgWnd::IDC_BLANK_AFTER_G, K::CheckBox, {7, 114, 200, 10}},
     {CGCode4AxisDlgWnd::IDC_TWO_DIGITS, K::CheckBox, {7, 126, 200, 10}},
     {IDC_STATIC, K::Label, {7, 144, 110, 8}},
     {IDC_STATIC, K::Label, {7, 158, 110, 8}},
     {IDC_STATIC, K::Label, {168, 144, 110, 8}},
     {IDC_STATIC, K::Label, {168, 158, 110, 8}},
     {IDC_STATIC, K::Label, {7, 176, 110, 8}},
     {IDC_STATIC, K::Label, {168, 176, 110, 8}},
     {IDC_STATIC, K::Label, {7, 192, 130, 8}},
     {CGCode4AxisDlgWnd::IDC_COMMENTS, K::CheckBox, {7, 208, 210, 10}},
     {IDOK, K::DefPushButton, {160, 231, 50, 14}},
     {IDCANCEL, K::PushButton, {216, 231, 50, 14}},
     {IDHELP, K::PushButton, {272, 231, 50, 14}}}};

const QStringList kAxisNames{"X", "Y", "Z", "A", "B", "C", "U", "V", "W"};
const QStringList kWireCommands{"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string S(const QString& text)
{
    return text.toStdString();
}

// Any value but zero counts as set: both 1 and 2 show a tick.
void SetChecked(QCheckBox* box, int32_t value)
{
    box->setChecked(value != 0);
}

} // namespace

// The reference m_settings must stay valid as long as the dialog does, since OnOK writes through
// it. m_values starts as a copy, which is why Cancel needs no undo.
CGCode4AxisDlgWnd::CGCode4AxisDlgWnd(CGCode4AxisDlg& settings, QWidget* parent)
    : CResizableDialog(CGCode4AxisDlg::IDD, parent), m_settings(settings), m_values(settings)
{
    CreateDialogControls(this, kGCode4AxisDlgWndTemplate);
    m_header = PlaceControl<QPlainTextEdit>(this, IDC_HEADER, {7, 17, 155, 50});
    m_footer = PlaceControl<QPlainTextEdit>(this, IDC_FOOTER, {168, 17, 155, 50});
    m_firstNumber = PlaceControl<CIntEdit>(this, IDC_FIRST_NUMBER, {176, 73, 40, 12});
    m_numberStep = PlaceControl<CIntEdit>(this, IDC_NUMBER_STEP, {248, 73, 40, 12});
    // Block numbers of eight digits at most.
    m_firstNumber->SetRange(0, 99999999);
    m_numberStep->SetRange(0, 10000);
    // The order HL, VL, HR, VR must match the array of name pointers in DoDataExchange, which
    // pairs the two by index.
    m_axes[0] = PlaceEditableCombo(this, IDC_AXIS_HL, {120, 142, 40, 12}, kAxisNames);
    m_axes[1] = PlaceEditableCombo(this, IDC_AXIS_VL, {120, 156, 40, 12}, kAxisNames);
    m_axes[2] = PlaceEditableCombo(this, IDC_AXIS_HR, {282, 142, 40, 12}, kAxisNames);
    m_axes[3] = PlaceEditableCombo(this, IDC_AXIS_VR, {282, 156, 40, 12}, kAxisNames);
    m_wireOn = PlaceEditableCombo(this, IDC_WIRE_ON, {120, 174, 40, 12}, kWireCommands);
    m_wireOff = PlaceEditableCombo(this, IDC_WIRE_OFF, {282, 174, 40, 12}, kWireCommands);
    m_wait = PlaceControl<QLineEdit>(this, IDC_WAIT, {140, 190, 80, 12});
    m_prefix = PlaceControl<QLineEdit>(this, IDC_COMMENT_PREFIX, {220, 207, 40, 12});
    m_suffix = PlaceControl<QLineEdit>(this, IDC_COMMENT_SUFFIX, {264, 207, 40, 12});
    // These boxes come from the template, so the lookups work only after CreateDialogControls. The
    // casts are unchecked: each of these ids must remain a CheckBox entry there.
    m_numbering = static_cast<QCheckBox*>(GetDlgItem(this, IDC_NUMBERING));
    m_relative = static_cast<QCheckBox*>(GetDlgItem(this, IDC_RELATIVE));
    m_blanks = static_cast<QCheckBox*>(GetDlgItem(this, IDC_BLANKS));
    m_blankAfterG = static_cast<QCheckBox*>(GetDlgItem(this, IDC_BLANK_AFTER_G));
    m_twoDigits = static_cast<QCheckBox*>(GetDlgItem(this, IDC_TWO_DIGITS));
    m_comments = static_cast<QCheckBox*>(GetDlgItem(this, IDC_COMMENTS));

    // The clicked signal comes from the user and not from setChecked, so showing values in
    // DoDataExchange does not run these handlers again. The read comes first here because
    // UpdateNumberingEdits looks at m_values, not at the box.
    connect(m_numbering, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        UpdateNumberingEdits();
    });
    connect(m_blanks, &QCheckBox::clicked, this, [this] { OnBlankOption(m_blanks); });
    connect(m_blankAfterG, &QCheckBox::clicked, this, [this] { OnBlankOption(m_blankAfterG); });
}

void CGCode4AxisDlgWnd::DoDataExchange(bool saveAndValidate)
{
    CResizableDialog::DoDataExchange(saveAndValidate);
    CGCode4AxisDlg& s = m_values;
    // Pointers to the four names let one loop serve each direction; the order is that of m_axes.
    std::string* const axes[4] = {&s.m_strNomeAsseHL, &s.m_strNomeAsseVL, &s.m_strNomeAsseHR,
                                  &s.m_strNomeAsseVR};
    if (saveAndValidate) {
        s.m_strHeader = PlainTextWithCrLf(m_header);
        s.m_strFooter = PlainTextWithCrLf(m_footer);
        s.m_bAbilitaNumBlocchi = m_numbering->isChecked();
        s.m_nNumBloccoIniziale = m_firstNumber->GetValue();
        s.m_nNumBloccoPasso = m_numberStep->GetValue();
        s.m_bCoordRelative = m_relative->isChecked();
        s.m_bAddSpazio = m_blanks->isChecked();
        s.m_bAddSpazioDopoG = m_blankAfterG->isChecked();
        s.m_bUsaGXX = m_twoDigits->isChecked();
        for (int i = 0; i < 4; ++i)
            *axes[i] = S(m_axes[i]->currentText());
        s.m_strNomeFiloOn = S(m_wireOn->currentText());
        s.m_strNomeFiloOff = S(m_wireOff->currentText());
        s.m_strComandoWaitRiscaldamento = S(m_wait->text());
        s.m_bAddCommenti = m_comments->isChecked();
        s.m_strPrefissoCommento = S(m_prefix->text());
        s.m_strPostfissoCommento = S(m_suffix->text());
        return;
    }
    SetPlainTextFromCrLf(m_header, s.m_strHeader);
    SetPlainTextFromCrLf(m_footer, s.m_strFooter);
    SetChecked(m_numbering, s.m_bAbilitaNumBlocchi);
    m_firstNumber->SetValue(s.m_nNumBloccoIniziale);
    m_numberStep->SetValue(s.m_nNumBloccoPasso);
    SetChecked(m_relative, s.m_bCoordRelative);
    SetChecked(m_blanks, s.m_bAddSpazio);
    SetChecked(m_blankAfterG, s.m_bAddSpazioDopoG);
    SetChecked(m_twoDigits, s.m_bUsaGXX);
    // The combos are editable, so setCurrentText shows a stored name even when it is not in the
    // list, and currentText gives back whatever was typed.
    for (int i = 0; i < 4; ++i)
        m_axes[i]->setCurrentText(Q(*axes[i]));
    m_wireOn->setCurrentText(Q(s.m_strNomeFiloOn));
    m_wireOff->setCurrentText(Q(s.m_strNomeFiloOff));
    m_wait->setText(Q(s.m_strComandoWaitRiscaldamento));
    SetChecked(m_comments, s.m_bAddCommenti);
    m_prefix->setText(Q(s.m_strPrefissoCommento));
    m_suffix->setText(Q(s.m_strPostfissoCommento));
}

bool CGCode4AxisDlgWnd::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    // The texts grow with the dialog; what stands below them keeps to the bottom.
    const int textsBottom = m_header->geometry().bottom();
    // Only direct children are taken, which leaves out the inner widgets of combos and text edits.
    // In template units the texts end at 67, so the numbering box at 74 is tied to the bottom,
    // while the labels at 7 are not. OK, Cancel and Help are skipped because AnchorDialogButtons
    // ties them to the right corner.
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int id = GetCtrlId(control);
        if (id != IDOK && id != IDCANCEL && id != IDHELP && control->geometry().top() > textsBottom)
            AddAnchor(control, AnchorBottomLeft);
    }
    AnchorDialogButtons(*this, this);
    // The two texts share added width at the 50 percent line. When the dialog grows by 100 pixels,
    // the header widens by 50, and the footer moves right by 50 and widens by 50. Both take the
    // full added height.
    AddAnchor(m_header, AnchorTopLeft, {50, 100});
    AddAnchor(m_footer, {50, 0}, AnchorBottomRight);
    // The footer's label stands over it.
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A control matches when it ends above the footer and starts no further left than it. The
        // label at 168, 7 does; the header's label at 7, 7 fails the second test and keeps its
        // place.
        if (control->geometry().bottom() < m_footer->geometry().top() &&
            control->geometry().left() >= m_footer->geometry().left())
            AddAnchor(control, {50, 0});
    }
    // Subtracting the middle of the dialog's own rectangle turns the screen's centre into a top
    // left corner: centre 960 and width 600 give a left edge near 660. Without a primary screen
    // the position is left alone.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    UpdateData(false);
    UpdateNumberingEdits();
    return true;
}

void CGCode4AxisDlgWnd::UpdateNumberingEdits()
{
    const bool on = m_values.m_bAbilitaNumBlocchi != 0;
    m_firstNumber->setEnabled(on);
    m_numberStep->setEnabled(on);
}

// Keeps at most one of the two blank options set; both may be off, so a click that clears a box
// needs no more work. The full read before the change matters: UpdateData(false) rewrites every
// control from m_values and would otherwise discard text typed since the last read.
void CGCode4AxisDlgWnd::OnBlankOption(QCheckBox* clicked)
{
    if (!clicked->isChecked())
        return;
    UpdateData(true);
    if (clicked == m_blanks)
        m_values.m_bAddSpazioDopoG = 0;
    else
        m_values.m_bAddSpazio = 0;
    UpdateData(false);
}

// The copy is assigned before SaveSettings, because the save runs on the caller's object and must
// see the new values.
void CGCode4AxisDlgWnd::OnOK()
{
    UpdateData(true);
    m_settings = m_values;
    m_settings.SaveSettings();
    CResizableDialog::OnOK();
}
