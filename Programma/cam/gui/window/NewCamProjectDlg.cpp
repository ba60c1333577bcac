/*
 * Asks for the unit, size, tolerance and origin of a stock block. The constructor loads the saved
 * values and builds the widgets at fixed positions; OnInitDialog shows the values again, because a
 * caller may have changed them in between. m_values holds the numbers last read, while the edits
 * hold text that flows back through ReadEdits on a change of unit or on OK. The picture paints
 * from m_values and passes clicks back to the dialog. OK stores the values in the settings and the
 * tolerance in the program.
 */
#include "cam/gui/window/NewCamProjectDlg.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/ProgramContext.h"
#include "core/SettingsFile.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

enum : unsigned {
    IDC_UNIT = 1706,
    IDC_WIDTH = 1753,
    IDC_HEIGHT = 1754,
    IDC_THICKNESS = 1755,
    IDC_TOLERANCE = 2187,
    IDC_PICTURE = 1010,
};

constexpr int kNoThickness = 64941;

// The picture frame in the coordinates of the spots and legend points, and
// where it stands in this dialog.
const QRect kPictureRect(185, 45, 450, 175);
const QPoint kPicturePosition(270, 45);
const QPoint kLegend[3] = {{200, 92}, {200, 128}, {200, 160}};

// The line runs to the tip, round the two barbs and back to the tip, so one polyline draws both
// shaft and head.
void ArrowX(QPainter& p, int x, int y)
{
    const QPoint points[] = {{x, y}, {x + 15, y}, {x + 12, y + 2}, {x + 12, y - 2}, {x + 15, y}};
    p.drawPolyline(points, 5);
}

// Widget y grows downwards, so y - 10 is up: the arrow slants up to the right to suggest depth.
void ArrowZ(QPainter& p, int x, int y)
{
    const QPoint points[] = {{x, y}, {x + 10, y - 10}, {x + 7, y - 9}, {x + 9, y - 7}, {x + 10, y - 10}};
    p.drawPolyline(points, 5);
}

void ArrowY(QPainter& p, int x, int y)
{
    const QPoint points[] = {{x, y}, {x, y - 15}, {x + 2, y - 12}, {x - 2, y - 12}, {x, y - 15}};
    p.drawPolyline(points, 5);
}

void OriginMarker(QPainter& p, int x, int y)
{
    ArrowX(p, x, y);
    ArrowZ(p, x, y);
    ArrowY(p, x, y);
}

// The picture of the stock block with its origin spots, drawn in dialog
// coordinates; clicks go back to the dialog in the same coordinates.
class CStockPicture : public QWidget
{
public:
    explicit CStockPicture(CNewCamProjectDlg* dialog) : QWidget(dialog), m_dialog(dialog)
    {
        setGeometry(QRect(kPicturePosition, kPictureRect.size()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nothing is painted until the dialog's constructor has finished, as painting reads its
        // values.
        if (!m_dialog->m_bReady)
            return;
        QPainter p(this);
        p.fillRect(rect(), QColor(64, 64, 64));
        // From here on drawing uses the coordinates of the spots: the legend point (200, 92) lands
        // at (200 - 185, 92 - 45) = (15, 47) in the widget.
        p.translate(-kPictureRect.topLeft());
        auto spot = [](int i) { return QPoint(OriginSpot(i).x, OriginSpot(i).y); };
        // The block: top face, front face and right face.
        const QPolygon top({spot(9), spot(11), spot(17), spot(15)});
        const QPolygon front({spot(0), spot(2), spot(11), spot(9)});
        const QPolygon side({spot(2), spot(8), spot(17), spot(11)});
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(222, 196, 140));
        p.drawPolygon(top);
        p.setBrush(QColor(190, 160, 105));
        p.drawPolygon(front);
        p.setBrush(QColor(160, 130, 85));
        p.drawPolygon(side);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 255));
        for (int i = 0; i < kOriginSpotCount; ++i)
            p.drawEllipse(spot(i), 3, 3);
        p.setBrush(Qt::NoBrush);
        const QPoint chosen = spot(m_dialog->m_values.Spot());
        // The markers are drawn first in wide white, then again in a thin colour, which leaves a
        // light rim that stands out from the block and the dark ground.
        p.setPen(QPen(Qt::white, 3));
        OriginMarker(p, chosen.x(), chosen.y());
        for (const QPoint& l : kLegend)
            OriginMarker(p, l.x(), l.y());
        p.setPen(QPen(QColor(192, 192, 192), 1));
        for (const QPoint& l : kLegend)
            OriginMarker(p, l.x(), l.y());
        p.setPen(QPen(QColor(255, 0, 0), 1));
        OriginMarker(p, chosen.x(), chosen.y());
        // Each legend row has a whole grey marker; the one arrow its letter names is drawn over it
        // in red.
        ArrowX(p, kLegend[0].x(), kLegend[0].y());
        ArrowZ(p, kLegend[1].x(), kLegend[1].y());
        ArrowY(p, kLegend[2].x(), kLegend[2].y());
        p.setPen(Qt::white);
        p.drawText(kLegend[0] + QPoint(20, 4), QStringLiteral("X"));
        p.drawText(kLegend[1] + QPoint(20, 4), QStringLiteral("Z"));
        p.drawText(kLegend[2] + QPoint(20, 4), QStringLiteral("Y"));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Undoes the shift used in painting: a click at (15, 47) in the widget reaches the dialog
        // as (200, 92).
        const QPoint at = event->position().toPoint() + kPictureRect.topLeft();
        m_dialog->OnLButtonDown(at.x(), at.y());
    }

private:
    CNewCamProjectDlg* m_dialog;
};

} // namespace

CNewCamProjectDlg::CNewCamProjectDlg(QWidget* parent, bool materialSetup)
    : CContextDialog(IDD, parent), m_bMaterialSetup(materialSetup ? 1 : 0)
{
    CSettingsFile settings;
    m_values.Load(settings);
    m_strUnitName = m_values.unitName;
    setWindowTitle(DialogText(IDD, 0));
    setFixedSize(735, 270);

    // This order of width, height, thickness, tolerance is shared by m_pEdits, ShowTexts and
    // ReadEdits, and OnOK relies on index 2 being the thickness. A new field must be fitted into
    // all of them.
    const unsigned labels[4] = {IDC_WIDTH, IDC_HEIGHT, IDC_THICKNESS, IDC_TOLERANCE};
    m_pUnitCombo = new QComboBox(this);
    m_pUnitCombo->setGeometry(10, 12, 214, 24);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(DialogText(IDD, labels[i]), this);
        label->setGeometry(10, 50 + 40 * i, 120, 22);
        // Shown as typed; OK refuses what is no number of 0 or more.
        m_pEdits[i] = new CPosRealEdit(this);
        m_pEdits[i]->setGeometry(132, 50 + 40 * i, 92, 22);
        m_pUnitLabels[i] = new QLabel(this);
        m_pUnitLabels[i]->setGeometry(228, 50 + 40 * i, 38, 22);
    }
    auto* pictureLabel = new QLabel(DialogText(IDD, IDC_PICTURE), this);
    pictureLabel->setGeometry(kPicturePosition.x(), 12, kPictureRect.width(), 24);
    m_pPicture = new CStockPicture(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(DialogText(IDD, 1));
    buttons->button(QDialogButtonBox::Cancel)->setText(DialogText(IDD, 2));
    buttons->setGeometry(495, 230, 230, 30);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The units of the table; the saved one selected.
    const std::vector<CUnitsTable::ComboItem> items = m_units.GetComboItems();
    for (const auto& item : items)
        m_pUnitCombo->addItem(QString::fromStdString(item.text), item.unitIndex);
    const int selection = CUnitsTable::FindComboSelection(items, m_strUnitName);
    if (selection >= 0) {
        m_pUnitCombo->setCurrentIndex(selection);
        ReadUnit(selection);
    }
    ShowTexts(FormatStockTexts(m_values.width, m_values.height, m_values.thickness, m_values.tolerance));
    // Connected only once the combo is filled and the saved unit selected. Adding the first item
    // already makes it current, and OnUnitChanged could take that for a change of unit and convert
    // the saved numbers.
    connect(m_pUnitCombo, &QComboBox::currentIndexChanged, this, [this](int index) { OnUnitChanged(index); });
    // In a material setup the unit, width and height are fixed; thickness, tolerance and origin
    // can still be changed.
    if (m_bMaterialSetup) {
        m_pUnitCombo->setEnabled(false);
        m_pEdits[0]->setEnabled(false);
        m_pEdits[1]->setEnabled(false);
    }
    m_bReady = 1;
}

bool CNewCamProjectDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    const int selection = CUnitsTable::FindComboSelection(m_units.GetComboItems(), m_strUnitName);
    if (selection >= 0) {
        // Selecting the caller's unit is display, not a choice by the user: m_values is already in
        // that unit and must not go through the conversion.
        const QSignalBlocker quiet(m_pUnitCombo);
        m_pUnitCombo->setCurrentIndex(selection);
        ReadUnit(selection);
    }
    ShowTexts(FormatStockTexts(m_values.width, m_values.height, m_values.thickness, m_values.tolerance));
    m_pPicture->update();
    return true;
}

// Takes a position in the combo; the unit's index in the table is kept as item data, as the two
// need not agree. If the table has no such unit, the name, abbreviation and factor stay as they
// were.
void CNewCamProjectDlg::ReadUnit(int index)
{
    std::string name, abbreviation;
    double factor = 1.0;
    if (!m_units.GetUnit(m_pUnitCombo->itemData(index).toInt(), name, abbreviation, factor))
        return;
    m_strUnitName = name;
    m_strUnitAbbrev = abbreviation;
    m_dUnitFactor = factor;
    for (QLabel* label : m_pUnitLabels)
        label->setText(QString::fromStdString(abbreviation));
}

void CNewCamProjectDlg::ShowTexts(const CStockTexts& texts)
{
    // Each field shows its number with the decimals of its text, and takes
    // up to 6 typed; a number typed finer is refused, not shown rounded.
    const std::string* values[4] = {&texts.width, &texts.height, &texts.thickness, &texts.tolerance};
    for (int i = 0; i < 4; ++i) {
        // The decimals are what follows the point: "12.50" has its point at 2 and a length of 5,
        // which gives 5 - 2 - 1 = 2, and "12" gives 0.
        const size_t point = values[i]->find('.');
        m_pEdits[i]->SetValue(AtofC(*values[i]),
                              point == std::string::npos ? 0 : int(values[i]->size() - point - 1));
    }
}

// Text that does not parse, or a negative number, leaves the earlier value in place. Zero is
// accepted here, so OnOK tests the thickness by itself beforehand.
void CNewCamProjectDlg::ReadEdits()
{
    double* values[4] = {&m_values.width, &m_values.height, &m_values.thickness, &m_values.tolerance};
    for (int i = 0; i < 4; ++i) {
        double value = 0.0;
        if (ParseDoubleC(m_pEdits[i]->text().trimmed().toStdString(), value) && value >= 0)
            *values[i] = value;
    }
}

void CNewCamProjectDlg::OnUnitChanged(int index)
{
    const std::string shown = m_strUnitName;
    ReadUnit(index);
    // The same unit again needs no conversion, and converting would spoil numbers already in that
    // unit.
    if (m_strUnitName == shown)
        return;
    // The edits still hold numbers in the former unit, so they are read first, to convert what the
    // user typed and not what was last stored.
    ReadEdits();
    // The last argument sorts units by factor: 1.0, the default that goes with "mm", gives false,
    // and a factor above 1.5 gives true.
    ShowTexts(ConvertStockTexts(m_values.width, m_values.height, m_values.thickness, m_values.tolerance,
                                m_dUnitFactor > 1.5));
}

void CNewCamProjectDlg::OnLButtonDown(int x, int y)
{
    // A negative result means no spot is near enough, and the click then changes nothing.
    const int spot = NearestOriginSpot(x, y);
    if (spot < 0)
        return;
    m_values.SetSpot(spot);
    m_pPicture->update();
}

void CNewCamProjectDlg::OnOK()
{
    // The stock needs a thickness: the dialog stays open with what was typed.
    double thickness = 0.0;
    // Tested before anything is stored, so a refused OK leaves m_values, the settings and the
    // program's tolerance untouched.
    if (!ParseDoubleC(m_pEdits[2]->text().trimmed().toStdString(), thickness) ||
        !IsStockThickness(thickness)) {
        AfxMessageBox(kNoThickness, MB_ICONERROR);
        m_pEdits[2]->setFocus();
        m_pEdits[2]->selectAll();
        return;
    }
    ReadEdits();
    // ReadUnit changes only m_strUnitName, so the name is copied over before the values are saved.
    m_values.unitName = m_strUnitName;
    CSettingsFile settings;
    m_values.Save(settings);
    // Has to be set by the time the dialog closes: MakeProject takes the new drawing's tolerance
    // from here.
    g_Opzioni.TollUnits = m_values.tolerance;
    ProgramContext().GeometricTolerance = m_values.tolerance;
    CContextDialog::OnOK();
}
