/*
 * Leads the user through four pages, items, material, cutting and preview, that all work on
 * m_settings. Next checks the current page, reads it into the settings and lets ShowPage prepare
 * the following one; Back changes the page without reading it. The settings file is read once
 * before the pages are built, and the material and cutting pages write their keys back when
 * accepted. What one page decides affects later ones: the items set the least material size, and
 * the material's origin sets the safe Z. Entering the preview page marks the sheets stale, and
 * Finish builds them if the user has not.
 */
#include "fuselage/gui/export/ExportCamWizardSheet.h"

#include "cam/gui/CamDialogs.h"
#include "cam/window/NewCamProject.h"
#include "core/CrashReport.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "fuselage/export/CamParts.h"
#include "fuselage/export/NestingEngine.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/gui/export/ExportControls.h"
#include "fuselage/gui/export/LabelsPositionDlg.h"
#include "fuselage/gui/export/SheetingPartsDlg.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kCaption = 107;
// Indexed by page number, so the order must match the order in which the constructor builds the
// pages.
constexpr unsigned kPageIds[] = {541, 542, 543, 544};
constexpr int kMaterialTooSmall = 64382;
constexpr int kNoThickness = 64941;

// Pages count from 0 in the code and from 1 in the log: page 0 with "OnWizardNext" logs
// "CExportCamWizardPage1::OnWizardNext()".
void Trace(int page, const char* what)
{
    CrashLogAddLine(FormatC("CExportCamWizardPage%i::%s()", page + 1, what));
}

// Material sizes up to a kilometre.
constexpr double kLargestMaterial = 1e6;
constexpr double kSmallestSpacing = 5.0;
constexpr int kMaterialDecimals = 3;
constexpr int kLargestCopies = 1000;

} // namespace

// The order matters: services, settings and sheeting must be ready before the pages are built,
// because the pages fill their controls from them.
CExportCamWizardSheet::CExportCamWizardSheet(CProgetto& project, Services services, QWidget* parent)
    : QDialog(parent), m_project(project), m_services(std::move(services))
{
    // A caller may pass its own dialogs; the empty ones get the standard ones here. handOver has
    // no default, and Finish deals with its absence.
    if (!m_services.selectTool)
        m_services.selectTool = SelectToolDialog;
    if (!m_services.editTool)
        m_services.editTool = EditToolDialog;
    if (!m_services.bridges)
        m_services.bridges = BridgeWizardDialog;
    if (!m_services.nesting)
        m_services.nesting = NestingSettingsDialog;
    if (!m_services.labels)
        m_services.labels = RunLabelsPositionDialog;
    setWindowTitle(LoadQString(kCaption));
    const bool inches = g_pUnitsDialog && g_pUnitsDialog->IsInches();
    // Millimetres per display unit. Lengths in the settings stay in millimetres, and a factor
    // above 1 is the later test for inches.
    m_settings.unitFactor = inches ? 25.4 : 1.0;
    m_settings.lastFormer = m_project.GetWorkingFormers()->GetCount() - 1;
    m_sheeting.Build(&m_project, 1.0);
    m_sheeting.Rebuild(m_project);
    WithSettingsFile([this](CSettingsFile& file) {
        m_settings.ReadMaterialKeys(file);
        m_settings.ReadCuttingKeys(file);
        m_settings.ReadNestingKeys(file);
    });
    // Needs the keys just read. From here on the clearance is what is kept when the origin moves,
    // and the safe Z follows from it.
    m_clearance = m_settings.ClearanceFromSafeZ();

    m_stack = new QStackedWidget(this);
    // A braced list is evaluated from left to right, so the pages are built in this order and
    // their positions in m_pages and in the stack are the same page number.
    for (QWidget* page : {BuildItemsPage(), BuildMaterialPage(), BuildCuttingPage(), BuildPreviewPage()}) {
        m_pages.push_back(page);
        m_stack->addWidget(page);
    }
    m_buttons = AddWizardFrame(this, m_stack);
    connect(m_buttons.back, &QPushButton::clicked, this, &CExportCamWizardSheet::Back);
    connect(m_buttons.next, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_buttons.finish, &QPushButton::clicked, this, &CExportCamWizardSheet::Finish);
    resize(820, 600);
    Trace(0, "OnInitDialog");
    ShowPage(0, true);
}

CExportCamWizardSheet::~CExportCamWizardSheet() = default;

// The search is limited to one page because ids repeat between pages: 1161 is the sides box on the
// items page and the sheet list on the preview page. Returns null for a page outside the range or
// an unknown id.
QWidget* CExportCamWizardSheet::Control(int page, unsigned id) const
{
    if (page < 0 || page >= int(m_pages.size()))
        return nullptr;
    for (QWidget* w : m_pages[size_t(page)]->findChildren<QWidget*>())
        if (w->property("ctrlId").toUInt() == id)
            return w;
    return nullptr;
}

QWidget* CExportCamWizardSheet::BuildItemsPage()
{
    const unsigned d = kPageIds[0];
    auto* page = new QWidget(this);
    const int n = m_project.GetWorkingFormers()->GetCount();
    m_formers = TextControl<QCheckBox>(page, d, 1155);
    // Formers are numbered from 1 for the user. With none in the project the upper limit is still
    // 1, so the range does not turn upside down.
    m_first = CountField(page, 1156, 1, std::max(1, n));
    m_last = CountField(page, 1157, 1, std::max(1, n));
    m_first->SetValue(1);
    m_last->SetValue(std::max(1, n));
    m_sides = TextControl<QCheckBox>(page, d, 1161);
    m_sheetingBox = TextControl<QCheckBox>(page, d, 1172);
    auto* selector = TextControl<QPushButton>(page, d, 1224);
    m_spars = TextControl<QCheckBox>(page, d, 1162);
    m_copies = CountField(page, 1170, 1, kLargestCopies);
    m_copies->SetValue(1);
    m_formers->setChecked(true);
    m_spars->setEnabled(m_project.m_Spars.GetCount() > 0);
    // The dialog gets m_sheeting itself, so the selection made there is the one used for the
    // sheets.
    auto runSelector = [this] {
        CSheetingPartsDlg dialog(m_project, m_sheeting, this);
        dialog.exec();
    };
    connect(selector, &QPushButton::clicked, this, runSelector);
    // Ticking the box while no part is selected would add nothing, so the selector opens at once.
    // With a selection already made it stays closed, and the button remains the way to change it.
    connect(m_sheetingBox, &QCheckBox::clicked, this, [this, runSelector](bool on) {
        const bool any =
            std::any_of(m_sheeting.begin(), m_sheeting.end(), [](auto& p) { return p->selected; });
        if (on && !any)
            runSelector();
    });
    connect(m_formers, &QCheckBox::toggled, this, &CExportCamWizardSheet::UpdateEnabling);

    auto* grid = new QGridLayout(page);
    grid->addWidget(m_formers, 0, 0);
    grid->addWidget(m_first, 0, 1);
    grid->addWidget(new QLabel(DialogText(d, kUnnamedTextItem), page), 0, 2);
    grid->addWidget(m_last, 0, 3);
    grid->addWidget(m_sides, 1, 0, 1, 4);
    grid->addWidget(m_sheetingBox, 2, 0);
    grid->addWidget(selector, 2, 1, 1, 3);
    grid->addWidget(m_spars, 3, 0, 1, 4);
    grid->addWidget(new QLabel(DialogText(d, kUnnamedTextItem + 1), page), 4, 0);
    grid->addWidget(m_copies, 4, 1);
    grid->setRowStretch(5, 1);
    return page;
}

// Builds the page and fills it from m_settings. The spacing and the rotation affect the least
// material size, so their changes are read at once; the other fields wait for Next.
QWidget* CExportCamWizardSheet::BuildMaterialPage()
{
    const unsigned d = kPageIds[1];
    auto* page = new QWidget(this);
    const QString unit = QString::fromStdString(m_settings.unitFactor > 1 ? "in" : "mm");
    // One step of the last decimal in the display unit, so a size that would show as zero is
    // refused: 0.001 mm, or 0.001 in, which is 0.0254 mm.
    const double smallest = DisplayUnits().FromDisplayLength(std::pow(10.0, -kMaterialDecimals));
    m_width = LengthField(page, 1753, kMaterialDecimals, smallest, kLargestMaterial);
    m_height = LengthField(page, 1754, kMaterialDecimals, smallest, kLargestMaterial);
    m_thickness = LengthField(page, 1755, kMaterialDecimals, smallest, kLargestMaterial);
    m_minWidth = PlainControl<QLabel>(page, 1169);
    m_minHeight = PlainControl<QLabel>(page, 1168);
    m_origin = new COriginPicture(page);
    m_origin->setProperty("ctrlId", 1010);
    m_rotation = PlainControl<QComboBox>(page, 1176);
    // The position in the list is the number of quarter turns: 0, 90, 180 and 270 degrees.
    for (int q = 0; q < 4; ++q)
        m_rotation->addItem(QString::number(q * 90) + QChar(0x00B0));
    m_spacing = LengthField(page, 1162, kMaterialDecimals, kSmallestSpacing, kLargestMaterial);
    m_labels = TextControl<QCheckBox>(page, d, 1163);
    auto* style = TextControl<QPushButton>(page, d, 1164);
    connect(style, &QPushButton::clicked, this, [this] { EditLabelStyle(this, m_settings.labelStyle); });
    m_axes = TextControl<QCheckBox>(page, d, 1166);
    m_upper = TextControl<QCheckBox>(page, d, 1250);
    m_lower = TextControl<QCheckBox>(page, d, 1251);

    m_width->SetValue(m_settings.width, kMaterialDecimals);
    m_height->SetValue(m_settings.height, kMaterialDecimals);
    m_thickness->SetValue(m_settings.thickness, kMaterialDecimals);
    m_origin->SetIndex(m_settings.originIndex);
    m_spacing->SetValue(m_settings.spacing, kMaterialDecimals);
    m_labels->setChecked(m_settings.labels);
    m_axes->setChecked(m_settings.formerAxes);
    m_upper->setChecked(m_settings.upperEntry);
    m_lower->setChecked(m_settings.lowerEntry);
    connect(m_origin, &COriginPicture::changed, this, [this](int index) { m_settings.originIndex = index; });
    // Connected after all the controls exist and are filled. Adding the first entry to the list
    // already changes its index, and ReadMaterial would then have reached for controls not yet
    // made.
    connect(m_rotation, &QComboBox::currentIndexChanged, this, [this] {
        ReadMaterial(false);
        ShowMinimum();
    });
    // Runs when the entry is finished, not at each key; false asks for reading without checks or
    // messages.
    connect(m_spacing, &QLineEdit::editingFinished, this, [this] {
        ReadMaterial(false);
        ShowMinimum();
    });

    auto* grid = new QGridLayout;
    int row = 0;
    // The number picks both the label text and the id of the unit label, 1299 to 1301, so it must
    // stay paired with its field.
    for (auto [i, edit] : {std::pair{0, m_width}, std::pair{1, m_height}, std::pair{2, m_thickness}}) {
        grid->addWidget(new QLabel(DialogText(d, kUnnamedTextItem + unsigned(i)), page), row, 0);
        grid->addWidget(edit, row, 1);
        auto* abbreviation = PlainControl<QLabel>(page, unsigned(1299 + i));
        abbreviation->setText(unit);
        grid->addWidget(abbreviation, row++, 2);
    }
    grid->addWidget(m_minWidth, row++, 0, 1, 3);
    grid->addWidget(m_minHeight, row++, 0, 1, 3);
    grid->addWidget(new QLabel(DialogText(d, kUnnamedTextItem + 3), page), row, 0);
    grid->addWidget(m_rotation, row++, 1);
    grid->addWidget(new QLabel(DialogText(d, kUnnamedTextItem + 4), page), row, 0);
    grid->addWidget(m_spacing, row, 1);
    auto* spacingUnit = PlainControl<QLabel>(page, 1302);
    spacingUnit->setText(unit);
    grid->addWidget(spacingUnit, row++, 2);
    grid->addWidget(m_labels, row, 0, 1, 2);
    grid->addWidget(style, row++, 2);
    for (QCheckBox* box : {m_axes, m_upper, m_lower})
        grid->addWidget(box, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(DialogText(d, kUnnamedTextItem + 5), page));
    right->addWidget(m_origin, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(grid, 1);
    layout->addLayout(right, 1);
    return page;
}

int CExportCamWizardSheet::GetPage() const
{
    return m_stack->currentIndex();
}

// The forward flag tells whether the user comes from the page before. Values that depend on
// earlier pages are renewed in that case and left alone when going back.
void CExportCamWizardSheet::ShowPage(int page, bool forward)
{
    m_stack->setCurrentIndex(page);
    setWindowTitle(LoadQString(kCaption) + QStringLiteral(" - ") + DialogText(kPageIds[page], 0));
    Trace(page, "OnSetActive");
    m_buttons.ShowFor(page, 3);
    if (page == 1 && forward) {
        // Measured here because the items page has just been read. Coming back from the cutting
        // page the items are the same, so the earlier sizes still hold.
        LargestCamItem(m_project, &m_sheeting, m_settings, m_largestWidth, m_largestHeight);
        ShowMinimum();
    }
    if (page == 2)
        ActivateCutting(forward);
    // Settings may have changed since the last visit, so the sheets count as stale and labels
    // cannot be adjusted until they are built again.
    if (page == 3) {
        m_current = false;
        m_build->setEnabled(true);
        m_adjustLabels->setEnabled(false);
    }
    UpdateEnabling();
}

void CExportCamWizardSheet::UpdateEnabling()
{
    m_first->setEnabled(m_formers->isChecked());
    m_last->setEnabled(m_formers->isChecked());
}

void CExportCamWizardSheet::ReadItems()
{
    // From the user's numbers to indices: 1 and 12 become 0 and 11. ClampIndexRange then corrects
    // both in place against the formers present.
    int first = m_first->GetValue() - 1, last = m_last->GetValue() - 1;
    m_project.GetWorkingFormers()->ClampIndexRange(first, last);
    m_settings.formers = m_formers->isChecked();
    m_settings.firstFormer = first;
    m_settings.lastFormer = last;
    m_settings.sides = m_sides->isChecked();
    m_settings.sheeting = m_sheetingBox->isChecked();
    // The box is disabled when the project has no spars, and then counts as off.
    m_settings.spars = m_spars->isEnabled() && m_spars->isChecked();
    m_settings.copies = std::max(1, m_copies->GetValue());
}

// With check false this just stores the fields, for the live display of the least size. With check
// true it also tests them, reports the first problem and saves the keys on success.
bool CExportCamWizardSheet::ReadMaterial(bool check)
{
    CExportCamSettings& s = m_settings;
    s.width = m_width->GetValue();
    s.height = m_height->GetValue();
    s.thickness = m_thickness->GetValue();
    // A list without a current entry returns -1, which is read as no turn.
    s.rotation = std::max(0, m_rotation->currentIndex());
    // While it is typed the minimum sizes shown use at least the smallest spacing.
    s.spacing = std::max(kSmallestSpacing, m_spacing->GetValue());
    s.labels = m_labels->isChecked();
    s.formerAxes = m_axes->isChecked();
    s.upperEntry = m_upper->isChecked();
    s.lowerEntry = m_lower->isChecked();
    s.originIndex = m_origin->GetIndex();
    if (!check)
        return true;
    // Every cut of a stock without thickness would be made below its bottom.
    if (!IsStockThickness(s.thickness)) {
        AfxMessageBox(kNoThickness, MB_ICONERROR);
        m_thickness->setFocus();
        m_thickness->selectAll();
        return false;
    }
    double minWidth = 0, minHeight = 0;
    // Uses the largest item measured on entry to this page, together with the spacing and rotation
    // just stored above.
    s.MinimumMaterial(m_largestWidth, m_largestHeight, minWidth, minHeight);
    // The tolerance lets a sheet of exactly the least size pass despite rounding: with a minimum
    // of 300, a width of 299.99999995 is accepted.
    if (minWidth - 1e-7 > s.width || minHeight - 1e-7 > s.height) {
        AfxMessageBox(kMaterialTooSmall, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Reached only after both checks, so a refused size is not saved.
    WithSettingsFile([&s](CSettingsFile& file) { s.WriteMaterialKeys(file); });
    return true;
}

// The sizes are worked out in millimetres and converted for the text alone: 254 mm shows as 10
// with the inch strings. ReadMaterial(false) must run first for changed fields to count.
void CExportCamWizardSheet::ShowMinimum()
{
    double minWidth = 0, minHeight = 0;
    m_settings.MinimumMaterial(m_largestWidth, m_largestHeight, minWidth, minHeight);
    const bool inches = m_settings.unitFactor > 1;
    const double k = inches ? 1 / 25.4 : 1.0;
    m_minWidth->setText(
        QString::fromStdString(FormatC(LoadString(inches ? 64378 : 64380).c_str(), minWidth * k)));
    m_minHeight->setText(
        QString::fromStdString(FormatC(LoadString(inches ? 64379 : 64381).c_str(), minHeight * k)));
}

// Returns false and stays on the page when a field or a check fails.
bool CExportCamWizardSheet::Next()
{
    const int page = GetPage();
    Trace(page, "OnWizardNext");
    // The fields are checked before anything is read, so ReadItems and its fellows do not store a
    // number the field itself refuses.
    if (!CheckNumberFields(m_pages[size_t(page)]))
        return false;
    m_project.m_nLastDirection = 1;
    if (page == 0)
        ReadItems();
    else if (page == 1 && !ReadMaterial(true))
        return false;
    else if (page == 2 && !ReadCutting())
        return false;
    // The last page has no successor; there the sheets are handed over by Finish instead.
    if (page < 3)
        ShowPage(page + 1, true);
    return true;
}

// Nothing is read or checked on the way back. The pages stay alive in the stack, so typed values
// are still in their fields on return, though going forward may correct the safe Z.
void CExportCamWizardSheet::Back()
{
    Trace(GetPage(), "OnWizardBack");
    m_project.m_nLastDirection = -1;
    if (GetPage() > 0)
        ShowPage(GetPage() - 1, false);
}
