/*
 * Lets the user set the printed area: a listed paper format or a typed size, with its centre, turn
 * and clipping. The flags m_custom, m_common and m_pick mirror the buttons through DoDataExchange,
 * and EnableControls works from the flags, so a click handler transfers the data before calling
 * it. The numbers travel separately: OnSetActive fills the fields from the layout and OnKillActive
 * writes them back, while a chosen format changes the layout at once.
 */
#include "app/PaperSizeList.h"
#include "app/PrintLayoutPages.h"
#include "app/PrintPageControls.h"
#include "drawing/element/PrintLayout.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Degrees in one radian, with the inverse below. The layout keeps radians and the field shows
// degrees: a stored turn of 0.5 appears as 28.6479.
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;
// The printed area in paper millimetres, shown with 2 decimals; its centre
// in drawing units; its turn in degrees.
constexpr double kLeastArea = 0.01, kMostArea = 1e5;
constexpr double kMostPlace = 1e9;
constexpr double kMostTurn = 360.0;
} // namespace

CStampaPage2::CStampaPage2(const CPrintLayoutTarget& target)
    : CStampaPage(IDD, target), m_papers(std::make_unique<CPaperSizeList>())
{
    m_standardRadio = TextControl<QRadioButton>(this, IDD, 2096, QRect(10, 10, 200, 20));
    m_formats = CreateControl<QComboBox>(this, 2097, QRect(30, 34, 250, 24));
    m_commonBox = TextControl<QCheckBox>(this, IDD, 1141, QRect(30, 62, 250, 20));
    m_customRadio = TextControl<QRadioButton>(this, IDD, 2098, QRect(10, 90, 200, 20));
    UnnamedLabel(this, IDD, 0, QRect(30, 116, 70, 18));
    m_width = CreateControl<CPosRealEdit>(this, 1753, QRect(100, 114, 80, 22));
    UnnamedLabel(this, IDD, 1, QRect(190, 116, 70, 18));
    m_height = CreateControl<CPosRealEdit>(this, 1754, QRect(260, 114, 80, 22));
    m_pickBox = TextControl<QCheckBox>(this, IDD, 1142, QRect(30, 142, 320, 20));
    UnnamedLabel(this, IDD, 2, QRect(10, 174, 120, 18));
    m_centreX = CreateControl<CRealEdit>(this, 1924, QRect(130, 172, 100, 22));
    UnnamedLabel(this, IDD, 3, QRect(10, 200, 120, 18));
    m_centreY = CreateControl<CRealEdit>(this, 1925, QRect(130, 198, 100, 22));
    UnnamedLabel(this, IDD, 4, QRect(10, 226, 120, 18));
    m_angle = CreateControl<CRealEdit>(this, 1755, QRect(130, 224, 100, 22));
    m_clip = TextControl<QCheckBox>(this, IDD, 1143, QRect(10, 256, 360, 20));
    for (CPosRealEdit* size : {m_width, m_height}) {
        size->SetRange(kLeastArea, kMostArea);
        size->SetSmallest(kLeastArea);
    }
    for (CRealEdit* place : {m_centreX, m_centreY})
        place->SetRange(-kMostPlace, kMostPlace);
    m_angle->SetRange(-kMostTurn, kMostTurn);
    resize(384, 286);

    // QComboBox emits activated for the user's choice only, not for setCurrentIndex, which is why
    // SelectA4 calls OnFormatChosen itself.
    connect(m_formats, &QComboBox::activated, this, [this] { OnFormatChosen(); });
    connect(m_standardRadio, &QRadioButton::clicked, this, [this] {
        UpdateData(true);
        EnableControls();
        // After a custom size the list may have no selection, and a standard size needs one.
        if (m_formats->currentIndex() < 0)
            SelectA4();
    });
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_customRadio), static_cast<QAbstractButton*>(m_pickBox)})
        connect(button, &QAbstractButton::clicked, this, [this] {
            UpdateData(true);
            EnableControls();
        });
    // The flag has to be read before the refill, which passes it on to the list.
    connect(m_commonBox, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        FillCombo();
    });
}

CStampaPage2::~CStampaPage2() = default;

void CStampaPage2::PresetCustomPick()
{
    m_custom = 1;
    m_pick = 1;
}

bool CStampaPage2::OnInitDialog()
{
    m_pick = m_target.allowPick;
    m_pickBox->setEnabled(m_target.allowPick == 1);
    // Loaded first, as the lookup by name below works on this list.
    m_papers->Load();
    const CPrintLayoutData& layout = Layout();
    double width = 0.0, height = 0.0;
    m_common = 0;
    m_papers->FindByName(layout.paperName, width, height, &m_common);
    // An empty paper name is how the layout records a custom size; OnKillActive clears the name to
    // the same effect.
    m_custom = layout.paperName.empty() ? 1 : 0;
    CStampaPage::OnInitDialog();
    FillCombo();
    return true;
}

void CStampaPage2::FillCombo()
{
    const CPrintLayoutData& layout = Layout();
    m_papers->FillFormatCombo(m_formats, m_common != 0, layout.paperName, layout.areaWidth,
                              layout.areaHeight);
}

void CStampaPage2::DoDataExchange(bool save)
{
    // Clipping goes straight into the layout. The other three are state of this page, and of them
    // only the custom choice reaches the layout, in OnKillActive.
    if (save) {
        m_custom = m_customRadio->isChecked() ? 1 : 0;
        m_common = m_commonBox->isChecked() ? 1 : 0;
        m_pick = m_pickBox->isChecked() ? 1 : 0;
        Layout().clipToArea = m_clip->isChecked() ? 1 : 0;
        return;
    }
    m_standardRadio->setChecked(m_custom == 0);
    m_customRadio->setChecked(m_custom == 1);
    m_commonBox->setChecked(m_common != 0);
    m_pickBox->setChecked(m_pick != 0);
    m_clip->setChecked(Layout().clipToArea);
}

void CStampaPage2::EnableControls()
{
    // The size can be typed only for a custom area that is not picked graphically. Centre and turn
    // depend on picking alone, so they stay open with a standard paper.
    const bool standard = m_custom == 0;
    m_formats->setEnabled(standard);
    m_commonBox->setEnabled(standard);
    m_width->setEnabled(!standard && !m_pick);
    m_height->setEnabled(!standard && !m_pick);
    m_centreX->setEnabled(!m_pick);
    m_centreY->setEnabled(!m_pick);
    m_angle->setEnabled(!m_pick);
}

bool CStampaPage2::OnSetActive()
{
    // Filled again at every activation, because scaling to the full page on the first page changes
    // the area.
    const CPrintLayoutData& layout = Layout();
    UpdateData(false);
    m_width->SetValue(layout.areaWidth, 2);
    m_height->SetValue(layout.areaHeight, 2);
    m_centreX->SetValue(layout.centre.x, 4);
    m_centreY->SetValue(layout.centre.y, 4);
    m_angle->SetValue(layout.rotation * kDegrees, 4);
    EnableControls();
    return true;
}

void CStampaPage2::OnFormatChosen()
{
    CPrintLayoutData& layout = Layout();
    double width = 0.0, height = 0.0;
    // The paper name and its rotation are handed over as members of the layout, so a choice is
    // recorded here and not on leaving the page. Without a selection the area stays as it was.
    if (!m_papers->GetSelection(m_formats, layout.paperName, width, height, layout.paperRotated))
        return;
    // By the border rule of PrintAreaForPaper, a sheet of 210 x 297 mm gives an area of 195 x 257
    // mm.
    PrintAreaForPaper(width, height, layout.areaWidth, layout.areaHeight);
    m_width->SetValue(layout.areaWidth, 2);
    m_height->SetValue(layout.areaHeight, 2);
}

// The first A4 item after the first one, wrapping round to the first.
void CStampaPage2::SelectA4()
{
    // With 5 items the order is 1, 2, 3, 4, 0. An empty list skips the loop, so the modulo never
    // divides by zero, and without an A4 item both selection and layout stay unchanged.
    const int count = m_formats->count();
    for (int step = 1; step <= count; ++step) {
        const int index = step % count;
        if (m_formats->itemText(index).startsWith(QStringLiteral("A4"), Qt::CaseInsensitive)) {
            m_formats->setCurrentIndex(index);
            OnFormatChosen();
            return;
        }
    }
}

bool CStampaPage2::OnKillActive()
{
    // Brings m_custom up to date before it decides about the paper name below.
    UpdateData(true);
    CPrintLayoutData& layout = Layout();
    layout.areaWidth = m_width->GetValue();
    layout.areaHeight = m_height->GetValue();
    layout.centre.x = m_centreX->GetValue();
    layout.centre.y = m_centreY->GetValue();
    layout.rotation = m_angle->GetValue() * kRadians;
    if (m_custom)
        layout.paperName.clear();
    else {
        // The size found here is dropped, since the area was already taken from the fields; the
        // lookup only refreshes m_common.
        double width = 0.0, height = 0.0;
        m_papers->FindByName(layout.paperName, width, height, &m_common);
    }
    return true;
}
