// The cutting properties page of the parts-milling export wizard: tools,
// engraving, heights, home position and bridges.
#include "cam/values/BridgeValues.h"
#include "cam/window/CamHandOver.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "fuselage/gui/export/ExportCamWizardSheet.h"
#include "fuselage/gui/export/ExportControls.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// The dialog whose texts label this page's controls.
constexpr unsigned kPage = 543;
constexpr int kUndefinedTool = 64317;
constexpr int kSafeZCorrected = 64383;
constexpr int kNoCuttingTool = 64384;
constexpr int kNoEngravingTool = 64385;
constexpr int kSafeZTooLow = 64325;
constexpr int kDepthDecimals = 2;
constexpr int kHeightDecimals = 3;
// Heights and places up to a kilometre from the origin.
constexpr double kLargestHeight = 1e6;

std::string Trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// Grey stands for a tool not in use now, red for one still to be chosen, blue for a named one.
// Grey wins over red, so an unnamed engraving tool does not alarm while engraving is off.
void ShowToolName(QLabel* label, const CTool& tool, bool enabled)
{
    // A description of blanks alone counts as no tool, the same test that ReadCutting uses to
    // refuse the page.
    const std::string name = Trimmed(tool.m_strDescription);
    label->setText(QString::fromStdString(name.empty() ? LoadString(kUndefinedTool) : name));
    const char* colour = !enabled ? "rgb(128,128,128)" : name.empty() ? "red" : "blue";
    label->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colour)));
}

std::string Length(double mm)
{
    return DisplayUnits().FormatValueWithUnit(mm, 2, 3);
}

} // namespace

// Creates the controls, connects them, fills them from m_settings and lays them out, in that
// order. The controls must all exist before the values are set, because setChecked can emit
// toggled, whose handlers reach the tool names, the depth field and the bridge button.
QWidget* CExportCamWizardSheet::BuildCuttingPage()
{
    auto* page = new QWidget(this);
    const unsigned d = kPage;
    m_cuttingName = PlainControl<QLabel>(page, 2193);
    auto* selectCutting = TextControl<QPushButton>(page, d, 2194);
    auto* editCutting = TextControl<QPushButton>(page, d, 2195);
    m_engrave = TextControl<QCheckBox>(page, d, 1170);
    m_engravingName = PlainControl<QLabel>(page, 2196);
    m_engravingButtons[0] = TextControl<QPushButton>(page, d, 2197);
    m_engravingButtons[1] = TextControl<QPushButton>(page, d, 2198);
    // The engraving depth cannot be negative, while the safe Z and the home position may lie on
    // either side of the origin.
    m_depth = LengthField(page, 1171, kDepthDecimals, 0.0, kLargestHeight);
    m_safeZ = LengthField(page, 2188, kHeightDecimals, -kLargestHeight, kLargestHeight);
    for (int i = 0; i < 3; ++i)
        m_home[i] = LengthField(page, unsigned(2189 + i), kHeightDecimals, -kLargestHeight, kLargestHeight);
    m_status = PlainControl<QLabel>(page, 1196);
    m_bridges = TextControl<QCheckBox>(page, d, 1172);
    m_bridgesText = PlainControl<QLabel>(page, 1174);
    m_editBridges = TextControl<QPushButton>(page, d, 1173);

    // The tool is taken by reference, so the dialog works directly on the one in m_settings. The
    // connections below capture this lambda by value, as the local is gone by the time a button is
    // clicked.
    auto select = [this](CTool& tool) {
        if (m_services.selectTool(tool, this))
            UpdateCuttingEnabling();
    };
    auto edit = [this](CTool& tool) {
        if (m_services.editTool(tool, this))
            UpdateCuttingEnabling();
    };
    connect(selectCutting, &QPushButton::clicked, this, [this, select] { select(m_settings.cuttingTool); });
    connect(editCutting, &QPushButton::clicked, this, [this, edit] { edit(m_settings.cuttingTool); });
    connect(m_engravingButtons[0], &QPushButton::clicked, this,
            [this, select] { select(m_settings.engravingTool); });
    connect(m_engravingButtons[1], &QPushButton::clicked, this,
            [this, edit] { edit(m_settings.engravingTool); });
    connect(m_engrave, &QCheckBox::toggled, this, &CExportCamWizardSheet::UpdateCuttingEnabling);
    // The setting is stored at once because ShowBridges builds its text from m_settings, not from
    // the box. The engraving box has no such text, and ReadCutting collects it.
    connect(m_bridges, &QCheckBox::toggled, this, [this] {
        m_settings.bridges = m_bridges->isChecked();
        ShowBridges();
        UpdateCuttingEnabling();
    });
    connect(m_editBridges, &QPushButton::clicked, this, [this] {
        CExportCamSettings& s = m_settings;
        // The values are listed by position, so their order must match the fields of
        // CBridgeWizardValues. The dialog edits this copy, and m_settings stays as it was when the
        // service returns false.
        CBridgeWizardValues v{s.bridgeMode,     s.bridgeCount,  s.bridgeMin,   s.bridgeMax,
                              s.bridgeDistance, s.bridgeLength, s.bridgeHeight};
        if (!m_services.bridges(v, this))
            return;
        s.bridgeMode = v.mode;
        s.bridgeCount = v.count;
        s.bridgeMin = v.minCount;
        s.bridgeMax = v.maxCount;
        s.bridgeDistance = v.distance;
        s.bridgeLength = v.length;
        s.bridgeHeight = v.height;
        ShowBridges();
        UpdateCuttingEnabling();
    });

    m_engrave->setChecked(m_settings.engraving);
    m_depth->SetValue(m_settings.engravingDepth, kDepthDecimals);
    m_safeZ->SetValue(m_settings.safeZ, kHeightDecimals);
    const double home[3] = {m_settings.homeX, m_settings.homeY, m_settings.homeZ};
    for (int i = 0; i < 3; ++i)
        m_home[i]->SetValue(home[i], kHeightDecimals);
    m_bridges->setChecked(m_settings.bridges);

    auto* grid = new QGridLayout(page);
    int row = 0;
    grid->addWidget(new QLabel(DialogText(d, kUnnamedTextItem), page), row, 0);
    grid->addWidget(m_cuttingName, row, 1);
    grid->addWidget(selectCutting, row, 2);
    grid->addWidget(editCutting, row++, 3);
    grid->addWidget(m_engrave, row++, 0, 1, 4);
    grid->addWidget(new QLabel(DialogText(d, kUnnamedTextItem + 1), page), row, 0);
    grid->addWidget(m_engravingName, row, 1);
    grid->addWidget(m_engravingButtons[0], row, 2);
    grid->addWidget(m_engravingButtons[1], row++, 3);
    // The order must follow the dialog's unnamed texts: the field at position i is labelled by
    // text kUnnamedTextItem + 2 + i, the first two texts belonging to the tool rows.
    CLengthEdit* edits[] = {m_depth, m_safeZ, m_home[0], m_home[1], m_home[2]};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(DialogText(d, kUnnamedTextItem + 2 + unsigned(i)), page), row, 0);
        grid->addWidget(edits[i], row++, 1);
    }
    grid->addWidget(m_status, row++, 0, 1, 4);
    grid->addWidget(m_bridges, row++, 0, 1, 4);
    grid->addWidget(m_bridgesText, row, 0, 1, 3);
    grid->addWidget(m_editBridges, row++, 3);
    grid->setRowStretch(row, 1);
    return page;
}

// Describes the bridges in one line: off, by count in mode 0, or by distance in the other modes.
// The strings made by Length are temporaries that live until FormatC returns, so their c_str()
// pointers may be passed but not kept.
void CExportCamWizardSheet::ShowBridges()
{
    const CExportCamSettings& s = m_settings;
    std::string text;
    if (!s.bridges)
        text = LoadString(64386);
    else if (s.bridgeMode == 0)
        text = FormatC(LoadString(64387).c_str(), s.bridgeCount, Length(s.bridgeLength).c_str(),
                       Length(s.bridgeHeight).c_str());
    else
        text = FormatC(LoadString(64388).c_str(), Length(s.bridgeDistance).c_str(),
                       Length(s.bridgeLength).c_str(), Length(s.bridgeHeight).c_str());
    m_bridgesText->setText(QString::fromStdString(text));
}

// Engraving needs something to engrave, that is labels or former axes, both chosen on the material
// page. The box itself keeps its tick while disabled, so its state counts only together with
// engravable.
void CExportCamWizardSheet::UpdateCuttingEnabling()
{
    const bool engravable = m_settings.labels || m_settings.formerAxes;
    m_engrave->setEnabled(engravable);
    const bool engraving = engravable && m_engrave->isChecked();
    for (QPushButton* b : m_engravingButtons)
        b->setEnabled(engraving);
    m_depth->setEnabled(engraving);
    m_editBridges->setEnabled(m_bridges->isChecked());
    ShowToolName(m_cuttingName, m_settings.cuttingTool, true);
    ShowToolName(m_engravingName, m_settings.engravingTool, engraving);
}

// Called on each showing of the page. Going forward the material page may have changed the origin
// or the labels, so dependent values are renewed; coming back from the preview leaves the typed
// values alone.
void CExportCamWizardSheet::ActivateCutting(bool forward)
{
    if (forward) {
        // The safe Z follows the origin face chosen on the material page.
        const double rule = m_settings.SafeZFromClearance(m_clearance);
        // The tolerance keeps mere rounding from being reported to the user as a correction.
        if (std::fabs(rule - m_settings.safeZ) > 1e-7) {
            m_settings.safeZ = rule;
            m_safeZ->SetValue(rule, kHeightDecimals);
            m_status->setText(LoadQString(kSafeZCorrected));
            m_status->setStyleSheet(QStringLiteral("color: blue"));
        } else {
            m_status->clear();
        }
        // Must precede UpdateCuttingEnabling below, which derives the tool buttons and the depth
        // field from this box.
        if (!m_settings.labels)
            m_engrave->setChecked(false);
    }
    ShowBridges();
    UpdateCuttingEnabling();
}

// Stores the fields in m_settings first and checks them afterwards; false keeps the wizard on this
// page.
bool CExportCamWizardSheet::ReadCutting()
{
    CExportCamSettings& s = m_settings;
    // A box that is ticked but disabled counts as off.
    s.engraving = m_engrave->isEnabled() && m_engrave->isChecked();
    s.engravingDepth = m_depth->GetValue();
    s.safeZ = m_safeZ->GetValue();
    s.homeX = m_home[0]->GetValue();
    s.homeY = m_home[1]->GetValue();
    s.homeZ = m_home[2]->GetValue();
    s.bridges = m_bridges->isChecked();
    if (Trimmed(s.cuttingTool.m_strDescription).empty()) {
        AfxMessageBox(kNoCuttingTool, MB_OK | MB_ICONERROR);
        // The tool dialog is offered right after the message. The page is refused even if a tool
        // is chosen there, so the next press of Next runs all checks again.
        if (m_services.selectTool(s.cuttingTool, this))
            UpdateCuttingEnabling();
        return false;
    }
    if (s.engraving && Trimmed(s.engravingTool.m_strDescription).empty()) {
        AfxMessageBox(kNoEngravingTool, MB_OK | MB_ICONERROR);
        if (m_services.selectTool(s.engravingTool, this))
            UpdateCuttingEnabling();
        return false;
    }
    // Each sheet's program takes both tools, and a machine holds one under a number.
    if (const CCamHandOverSettings handOver = s.ToHandOver(); !CheckToolNumbers(HandOverToolUses(handOver)))
        return false;
    // The safe Z has to leave a real clearance; zero or less is refused and the field gets the
    // focus.
    if (s.ClearanceFromSafeZ() < 1e-7) {
        AfxMessageBox(kSafeZTooLow, MB_OK | MB_ICONERROR);
        m_safeZ->setFocus();
        return false;
    }
    // Remembered so that ActivateCutting can restore the same clearance if the user goes back and
    // moves the origin.
    m_clearance = s.ClearanceFromSafeZ();
    // Written after the last check, so refused values do not reach the settings file.
    WithSettingsFile([&s](CSettingsFile& file) { s.WriteCuttingKeys(file); });
    return true;
}
