/*
 * Lists the sheeting parts, edits the current one and previews it in a scratch drawing that the
 * dialog owns. The parts list belongs to the caller and is changed in place, so closing the dialog
 * rolls nothing back. Each tree row carries the index of its part, which SelectedPart turns back
 * into a position in the list. A new current row or view choice runs DrawPreview, which also loads
 * the edit fields; Apply and ApplyGlobal carry the fields back, rebuild the parts and refill the
 * tree.
 */
#include "fuselage/gui/export/SheetingPartsDlg.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/export/SheetingParts.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/gui/export/ExportControls.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/project/Progetto.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"
#include "ui/list/ColumnFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kColumnTitles[] = {64180, 64179, 64213, 64181, 64540, 64532, 64539, 64533};
constexpr int kColumnWidths[] = {100, 100, 70, 100, 100, 80, 120, 80};
constexpr int kUpper = 64170, kLower = 64171, kStraight = 64536, kCurved = 64537, kRange = 64189;
constexpr int kYes = 63189, kNo = 63190;
// The slot cutting tolerance, in millimetres, and the points of the developed sheeting.
constexpr double kLargestTolerance = 1000.0;
constexpr int kToleranceDecimals = 3;
constexpr int kMostPointsAlong = 100;
constexpr int kFewestPointsAround = 20, kMostPointsAround = 200;

QString Length(double mm)
{
    // A tolerance typed with 3 decimals or more shows as typed.
    return QString::fromStdString(FormatDecimalsUpTo(mm, 2, 6) + " mm");
}

// A tick from the top edge and the former's number under it at every
// former along the part; close numbers step down out of each other's way.
void AddFormerTicks(CDDKCurves& list, const CSheetingPart& part, const CDoubleRect& e)
{
    // Takes the larger of 5% of the height and 2% of the width, so a long narrow part still gets
    // readable numbers: 1000 x 100 gives max(5, 20) = 20.
    const double height = std::max(0.05 * e.Height(), 0.02 * e.Width());
    double row = e.top - height / 2, previous = 0;
    for (size_t i = 0; i < part.splitPositions.size(); ++i) {
        const double x = part.splitPositions[i]->x;
        // Each former is compared with the one just before it. With a height of 20 and the top at
        // 100 the first tick ends at 90; a former 8 further on ends at 70, the next 8 further at
        // 50, and one 30 beyond that returns to 90.
        row = i > 0 && std::fabs(x - previous) < height / 2 ? row - height : e.top - height / 2;
        previous = x;
        CElement* tick = list.AddNew();
        tick->SetLine(x, e.top, x, row);
        tick->SetColor(2);
        CTextDescriptor label;
        // Former indexes count from zero and the shown numbers from one: with fromIndex 4, the
        // third position (i = 2) is labelled 7.
        label.text = std::to_string(part.fromIndex + int(i) + 1);
        label.insertion = CPointListPoint(x, row - height);
        label.height = height;
        CElement* text = list.AddNew();
        text->MakeText(label);
        text->SetColor(2);
    }
}

} // namespace

CSheetingPartsDlg::CSheetingPartsDlg(CProgetto& project, CSheetingPartList& parts, QWidget* parent)
    : QDialog(parent), m_project(project), m_parts(parts), m_drawing(std::make_unique<CCadDrawing>())
{
    setWindowTitle(DialogText(IDD, 0));
    m_drawing->Attach(std::string(), nullptr);
    m_list = PlainControl<QTreeWidget>(this, 1188);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(8);
    QStringList titles;
    for (int id : kColumnTitles)
        titles << LoadQString(id);
    m_list->setHeaderLabels(titles);
    for (int c = 0; c < 8; ++c)
        m_list->header()->resizeSection(c, kColumnWidths[c]);
    m_name = PlainControl<QLineEdit>(this, 1106);
    m_splits = PlainControl<QLineEdit>(this, 1108);
    m_nearFormers = TextControl<QCheckBox>(this, IDD, 1231);
    m_tolerance = LengthField(this, 2187, kToleranceDecimals, 0.0, kLargestTolerance);
    m_pointsAlong = CountField(this, 1229, 0, kMostPointsAlong);
    m_pointsAlong->SetValue(m_parts.pointsAlong);
    m_pointsAround = CountField(this, 1230, kFewestPointsAround, kMostPointsAround);
    m_pointsAround->SetValue(m_parts.pointsAround);
    const unsigned showIds[] = {1238, 1239, 1228};
    for (int i = 0; i < 3; ++i) {
        m_show[i] = TextControl<QRadioButton>(this, IDD, showIds[i]);
        // A change of choice toggles two buttons, one off and one on; reacting only to the one
        // going on draws once.
        connect(m_show[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                DrawPreview();
        });
    }
    auto* apply = TextControl<QPushButton>(this, IDD, 1065);
    auto* applyGlobal = TextControl<QPushButton>(this, IDD, 1066);
    auto* close = TextControl<QPushButton>(this, IDD, 2);
    auto* preview3D = TextControl<QPushButton>(this, IDD, 1020);
    m_preview = new CChildCadViewer(this);
    m_preview->setProperty("ctrlId", 1000);
    m_preview->SetDrawing(m_drawing.get());
    // Already connected, so this runs DrawPreview at once; the list, the drawing and the preview
    // must exist before it.
    m_show[0]->setChecked(true);
    connect(apply, &QPushButton::clicked, this, &CSheetingPartsDlg::Apply);
    connect(applyGlobal, &QPushButton::clicked, this, &CSheetingPartsDlg::ApplyGlobal);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(preview3D, &QPushButton::clicked, this, &CSheetingPartsDlg::Preview3D);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CSheetingPartsDlg::ToggleSelected);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &CSheetingPartsDlg::DrawPreview);

    auto* edits = new QGridLayout;
    const std::pair<unsigned, QWidget*> rows[] = {
        {kUnnamedTextItem, m_name}, {kUnnamedTextItem + 1, m_splits}, {kUnnamedTextItem + 3, m_tolerance}};
    int row = 0;
    for (const auto& [label, widget] : rows) {
        edits->addWidget(new QLabel(DialogText(IDD, label), this), row, 0);
        edits->addWidget(widget, row++, 1);
    }
    // Goes beside the forced splits field, in row 1, while the loop above has already moved on to
    // row 3.
    edits->addWidget(new QLabel(DialogText(IDD, kUnnamedTextItem + 2), this), 1, 2);
    edits->addWidget(m_nearFormers, row++, 0, 1, 2);
    edits->addWidget(apply, row++, 1);
    edits->addWidget(new QLabel(DialogText(IDD, kUnnamedTextItem + 4), this), row, 0);
    edits->addWidget(m_pointsAlong, row++, 1);
    edits->addWidget(new QLabel(DialogText(IDD, kUnnamedTextItem + 5), this), row, 0);
    edits->addWidget(m_pointsAround, row, 1);
    edits->addWidget(applyGlobal, row++, 2);
    auto* shows = new QHBoxLayout;
    for (QRadioButton* r : m_show)
        shows->addWidget(r);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(edits);
    layout->addLayout(shows);
    layout->addWidget(m_preview, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(preview3D);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(860, 680);
    // Comes last because it selects a row and so fills the fields and the preview built above.
    FillList();
}

CSheetingPartsDlg::~CSheetingPartsDlg()
{
    // m_drawing is destroyed with the members, before the base class deletes the child widgets, so
    // the preview must let go of it first.
    m_preview->SetDrawing(nullptr);
}

void CSheetingPartsDlg::Preview3D()
{
    const int part = SelectedPart();
    if (part >= 0)
        m_project.Preview3DSheetingParts(m_parts[size_t(part)]->side);
}

// This is the current row, not the part's own selected flag that the tick shows. Gives -1 when
// there is no current row or its index lies outside the list.
int CSheetingPartsDlg::SelectedPart() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    const int index = item ? item->data(0, Qt::UserRole).toInt() : -1;
    return index >= 0 && index < int(m_parts.size()) ? index : -1;
}

void CSheetingPartsDlg::FillList()
{
    // Read before the tree is cleared, since clearing loses the current row; with none, the first
    // row is taken.
    const int remembered = std::max(0, SelectedPart());
    // Without this, clearing the tree would report changes of the current row and run DrawPreview
    // on a half-filled list.
    m_list->blockSignals(true);
    m_list->clear();
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const CSheetingPart& p = *m_parts[i];
        auto* item = new QTreeWidgetItem(m_list);
        item->setData(0, Qt::UserRole, int(i));
        item->setText(0, QString::fromStdString(p.name));
        item->setCheckState(0, p.selected ? Qt::Checked : Qt::Unchecked);
        item->setText(1, LoadQString(p.side == 0 ? kUpper : kLower) +
                             LoadQString(p.type == 1 ? kStraight : kCurved));
        item->setText(2, Length(p.thickness));
        item->setText(
            3, QString::fromStdString(FormatC(LoadString(kRange).c_str(), p.fromIndex + 1, p.toIndex + 1)));
        item->setText(4, QString::fromStdString(p.GetForceSplitText()));
        // Only type 2 parts have slot values to show; for the others both columns stay empty.
        if (p.type == 2) {
            item->setText(5, Length(p.slotTolerance));
            item->setText(6, LoadQString(p.slotsNearFormersOnly ? kYes : kNo));
        }
        item->setText(7, QString::number(p.parts.GetCount()));
    }
    m_list->blockSignals(false);
    FitColumnsToTexts(m_list);
    // The remembered row is limited to the last one: row 5 in a list of 3 becomes row 2.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(std::min(remembered, m_list->topLevelItemCount() - 1)));
    // Needed for an empty list, where no row becomes current and the old preview would otherwise
    // stay.
    DrawPreview();
}

void CSheetingPartsDlg::ToggleSelected()
{
    const int index = SelectedPart();
    if (index < 0)
        return;
    m_parts[size_t(index)]->selected = !m_parts[size_t(index)]->selected;
    FillList();
}

void CSheetingPartsDlg::ShowSettings()
{
    const int index = SelectedPart();
    if (index < 0)
        return;
    const CSheetingPart& p = *m_parts[size_t(index)];
    m_name->setText(QString::fromStdString(p.name));
    m_splits->setText(QString::fromStdString(p.GetForceSplitText()));
    m_nearFormers->setChecked(p.slotsNearFormersOnly);
    // The slot fields can be edited only for type 2. For other types the tolerance is also
    // cleared, so that no value of another part stays visible.
    m_nearFormers->setEnabled(p.type == 2);
    m_tolerance->setEnabled(p.type == 2);
    if (p.type == 2)
        m_tolerance->SetValue(p.slotTolerance, kToleranceDecimals);
    else
        m_tolerance->clear();
}

bool CSheetingPartsDlg::Apply()
{
    const int index = SelectedPart();
    // With no part there is nothing to refuse, so this counts as success.
    if (index < 0)
        return true;
    // Checked before the first assignment, so a refused text leaves the part as it was.
    if (!CheckNumberFieldList({m_tolerance}))
        return false;
    CSheetingPart& p = *m_parts[size_t(index)];
    p.name = m_name->text().toStdString();
    p.slotsNearFormersOnly = m_nearFormers->isChecked();
    // For other types the field is empty, and reading it would replace the stored tolerance.
    if (p.type == 2)
        p.slotTolerance = m_tolerance->GetValue();
    // The forced splits must be set before Build, which makes the pieces anew; FillList then shows
    // the split text as the part now gives it.
    p.SetForceSplit(m_splits->text().toStdString(), *m_project.GetWorkingFormers());
    p.Build(m_parts.Formers());
    FillList();
    return true;
}

bool CSheetingPartsDlg::ApplyGlobal()
{
    // Both counts are checked before either is stored, so the list never gets only one of them.
    if (!CheckNumberFieldList({m_pointsAlong, m_pointsAround}))
        return false;
    m_parts.pointsAlong = m_pointsAlong->GetValue();
    m_parts.pointsAround = m_pointsAround->GetValue();
    // Rebuild follows the two assignments because it works with the counts held in the list.
    m_parts.Rebuild(m_project);
    FillList();
    return true;
}

void CSheetingPartsDlg::DrawPreview()
{
    CDDKCurves& list = *m_drawing->GetCurves();
    list.RemoveAll();
    const int index = SelectedPart();
    if (index >= 0) {
        ShowSettings();
        CSheetingPart& p = *m_parts[size_t(index)];
        // The three choices share two tests: the first button shows the parts alone, the second
        // the half lines alone, and the third passes both tests and shows them together.
        const bool parts = !m_show[1]->isChecked();
        const bool lines = !m_show[0]->isChecked();
        if (parts)
            list.Append(&p.parts, false, nullptr, -998, false);
        if (lines)
            list.Append(&p.halfLines, false, nullptr, -998, false);
        list.RecalcExtents(false);
        // A copy taken before the axis and ticks are added, so they are sized by the part alone.
        const CDoubleRect e = list.GetExtents(false);
        if (!e.IsNull()) {
            const double w = e.Width();
            CElement* axis = list.AddNew();
            // The axis lies at y = 0 and overhangs each end by 2% of the width: 10 on each side of
            // a part 500 wide.
            axis->SetLine(e.left - 0.02 * w, 0, e.right + 0.02 * w, 0);
            axis->SetColor(2);
            AddFormerTicks(list, p, e);
            // The axis and the former numbers reach beyond the part, so the extents are worked out
            // again.
            list.RecalcExtents(false);
        }
    }
    // The pointer is unchanged; setting it again ends a measure in progress and fits the view to
    // the new contents.
    m_preview->SetDrawing(m_drawing.get());
}
