/*
 * Edits two line type tables side by side, the program-wide one and the open drawing's.
 * OnInitDialog fills both lists and records both tables, along with the line type index of the
 * drawing's elements and layers. The button handlers then change the live tables directly and
 * refill the list concerned, which also refreshes its buttons. The program-wide side finds its
 * entries by name, the drawing side mostly by the table index kept as user data on the list row.
 * OnOK saves the program-wide table and hands back the scales and the chosen index, while OnCancel
 * replays what OnInitDialog recorded.
 */
#include "cad/gui/LineTypesManagerDlg.h"

#include "cad/LineTypeEdits.h"
#include "cad/gui/LineTypeSettingDlg.h"
#include "core/FileNames.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/ProgramStyles.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"
#include "ui/list/ListCtrlEx.h"

#include <QPushButton>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

enum : int {
    IDS_ARE_YOU_SURE = 61449,
    IDS_NAME_EXISTS = 63229,
    IDS_REFERENCED = 63230,
    IDS_NONAME = 63654,
};

} // namespace

CLineTypesManagerDlg::CLineTypesManagerDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    using K = DialogControlKind;
    // The two lists and the two scale fields are not in the template because they need their own
    // control classes; they are created below from rectangles in the same dialog units.
    static const DialogTemplate dialogTemplate{IDD,
                                               {360, 320},
                                               {
                                                   {IDC_STATIC, K::Label, {7, 7, 270, 8}},
                                                   {IDC_NEW, K::PushButton, {283, 18, 70, 14}},
                                                   {IDC_MODIFY, K::PushButton, {283, 36, 70, 14}},
                                                   {IDC_REMOVE, K::PushButton, {283, 54, 70, 14}},
                                                   {IDC_CLONE, K::PushButton, {283, 72, 70, 14}},
                                                   {IDC_ADD_TO_DRAWING, K::PushButton, {283, 100, 70, 14}},
                                                   {IDC_STATIC, K::Label, {7, 135, 270, 8}},
                                                   {IDC_DRAWING_MODIFY, K::PushButton, {283, 146, 70, 14}},
                                                   {IDC_DRAWING_REMOVE, K::PushButton, {283, 164, 70, 14}},
                                                   {IDC_DRAWING_CLONE, K::PushButton, {283, 182, 70, 14}},
                                                   {IDC_ADD_TO_GLOBAL, K::PushButton, {283, 210, 70, 14}},
                                                   {IDC_STATIC, K::Label, {7, 264, 150, 8}},
                                                   {IDC_STATIC, K::Label, {7, 280, 150, 8}},
                                                   {IDOK, K::DefPushButton, {163, 300, 50, 14}},
                                                   {IDCANCEL, K::PushButton, {223, 300, 50, 14}},
                                                   {IDHELP, K::PushButton, {283, 300, 50, 14}},
                                               }};
    CreateDialogControls(this, dialogTemplate);
    const CDialogUnits units(this);
    m_global = CreateControl<CListCtrlEx>(this, IDC_GLOBAL_LIST, units.MapDialogRect(QRect(7, 18, 270, 110)));
    m_drawing =
        CreateControl<CListCtrlEx>(this, IDC_DRAWING_LIST, units.MapDialogRect(QRect(7, 146, 270, 110)));
    m_globalScale =
        CreateControl<CRealEdit>(this, IDC_GLOBAL_SCALE, units.MapDialogRect(QRect(160, 262, 50, 12)));
    m_objectScale =
        CreateControl<CRealEdit>(this, IDC_OBJECT_SCALE, units.MapDialogRect(QRect(160, 278, 50, 12)));
    // The smallest pattern scales the drawing keeps.
    m_globalScale->SetRange(0.01, 1e6);
    m_globalScale->SetSmallest(0.01);
    m_objectScale->SetRange(0.0001, 1e6);
    m_objectScale->SetSmallest(0.0001);
    // SelectedName and SelectedDrawingIndex look at the first selected row and no further, so the
    // lists must not allow more than one.
    for (CListCtrlEx* list : {m_global, m_drawing}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setRootIsDecorated(false);
    }
    const std::pair<int, void (CLineTypesManagerDlg::*)()> handlers[] = {
        {IDC_NEW, &CLineTypesManagerDlg::OnNew},
        {IDC_MODIFY, &CLineTypesManagerDlg::OnModify},
        {IDC_REMOVE, &CLineTypesManagerDlg::OnRemove},
        {IDC_CLONE, &CLineTypesManagerDlg::OnClone},
        {IDC_ADD_TO_DRAWING, &CLineTypesManagerDlg::OnAddToDrawing},
        {IDC_DRAWING_MODIFY, &CLineTypesManagerDlg::OnDrawingModify},
        {IDC_DRAWING_REMOVE, &CLineTypesManagerDlg::OnDrawingRemove},
        {IDC_DRAWING_CLONE, &CLineTypesManagerDlg::OnDrawingClone},
        {IDC_ADD_TO_GLOBAL, &CLineTypesManagerDlg::OnAddToGlobal},
    };
    // An id without a push button is skipped and simply stays unconnected.
    for (const auto& [id, handler] : handlers)
        if (QPushButton* button = GetButton(id))
            connect(button, &QPushButton::clicked, this, handler);
    connect(m_global, &QTreeWidget::itemSelectionChanged, this, &CLineTypesManagerDlg::UpdateGlobalButtons);
    connect(m_drawing, &QTreeWidget::itemSelectionChanged, this, &CLineTypesManagerDlg::UpdateDrawingButtons);
    // A double click adds a program-wide type to the drawing, but on a drawing type it chooses
    // that row and closes the dialog as OK does.
    connect(m_global, &QTreeWidget::itemDoubleClicked, this, &CLineTypesManagerDlg::OnAddToDrawing);
    connect(m_drawing, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

CLineTypesManagerDlg::~CLineTypesManagerDlg() = default;

QPushButton* CLineTypesManagerDlg::GetButton(int id) const
{
    return qobject_cast<QPushButton*>(GetDlgItem(this, id));
}

// Any id other than IDC_GLOBAL_SCALE gets the object scale field.
CRealEdit* CLineTypesManagerDlg::GetScaleEdit(int id) const
{
    return id == IDC_GLOBAL_SCALE ? m_globalScale : m_objectScale;
}

CLineTypeTable& CLineTypesManagerDlg::Global() const
{
    return GetProgramStyles().lineTypes;
}

// Null when no drawing is set, which is why the handlers test it before using the table.
CLineTypeTable* CLineTypesManagerDlg::DrawingTable() const
{
    return m_pDrawing ? m_pDrawing->GetLineTypeTable() : nullptr;
}

bool CLineTypesManagerDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (!DrawingTable())
        return false;
    m_globalScale->SetValue(m_dGlobalScale, 2);
    m_objectScale->SetValue(m_dObjectScale, 2);
    // The last flag is false here and follows m_bWithSolid below, so just the drawing's list can
    // be asked to offer the solid line.
    Global().FillListCtrl(m_global, true, false, false);
    DrawingTable()->FillListCtrl(m_drawing, true, false, m_bWithSolid != 0);
    // This has to follow the fill, because the row is found by the index stored on it. If the
    // index is not in the list, nothing is selected, and a plain OK then leaves m_nChosenIndex as
    // it was.
    if (m_currentIndex)
        SelectDrawingIndex(*m_currentIndex);
    UpdateGlobalButtons();
    UpdateDrawingButtons();
    // Both snapshots are emptied before writing, so a second run of the same dialog object does
    // not keep bytes from the first.
    m_drawingSnapshot.SetLength(0);
    DrawingTable()->Write(&m_drawingSnapshot);
    m_globalSnapshot.SetLength(0);
    Global().Write(&m_globalSnapshot);
    // The indexes are stored in list order and OnCancel pairs them up again by position, so the
    // order of elements and layers must not change while the dialog is open.
    m_elementLineTypes.clear();
    for (const CElement* element : *m_pDrawing)
        m_elementLineTypes.push_back(element->GetLineType());
    m_layerLineTypes.clear();
    if (const CLayerTable* layers = m_pDrawing->GetLayerTable())
        for (const auto& layer : *layers)
            m_layerLineTypes.push_back(layer->lineType);
    return true;
}

// Gives an empty string when no row is selected; callers take an empty name as nothing to work on.
std::string CLineTypesManagerDlg::SelectedName(const CListCtrlEx* list) const
{
    const int row = list->FindNextRow(CListCtrlEx::StateSelected);
    return row >= 0 ? list->GetCellText(row, 0).toStdString() : std::string();
}

// Gives -1 when no row is selected. The solid line's row carries LINETYPE_SOLID, which is negative
// too, so index >= 0 is the test for a real table entry.
int CLineTypesManagerDlg::SelectedDrawingIndex() const
{
    const int row = m_drawing->FindNextRow(CListCtrlEx::StateSelected);
    return row >= 0 ? int(m_drawing->GetItemUserData(row)) : -1;
}

void CLineTypesManagerDlg::SelectDrawingIndex(int index)
{
    m_drawing->clearSelection();
    for (int row = 0; row < m_drawing->GetRowCount(); ++row)
        if (int(m_drawing->GetItemUserData(row)) == index) {
            m_drawing->SetRowState(row, CListCtrlEx::StateSelected | CListCtrlEx::StateFocused);
            m_drawing->scrollToItem(m_drawing->topLevelItem(row));
            return;
        }
}

// Keeps the scale passed to the editor positive: a field value of -2 previews at 2, and 0 previews
// at 0.0001.
double CLineTypesManagerDlg::PreviewScale() const
{
    const double scale = std::fabs(m_globalScale->GetValue());
    return scale > 0.0001 ? scale : 0.0001;
}

// The buttons are refreshed here as well as on a selection change, since a refill can leave a
// different selection or none.
void CLineTypesManagerDlg::FillGlobal(bool keepSelection)
{
    Global().FillListCtrl(m_global, false, keepSelection, false);
    UpdateGlobalButtons();
}

void CLineTypesManagerDlg::FillDrawing(bool keepSelection)
{
    if (CLineTypeTable* table = DrawingTable())
        table->FillListCtrl(m_drawing, false, keepSelection, m_bWithSolid != 0);
    UpdateDrawingButtons();
}

void CLineTypesManagerDlg::UpdateGlobalButtons()
{
    const bool one = m_global->GetItemCountWithState(CListCtrlEx::StateSelected) == 1;
    for (int id : {int(IDC_MODIFY), int(IDC_REMOVE), int(IDC_CLONE), int(IDC_ADD_TO_DRAWING)})
        GetButton(id)->setEnabled(one);
    // Cloning copies the line type's file.
    std::error_code error;
    // The error_code overload does not throw, so a file that cannot be examined counts as absent.
    // A type that exists in the table but has no file yet therefore keeps Clone disabled.
    if (one && !std::filesystem::is_regular_file(
                   LineTypeFilePath(g_strLinePatternsFolder, SelectedName(m_global)), error))
        GetButton(IDC_CLONE)->setEnabled(false);
}

void CLineTypesManagerDlg::UpdateDrawingButtons()
{
    const bool one = m_drawing->GetItemCountWithState(CListCtrlEx::StateSelected) == 1;
    // The solid line's row is selected but is no table entry, so Modify, Remove and Add to global
    // are off for it. Clone depends on the selection alone because it goes by the row's name.
    const bool entry = one && SelectedDrawingIndex() >= 0;
    for (int id : {int(IDC_DRAWING_MODIFY), int(IDC_DRAWING_REMOVE), int(IDC_ADD_TO_GLOBAL)})
        GetButton(id)->setEnabled(entry);
    GetButton(IDC_DRAWING_CLONE)->setEnabled(one);
}

// The editor works directly on lineType, so callers pass a new object or a copy and bring it into
// a table only after this returns true.
bool CLineTypesManagerDlg::EditLineType(CLineType* lineType, bool isNew, bool nameEditable)
{
    CLineTypeSettingDlg dialog(lineType, isNew, this);
    dialog.m_bNameEditable = nameEditable ? 1 : 0;
    dialog.m_dPreviewScale = PreviewScale();
    return dialog.DoModal() == IDOK;
}

void CLineTypesManagerDlg::OnNew()
{
    auto lineType = std::make_unique<CLineType>(LoadString(IDS_NONAME));
    if (!EditLineType(lineType.get(), true, true))
        return;
    // A negative result means the name is taken; the user is told and the table stays without the
    // new type.
    if (Global().AddOwned(lineType) < 0)
        AfxMessageBox(IDS_NAME_EXISTS, MB_ICONINFORMATION);
    FillGlobal(true);
}

void CLineTypesManagerDlg::OnModify()
{
    const std::string name = SelectedName(m_global);
    const CLineType* current = name.empty() ? nullptr : Global().FindByName(name);
    if (!current)
        return;
    // Editing a copy leaves the table entry untouched when the editor is cancelled.
    auto copy = std::make_unique<CLineType>(*current);
    if (!EditLineType(copy.get(), false, true))
        return;
    // The entry is taken out under the name it had before editing, so that the copy can come in
    // under the same name without clashing with it.
    Global().RemoveByName(name);
    Global().AddOwned(copy);
    FillGlobal(true);
}

void CLineTypesManagerDlg::OnRemove()
{
    if (AfxMessageBox(IDS_ARE_YOU_SURE, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    const std::string name = SelectedName(m_global);
    if (name.empty() || Global().Find(name) < 0)
        return;
    // The file is deleted at once, not at OK; OnCancel brings it back by saving the restored table
    // to the folder. The result of the deletion is ignored, so a type without a file still leaves
    // the table.
    std::remove(LineTypeFilePath(g_strLinePatternsFolder, name).c_str());
    Global().RemoveByName(name);
    FillGlobal(true);
}

// The copy is made on disk and reaches the table through LoadFolder, unlike the drawing's clone,
// which is made in the table itself.
void CLineTypesManagerDlg::OnClone()
{
    const std::string name = SelectedName(m_global);
    if (name.empty() || !CloneLineTypeFile(g_strLinePatternsFolder, name))
        return;
    Global().LoadFolder(g_strLinePatternsFolder);
    FillGlobal(true);
}

// Also runs on a double click, which does not pass through the button's enabled state, so the
// selection is checked again here.
void CLineTypesManagerDlg::OnAddToDrawing()
{
    const std::string name = SelectedName(m_global);
    const CLineType* lineType = name.empty() ? nullptr : Global().FindByName(name);
    if (!lineType || !DrawingTable())
        return;
    if (DrawingTable()->Add(*lineType) < 0) {
        AfxMessageBox(IDS_NAME_EXISTS, MB_ICONINFORMATION);
        return;
    }
    FillDrawing(true);
}

void CLineTypesManagerDlg::OnDrawingModify()
{
    // With nothing selected the index passed is -1, and the null test below relies on GetAt giving
    // null for it.
    CLineType* current = DrawingTable() ? DrawingTable()->GetAt(SelectedDrawingIndex()) : nullptr;
    if (!current || current->name.empty())
        return;
    CLineType copy(*current);
    // Assigning into the existing entry keeps its index, so elements and layers that refer to it
    // by that index show the edited line type. The name is locked in the editor for the drawing's
    // types.
    if (EditLineType(&copy, false, false)) {
        *current = copy;
        FillDrawing(true);
    }
}

void CLineTypesManagerDlg::OnDrawingRemove()
{
    const int index = SelectedDrawingIndex();
    if (index < 0 || !DrawingTable() || !DrawingTable()->IsValidIndex(index))
        return;
    // Confirmation is asked just for a type in use, with the number of uses put into the question;
    // an unused one goes without a word.
    const int uses = CountLineTypeUses(*m_pDrawing, index);
    if (uses > 0) {
        const std::string question = FormatC(LoadString(IDS_REFERENCED).c_str(), uses);
        if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES)
            return;
    }
    // The helper gets the whole drawing and not just the table, because elements and layers hold
    // line types by index and are affected by a removal.
    RemoveLineTypeKeepingIndex(*m_pDrawing, index);
    FillDrawing(false);
}

void CLineTypesManagerDlg::OnDrawingClone()
{
    // A negative result means no clone was made, and the list is left as it is.
    if (!DrawingTable() || CloneLineTypeEntry(*DrawingTable(), SelectedName(m_drawing)) < 0)
        return;
    FillDrawing(false);
}

void CLineTypesManagerDlg::OnAddToGlobal()
{
    const CLineType* lineType = DrawingTable() ? DrawingTable()->GetAt(SelectedDrawingIndex()) : nullptr;
    if (!lineType || lineType->name.empty())
        return;
    // The type enters the program-wide table now, but its file is written by the SaveFolder call
    // in OnOK.
    if (Global().Add(*lineType) < 0) {
        AfxMessageBox(IDS_NAME_EXISTS, MB_ICONINFORMATION);
        return;
    }
    FillGlobal(true);
}

void CLineTypesManagerDlg::OnOK()
{
    // The folder is rewritten file by file through temporary names; only
    // files of line types that are gone are deleted.
    Global().SaveFolder(g_strLinePatternsFolder);
    // The values pass through the clamp helpers, so callers read scales within the limits those
    // set, whatever the fields hold.
    m_dGlobalScale = ClampGlobalPatternScale(m_globalScale->GetValue());
    m_dObjectScale = ClampObjectPatternScale(m_objectScale->GetValue());
    const int index = SelectedDrawingIndex();
    // LINETYPE_SOLID is the one negative index accepted as a choice; -1 means no selection and
    // leaves m_nChosenIndex alone.
    if (index >= 0 || index == LINETYPE_SOLID)
        m_nChosenIndex = index;
    EndDialog(IDOK);
}

void CLineTypesManagerDlg::OnCancel()
{
    // Without a drawing OnInitDialog stops before taking the snapshots, so there is nothing to
    // restore and both tables are left alone.
    if (CLineTypeTable* table = DrawingTable()) {
        m_drawingSnapshot.SeekToBegin();
        table->Read(&m_drawingSnapshot);
        // A line type removed from the drawing comes back to the elements
        // and layers that used it.
        for (size_t i = 0; i < m_elementLineTypes.size() && i < m_pDrawing->size(); ++i)
            (*m_pDrawing)[i]->SetLineType(m_elementLineTypes[i]);
        // The layers also hold the line type's name, which is looked up in the table, so the table
        // must already have been read back at this point.
        if (CLayerTable* layers = m_pDrawing->GetLayerTable())
            for (size_t i = 0; i < m_layerLineTypes.size() && i < layers->size(); ++i) {
                (*layers)[i]->lineType = m_layerLineTypes[i];
                (*layers)[i]->lineTypeName = table->GetName(m_layerLineTypes[i]);
            }
        // The table is restored before the save, so that the folder is rewritten from the state at
        // opening, including files that OnRemove deleted.
        m_globalSnapshot.SeekToBegin();
        Global().Read(&m_globalSnapshot);
        Global().SaveFolder(g_strLinePatternsFolder);
    }
    EndDialog(IDCANCEL);
}
