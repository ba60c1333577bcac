/*
 * Edits the settings for raster output and shows how large the picture would be. LoadControls and
 * StoreControls move the settings between layout and controls; ShowSize stores the controls first
 * and estimates from the layout, so an edit that refreshes the size also changes the layout.
 * Filling the controls raises change signals too, and m_busy must be set meanwhile, or half-filled
 * controls would be stored.
 */
#include "app/PrintLayoutPages.h"
#include "app/PrintPageControls.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/raster/RasterFileWriter.h"
#include "ui/DialogText.h"
#include "ui/FieldLabel.h"
#include "ui/NumericEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

CStampaPage5::CStampaPage5(const CPrintLayoutTarget& target) : CStampaPage(IDD, target)
{
    UnnamedLabel(this, IDD, 0, QRect(10, 12, 90, 18));
    m_dpi = CreateControl<QComboBox>(this, 1750, QRect(100, 10, 90, 24));
    m_dpi->setEditable(true);
    // The resolution is typed into a number field: below 72 dpi no picture is made.
    auto* dpi = new CIntEdit;
    dpi->SetRange(72, 32767);
    // The combo box takes ownership of the new field and deletes the one that setEditable made.
    m_dpi->setLineEdit(dpi);
    UnnamedLabel(this, IDD, 1, QRect(10, 42, 90, 18));
    m_type = CreateControl<QComboBox>(this, 1751, QRect(100, 40, 160, 24));
    UnnamedLabel(this, IDD, 2, QRect(10, 72, 90, 18));
    m_colours = CreateControl<QComboBox>(this, 2092, QRect(100, 70, 160, 24));
    UnnamedLabel(this, IDD, 3, QRect(10, 102, 90, 18));
    m_fileName = CreateControl<QLineEdit>(this, 2104, QRect(100, 100, 200, 22));
    TextControl<QPushButton>(this, IDD, 1200, QRect(306, 99, 70, 24));
    UnnamedLabel(this, IDD, 4, QRect(10, 132, 120, 18));
    m_marginX = CreateControl<CPosRealEdit>(this, 2105, QRect(130, 130, 70, 22));
    UnnamedLabel(this, IDD, 5, QRect(204, 132, 12, 18));
    m_marginY = CreateControl<CPosRealEdit>(this, 2107, QRect(220, 130, 70, 22));
    for (CPosRealEdit* margin : {m_marginX, m_marginY}) {
        margin->SetRange(0.0, 1000.0);
        margin->SetFieldName(ControlTextAsName(DialogText(IDD, kUnnamedTextItem + 4)));
    }
    UnnamedLabel(this, IDD, 6, QRect(10, 164, 90, 18));
    m_size = CreateControl<QLabel>(this, 1196, QRect(100, 164, 270, 36));
    TextControl<QPushButton>(this, IDD, 2106, QRect(100, 206, 200, 24));
    resize(384, 240);

    connect(m_type, &QComboBox::activated, this, [this] { OnTypeChanged(); });
    // This signal reports typing and list choices alike, but also text set in code, which is what
    // m_busy holds off. The activated signals and textEdited come from the user only.
    connect(m_dpi, &QComboBox::currentTextChanged, this, [this] { ShowSize(); });
    connect(m_colours, &QComboBox::activated, this, [this] { ShowSize(); });
    for (CPosRealEdit* margin : {m_marginX, m_marginY})
        connect(margin, &QLineEdit::textEdited, this, [this] { ShowSize(); });
    connect(static_cast<QPushButton*>(GetDlgItem(this, 1200)), &QPushButton::clicked, this, [this] {
        std::string path = m_fileName->text().toStdString();
        if (m_types.BrowseForFileByIndex(0, path, CRasterFileTypes::GetSelectedData(m_type)))
            m_fileName->setText(QString::fromStdString(path));
    });
    connect(static_cast<QPushButton*>(GetDlgItem(this, 2106)), &QPushButton::clicked, this,
            [this] { TestRasterCreation(); });
}

bool CStampaPage5::OnInitDialog()
{
    // The first entry added to an empty combo box becomes current and changes its text; without
    // the flag ShowSize would then store 72 dpi over the layout's resolution.
    m_busy = true;
    m_dpi->addItems(
        {QStringLiteral("72"), QStringLiteral("150"), QStringLiteral("300"), QStringLiteral("600")});
    m_types.FillTypeCombo(m_type);
    m_busy = false;
    return CStampaPage::OnInitDialog();
}

void CStampaPage5::LoadControls()
{
    const CPrintLayoutData& layout = Layout();
    m_busy = true;
    // setEditText leaves the current index alone, so it is cleared first: a stored 200 dpi then
    // shows without a list entry being selected.
    m_dpi->setCurrentIndex(-1);
    m_dpi->setEditText(QString::number(layout.rasterDpi));
    m_types.SelectTypeByExtension(m_type, layout.rasterFileType);
    // The colour modes on offer depend on the file type, so the list is filled for that type
    // before the stored mode is selected in it.
    m_types.FillColourComboForExtension(m_colours, layout.rasterFileType);
    CRasterFileTypes::SelectByData(m_colours, layout.rasterColourMode);
    m_fileName->setText(QString::fromStdString(layout.rasterFileName));
    m_marginX->SetValue(layout.rasterMarginX, 2);
    m_marginY->SetValue(layout.rasterMarginY, 2);
    m_busy = false;
}

void CStampaPage5::StoreControls()
{
    CPrintLayoutData& layout = Layout();
    const QString dpi =
        m_dpi->currentIndex() >= 0 && m_dpi->currentText() == m_dpi->itemText(m_dpi->currentIndex())
            ? m_dpi->itemText(m_dpi->currentIndex())
            : m_dpi->currentText();
    // While 150 is being typed the field reads 15 for a moment; by the rule of RasterDpiFromText
    // that counts as 72, so the estimate always has a usable resolution.
    layout.rasterDpi = RasterDpiFromText(dpi.toStdString());
    layout.rasterFileType = m_types.GetSelectedExtension(m_type);
    layout.rasterColourMode = int16_t(CRasterFileTypes::GetSelectedData(m_colours));
    layout.rasterFileName = m_fileName->text().toStdString();
    layout.rasterMarginX = m_marginX->GetValue();
    layout.rasterMarginY = m_marginY->GetValue();
}

void CStampaPage5::OnTypeChanged()
{
    // Read before the list is refilled, so that the mode can be selected again afterwards if the
    // new type offers it.
    const int mode = CRasterFileTypes::GetSelectedData(m_colours);
    const int type = CRasterFileTypes::GetSelectedData(m_type);
    m_types.FillColourCombo(m_colours, type);
    CRasterFileTypes::SelectByData(m_colours, mode);
    const std::string path = m_fileName->text().toStdString();
    m_fileName->setText(QString::fromStdString(ReplaceFileExtension(path, m_types.GetExtension(type))));
    // Needed here because refilling the colour list in code does not raise its activated signal.
    ShowSize();
}

RasterImageEstimate CStampaPage5::EstimateSize()
{
    // More than a query: the controls are written to the layout first, and the estimate is made
    // from there.
    StoreControls();
    const CPrintLayoutData& layout = Layout();
    return EstimateRasterImage(layout.areaWidth, layout.areaHeight, layout.rasterMarginX,
                               layout.rasterMarginY, layout.rasterDpi, layout.rasterColourMode);
}

void CStampaPage5::ShowSize()
{
    if (m_busy)
        return;
    m_size->setText(QString::fromStdString(RasterSizeText(EstimateSize())));
}

bool CStampaPage5::TestRasterCreation()
{
    // Has to come before the mode is read, because it stores the chosen colour mode in the layout.
    const RasterImageEstimate estimate = EstimateSize();
    const int mode = Layout().rasterColourMode;
    bool made = false;
    {
        CWaitCursor wait;
        const QImage::Format format = mode == RASTER_BLACK_WHITE   ? QImage::Format_Mono
                                      : mode == RASTER_16M_COLOURS ? QImage::Format_RGB888
                                                                   : QImage::Format_Indexed8;
        // The test is a real allocation: QImage comes back null when it cannot get the memory. The
        // image is a temporary and is freed at once, with nothing written to disk. For 1000 x 1000
        // pixels it takes 3,000,000 bytes in RGB888, 1,000,000 in Indexed8 and 128,000 in Mono,
        // whose rows of 125 bytes are padded to 128.
        made = estimate.width > 0 && estimate.height > 0 &&
               !QImage(estimate.width, estimate.height, format).isNull();
    }
    if (made) {
        AfxMessageBox(63897, MB_ICONINFORMATION);
        return true;
    }
    // Black and white gets the general text alone, being already the format with the fewest bits
    // per pixel here.
    std::string advice = LoadString(63898);
    if (mode == RASTER_16M_COLOURS)
        advice += LoadString(63899);
    else if (mode != RASTER_BLACK_WHITE)
        advice += LoadString(63900);
    AfxMessageBox(advice, MB_ICONWARNING);
    return false;
}

bool CStampaPage5::OnSetActive()
{
    LoadControls();
    // Loading ran with m_busy set, which suppressed the size display, so it is brought up to date
    // now.
    ShowSize();
    return true;
}

bool CStampaPage5::OnKillActive()
{
    // Still needed although ShowSize stores too: typing a file name alone does not trigger
    // ShowSize.
    StoreControls();
    return true;
}
