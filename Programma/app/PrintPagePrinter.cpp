/*
 * Shows the printer, paper, quality, orientation and colour of a layout, and edits its centring
 * and margins. Most of what is shown is read from the settings block in the layout, but the page
 * size comes from the current printer, so the two have to agree. OnPrinterSetting keeps them in
 * step: it selects the printer named in the block, runs the set-up, stores the result and goes
 * back to the earlier block when ShowPrinter fails.
 */
#include "app/PrintLayoutPages.h"
#include "app/PrintPageControls.h"
#include "app/PrinterList.h"
#include "app/PrinterSettingsRecord.h"
#include "app/TavroFoamApp.h"
#include "core/MessageService.h"
#include "drawing/element/PrintLayout.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <array>
#include <cstdio>

namespace {

// Offsets into the layout's printer settings block, for use with PrinterSettingsWord.
enum : size_t { kOrientation = CPrintLayoutData::kSettingsOrientation, kPrintQuality = 58, kColor = 60 };

// The small pictures of the page: a sheet upright or lying, and a colour or
// a grey swatch.
QPixmap SheetPicture(bool landscape)
{
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // With this pen drawRect covers one pixel more than the width and height given: the lying
    // sheet spans 2 to 37 across and 10 to 34 down, inside the 40 pixels.
    painter.drawRect(landscape ? QRect(2, 10, 35, 24) : QRect(8, 2, 24, 35));
    return picture;
}

QPixmap ColourPicture(bool colour)
{
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const std::array<QColor, 3> colours = colour ? std::array<QColor, 3>{Qt::red, Qt::green, Qt::blue}
                                                 : std::array<QColor, 3>{Qt::black, Qt::gray, Qt::lightGray};
    // The bars start at 4, 15 and 26 and are 10 wide, which leaves one clear pixel between
    // neighbours.
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRect(4 + 11 * i, 8, 10, 24), colours[size_t(i)]);
    return picture;
}

} // namespace

CStampaPage3::CStampaPage3(const CPrintLayoutTarget& target) : CStampaPage(IDD, target)
{
    UnnamedLabel(this, IDD, 0, QRect(10, 12, 90, 18));
    m_printerName = CreateControl<QLabel>(this, 2086, QRect(100, 12, 270, 18));
    UnnamedLabel(this, IDD, 1, QRect(10, 36, 90, 18));
    m_format = CreateControl<QLabel>(this, 2087, QRect(100, 36, 270, 18));
    UnnamedLabel(this, IDD, 2, QRect(10, 60, 90, 18));
    m_resolution = CreateControl<QLabel>(this, 2088, QRect(100, 60, 270, 18));
    m_orientation = CreateControl<QLabel>(this, 2090, QRect(100, 84, 40, 40));
    m_colour = CreateControl<QLabel>(this, 2092, QRect(150, 84, 40, 40));
    TextControl<QPushButton>(this, IDD, 2089, QRect(230, 92, 140, 24));
    m_centred = TextControl<QCheckBox>(this, IDD, 1142, QRect(10, 136, 360, 20));
    UnnamedLabel(this, IDD, 3, QRect(10, 166, 110, 18));
    m_left = CreateControl<CPosRealEdit>(this, 2095, QRect(120, 164, 90, 22));
    UnnamedLabel(this, IDD, 4, QRect(10, 192, 110, 18));
    m_bottom = CreateControl<CPosRealEdit>(this, 2096, QRect(120, 190, 90, 22));
    // Margins of the paper, in millimetres.
    for (CPosRealEdit* margin : {m_left, m_bottom})
        margin->SetRange(0.0, 1000.0);
    resize(384, 224);

    // EnableMargins reads the flag from the layout, so the box is stored first.
    connect(m_centred, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        EnableMargins();
    });
    connect(static_cast<QPushButton*>(GetDlgItem(this, 2089)), &QPushButton::clicked, this,
            [this] { OnPrinterSetting(); });
}

void CStampaPage3::DoDataExchange(bool save)
{
    if (save)
        Layout().centred = m_centred->isChecked() ? 1 : 0;
    else
        m_centred->setChecked(Layout().centred);
}

bool CStampaPage3::ShowPrinter()
{
    const uint8_t* settings = Layout().printerSettings.data();
    m_printerName->setText(QString::fromStdString(PrinterSettingsDeviceName(settings)));
    m_resolution->setText(
        QString::fromStdString(PrintQualityText(PrinterSettingsWord(settings, kPrintQuality))));
    double width = 0.0, height = 0.0;
    // Without a page size the program moves to the system's default printer, or to the PDF printer
    // if there is none, and the caller learns of it by false. Name and resolution are already
    // updated by then, while format and pictures keep their earlier state.
    if (!CurrentPrinterPageSize(width, height)) {
        AfxMessageBox(63890, MB_ICONERROR);
        if (CTavroFoamApp* app = GetTavroFoamApp()) {
            const QString system = QPrinterInfo::defaultPrinterName();
            app->SelectPrinter(system.isEmpty() ? PdfPrinterName() : system.toStdString(), false);
        }
        return false;
    }
    // The sizes are cut to whole millimetres, so 215.9 x 279.4 reads 215 x 279. Text that does not
    // fit the buffer is cut off as well.
    char text[160];
    std::snprintf(text, sizeof text, "%s - %i x %i mm", PrinterSettingsFormName(settings).c_str(), int(width),
                  int(height));
    m_format->setText(QString::fromLocal8Bit(text));
    // The value 1 stands for the upright sheet and, on the next line, for grey; any other value, 0
    // included, gives the lying sheet and the colour bars.
    m_orientation->setPixmap(SheetPicture(PrinterSettingsWord(settings, kOrientation) != 1));
    m_colour->setPixmap(ColourPicture(PrinterSettingsWord(settings, kColor) != 1));
    return true;
}

void CStampaPage3::EnableMargins()
{
    const bool free = Layout().centred == 0;
    m_left->setEnabled(free);
    m_bottom->setEnabled(free);
}

bool CStampaPage3::OnSetActive()
{
    // The first page has a box for the same centring flag, so this one is set again at each
    // activation.
    UpdateData(false);
    ShowPrinter();
    m_left->SetValue(Layout().leftMargin, 2);
    m_bottom->SetValue(Layout().bottomMargin, 2);
    EnableMargins();
    return true;
}

void CStampaPage3::OnPrinterSetting()
{
    CTavroFoamApp* app = GetTavroFoamApp();
    if (!app)
        return;
    CPrintLayoutData& layout = Layout();
    // A copy and not a reference, because storing the new settings overwrites the block in the
    // layout.
    const auto kept = layout.printerSettings;
    app->SelectPrinter(PrinterSettingsDeviceName(kept.data()), true);
    app->PrinterSetup();
    StorePrinterSettings(*app->GetPrinter(), layout.printerSettings.data());
    if (ShowPrinter())
        return;
    // The failed ShowPrinter has selected another printer meanwhile, so restoring the block alone
    // is not enough: the earlier printer is selected again and its settings are stored anew.
    layout.printerSettings = kept;
    app->SelectPrinter(PrinterSettingsDeviceName(kept.data()), true);
    StorePrinterSettings(*app->GetPrinter(), layout.printerSettings.data());
}

bool CStampaPage3::OnKillActive()
{
    UpdateData(true);
    // The margins are stored even while centring greys them, so they are still there when it is
    // switched off.
    Layout().leftMargin = m_left->GetValue();
    Layout().bottomMargin = m_bottom->GetValue();
    return true;
}
