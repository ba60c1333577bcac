// The preview page of the parts-milling export wizard: nesting, the
// sheets' preview, the labels editor and the hand-over of each sheet.
#include "core/CrashReport.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/export/CamParts.h"
#include "fuselage/export/NestingEngine.h"
#include "fuselage/export/PartsLayout.h"
#include "fuselage/gui/export/ExportCamWizardSheet.h"
#include "fuselage/gui/export/ExportControls.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/project/Progetto.h"
#include "ui/DialogText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned kPage = 544;
constexpr int kPartsLeftOut = 64373;

} // namespace

// The sheet list is connected to ShowSheet, so choosing a sheet changes the view without building
// anything.
QWidget* CExportCamWizardSheet::BuildPreviewPage()
{
    auto* page = new QWidget(this);
    m_build = TextControl<QPushButton>(page, kPage, 1175);
    auto* nesting = TextControl<QPushButton>(page, kPage, 1177);
    m_adjustLabels = TextControl<QPushButton>(page, kPage, 1181);
    m_sheetChoice = PlainControl<QComboBox>(page, 1161);
    m_preview = new CChildCadViewer(page);
    // The ctrlId property is what Control searches for.
    m_preview->setProperty("ctrlId", 1000);
    connect(m_build, &QPushButton::clicked, this, &CExportCamWizardSheet::BuildPreview);
    connect(nesting, &QPushButton::clicked, this, &CExportCamWizardSheet::EditNestingSettings);
    connect(m_adjustLabels, &QPushButton::clicked, this, &CExportCamWizardSheet::EditLabels);
    connect(m_sheetChoice, &QComboBox::currentIndexChanged, this, &CExportCamWizardSheet::ShowSheet);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {m_build, nesting, m_adjustLabels})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(new QLabel(DialogText(kPage, kUnnamedTextItem), page));
    row->addWidget(m_sheetChoice);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(m_preview, 1);
    return page;
}

// Nests the parts anew and shows the first sheet. Afterwards m_current is set and the build button
// stays disabled until the settings change or the page is entered again.
void CExportCamWizardSheet::BuildPreview()
{
    // The viewer shows a drawing through a plain pointer into m_drawings, so it has to let go
    // before the drawings are replaced.
    m_preview->SetDrawing(nullptr);
    m_engine = BuildCamSheets(m_project, &m_sheeting, m_settings, m_drawings);
    m_leftOut = m_engine->GetUnplacedNames();
    // Clearing and refilling the list would emit index changes and call ShowSheet in between; the
    // first sheet is shown once, by hand, below.
    m_sheetChoice->blockSignals(true);
    m_sheetChoice->clear();
    for (size_t i = 0; i < m_drawings.size(); ++i)
        m_sheetChoice->addItem(QString::number(i + 1));
    m_sheetChoice->blockSignals(false);
    ShowSheet(m_drawings.empty() ? -1 : 0);
    m_current = true;
    m_build->setEnabled(false);
    m_adjustLabels->setEnabled(m_settings.labels != 0);
    // A part larger than the material would silently miss from the job.
    if (!m_leftOut.empty()) {
        std::string names;
        // Joins the names with commas: "A" and "B" give "A, B".
        for (const std::string& name : m_leftOut)
            names += (names.empty() ? "" : ", ") + name;
        AfxMessageBox(FormatC(LoadString(kPartsLeftOut).c_str(), names.c_str()), MB_OK | MB_ICONINFORMATION);
    }
}

// An index outside the drawings, such as the -1 of an empty list, clears the view.
void CExportCamWizardSheet::ShowSheet(int index)
{
    m_preview->SetDrawing(index >= 0 && index < int(m_drawings.size()) ? m_drawings[size_t(index)].get()
                                                                       : nullptr);
}

// The dialog edits local copies, so a false return changes nothing.
void CExportCamWizardSheet::EditNestingSettings()
{
    CExportCamSettings& s = m_settings;
    int precision = s.precision, side = s.disposition, rotate = s.rotate180;
    if (!m_services.nesting(precision, side, rotate, this))
        return;
    // A changed value makes the nesting stale; the old sheets stay in view, but Finish will
    // rebuild them. Confirming without a change keeps the preview and its adjusted labels.
    if (precision != s.precision || side != s.disposition || rotate != s.rotate180) {
        m_current = false;
        m_build->setEnabled(true);
        m_adjustLabels->setEnabled(false);
    }
    s.precision = precision;
    s.disposition = side;
    s.rotate180 = rotate;
    WithSettingsFile([&s](CSettingsFile& file) { s.WriteNestingKeys(file); });
}

void CExportCamWizardSheet::EditLabels()
{
    const int index = m_sheetChoice->currentIndex();
    if (index < 0 || index >= int(m_drawings.size()) || !m_services.labels)
        return;
    // The label editor works on the sheet's own drawing, so showing the same sheet again is enough
    // and no new nesting may run, which would replace that drawing.
    if (m_services.labels(*m_drawings[size_t(index)], this))
        ShowSheet(index);
}

// Hands over each sheet and closes the wizard. An up-to-date preview is used as it stands,
// including labels moved by hand; a stale or missing one is built first.
void CExportCamWizardSheet::Finish()
{
    CrashLogAddLine("CExportCamWizardPage4::OnWizardFinish()");
    m_settings.finished = 1;
    if (!m_current)
        BuildPreview();
    // The viewer must release its drawing before the hand-over takes the lists out of m_drawings.
    m_preview->SetDrawing(nullptr);
    // The callback receives the list as a plain pointer and has to dispose of it: the handOver
    // service takes it over, and without that service it is deleted here.
    HandOverDrawings(m_drawings, m_project.m_strName,
                     [this](const std::string& title, CDDKCurves* list, const CDoubleRect&) {
                         if (m_services.handOver)
                             m_services.handOver(title, list, m_settings);
                         else
                             delete list;
                     });
    accept();
}
