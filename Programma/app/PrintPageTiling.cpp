/*
 * Edits how a print is spread over several sheets: the overlaps, fanfold, guides and the corner of
 * the first sheet. The check boxes reach the layout through DoDataExchange, the overlaps through
 * OnSetActive and OnKillActive. The small picture is drawn from the layout and not from its box,
 * so the flag has to be transferred before ShowFirstCellPicture runs.
 */
#include "app/PrintLayoutPages.h"
#include "app/PrintPageControls.h"
#include "app/TilingSettingsWnd.h"
#include "core/TilingSettingsDlg.h"
#include "drawing/element/PrintLayout.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>

namespace {

// Three by two sheets with the first one marked, at the top left or the
// bottom left.
QPixmap FirstCellPicture(bool topLeft)
{
    QPixmap picture(96, 66);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // Cells are 30 wide and 30 apart, and drawRect adds one pixel, so neighbours share a line. The
    // grid runs from 2 to 92 across and from 2 to 62 down.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawRect(QRect(2 + 30 * column, 2 + 30 * row, 30, 30));
    // The fill starts one pixel inside the cell and is 29 wide, covering 3 to 31, so the lines at
    // 2 and 32 stay visible. In the lower row, which begins at 32, it starts at 33.
    painter.fillRect(QRect(3, topLeft ? 3 : 33, 29, 29), QColor(255, 200, 0));
    painter.drawText(QRect(2, topLeft ? 2 : 32, 30, 30), Qt::AlignCenter, QStringLiteral("1"));
    return picture;
}

} // namespace

CStampaPage4::CStampaPage4(const CPrintLayoutTarget& target) : CStampaPage(IDD, target)
{
    UnnamedLabel(this, IDD, 0, QRect(10, 10, 250, 18));
    UnnamedLabel(this, IDD, 1, QRect(20, 34, 30, 18));
    m_overlapX = CreateControl<CPosRealEdit>(this, 2094, QRect(50, 32, 80, 22));
    UnnamedLabel(this, IDD, 2, QRect(150, 34, 30, 18));
    m_overlapY = CreateControl<CPosRealEdit>(this, 2095, QRect(180, 32, 80, 22));
    // Overlaps of neighbouring sheets, in millimetres.
    for (CPosRealEdit* overlap : {m_overlapX, m_overlapY})
        overlap->SetRange(0.0, 1000.0);
    // Beside the picture, not under it.
    m_fanfold = TextControl<QCheckBox>(this, IDD, 1141, QRect(10, 66, 250, 20));
    m_guides = TextControl<QCheckBox>(this, IDD, 1142, QRect(10, 90, 250, 20));
    m_topLeft = TextControl<QCheckBox>(this, IDD, 1143, QRect(10, 114, 250, 20));
    m_picture = CreateControl<QLabel>(this, 2101, QRect(270, 70, 96, 66));
    // The program-wide tiling settings, beside the layout's own.
    auto* advanced = new QPushButton(DialogText(IDD, kUnnamedTextItem + 3), this);
    advanced->setGeometry(270, 32, 100, 24);
    // Both objects live for this one modal call, and nothing is written to the layout here.
    connect(advanced, &QPushButton::clicked, this, [this] {
        CTilingSettingsDlg settings;
        CTilingSettingsWnd(settings, this).DoModal();
    });
    resize(384, 150);
    connect(m_topLeft, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        ShowFirstCellPicture();
    });
}

bool CStampaPage4::OnInitDialog()
{
    CStampaPage::OnInitDialog();
    // The first picture is drawn here because setChecked does not raise clicked, the signal that
    // redraws it later.
    ShowFirstCellPicture();
    return true;
}

void CStampaPage4::ShowFirstCellPicture()
{
    // Only the value 1 marks the upper row; 0 marks the lower one.
    m_picture->setPixmap(FirstCellPicture(Layout().firstCellTopLeft == 1));
}

void CStampaPage4::DoDataExchange(bool save)
{
    CPrintLayoutData& layout = Layout();
    if (save) {
        layout.fanfold = m_fanfold->isChecked() ? 1 : 0;
        layout.drawTileGuides = m_guides->isChecked() ? 1 : 0;
        layout.firstCellTopLeft = m_topLeft->isChecked() ? 1 : 0;
        return;
    }
    m_fanfold->setChecked(layout.fanfold);
    m_guides->setChecked(layout.drawTileGuides);
    m_topLeft->setChecked(layout.firstCellTopLeft);
}

bool CStampaPage4::OnSetActive()
{
    m_overlapX->SetValue(Layout().overlapX, 2);
    m_overlapY->SetValue(Layout().overlapY, 2);
    return true;
}

bool CStampaPage4::OnKillActive()
{
    // This transfer covers the check boxes alone. Overlaps need the lines below, so a typed
    // overlap reaches the layout on leaving the page and not when a box is clicked.
    UpdateData(true);
    Layout().overlapX = m_overlapX->GetValue();
    Layout().overlapY = m_overlapY->GetValue();
    return true;
}
