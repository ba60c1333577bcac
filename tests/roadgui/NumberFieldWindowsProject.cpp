// The windows of the fuselage project: the projects dialog, the design
// wizard and its dialogs, the parts exports, the hot-wire cuts and the 3D
// preview, opened on the shipped sample as their buttons open them.
#include "NumberFieldWindows.h"

#include "app/ArchivioDlg.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/gui/dialogs/CanopySlotDlg.h"
#include "fuselage/gui/dialogs/FormerEditDlg.h"
#include "fuselage/gui/dialogs/FormersShapeDlg.h"
#include "fuselage/gui/dialogs/ImageCalibrationDlg.h"
#include "fuselage/gui/dialogs/InitialFormersDlg.h"
#include "fuselage/gui/dialogs/InputValueDlg.h"
#include "fuselage/gui/dialogs/LighteningHoleDlg.h"
#include "fuselage/gui/dialogs/MouldExportDlg.h"
#include "fuselage/gui/dialogs/OutlinesEditDlg.h"
#include "fuselage/gui/dialogs/PreviewCustomizationDlg.h"
#include "fuselage/gui/dialogs/PreviewOptions.h"
#include "fuselage/gui/dialogs/SpaceFormersDlg.h"
#include "fuselage/gui/dialogs/SparSettingsDlg.h"
#include "fuselage/gui/dialogs/SynchroPointsDlg.h"
#include "fuselage/gui/dialogs/WingSlotDlg.h"
#include "fuselage/gui/export/ExportCamWizardSheet.h"
#include "fuselage/gui/export/ExportWizardSheet.h"
#include "fuselage/gui/export/LabelsPositionDlg.h"
#include "fuselage/gui/export/SheetingPartsDlg.h"
#include "fuselage/gui/views/DrawingPreviewDlg.h"
#include "fuselage/gui/wizard/ProgettoPageStep.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GmfcCutDlg.h"
#include "hotwire/gui/AdvancedPathDlg.h"
#include "hotwire/gui/CncDimensionDlg.h"
#include "hotwire/gui/GCode4AxisDlgWnd.h"
#include "hotwire/gui/GCodeStrategyDlg.h"
#include "hotwire/gui/GmfcCutDlgWnd.h"
#include "hotwire/gui/PostCutPathDlg.h"
#include "hotwire/gui/wizard/BlockCutWizard.h"
#include "hotwire/gui/wizard/CutBlocksDlg.h"
#include "hotwire/gui/wizard/SlotCutWizard.h"
#include "preview3d/gui/PreviewDlg.h"
#include "ui/ControlId.h"

#include <QAbstractButton>
#include <QTreeWidget>

#include <memory>

namespace {

// A window that owns what it was opened on.
template <class T, class Owned>
std::unique_ptr<QWidget> Owning(std::unique_ptr<T> window, std::shared_ptr<Owned> owned)
{
    // The property is a bare address and keeps nothing alive; the lifetime is handled by the
    // connection on the next line.
    window->setProperty("owned", QVariant::fromValue(static_cast<void*>(owned.get())));
    // The empty lambda matters for its capture: Qt stores it with the connection, so the shared
    // pointer lives as long as the window's connections do. Without it the last reference would go
    // when the caller's function returns, and the window would be left with a reference to a
    // destroyed object.
    QObject::connect(window.get(), &QObject::destroyed, [owned] {});
    // The pointer converts to one of QWidget on return; deleting through it still runs T's
    // destructor, because QObject's destructor is virtual.
    return window;
}

// The blocks and list rows of the rows chosen in the block list, as its buttons pass them.
struct SChosenBlocks {
    std::vector<int> blocks, rows;
};
// Runs a block list that is not shown, selects the given rows and reads back what the dialog makes
// of them. Rows count from 0, so {5, 6} are the sixth and seventh. topLevelItem gives null past
// the end and the result is used unchecked, so the project must list at least seven blocks for the
// entries below.
SChosenBlocks ChooseBlocks(CProgetto& project, std::initializer_list<int> rows)
{
    CCutBlocksDlg list;
    list.m_pProgetto = &project;
    // The list is not shown here, so it is initialised by hand. The project is set before this
    // call, and the rows are looked up after it.
    list.InitDialog();
    for (int row : rows)
        list.GetList()->topLevelItem(row)->setSelected(true);
    // Both vectors are returned by value, so they outlive the local dialog.
    return {list.GetSelectedBlocks(), list.GetSelectedRows()};
}

} // namespace

// Builds a table of window names and the functions that open them; no window is created until its
// function is called. That happens after this function has returned, so the captures decide what
// is still valid: frame and formers are copied, while project and world refer to the caller's
// objects, which must outlive the table. The windows share one project, so a change made while
// opening one is seen by those opened later.
std::vector<SNumberFieldWindow> ProjectAndCuttingWindows(SNumberFieldWorld& world)
{
    QWidget* frame = world.frame;
    CProgetto& project = world.project;
    // These three are static because the opening functions use them after this function has
    // returned. A lambda does not copy a static local, so the windows given options all get the
    // same object.
    static CPreviewOptions options;
    static CGCode4AxisDlg gcode;
    static CGmfcCutDlg gmfc;
    // Counted once, when the table is built, and used to pick formers near the middle: with 20
    // formers, formers / 2 is index 10 and formers / 2 - 1 is index 9. At least two formers are
    // needed, since 1 / 2 - 1 gives -1.
    const int formers = project.m_OrdinateWork.GetCount();
    return {
        {"CArchivioDlg", [=] { return std::make_unique<CArchivioDlg>(frame); }},
        {"CProgettoSheet", [=, &project] { return std::make_unique<CProgettoSheet>(project, frame); }},
        {"CProgettoPageStep",
         [=, &project]() -> std::unique_ptr<QWidget> {
             // The page is built with a pointer to its sheet although the sheet itself is not
             // shown, so Owning has to keep the sheet for as long as the page is open.
             auto sheet = std::make_shared<CProgettoSheet>(project, frame);
             return Owning(std::make_unique<CProgettoPageStep>(493u, "CProgettoPageCoperture", sheet.get()),
                           sheet);
         }},
        {"CCanopySlotDlg",
         [=, &project] { return std::make_unique<CCanopySlotDlg>(project, options, frame); }},
        {"CWingSlotDlg", [=, &project] { return std::make_unique<CWingSlotDlg>(project, options, frame); }},
        {"CSparSettingsDlg",
         [=, &project] { return std::make_unique<CSparSettingsDlg>(project, options, frame); }},
        {"CFormerEditDlg",
         [=, &project, &world] {
             return std::make_unique<CFormerEditDlg>(&project, &world.drawing, formers / 2, frame);
         }},
        {"CFormersShapeDlg", [=, &project] { return std::make_unique<CFormersShapeDlg>(&project, frame); }},
        // The other shape shows the other fields.
        {"CFormersShapeDlg other shape",
         [=, &project] {
             auto dialog = std::make_unique<CFormersShapeDlg>(&project, frame);
             // Shown before the radio buttons are read, so that whatever showing the dialog sets
             // is already in place.
             dialog->show();
             // Clicks the first of the two that is unchecked. An id that is missing or is not a
             // button casts to null and is skipped.
             for (int id : {CFormersShapeDlg::IDC_ROUNDED, CFormersShapeDlg::IDC_ELLIPTICAL})
                 if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(dialog.get(), id));
                     radio && !radio->isChecked()) {
                     // click() also emits clicked(), which setChecked() would not do.
                     radio->click();
                     // Without the break the choice could be undone: if elliptical was checked,
                     // clicking rounded unchecks it in an exclusive pair, and the next turn would
                     // click elliptical again.
                     break;
                 }
             return dialog;
         }},
        {"CImageCalibrationDlg",
         [=] { return std::make_unique<CImageCalibrationDlg>(std::string(), std::string(), 1, frame); }},
        {"CInitialFormersDlg",
         [=, &project] { return std::make_unique<CInitialFormersDlg>(&project, frame); }},
        {"CInputValueDlg",
         [=] {
             auto dialog = std::make_unique<CInputValueDlg>(frame);
             dialog->m_strQuestion = QStringLiteral("Specify the number of control points:");
             dialog->m_nValue = 3;
             return dialog;
         }},
        {"CSpaceFormersDlg",
         [=] {
             auto dialog = std::make_unique<CSpaceFormersDlg>(frame);
             // Receives the count itself, not the last index, which is one less.
             dialog->m_nLast = formers;
             return dialog;
         }},
        {"CLighteningHoleDlg",
         [=, &project] {
             auto dialog = std::make_unique<CLighteningHoleDlg>(frame);
             // A reference, not a copy: the dialog is given addresses inside this former and uses
             // them after this function has returned.
             COrdinata& former = *project.m_OrdinateWork.GetAt(formers / 2);
             dialog->m_pProject = &project;
             dialog->m_pHoles = &former.m_CustomAlleggs;
             dialog->m_pArea = &former.Computed().m_Shape;
             // Fills the dialog's extents from the outline, whereas the area above points to the
             // shape.
             former.Computed().m_Outline.GetBoundingRect(dialog->m_Extents);
             return dialog;
         }},
        // A new hole has a size and a turn.
        {"CLighteningHoleDlg new hole",
         [=, &project] {
             auto dialog = std::make_unique<CLighteningHoleDlg>(frame);
             // The neighbour of the former used in the entry above, so clearing its holes leaves
             // that one's holes as they were.
             COrdinata& former = *project.m_OrdinateWork.GetAt(formers / 2 - 1);
             // Empties the project's own list, not a copy, so this former has no custom holes for
             // the windows opened later either.
             former.m_CustomAlleggs.clear();
             dialog->m_pProject = &project;
             dialog->m_pHoles = &former.m_CustomAlleggs;
             dialog->m_pArea = &former.Computed().m_Shape;
             former.Computed().m_Outline.GetBoundingRect(dialog->m_Extents);
             return dialog;
         }},
        {"CMouldExportDlg", [=, &project] { return std::make_unique<CMouldExportDlg>(&project, frame); }},
        {"COutlinesEditDlg", [=, &project] { return std::make_unique<COutlinesEditDlg>(&project, frame); }},
        {"CPreviewCustomizationDlg",
         [=] { return std::make_unique<CPreviewCustomizationDlg>(options, frame); }},
        {"CSynchroPointsDlg",
         [=, &project] {
             auto dialog = std::make_unique<CSynchroPointsDlg>(frame);
             dialog->m_pProgetto = &project;
             return dialog;
         }},
        {"CExportWizardSheet",
         [=, &project] {
             return std::make_unique<CExportWizardSheet>(project, CExportWizardSheet::Services{}, frame);
         }},
        {"CExportCamWizardSheet",
         [=, &project] {
             CExportCamWizardSheet::Services services;
             // The list arrives as a raw pointer that the receiver must free. This receiver opens
             // nothing with it and deletes it, so a finished export does not leak the curves.
             services.handOver = [](const std::string&, CDDKCurves* list, const CExportCamSettings&) {
                 delete list;
             };
             auto wizard = std::make_unique<CExportCamWizardSheet>(project, services, frame);
             // The cutting tool is written straight into the settings, so the wizard has one
             // without a choice from the tool database.
             wizard->Settings().cuttingTool.m_strDescription = "Flat end mill 3 mm";
             wizard->Settings().cuttingTool.m_nType = TOOL_SLOT_DRILL;
             wizard->Settings().cuttingTool.m_dDiameter = 3;
             return wizard;
         }},
        {"CSheetingPartsDlg",
         [=, &project]() -> std::unique_ptr<QWidget> {
             // The dialog is constructed from the list itself, not from a pointer that shares it,
             // so the list is held by a shared pointer that Owning ties to the window.
             auto parts = std::make_shared<CSheetingPartList>();
             parts->Build(&project, 1.0);
             parts->Rebuild(project);
             return Owning(std::make_unique<CSheetingPartsDlg>(project, *parts, frame), parts);
         },
         // The part's tolerance is applied to it, the points to all parts.
         [](int field) { return field == 2187 ? std::vector<int>{1065} : std::vector<int>{1066}; }},
        {"CLabelsPositionDlg",
         [=, &world] { return std::make_unique<CLabelsPositionDlg>(world.drawing, frame); }},
        {"CDrawingPreviewDlg",
         [=, &world] { return std::make_unique<CDrawingPreviewDlg>(&world.drawing, false, frame); }},
        {"CAdvancedPathDlg", [=] { return std::make_unique<CAdvancedPathDlg>(frame); }},
        {"CCncDimensionDlg", [=] { return std::make_unique<CCncDimensionDlg>(frame); }},
        {"CGCode4AxisDlgWnd", [=] { return std::make_unique<CGCode4AxisDlgWnd>(gcode, frame); }},
        {"CGCodeStrategyDlg", [=] { return std::make_unique<CGCodeStrategyDlg>(frame); }},
        {"CGmfcCutDlgWnd", [=] { return std::make_unique<CGmfcCutDlgWnd>(gmfc, frame); }},
        {"CPostCutPathDlg", [=] { return std::make_unique<CPostCutPathDlg>(frame); }},
        {"CCutBlocksDlg",
         [=, &project] {
             auto dialog = std::make_unique<CCutBlocksDlg>(frame);
             dialog->m_pProgetto = &project;
             return dialog;
         }},
        {"CBlockCutWizard",
         [=, &project] {
             // The choice is made when the window opens, not when the table is built, so it
             // follows the project's state at that moment.
             const SChosenBlocks chosen = ChooseBlocks(project, {5});
             return std::make_unique<CBlockCutWizard>(project, false, chosen.blocks, chosen.rows, frame);
         }},
        {"CBlockCutWizard blocks",
         [=, &project] {
             // Two neighbouring rows with the flag set to true, where the entry above passes one
             // row and false.
             const SChosenBlocks chosen = ChooseBlocks(project, {5, 6});
             return std::make_unique<CBlockCutWizard>(project, true, chosen.blocks, chosen.rows, frame);
         }},
        {"CSlotCutWizard wing",
         [=, &project] {
             // The kind of slot is a constructor argument, so one wizard class needs two entries
             // for both forms to be opened.
             return std::make_unique<CSlotCutWizard>(project, CSlotCutWizard::wingSlot, 1, frame);
         }},
        {"CSlotCutWizard canopy",
         [=, &project] {
             return std::make_unique<CSlotCutWizard>(project, CSlotCutWizard::canopySlot, 1, frame);
         }},
        {"C3DPreviewDlg", [=] { return std::make_unique<C3DPreviewDlg>(frame); }},
    };
}
