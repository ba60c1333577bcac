/*
 * Shows a list of slots beside a side preview of the project, and leaves to the derived page the
 * slot type, its columns, its dialog and its storage. Each row carries its slot's index as user
 * data, and the preview, the buttons and the edits read the selection through it. An accepted edit
 * goes from the dialog through StoreSlot into the project; then the list is rebuilt, the preview
 * redrawn and the former steps invalidated. The project must be set before the page is activated,
 * while resizing tolerates its absence.
 */
#include "fuselage/gui/wizard/ProgettoPageSlots.h"

#include "core/MessageService.h"
#include "core/WaitCursor.h"
#include "fuselage/gui/dialogs/PreviewCustomizationDlg.h"
#include "fuselage/gui/dialogs/SlotDialogBase.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/gui/views/SidePreviewPane.h"
#include "fuselage/gui/wizard/PageTemplate.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/list/ListCtrlEx.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr int kRemoveOne = 64190; // "Are you sure you want remove this item?"

using K = DialogControlKind;
const std::vector<DialogControlTemplate> kProgettoPageSlotsControls = {
    {CProgettoPageSlots::IDC_ADD, K::PushButton, {4, 4, 90, 14}},
    {CProgettoPageSlots::IDC_MODIFY, K::PushButton, {98, 4, 90, 14}},
    {CProgettoPageSlots::IDC_DELETE, K::PushButton, {192, 4, 90, 14}},
    {CProgettoPageSlots::IDC_PREVIEW_CUSTOM, K::PushButton, {4, 80, 90, 14}},
    {CProgettoPageSlots::IDC_3D_PREVIEW, K::PushButton, {98, 80, 90, 14}},
    {CProgettoPageSlots::IDC_TRANSPARENCY_LABEL, K::Label, {200, 82, 50, 10}},
    {CProgettoPageSlots::IDC_PLACEHOLDER, K::Label, {4, 98, 384, 122}},
};

} // namespace

CProgettoPageSlots::CProgettoPageSlots(unsigned idd, CProgettoSheet* sheet)
    : CProgettoPageBase(idd, sheet), m_pane(std::make_unique<CSidePreviewPane>(this))
{
    CreatePageControls(this, idd, kProgettoPageSlotsControls);
    // The placeholder stays hidden: it only marks the rectangle that PlaceOn later gives to the
    // pane.
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    auto* label = qobject_cast<QLabel*>(GetDlgItem(this, IDC_TRANSPARENCY_LABEL));
    auto* slider = CreateControl<QSlider>(this, IDC_TRANSPARENCY, {});
    // The slider copies the label's size and starts at its right edge, 2 pixels higher: a label at
    // x 300 and 75 wide puts it from 300 + 75 = 375.
    slider->setGeometry(label->geometry().translated(label->width(), -2));
    m_pane->SetTransparencyControls(slider, label);
    m_list = new CListCtrlEx(this, IDC_LIST);
    // In dialog units the list spans y 22 to 76, between the upper buttons ending at 18 and the
    // lower ones starting at 80.
    m_list->setGeometry(CDialogUnits(this).MapDialogRect({4, 22, 384, 54}));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_3D_PREVIEW)), &QPushButton::clicked, this,
            [this] {
                // Read at each click, so the options last set in the customization dialog apply; a
                // value other than 1 counts as off.
                const int spars = m_PreviewOptions.values[CPreviewOptions::kSpars] == 1 ? 1 : 0;
                if (PreviewKind() == CSidePreviewRules::kCanopyPage)
                    m_pProgetto->Preview3DAllElements(spars, -1);
                else
                    m_pProgetto->Preview3DWingSlots(spars, -1);
            });

    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(button(IDC_MODIFY), &QPushButton::clicked, this, [this] { OnModify(); });
    connect(button(IDC_DELETE), &QPushButton::clicked, this, &CProgettoPageSlots::OnDelete);
    connect(button(IDC_PREVIEW_CUSTOM), &QPushButton::clicked, this, [this] {
        CPreviewCustomizationDlg dialog(m_PreviewOptions, this);
        if (dialog.DoModal() == IDOK)
            RedrawPreview();
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnModify(); });
    // FillList blocks this signal while it rebuilds the rows, so it repeats the same redraw and
    // button updates itself.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        RedrawPreview();
        const bool selected = GetSelectedSlot() >= 0;
        GetDlgItem(this, IDC_MODIFY)->setEnabled(selected);
        GetDlgItem(this, IDC_DELETE)->setEnabled(selected);
    });
}

CProgettoPageSlots::~CProgettoPageSlots() = default;

bool CProgettoPageSlots::OnInitDialog()
{
    CProgettoPageBase::OnInitDialog();
    AddColumns();
    AddAnchor(GetDlgItem(this, IDC_PLACEHOLDER), AnchorTopLeft, AnchorBottomRight);
    m_pane->PlaceOn(GetDlgItem(this, IDC_PLACEHOLDER), true);
    return true;
}

void CProgettoPageSlots::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first, so the pane is laid over the placeholder as that
    // call leaves it.
    CProgettoPageBase::resizeEvent(event);
    if (m_pProgetto)
        m_pane->PlaceOn(GetDlgItem(this, IDC_PLACEHOLDER), m_bRefitOnResize);
}

bool CProgettoPageSlots::OnSetActive()
{
    LogCall("OnSetActive");
    m_pane->ShowTransparencyControls(*m_pProgetto);
    m_pane->Restart();
    FillList();
    // FillList redraws only when there are slots, so the empty case is drawn here and activation
    // draws the preview once either way.
    if (SlotCount() == 0)
        RedrawPreview();
    return CProgettoPageBase::OnSetActive();
}

bool CProgettoPageSlots::OnKillActive()
{
    LogCall("OnKillActive");
    m_pane->GetViewer()->FreeBackBuffers();
    return CProgettoPageBase::OnKillActive();
}

int CProgettoPageSlots::GetSelectedSlot() const
{
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    if (items.isEmpty())
        return -1;
    const int slot = int(m_list->GetItemUserData(m_list->indexOfTopLevelItem(items.first())));
    // An index beyond the current count, such as 4 when four slots are left, reads as no
    // selection.
    return slot >= 0 && slot < SlotCount() ? slot : -1;
}

void CProgettoPageSlots::FillList()
{
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    // The selection is kept by row number, not by slot: after deleting row 1 its successor is
    // selected, and after deleting the last of five rows, 4 is clamped to 3.
    const int selected = items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.first());
    // Without the block, clearing and reselecting would run the selection handler on a half-filled
    // list.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (int i = 0; i < SlotCount(); ++i) {
        const int row = m_list->InsertRow(i, QString());
        m_list->SetItemUserData(row, quint32(i));
        FillRow(row, i);
    }
    if (SlotCount() > 0) {
        QTreeWidgetItem* item =
            m_list->topLevelItem(std::clamp(selected < 0 ? 0 : selected, 0, SlotCount() - 1));
        m_list->setCurrentItem(item);
        item->setSelected(true);
        m_list->scrollToItem(item);
    }
    const bool any = GetSelectedSlot() >= 0;
    GetDlgItem(this, IDC_MODIFY)->setEnabled(any);
    GetDlgItem(this, IDC_DELETE)->setEnabled(any);
    if (SlotCount() > 0)
        RedrawPreview();
}

void CProgettoPageSlots::RedrawPreview()
{
    CSidePreviewRules rules;
    rules.kind = PreviewKind();
    rules.wingSlots = m_PreviewOptions.values[CPreviewOptions::kWingSlots] == 1;
    rules.referenceLines = m_PreviewOptions.values[CPreviewOptions::kReferenceLines] == 1;
    rules.selected = GetSelectedSlot();
    m_pane->Redraw(*m_pProgetto, rules);
}

int CProgettoPageSlots::RunSlotDialog(CSlotDialogBase& dialog)
{
    return dialog.DoModal();
}

void CProgettoPageSlots::OnAdd()
{
    Edit(-1);
}

void CProgettoPageSlots::OnModify()
{
    const int slot = GetSelectedSlot();
    if (slot >= 0)
        Edit(slot);
}

void CProgettoPageSlots::Edit(int index)
{
    std::unique_ptr<CSlotDialogBase> dialog = MakeDialog();
    dialog->m_bAdding = index < 0 ? 1 : 0;
    dialog->m_nIndex = index;
    // The state returns to 1 only on Cancel. After OK it stays 0 and InvalidateFormerSteps
    // follows, because the stored slot has changed the project.
    m_pProgetto->SetStepCacheState(Step(), 0);
    if (RunSlotDialog(*dialog) != IDOK) {
        m_pProgetto->SetStepCacheState(Step(), 1);
        return;
    }
    StoreSlot(*dialog, index);
    const bool added = index < 0;
    FillList();
    // FillList restored the earlier row, but a new slot is appended at the end: with three slots
    // growing to four, row 3 is selected.
    if (added && SlotCount() > 0) {
        QTreeWidgetItem* item = m_list->topLevelItem(SlotCount() - 1);
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
    RedrawPreview();
    m_pProgetto->m_bModified = 1;
    m_pProgetto->InvalidateFormerSteps(Step());
    SetModified(1);
}

void CProgettoPageSlots::OnDelete()
{
    const int slot = GetSelectedSlot();
    if (slot < 0 || AfxMessageBox(kRemoveOne, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    // Created after the question, so the wait cursor covers only the deletion and the redraw.
    CWaitCursor wait;
    DeleteSlot(slot);
    FillList();
    RedrawPreview();
    m_pProgetto->m_bModified = 1;
    SetModified(1);
    m_pProgetto->InvalidateFormerSteps(Step());
}
