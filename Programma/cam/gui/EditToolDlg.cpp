/*
 * Edits a copy of a tool: m_tool keeps the sizes and rates in fixed internal units, and the fields
 * show them in the units chosen for the tool. Typing in a shape field reads the fields into
 * m_tool, fits the dependent sizes to the typed one and rewrites the other shape fields; a new
 * type or unit rewrites all the number fields. m_nUpdating is above 0 while the code itself writes
 * to the controls, so that the signals this causes are not taken for typing. OK reads everything
 * again and closes only when the tool passes its check and, if it has no outline, the user agrees.
 */
#include "cam/gui/EditToolDlg.h"

#include "cam/gui/CamDialogControls.h"
#include "cam/values/ToolValues.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/list/DDKCurves.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using K = DialogControlKind;
// Holds only the labels, the description and the buttons; the constructor places the other
// controls beside them. A label stands 2 units below the top of its field, as the first shape row
// does with its label at 113 and its edit at 111, so a row moved here must be moved there too.
const DialogTemplate kEditToolDlgTemplate{CEditToolDlg::IDD,
                                          {400, 250},
                                          {{IDC_STATIC, K::Label, {7, 9, 60, 8}},
                                           {CEditToolDlg::IDC_DESCRIPTION, K::Edit, {70, 7, 150, 12}},
                                           {IDC_STATIC, K::Label, {7, 25, 60, 8}},
                                           {IDC_STATIC, K::Label, {7, 43, 60, 8}},
                                           {IDC_STATIC, K::Label, {7, 59, 60, 8}},
                                           {IDC_STATIC, K::Label, {7, 75, 60, 8}},
                                           {IDC_STATIC, K::Label, {7, 97, 80, 8}},
                                           {CEditToolDlg::IDC_ROW1_LABEL, K::Label, {7, 113, 80, 8}},
                                           {CEditToolDlg::IDC_ROW2_LABEL, K::Label, {7, 129, 80, 8}},
                                           {CEditToolDlg::IDC_ROW3_LABEL, K::Label, {7, 145, 80, 8}},
                                           {CEditToolDlg::IDC_ROW4_LABEL, K::Label, {7, 161, 80, 8}},
                                           {IDC_STATIC, K::Label, {150, 97, 85, 8}},
                                           {CEditToolDlg::IDC_STEPOVER_LABEL, K::Label, {150, 113, 85, 8}},
                                           {CEditToolDlg::IDC_SPINDLE_LABEL, K::Label, {150, 129, 85, 8}},
                                           {CEditToolDlg::IDC_FEED_LABEL, K::Label, {150, 145, 85, 8}},
                                           {CEditToolDlg::IDC_PLUNGE_LABEL, K::Label, {150, 161, 85, 8}},
                                           {IDC_STATIC, K::Label, {7, 178, 60, 8}},
                                           {IDOK, K::DefPushButton, {233, 229, 50, 14}},
                                           {IDCANCEL, K::PushButton, {288, 229, 50, 14}},
                                           {IDHELP, K::PushButton, {343, 229, 50, 14}}}};

using Row = ToolRow;
using TypeRows = SToolTypeRows;

// The derived flute length and an unused row have no field of their own and give none, which makes
// the couplings treat nothing as typed.
ToolField FieldOf(Row row)
{
    switch (row) {
    case Row::tipRadius:
        return ToolField::tipRadius;
    case Row::angle:
        return ToolField::angle;
    case Row::flatRadius:
        return ToolField::flatRadius;
    case Row::innerDiameter:
        return ToolField::innerDiameter;
    case Row::step:
        return ToolField::step;
    case Row::height:
        return ToolField::height;
    case Row::minorHeight:
        return ToolField::minorHeight;
    default:
        return ToolField::none;
    }
}

} // namespace

CEditToolDlg::CEditToolDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    // The template's controls must exist before GetDlgItem looks them up below.
    CreateDialogControls(this, kEditToolDlgTemplate);
    m_description = static_cast<QLineEdit*>(GetDlgItem(this, IDC_DESCRIPTION));
    m_cbType = PlaceCamControl<CComboBoxSuper>(this, IDC_TYPE, {70, 23, 150, 14});
    m_editNumber = PlaceCamControl<CUIntEdit>(this, IDC_NUMBER, {70, 41, 40, 12});
    m_cbUnits = PlaceCamControl<QComboBox>(this, IDC_UNITS, {70, 57, 70, 14});
    // The combos are filled before their signals are connected, so the index change caused by the
    // first item reaches no handler.
    FillComboFromDialogTexts(m_cbUnits, IDD, kListTextItem, 2);
    m_cbRateUnits = PlaceCamControl<QComboBox>(this, IDC_RATE_UNITS, {70, 73, 70, 14});
    FillComboFromDialogTexts(m_cbRateUnits, IDD, kListTextItem + 0x10, 6);
    m_editDiameter = PlaceCamControl<CPosRealEdit>(this, IDC_DIAMETER, {90, 95, 50, 12});
    for (int i = 0; i < 4; ++i) {
        // The ids of the four edits must be consecutive from IDC_ROW1, while those of the labels
        // are listed one by one. The third edit, i = 2, stands at 111 + 32 = 143.
        m_editRows[i] = PlaceCamControl<CPosRealEdit>(this, IDC_ROW1 + i, {90, 111 + 16 * i, 50, 12});
        static const int labels[4] = {IDC_ROW1_LABEL, IDC_ROW2_LABEL, IDC_ROW3_LABEL, IDC_ROW4_LABEL};
        m_lblRows[i] = static_cast<QLabel*>(GetDlgItem(this, labels[i]));
    }
    m_editStepDown = PlaceCamControl<CPosRealEdit>(this, IDC_STEPDOWN, {238, 95, 50, 12});
    m_editStepOver = PlaceCamControl<CPosRealEdit>(this, IDC_STEPOVER, {238, 111, 50, 12});
    m_editSpindle = PlaceCamControl<CPosRealEdit>(this, IDC_SPINDLE, {238, 127, 50, 12});
    m_editFeedRate = PlaceCamControl<CPosRealEdit>(this, IDC_FEED, {238, 143, 50, 12});
    m_editPlungeRate = PlaceCamControl<CPosRealEdit>(this, IDC_PLUNGE, {238, 159, 50, 12});
    m_lblFeedRate = static_cast<QLabel*>(GetDlgItem(this, IDC_FEED_LABEL));
    m_lblPlungeRate = static_cast<QLabel*>(GetDlgItem(this, IDC_PLUNGE_LABEL));
    m_notes = PlaceCamControl<QPlainTextEdit>(this, IDC_NOTES, {7, 188, 286, 34});
    m_picType = PlaceCamControl<CCamPicture>(this, IDC_TYPE_PICTURE, {300, 7, 93, 120});
    m_picProfile = PlaceCamControl<CCamPicture>(this, IDC_PROFILE_PICTURE, {300, 132, 93, 90});
    // Both painters read m_tool at the moment of painting, so a repaint request is enough to show
    // a changed tool.
    m_picType->SetPainter([this](QPainter& p, const QRect& r) { DrawTypeDiagram(p, r, m_tool.m_nType); });
    m_picProfile->SetPainter([this](QPainter& p, const QRect& r) { DrawToolProfile(p, r, m_tool); });

    connect(m_cbType, &QComboBox::currentIndexChanged, this, [this] {
        if (IsDialogInitialized() && m_nUpdating == 0)
            OnSelchangeType();
    });
    // The stored sizes do not depend on the unit chosen, so only the decimals and the shown
    // figures are redone. The fields must not be read between setting the unit and ShowValues, or
    // the old figures would be converted by the new unit.
    connect(m_cbUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsDialogInitialized() || m_nUpdating)
            return;
        m_tool.m_nUnits = m_cbUnits->currentIndex();
        UpdateLengthDecimals();
        ShowValues(nullptr);
    });
    connect(m_cbRateUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsDialogInitialized() || m_nUpdating)
            return;
        m_tool.m_nRateUnits = m_cbRateUnits->currentIndex();
        UpdateRateUnits();
        ShowValues(nullptr);
    });
    // Each shape field passes itself to the handler, which needs to know the typed one to leave
    // its text alone.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_editDiameter), static_cast<QLineEdit*>(m_editRows[0]),
                            static_cast<QLineEdit*>(m_editRows[1]), static_cast<QLineEdit*>(m_editRows[2]),
                            static_cast<QLineEdit*>(m_editRows[3])})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { OnChangeShapeValue(edit); });
    // These values determine no other field, so they are stored as typed and nothing is written
    // back.
    for (QLineEdit* edit : {m_editStepDown, m_editStepOver, m_editSpindle, m_editFeedRate, m_editPlungeRate})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (IsDialogInitialized())
                ReadValues();
        });
    connect(m_description, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
}

void CEditToolDlg::DoDataExchange(bool saveAndValidate)
{
    // Only the texts and the combo choices pass through here; the numbers go through ReadValues
    // and ShowValues.
    if (saveAndValidate) {
        m_tool.m_strDescription = m_description->text().toStdString();
        m_tool.m_nType = m_cbType->currentIndex();
        m_tool.m_nUnits = m_cbUnits->currentIndex();
        m_tool.m_nRateUnits = m_cbRateUnits->currentIndex();
        m_tool.m_strNotes = m_notes->toPlainText().toStdString();
        return;
    }
    // The type is not selected here, because its list is filled later, in OnInitDialog. The guard
    // is a counter, so that blocks like this one can be nested.
    ++m_nUpdating;
    m_description->setText(QString::fromStdString(m_tool.m_strDescription));
    m_cbUnits->setCurrentIndex(m_tool.m_nUnits);
    m_cbRateUnits->setCurrentIndex(m_tool.m_nRateUnits);
    m_notes->setPlainText(QString::fromStdString(m_tool.m_strNotes));
    --m_nUpdating;
}

bool CEditToolDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // A group or an undefined tool opens as a ball nose.
    if (m_tool.m_nType < 0)
        m_tool.m_nType = TOOL_BALL_NOSE;
    // The template's captions are kept as prefixes. UpdateRateUnits builds each label from them
    // anew; appending to the label's current text would pile up the units.
    m_strFeedLabel = m_lblFeedRate->text();
    m_strPlungeLabel = m_lblPlungeRate->text();
    FillTypeCombo();
    ++m_nUpdating;
    m_cbType->setCurrentIndex(m_tool.m_nType);
    --m_nUpdating;
    ShowShapeRows();
    // The decimals of lengths and rates must be known before ShowValues formats the numbers with
    // them.
    UpdateLengthDecimals();
    UpdateRateUnits();
    ShowValues(nullptr);
    UpdateOkButton();
    return true;
}

void CEditToolDlg::FillTypeCombo()
{
    std::vector<QImage> pictures;
    // Position 0 of the list holds picture 1, which matches TypePictureIndex: type 3 takes
    // position 3, thus picture 4, drawn from type 3, while type 9 takes position 7, the shared
    // router bit.
    for (int i = 1; i <= 8; ++i)
        pictures.push_back(CutterPicture(i));
    m_cbType->SetImageList(std::move(pictures));
    m_cbType->SetColumnCount(1);
    m_cbType->SetColumnWidth(0, 100);
    // Clearing and refilling moves the current index, which would otherwise look like a choice by
    // the user.
    ++m_nUpdating;
    m_cbType->clear();
    // The types are added in order without gaps, because DoDataExchange stores the combo's index
    // as the type.
    for (int type = 0; type < TOOL_TYPE_COUNT; ++type) {
        m_cbType->addItem(LoadQString(CTool::TypeNameId(type)));
        m_cbType->SetItemImage(type, TypePictureIndex(type));
    }
    --m_nUpdating;
}

void CEditToolDlg::ShowShapeRows()
{
    // Every row is unlocked first, so that one that showed the flute length for the former type
    // does not stay locked for the new one.
    for (CPosRealEdit* edit : m_editRows) {
        edit->setEnabled(true);
        edit->setReadOnly(false);
    }
    if (m_tool.m_nType < 0 || m_tool.m_nType >= TOOL_TYPE_COUNT)
        return;
    // The four boxes have no fixed meaning: the type's table decides which size each one holds,
    // and ShowValues, ReadValues and TypedField look it up in the same table.
    const TypeRows& rows = ToolRowsOfType(m_tool.m_nType);
    for (int i = 0; i < 4; ++i) {
        const bool shown = rows.rows[i].row != Row::none;
        m_lblRows[i]->setVisible(shown);
        m_editRows[i]->setVisible(shown);
        if (!shown)
            continue;
        m_lblRows[i]->setText(LoadQString(rows.rows[i].caption));
        // The flute length is derived: shown, never typed.
        m_editRows[i]->setEnabled(rows.rows[i].row != Row::flute);
        m_editRows[i]->setReadOnly(rows.rows[i].row == Row::flute);
    }
}

void CEditToolDlg::UpdateLengthDecimals()
{
    // This is the base figure: the steps are shown with one decimal more and the flute length with
    // two more, so 2 gives 3 and 4, and 5 gives 6 and 7.
    m_nLengthDecimals = m_tool.m_nUnits == 1 ? 5 : 2;
}

void CEditToolDlg::UpdateRateUnits()
{
    switch (m_tool.m_nRateUnits) {
    case 1:
    case 2:
        m_nRateDecimals = 2;
        break;
    case 3:
        m_nRateDecimals = 4;
        break;
    case 0:
    case 4:
    case 5:
        m_nRateDecimals = 3;
        break;
    // An index outside the list leaves the decimals as they were.
    default:
        break;
    }
    // The name is read from the combo, so its selection must be set before this is called.
    const QString unit = m_cbRateUnits->currentText();
    m_lblFeedRate->setText(m_strFeedLabel + unit + QStringLiteral(" :"));
    m_lblPlungeRate->setText(m_strPlungeLabel + unit + QStringLiteral(" :"));
}

// The limits are expressed in the units shown, and those of the shape rows depend on the type as
// well. ShowValues therefore sets them again on each call, before it writes a value.
void CEditToolDlg::SetFieldRanges()
{
    // A size, step or rate is not kept nearer 0 than kToolSmallestValue (0
    // itself is refused at OK with its own reason); sizes reach CTool::kMaxSize.
    const CTool& t = m_tool;
    const std::string length = m_cbUnits->currentText().toStdString();
    const std::string rate = m_cbRateUnits->currentText().toStdString();
    const double most = std::numeric_limits<double>::max();
    const auto set = [](CPosRealEdit* edit, double highest, double smallest, const std::string& unit) {
        edit->SetRange(0.0, highest);
        edit->SetSmallest(smallest);
        edit->SetUnitName(unit);
    };
    for (CPosRealEdit* edit : {m_editDiameter, m_editStepDown, m_editStepOver})
        set(edit, t.ToToolUnits(CTool::kMaxSize), t.ToToolUnits(kToolSmallestValue), length);
    set(m_editSpindle, most, kToolSmallestValue, "rpm");
    // Rates, like the spindle speed, have no upper limit short of the largest double; only the
    // smallest value is converted to the chosen rate unit.
    for (CPosRealEdit* edit : {m_editFeedRate, m_editPlungeRate})
        set(edit, most, t.RateToToolUnits(kToolSmallestValue), rate);
    if (t.m_nType < 0 || t.m_nType >= TOOL_TYPE_COUNT)
        return;
    const TypeRows& rows = ToolRowsOfType(t.m_nType);
    for (int i = 0; i < 4; ++i) {
        // The same box may be an angle for one type and a length for another. An angle ends at 180
        // degrees and is not converted; a length ends at the largest tool size in the tool's
        // units.
        const bool angle = rows.rows[i].row == Row::angle;
        set(m_editRows[i], angle ? 180.0 : t.ToToolUnits(CTool::kMaxSize), 0.0, angle ? "°" : length);
    }
}

// Couples the sizes in m_tool and then writes them to the fields. focused is the shape field being
// typed in, or null to rewrite everything, as after a change of type or unit.
void CEditToolDlg::ShowValues(const QWidget* focused)
{
    ++m_nUpdating;
    SetFieldRanges();
    CTool& t = m_tool;
    const int ld = m_nLengthDecimals;
    m_editNumber->SetValue(t.m_nNumber);
    const TypeRows& rows = ToolRowsOfType(t.m_nType);
    // This changes m_tool itself, not just the display. Naming the typed field tells the couplings
    // which size the others have to follow.
    ApplyToolCouplings(t, TypedField(focused));
    // The typed field is passed over, since a formatted number would replace the text under the
    // user's cursor.
    if (focused != m_editDiameter)
        m_editDiameter->SetValue(t.ToToolUnits(t.m_dDiameter), ld);
    // A keystroke in the shape couples only the shape: the other fields keep
    // what was typed in them.
    if (!focused) {
        m_editStepDown->SetValue(t.ToToolUnits(t.m_dStepDown), ld + 1);
        m_editStepOver->SetValue(t.ToToolUnits(t.m_dStepOver), ld + 1);
        m_editSpindle->SetValue(t.m_dSpindleSpeed, 1);
        m_editFeedRate->SetValue(t.RateToToolUnits(t.m_dFeedRate), m_nRateDecimals);
        m_editPlungeRate->SetValue(t.RateToToolUnits(t.m_dPlungeRate), m_nRateDecimals);
    }
    for (int i = 0; i < 4; ++i) {
        const Row row = rows.rows[i].row;
        // The flute length is written even if its row has the focus, because its value is always
        // derived.
        if (row == Row::none || (focused == m_editRows[i] && row != Row::flute))
            continue;
        const double value = ToolRowValue(t, row);
        if (row == Row::angle)
            m_editRows[i]->SetValue(value, ld);
        else
            m_editRows[i]->SetValue(t.ToToolUnits(value), row == Row::flute ? ld + 2 : ld);
    }
    --m_nUpdating;
}

void CEditToolDlg::ReadValues()
{
    // While ShowValues is writing, some fields hold new figures and others old ones. Each write
    // can signal a change and lead here, and reading then would put the stale figures back into
    // m_tool.
    if (m_nUpdating)
        return;
    CTool& t = m_tool;
    t.m_nNumber = m_editNumber->GetValue();
    t.m_dDiameter = t.FromToolUnits(m_editDiameter->GetValue());
    t.m_dStepDown = t.FromToolUnits(m_editStepDown->GetValue());
    t.m_dStepOver = t.FromToolUnits(m_editStepOver->GetValue());
    t.m_dSpindleSpeed = m_editSpindle->GetValue();
    t.m_dFeedRate = t.RateFromToolUnits(m_editFeedRate->GetValue());
    t.m_dPlungeRate = t.RateFromToolUnits(m_editPlungeRate->GetValue());
    // Types 0 and 1 take only the diameter from the shape fields; their rows are not read back.
    if (t.m_nType < 2)
        return;
    const TypeRows& rows = ToolRowsOfType(t.m_nType);
    for (int i = 0; i < 4; ++i) {
        const Row row = rows.rows[i].row;
        if (row == Row::none)
            continue;
        const double typed = m_editRows[i]->GetValue();
        // ToolRowValue gives a reference into the tool, so the assignment stores the size
        // directly. Angles are in degrees whatever length unit is chosen.
        ToolRowValue(t, row) = row == Row::angle ? typed : t.FromToolUnits(typed);
    }
}

void CEditToolDlg::UpdateOkButton()
{
    // Only an empty text disables OK; a description of spaces is accepted.
    GetDlgItem(this, IDOK)->setEnabled(!m_description->text().isEmpty());
}

void CEditToolDlg::RepaintPictures()
{
    m_picType->update();
    m_picProfile->update();
}

void CEditToolDlg::OnSelchangeType()
{
    // The new type must be in m_tool before the rows are laid out for it. ReadValues is not called
    // at this point, because the boxes still show the former type's sizes: a 30 typed as an angle
    // could be stored as a radius.
    UpdateData(true);
    ShowShapeRows();
    ShowValues(nullptr);
    RepaintPictures();
}

// Finds the size a box stands for under the current type. Null or a control outside the shape
// gives none, which ShowValues relies on for a full rewrite.
ToolField CEditToolDlg::TypedField(const QWidget* edit) const
{
    if (edit == m_editDiameter)
        return ToolField::diameter;
    const TypeRows& rows = ToolRowsOfType(m_tool.m_nType);
    for (int i = 0; i < 4; ++i)
        if (edit == m_editRows[i])
            return FieldOf(rows.rows[i].row);
    return ToolField::none;
}

void CEditToolDlg::OnChangeShapeValue(const QWidget* edit)
{
    // The check that follows passes over hidden rows and the disabled flute row, so a leftover
    // text in a row the type does not use cannot block the coupling.
    if (m_nUpdating || !IsDialogInitialized())
        return;
    // While a shape field holds what is no value of it, nothing is coupled
    // to it: OK refuses it with the reason, and the other fields stay.
    for (const CPosRealEdit* shape :
         {m_editDiameter, m_editRows[0], m_editRows[1], m_editRows[2], m_editRows[3]})
        if (shape->isVisible() && shape->isEnabled() && shape->RefusalId() != 0)
            return;
    ReadValues();
    // Nor is a shape coupled that no tool can have (a diameter beyond what a
    // machine reaches from a radius typed on the way to another number).
    CTool coupled = m_tool;
    // The coupling alters the tool it is given, so it is tried on a copy. If the result is
    // impossible, m_tool keeps the sizes just read and the other fields stay as they are.
    ApplyToolCouplings(coupled, TypedField(edit));
    if (coupled.HasPossibleSize())
        ShowValues(edit);
    // The type diagram needs no repaint, as it draws a sample that depends only on the type.
    m_picProfile->update();
}

void CEditToolDlg::OnOK()
{
    // Two steps are needed: UpdateData fetches the texts and the combo choices, including the
    // units, and ReadValues then converts the numbers by those units.
    UpdateData(true);
    ReadValues();
    int failed = -1;
    if (const int message = CheckToolOk(m_tool, &failed)) {
        // The order must match the index that CheckToolOk leaves in failed: 0 is the diameter, 3
        // the spindle speed, 5 the plunge rate. A bad shape size has its own code and starts from
        // the diameter.
        QWidget* const edits[6] = {m_editDiameter, m_editStepDown, m_editStepOver,
                                   m_editSpindle,  m_editFeedRate, m_editPlungeRate};
        QWidget* focus = failed == kShapeSizeFailed ? m_editDiameter : edits[failed];
        if (failed == kShapeSizeFailed) {
            // The row shown for the size out of range, if the type shows it.
            const TypeRows& rows = ToolRowsOfType(m_tool.m_nType);
            // Going upwards lets the topmost bad row win: with rows 0 and 2 both out of range, the
            // focus is set to row 2 and then to row 0.
            for (int i = 3; i >= 0; --i) {
                const Row row = rows.rows[i].row;
                if (row != Row::none && row != Row::angle && row != Row::flute) {
                    const double size = ToolRowValue(m_tool, row);
                    // Written as a negated range so that a value that is not a number counts as
                    // out of range too.
                    if (!(size >= 0 && size <= CTool::kMaxSize))
                        focus = m_editRows[i];
                }
            }
        }
        focus->setFocus();
        std::string text;
        if (message != kBelowSmallestMessage) {
            text = FormatC(LoadString(message).c_str(), int(CTool::kMaxSize));
        } else {
            // The smallest value in the units the field is typed in.
            double least = kToolSmallestValue;
            std::string unit = "rpm";
            // Indices 0 to 2 are lengths and those above 3 are rates; the spindle speed, 3, keeps
            // the unconverted value and "rpm".
            if (failed < 3) {
                least = m_tool.ToToolUnits(least);
                unit = m_cbUnits->currentText().toStdString();
            } else if (failed > 3) {
                least = m_tool.RateToToolUnits(least);
                unit = m_cbRateUnits->currentText().toStdString();
            }
            // Enough decimals to reach the first digit that is not zero: for 0.004 the logarithm
            // gives 2.4, rounded up to 3, and the text reads 0.004. A value of 1 or more gets
            // none.
            const int decimals = std::clamp(int(std::ceil(-std::log10(least))), 0, 15);
            const std::string typed = static_cast<QLineEdit*>(focus)->text().trimmed().toStdString();
            const std::string smallest = FormatC("%.*f %s", decimals, least, unit.c_str());
            text = FormatC(LoadString(message).c_str(), typed.c_str(), smallest.c_str());
        }
        AfxMessageBox(text, MB_OK | MB_ICONERROR, message);
        return;
    }
    CDDKCurves profile;
    m_tool.BuildProfile(profile);
    // A tool without an outline may still be kept, but only after Yes; any other answer leaves the
    // dialog open with the entries in place.
    if (profile.GetCount() == 0 && AfxMessageBox(64305, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}
