/*
 * Edits the general settings of a print layout and steers the rest of the sheet. The check boxes
 * reach the layout through DoDataExchange, whereas the scale is loaded by OnSetActive and stored
 * by OnKillActive or OnScaleToFullPage. The full drawing and raster boxes decide which pages the
 * sheet has, and UpdatePages reads them from the layout, so their handlers store the flags before
 * calling it.
 */
#include "app/PrintLayoutPages.h"
#include "app/PrintPageControls.h"
#include "app/PrinterSettingsRecord.h"
#include "drawing/element/PrintLayout.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/FieldLabel.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The least scale is one unit of the sixth decimal, the last one the field shows, so the smallest
// value still does not read as zero.
constexpr double kLeastScale = 1e-6, kMostScale = 1e6;

} // namespace

CStampaPage1::CStampaPage1(const CPrintLayoutTarget& target, CStampaSheet& sheet)
    : CStampaPage(IDD, target), m_sheet(sheet)
{
    UnnamedLabel(this, IDD, 0, QRect(10, 12, 90, 18));
    m_name = CreateControl<QLineEdit>(this, 1002, QRect(110, 10, 260, 22));
    UnnamedLabel(this, IDD, 1, QRect(10, 40, 90, 18));
    m_description = CreateControl<QLineEdit>(this, 1342, QRect(110, 38, 260, 22));
    m_fullDrawing = TextControl<QCheckBox>(this, IDD, 1141, QRect(10, 72, 360, 20));
    m_raster = TextControl<QCheckBox>(this, IDD, 1143, QRect(10, 96, 360, 20));
    m_centred = TextControl<QCheckBox>(this, IDD, 1142, QRect(10, 120, 360, 20));
    m_forceBlack = TextControl<QCheckBox>(this, IDD, 1144, QRect(10, 144, 360, 20));
    UnnamedLabel(this, IDD, 2, QRect(10, 180, 60, 18));
    UnnamedLabel(this, IDD, 3, QRect(74, 180, 30, 18));
    m_scale = CreateControl<CPosRealEdit>(this, 1707, QRect(110, 178, 120, 22));
    // A scale of 0 would make the printed area endless; it shows 6 decimals.
    m_scale->SetRange(kLeastScale, kMostScale);
    // Read as "1 : scale": the field is the scale.
    m_scale->SetFieldName(ControlTextAsName(DialogText(IDD, kUnnamedTextItem + 2)));
    m_scale->SetSmallest(kLeastScale);
    m_scaleToPage = TextControl<QPushButton>(this, IDD, 2230, QRect(240, 177, 130, 24));
    resize(384, 214);

    connect(m_fullDrawing, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        m_sheet.UpdatePages();
    });
    connect(m_raster, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        EnableRasterDependents();
        m_sheet.UpdatePages();
    });
    connect(static_cast<QPushButton*>(m_scaleToPage), &QPushButton::clicked, this,
            [this] { OnScaleToFullPage(); });
}

bool CStampaPage1::OnInitDialog()
{
    // Raster output is not offered from this sheet: the box stays off.
    m_name->setEnabled(false);
    m_description->setEnabled(false);
    m_raster->setEnabled(false);
    m_raster->setChecked(false);
    // Cleared in the layout as well as in the box, because a transfer to the controls sets the box
    // from the layout. A layout that came with raster output is switched to the printer here.
    Layout().printToRaster = 0;
    CStampaPage::OnInitDialog();
    EnableRasterDependents();
    return true;
}

void CStampaPage1::DoDataExchange(bool save)
{
    CPrintLayoutData& layout = Layout();
    // Name and description are for display only: their fields are disabled and are not read back.
    if (save) {
        layout.printFullDrawing = m_fullDrawing->isChecked() ? 1 : 0;
        layout.printToRaster = m_raster->isChecked() ? 1 : 0;
        layout.centred = m_centred->isChecked() ? 1 : 0;
        layout.forceBlack = m_forceBlack->isChecked() ? 1 : 0;
        return;
    }
    m_name->setText(QString::fromStdString(layout.name));
    m_description->setText(QString::fromStdString(layout.description));
    m_fullDrawing->setChecked(layout.printFullDrawing);
    m_raster->setChecked(layout.printToRaster);
    m_centred->setChecked(layout.centred);
    m_forceBlack->setChecked(layout.forceBlack);
}

void CStampaPage1::EnableRasterDependents()
{
    // Centring and fitting to a page concern the printer's sheet, so raster output greys both. The
    // flag is read from the layout and must have been stored before.
    const bool printer = Layout().printToRaster == 0;
    m_centred->setEnabled(printer);
    m_scaleToPage->setEnabled(printer);
}

bool CStampaPage1::OnSetActive()
{
    m_scale->SetValue(Layout().scale, 6);
    return true;
}

void CStampaPage1::OnScaleToFullPage()
{
    UpdateData(true);
    CPrintLayoutData& layout = Layout();
    // The typed scale has to be in the layout before the frame is updated, as UpdateFrame works on
    // the layout and not on the field.
    layout.scale = m_scale->GetValue();
    m_target.UpdateFrame();
    m_target.UpdateFrame();
    double pageWidth = 0.0, pageHeight = 0.0;
    // The old scale is a divisor further down, so zero must stop here. On this exit the typed
    // scale remains stored.
    if (!CurrentPrinterPageSize(pageWidth, pageHeight) || layout.scale <= 0.0)
        return;
    const double oldScale = layout.scale;
    const double newScale =
        ScaleToFullPage(layout.areaWidth, layout.areaHeight, oldScale, pageWidth, pageHeight);
    m_scale->SetValue(newScale, 6);
    layout.scale = newScale;
    layout.areaWidth *= newScale / oldScale;
    layout.areaHeight *= newScale / oldScale;
}

bool CStampaPage1::OnKillActive()
{
    UpdateData(true);
    Layout().scale = m_scale->GetValue();
    // The WasShown test limits the preset to the time before the area page first appears, so that
    // a choice made there is not overwritten.
    CStampaPage2* area = m_sheet.AreaPage();
    if (!Layout().printFullDrawing && area && !area->WasShown() && m_target.allowPick == 1)
        area->PresetCustomPick();
    // Comes last, so that the frame is updated with the flags and the scale stored above.
    m_target.UpdateFrame();
    return true;
}
