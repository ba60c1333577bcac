/*
 * Leads the user through three pages, items, size and preview, and hands the resulting drawings to
 * the application. Next copies the widgets of the page being left into m_settings, and ShowPage
 * then prepares the page being entered: the paper list for the size page, the drawings for the
 * preview. The order matters, because the papers offered depend on the items read before, and the
 * drawings on both. Finish passes on the drawings built when the preview was last entered. The
 * services given to the constructor supply the papers and take the drawings.
 */
#include "fuselage/gui/export/ExportWizardSheet.h"

#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/UnitsDialog.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/gui/export/ExportControls.h"
#include "fuselage/gui/export/SheetingPartsDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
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
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCaption = 107;
constexpr unsigned kItemsPage = 108;
constexpr unsigned kSizePage = 109;
constexpr unsigned kPreviewPage = 110;
// Papers must leave 3 % of their size free around the largest item.
constexpr double kPaperUse = 0.97;
// Parts stand at least 1 mm and at most 10 m apart.
constexpr double kSmallestSpacing = 1.0;
constexpr double kLargestSpacing = 10000.0;

} // namespace

CExportWizardSheet::CExportWizardSheet(CProgetto& project, Services services, QWidget* parent)
    : QDialog(parent), m_project(project), m_services(std::move(services))
{
    setWindowTitle(LoadQString(kCaption));
    m_settings.inches = g_pUnitsDialog && g_pUnitsDialog->IsInches();
    // The list has to be filled before the loop below, which sets the starting choice on its
    // parts: thin ones are left out, the others are taken.
    m_sheeting.Build(&m_project, 1.0);
    m_sheeting.Rebuild(m_project);
    for (auto& part : m_sheeting)
        part->selected = part->thin ? 0 : 1;

    // The order of adding gives the page numbers 0, 1 and 2 used throughout. All pages are built
    // before ShowPage(0), since UpdateEnabling touches widgets of the first two.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(BuildItemsPage());
    m_stack->addWidget(BuildSizePage());
    m_stack->addWidget(BuildPreviewPage());
    m_buttons = AddWizardFrame(this, m_stack);
    connect(m_buttons.back, &QPushButton::clicked, this, &CExportWizardSheet::Back);
    connect(m_buttons.next, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_buttons.finish, &QPushButton::clicked, this, &CExportWizardSheet::Finish);
    resize(760, 560);
    ShowPage(0);
}

CExportWizardSheet::~CExportWizardSheet() = default;

QWidget* CExportWizardSheet::BuildItemsPage()
{
    auto* page = new QWidget(this);
    // A project without formers still gets the valid range 1 to 1 in its number fields; ReadItems
    // then turns both ends into index 0.
    const int n = m_project.GetWorkingFormers()->GetCount();
    auto range = [&](unsigned idFrom, unsigned idTo, CIntEdit*& from, CIntEdit*& to, int last) {
        from = CountField(page, idFrom, 1, std::max(1, n));
        to = CountField(page, idTo, 1, std::max(1, n));
        from->SetValue(1);
        to->SetValue(std::max(1, last));
    };
    m_formers = TextControl<QCheckBox>(page, kItemsPage, 1155);
    range(1156, 1157, m_formersFrom, m_formersTo, n);
    m_full = TextControl<QCheckBox>(page, kItemsPage, 1158);
    range(1159, 1160, m_fullFrom, m_fullTo, n);
    m_sides = TextControl<QCheckBox>(page, kItemsPage, 1161);
    m_sheetingBox = TextControl<QCheckBox>(page, kItemsPage, 1172);
    m_spars = TextControl<QCheckBox>(page, kItemsPage, 1162);
    m_views = TextControl<QCheckBox>(page, kItemsPage, 1170);
    auto* selector = TextControl<QPushButton>(page, kItemsPage, 1224);
    // Opening the parts dialog also ticks the sheeting box, so that a choice made there counts in
    // the export. The dialog gets m_sheeting, the same list that the paper search and the drawings
    // use.
    connect(selector, &QPushButton::clicked, this, [this] {
        m_sheetingBox->setChecked(true);
        CSheetingPartsDlg dialog(m_project, m_sheeting, this);
        dialog.exec();
    });
    // Ticked before the toggled signals are connected further down. UpdateEnabling also reads the
    // paper widgets, which do not exist until BuildSizePage has run, so a signal at this point
    // would reach null pointers.
    m_formers->setChecked(true);
    m_spars->setEnabled(m_project.m_Spars.GetCount() > 0);
    m_sides->setEnabled(m_project.m_SidePanels.GetCount() > 0);
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (auto [box, from, to] :
         {std::tuple{m_formers, m_formersFrom, m_formersTo}, std::tuple{m_full, m_fullFrom, m_fullTo}}) {
        grid->addWidget(box, row, 0);
        grid->addWidget(from, row, 1);
        grid->addWidget(new QLabel(DialogText(kItemsPage, kUnnamedTextItem), page), row, 2);
        grid->addWidget(to, row, 3);
        ++row;
        connect(box, &QCheckBox::toggled, this, &CExportWizardSheet::UpdateEnabling);
    }
    grid->addWidget(m_sides, row++, 0, 1, 4);
    grid->addWidget(m_sheetingBox, row, 0);
    grid->addWidget(selector, row++, 1, 1, 3);
    grid->addWidget(m_spars, row++, 0, 1, 4);
    grid->addWidget(m_views, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* CExportWizardSheet::BuildSizePage()
{
    auto* page = new QWidget(this);
    m_free = TextControl<QRadioButton>(page, kSizePage, 1158);
    m_paper = TextControl<QRadioButton>(page, kSizePage, 1159);
    m_papers = PlainControl<QComboBox>(page, 1160);
    // The spacing is a length in the display unit, named beside it.
    const CUnitsDialog& units = DisplayUnits();
    const int decimals = units.IsInches() ? 3 : 2;
    m_spacing = LengthField(page, 1162, decimals, kSmallestSpacing, kLargestSpacing);
    auto* spacingUnit = PlainControl<QLabel>(page, 1299);
    spacingUnit->setText(QString::fromStdString(units.GetUnitAbbrev()));
    m_labels = TextControl<QCheckBox>(page, kSizePage, 1163);
    m_axes = TextControl<QCheckBox>(page, kSizePage, 1166);
    auto* style = TextControl<QPushButton>(page, kSizePage, 1164);
    // The style goes straight into m_settings when the dialog is accepted, without waiting for
    // Next as the other fields of this page do.
    connect(style, &QPushButton::clicked, this, [this] { EditLabelStyle(this, m_settings.labelStyle); });
    m_fill = TextControl<QCheckBox>(page, kSizePage, 1165);
    m_perType = TextControl<QCheckBox>(page, kSizePage, 1167);
    m_free->setChecked(true);
    // One connection serves both radio buttons: they share a parent and exclude each other, so
    // choosing the paper button also toggles this one.
    connect(m_free, &QRadioButton::toggled, this, &CExportWizardSheet::UpdateEnabling);

    // The stored values must be read before the widgets below are filled from them. ReadSize
    // writes the settings back when the user leaves this page with Next.
    WithSettingsFile([this](CSettingsFile& file) { ReadPartsDrawingKeys(file, m_settings); });
    m_spacing->SetValue(m_settings.spacing, decimals);
    m_labels->setChecked(m_settings.labels);
    m_axes->setChecked(m_settings.formerAxes);
    m_fill->setChecked(m_settings.colourFill);
    m_perType->setChecked(m_settings.newDrawingPerType);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_free);
    auto* paperRow = new QHBoxLayout;
    paperRow->addWidget(m_paper);
    paperRow->addWidget(m_papers, 1);
    layout->addLayout(paperRow);
    auto* spacingRow = new QHBoxLayout;
    spacingRow->addWidget(new QLabel(DialogText(kSizePage, 1162), page));
    spacingRow->addWidget(m_spacing);
    spacingRow->addWidget(spacingUnit);
    spacingRow->addStretch();
    layout->addLayout(spacingRow);
    auto* labelsRow = new QHBoxLayout;
    labelsRow->addWidget(m_labels);
    labelsRow->addWidget(style);
    labelsRow->addStretch();
    layout->addLayout(labelsRow);
    for (QCheckBox* box : {m_axes, m_fill, m_perType})
        layout->addWidget(box);
    layout->addStretch();
    return page;
}

QWidget* CExportWizardSheet::BuildPreviewPage()
{
    auto* page = new QWidget(this);
    m_drawingChoice = PlainControl<QComboBox>(page, 1161);
    m_preview = new CChildCadViewer(page);
    m_preview->setProperty("ctrlId", 1000);
    // The combo box reports index -1 when it has no current entry; ShowDrawing answers that with
    // an empty preview.
    connect(m_drawingChoice, &QComboBox::currentIndexChanged, this, &CExportWizardSheet::ShowDrawing);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(DialogText(kPreviewPage, kUnnamedTextItem), page));
    row->addWidget(m_drawingChoice);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(m_preview, 1);
    return page;
}

int CExportWizardSheet::GetPage() const
{
    return m_stack->currentIndex();
}

void CExportWizardSheet::ShowPage(int page)
{
    m_stack->setCurrentIndex(page);
    // One dialog id for each page in stack order, so page must be 0, 1 or 2. A further page needs
    // an entry here and a new last page number in ShowFor and Next.
    const unsigned ids[] = {kItemsPage, kSizePage, kPreviewPage};
    setWindowTitle(LoadQString(kCaption) + QStringLiteral(" - ") + DialogText(ids[page], 0));
    m_buttons.ShowFor(page, 2);
    if (page == 1)
        FillPapers();
    if (page == 2) {
        BuildDrawings();
        // Clearing and refilling the box changes its index. With the signals blocked, the preview
        // is set just once, by the ShowDrawing call after the list is complete.
        m_drawingChoice->blockSignals(true);
        m_drawingChoice->clear();
        for (size_t i = 0; i < m_drawings.size(); ++i)
            m_drawingChoice->addItem(QString::number(i + 1));
        m_drawingChoice->blockSignals(false);
        ShowDrawing(0);
    }
    // Runs last because FillPapers may have changed the number of papers, on which the state of
    // the paper box depends.
    UpdateEnabling();
}

void CExportWizardSheet::UpdateEnabling()
{
    m_formersFrom->setEnabled(m_formers->isChecked());
    m_formersTo->setEnabled(m_formers->isChecked());
    m_fullFrom->setEnabled(m_full->isChecked());
    m_fullTo->setEnabled(m_full->isChecked());
    m_papers->setEnabled(m_paper->isChecked() && m_papers->count() > 0);
}

void CExportWizardSheet::ReadItems()
{
    // The fields count formers from 1, the settings from 0, and a range typed backwards is turned
    // round. With 10 formers, 8 and 3 become 7 and 2, then from 2 to 7. Both ends are included in
    // the clamp to 0 and n - 1, and without formers both are 0.
    const int n = m_project.GetWorkingFormers()->GetCount();
    auto ordered = [n](const CIntEdit* a, const CIntEdit* b, int32_t& from, int32_t& to) {
        from = std::clamp(a->GetValue() - 1, 0, std::max(0, n - 1));
        to = std::clamp(b->GetValue() - 1, 0, std::max(0, n - 1));
        if (from > to)
            std::swap(from, to);
    };
    m_settings.formers = m_formers->isChecked();
    ordered(m_formersFrom, m_formersTo, m_settings.formersFrom, m_settings.formersTo);
    m_settings.fullFormers = m_full->isChecked();
    ordered(m_fullFrom, m_fullTo, m_settings.fullFrom, m_settings.fullTo);
    m_settings.sides = m_sides->isChecked();
    m_settings.sheeting = m_sheetingBox->isChecked();
    m_settings.spars = m_spars->isChecked();
    m_settings.topSideViews = m_views->isChecked();
}

void CExportWizardSheet::ReadSize()
{
    // Mode 1 needs both the paper button and at least one paper in the list; otherwise the size is
    // free, mode 0.
    m_settings.sizeMode = m_paper->isChecked() && m_papers->count() > 0 ? 1 : 0;
    if (m_settings.sizeMode == 1 && m_services.selectedPaper) {
        uint8_t rotated = 0;
        m_services.selectedPaper(m_papers, m_settings.paperName, m_settings.paperWidth,
                                 m_settings.paperHeight, rotated);
        m_settings.paperRotated = rotated;
    }
    m_settings.spacing = m_spacing->GetValue();
    m_settings.labels = m_labels->isChecked();
    m_settings.formerAxes = m_axes->isChecked();
    m_settings.colourFill = m_fill->isChecked();
    m_settings.newDrawingPerType = m_perType->isChecked();
    WithSettingsFile([this](CSettingsFile& file) { WritePartsDrawingKeys(file, m_settings); });
}

// Refills the paper list at each entry to the size page, by Next or by Back, for the items that
// ReadItems last stored.
void CExportWizardSheet::FillPapers()
{
    // The largest item: a free-size layout of each chosen item on its own.
    CPartsDrawingSettings probe = m_settings;
    // The search works on a copy of the settings, so the user's own size, labels and spacing stay
    // as they are. A paper of almost no size leaves no room for two items to share, and with
    // labels, views, axes and spacing off, the extents measure the items alone.
    probe.sizeMode = 1;
    probe.paperWidth = probe.paperHeight = 1e-9;
    probe.labels = 0;
    probe.topSideViews = 0;
    probe.formerAxes = 0;
    probe.inches = 0;
    probe.spacing = 0;
    CDrawingArray single;
    BuildPartsDrawings(m_project, &m_sheeting, probe, single);
    // Width and height are the largest found separately, so they may come from two different
    // items.
    double width = 0, height = 0;
    for (auto& d : single) {
        const CDoubleRect e = d->GetCurves()->GetExtents(false);
        width = std::max(width, e.Width());
        height = std::max(height, e.top - e.bottom);
    }
    m_papers->clear();
    // Dividing by the usable share gives the paper size to ask for: an item 194 mm wide needs 194
    // / 0.97 = 200 mm. Without the service the list stays empty.
    if (m_services.fillPapers)
        m_services.fillPapers(m_papers, width / kPaperUse, height / kPaperUse);
    if (m_papers->count() > 0 && m_papers->currentIndex() < 0)
        m_papers->setCurrentIndex(m_papers->count() - 1);
    // With no paper to offer, the paper button is disabled and the choice falls back to free size,
    // so the page cannot stay on a mode without a paper.
    m_paper->setEnabled(m_papers->count() > 0);
    if (m_papers->count() == 0)
        m_free->setChecked(true);
}

void CExportWizardSheet::BuildDrawings()
{
    // Uses m_settings as ReadItems and ReadSize left them, so both pages must have been read
    // before the preview is shown.
    BuildPartsDrawings(m_project, &m_sheeting, m_settings, m_drawings);
}

void CExportWizardSheet::ShowDrawing(int index)
{
    // The preview gets a plain pointer while m_drawings keeps the drawing. An index outside the
    // array, such as 0 when nothing was built, clears the preview.
    m_preview->SetDrawing(index >= 0 && index < int(m_drawings.size()) ? m_drawings[size_t(index)].get()
                                                                       : nullptr);
}

QWidget* CExportWizardSheet::PageWidget(int page) const
{
    return m_stack->widget(page);
}

bool CExportWizardSheet::Next()
{
    const int page = GetPage();
    // The check covers the current page alone and comes before any reading; when it fails, the
    // settings and the page stay unchanged. On the last page a successful call returns true
    // without moving.
    if (!CheckNumberFields(PageWidget(page)))
        return false;
    if (page == 0)
        ReadItems();
    else if (page == 1)
        ReadSize();
    if (page < 2)
        ShowPage(page + 1);
    return true;
}

void CExportWizardSheet::Back()
{
    // Going back neither checks nor reads the fields. What was typed stays in the widgets and
    // reaches m_settings at the following Next.
    if (GetPage() > 0)
        ShowPage(GetPage() - 1);
}

void CExportWizardSheet::Finish()
{
    finished = 1;
    // The preview was given a pointer into m_drawings, so it lets go of it before the drawings are
    // handed over and the dialog closes.
    m_preview->SetDrawing(nullptr);
    HandOverDrawings(m_drawings, m_project.m_strName, m_services.handOver);
    accept();
}
