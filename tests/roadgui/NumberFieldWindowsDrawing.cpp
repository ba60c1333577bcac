// The windows of the drawing and machining documents, the program's options
// and print layouts, and the window toolkit's own, opened as their commands
// open them.
#include "NumberFieldWindows.h"

#include "../drawing/RegionTestSupport.h"

#include "app/AboutDlg.h"
#include "app/HtmlPageDlg.h"
#include "app/LanguageDlg.h"
#include "app/OpzioniCamPages.h"
#include "app/OpzioniPages.h"
#include "app/PrintLayoutSheet.h"
#include "app/RtfEditorDlg.h"
#include "app/TilingSettingsWnd.h"
#include "cad/gui/AttributeValuesDlg.h"
#include "cad/gui/FileInfoDlg.h"
#include "cad/gui/LayersManagerDlg.h"
#include "cad/gui/LineTypeSettingDlg.h"
#include "cad/gui/LineTypesManagerDlg.h"
#include "cad/gui/SelPropertiesDlg.h"
#include "cad/gui/dialogs/NewSymbolDlg.h"
#include "cad/gui/dialogs/SelectFilterDlg.h"
#include "cad/gui/dialogs/SelectObjectDlg.h"
#include "cad/gui/dialogs/SelectSymbolDlg.h"
#include "cam/gui/BridgeDlgs.h"
#include "cam/gui/EditToolDlg.h"
#include "cam/gui/NestingSettingsDlg.h"
#include "cam/gui/PreDrillingDlg.h"
#include "cam/gui/ToolDatabaseDlg.h"
#include "cam/gui/ToolGroupDlg.h"
#include "cam/gui/ToolpathDlg.h"
#include "cam/gui/window/CamFileInfoDlg.h"
#include "cam/gui/window/NewCamProjectDlg.h"
#include "cam/gui/window/ToolpathOutputDlgs.h"
#include "cam/post/templates/PostProcessor.h"
#include "core/TilingSettingsDlg.h"
#include "core/UnitsDialog.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/gui/LineweightManagerDlg.h"
#include "drawing/gui/SelectColorDlg.h"
#include "drawing/gui/TextStyleDlg.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineweightTable.h"
#include "drawing/styles/TextStyle.h"
#include "ui/InputRealValueDlg.h"
#include "ui/LoadProgressDlg.h"
#include "ui/ProgressDlg.h"
#include "ui/UnitsDialogWnd.h"
#include "ui/WorkingDlg.h"
#include "ui/bars/CustomizeDialog.h"
#include "ui/bars/ToolBarEx.h"

#include <QComboBox>

#include <memory>

namespace {

// Serves the dialogs whose constructor needs nothing but the parent; the others in the list below
// are built by hand. The window is returned without being shown.
template <class T> std::unique_ptr<QWidget> Plain(QWidget* parent)
{
    return std::make_unique<T>(parent);
}

// A print layout of the drawing, to the printer or to a raster file.
CElement* Layout(CCadDrawing& drawing, bool raster)
{
    // The id comes back through the pointer and is then looked up in the same list. The element
    // found is used at once, so the drawing must have a layout to offer.
    int32_t id = 0;
    drawing.GetCurves()->FindPrintLayouts(&id, &drawing);
    CElement* layout = drawing.GetCurves()->FindById(id);
    // Both flags are written on each call, since the layout belongs to the drawing and keeps what
    // an earlier window set. Raster gives 1 and 0, the printer 0 and 1.
    layout->GetPrintLayout()->printToRaster = raster ? 1 : 0;
    layout->GetPrintLayout()->printFullDrawing = raster ? 0 : 1;
    return layout;
}

// The tool editor on a tool of the type, ready to be taken.
std::unique_ptr<QWidget> ToolEditor(int type, QWidget* parent)
{
    auto dialog = std::make_unique<CEditToolDlg>(parent);
    // A reference, so the values below land in the dialog's own tool before the window is shown.
    CTool& tool = dialog->m_tool;
    tool.m_strDescription = "Tool 6 mm";
    // The type alone differs between callers; the sizes and speeds stay the same, such as a step
    // over of 3 for a diameter of 6.
    tool.m_nType = type;
    tool.m_dDiameter = 6;
    tool.m_dStepDown = 1;
    tool.m_dStepOver = 3;
    tool.m_dSpindleSpeed = 10000;
    tool.m_dFeedRate = 10;
    tool.m_dPlungeRate = 5;
    return dialog;
}

// Lets the object selection dialog be built without a drawing view behind it: both calls it can
// make are accepted and do nothing.
class NoHighlight : public IPickHighlighter
{
public:
    void HighlightCandidate(int32_t) override {}
    void RedrawCandidates() override {}
};

} // namespace

// Builds a list of names and functions; a window is made when the caller runs its open function,
// and a new one on each run. That happens after this function has returned, so whatever the
// functions use must still exist then: the frame and drawings of the world, the static objects
// below, and the selection they share.
std::vector<SNumberFieldWindow> DrawingAndMachiningWindows(SNumberFieldWorld& world)
{
    // A local pointer, so that [=] copies the pointer itself and the functions do not hold on to
    // the world structure.
    QWidget* frame = world.frame;
    // These two name the caller's objects. The functions capture them with & because [=] on a
    // reference would copy the whole drawing; the capture stays valid after the return as long as
    // the caller's drawing lives.
    CCadDrawing& drawing = world.drawing;
    CCamDrawing& machining = world.machining;
    // Some windows take these by pointer or reference and open after the return, so locals would
    // be gone by then. Static objects are not captured by [=]; they are shared, and a change made
    // through one window is still there for the next.
    static CColorTable palette;
    static CLineweightTable weights;
    static CTextStyle style;
    static CLineType lineType;
    static CTilingSettingsDlg tiling;
    static CUnitsDialog units;
    static CPostProcessor post(0);
    static NoHighlight highlight;
    static std::vector<CAttributeValueRow> attributes;
    static int stop = 0;
    // Assigned rather than initialised, so each call puts the three rows back even if an earlier
    // window edited them.
    attributes = {{"Length", "120", 2}, {"Count", "4", 1}, {"Name", "Rib", 0}};
    // One element of each kind whose properties take numbers, all selected.
    auto selection = std::make_shared<CCadDrawing>();
    // The list is attached before GetCurves is asked for it. The drawing is held by a shared
    // pointer because the property windows at the end need it after this function returns.
    selection->Attach({}, new CDDKCurves());
    // A plain pointer into the selection, used in this function's own body; the functions in the
    // list hold the shared pointer instead.
    CDDKCurves* curves = selection->GetCurves();
    curves->AddNew()->SetLine(0, 0, 10, 0);
    curves->AddNew()->SetCircle(20, 5, 5);
    curves->AddNew()->SetPoint(40, 5, 0, 0, 1.0, "", 0.0);
    CElement* region = curves->AddNew();
    MakeSquareRegion(*region, 10);
    region->SetRegionHatch(1);
    curves->AddNew()->MakeRichTextFrame("{\\rtf1 Rib}", {60, 0, 1}, 50, 20, 0.0, 1.0, 1.0, 1);
    // Done before the model near the end is built on the same list.
    for (int i = 0; i < curves->GetCount(); ++i)
        curves->GetAt(i)->SetSelected(true, 0);
    // A name is the class, with a suffix where one class opens in several ways. The entries leave
    // takeIds empty, which means that OK, Apply, Next or Finish takes the values. std::function
    // needs copyable functions, so they may capture a shared pointer but not a unique one.
    std::vector<SNumberFieldWindow> windows = {
        {"CAboutDlg", [=] { return Plain<CAboutDlg>(frame); }},
        {"CHtmlPageDlg", [=] { return Plain<CHtmlPageDlg>(frame); }},
        {"CLanguageDlg", [=] { return Plain<CLanguageDlg>(frame); }},
        {"COpzioniSheet", [=] { return std::make_unique<COpzioniSheet>(nullptr, frame); }},
        {"COpzioniCamSheet", [=] { return std::make_unique<COpzioniCamSheet>(nullptr, frame); }},
        {"CStampaSheet",
         [=, &drawing] {
             // Layout runs when the window opens, not when the list is built, so the flags in the
             // drawing are those of the print window opened last.
             return std::make_unique<CStampaSheet>(Layout(drawing, false), 0, drawing.GetCurves(), nullptr,
                                                   frame);
         }},
        {"CStampaSheet raster",
         [=, &drawing] {
             return std::make_unique<CStampaSheet>(Layout(drawing, true), 0, drawing.GetCurves(), nullptr,
                                                   frame);
         }},
        {"CRtfEditorDlg", [=] { return Plain<CRtfEditorDlg>(frame); }},
        {"CTilingSettingsWnd", [=] { return std::make_unique<CTilingSettingsWnd>(tiling, frame); }},
        {"CAttributeValuesDlg",
         [=] { return std::make_unique<CAttributeValuesDlg>("Rib", &attributes, frame); }},
        {"CLayersManagerDlg",
         [=, &drawing] {
             auto dialog = std::make_unique<CLayersManagerDlg>(frame);
             // The constructor takes the parent alone, so the list has to be set before the window
             // is shown.
             dialog->m_pList = drawing.GetCurves();
             return dialog;
         }},
        {"CLineTypeSettingDlg",
         [=] { return std::make_unique<CLineTypeSettingDlg>(&lineType, true, frame); }},
        {"CLineTypesManagerDlg",
         [=, &drawing] {
             auto dialog = std::make_unique<CLineTypesManagerDlg>(frame);
             // Despite its name this member takes the drawing's curve list, whereas the one of the
             // same name in CFileInfoDlg takes the drawing itself.
             dialog->m_pDrawing = drawing.GetCurves();
             return dialog;
         }},
        {"CNewSymbolDlg", [=] { return Plain<CNewSymbolDlg>(frame); }},
        {"CSelectFilterDlg", [=] { return std::make_unique<CSelectFilterDlg>(0xFFFFFFFFu, frame); }},
        {"CSelectObjectDlg", [=] { return std::make_unique<CSelectObjectDlg>(&highlight, frame); }},
        {"CSelectSymbolDlg", [=] { return Plain<CSelectSymbolDlg>(frame); }},
        {"CFileInfoDlg",
         [=, &drawing] {
             auto dialog = std::make_unique<CFileInfoDlg>(frame);
             dialog->m_pDrawing = &drawing;
             return dialog;
         }},
        {"CCamFileInfoDlg", [=] { return Plain<CCamFileInfoDlg>(frame); }},
        {"CBridgeParamsDlg",
         [=, &machining] {
             auto dialog = std::make_unique<CBridgeParamsDlg>(frame);
             dialog->m_pDrawing = &machining;
             return dialog;
         }},
        {"CBridgeWizardDlg",
         [=] {
             auto dialog = std::make_unique<CBridgeWizardDlg>(frame);
             // The seven values are assigned by position, so their order matters.
             dialog->m_values = {0, 8, 4, 20, 40, 5, 3};
             return dialog;
         }},
        {"CBridgeSizesDlg",
         [=] {
             auto dialog = std::make_unique<CBridgeSizesDlg>(frame);
             dialog->m_dLength = 5;
             dialog->m_dHeight = 1;
             return dialog;
         }},
        // Each kind of shape row shows with a type that has it.
        {"CEditToolDlg", [=] { return ToolEditor(TOOL_SLOT_DRILL, frame); }},
        {"CEditToolDlg angles and radii", [=] { return ToolEditor(6, frame); }},
        {"CEditToolDlg step", [=] { return ToolEditor(8, frame); }},
        {"CEditToolDlg heights", [=] { return ToolEditor(10, frame); }},
        {"CNestingSettingsDlg", [=] { return Plain<CNestingSettingsDlg>(frame); }},
        {"CPreDrillingDlg",
         [=] {
             auto dialog = std::make_unique<CPreDrillingDlg>(frame);
             // The drill is written into the toolpath that the dialog itself holds, so no outside
             // tool has to outlive the window.
             dialog->m_toolpath.m_preDrillTool.m_nType = TOOL_SLOT_DRILL;
             dialog->m_toolpath.m_preDrillTool.m_dDiameter = 3;
             return dialog;
         }},
        {"CToolDatabaseDlg", [=] { return Plain<CToolDatabaseDlg>(frame); }},
        {"CToolGroupDlg", [=] { return Plain<CToolGroupDlg>(frame); }},
        {"CProfilingToolpathDlg",
         [=, &machining] {
             auto dialog = std::make_unique<CProfilingToolpathDlg>(frame);
             // The order matters: the drawing is in place when SetDefaults runs, and the tool is
             // set afterwards, so that the defaults cannot replace the slot drill of diameter 6.
             dialog->m_pDrawing = &machining;
             dialog->SetDefaults();
             dialog->m_toolpath.m_tool.m_nType = TOOL_SLOT_DRILL;
             dialog->m_toolpath.m_tool.m_dDiameter = 6;
             return dialog;
         }},
        {"CVectorToolpathDlg",
         [=, &machining] {
             auto dialog = std::make_unique<CVectorToolpathDlg>(frame);
             dialog->m_pDrawing = &machining;
             // Comes between the drawing and the tool here too, for the same reason as in the
             // profiling window.
             dialog->SetDefaults();
             dialog->m_toolpath.m_tool.m_nType = TOOL_SLOT_DRILL;
             dialog->m_toolpath.m_tool.m_dDiameter = 6;
             return dialog;
         }},
        {"CNewCamProjectDlg", [=] { return Plain<CNewCamProjectDlg>(frame); }},
        {"CNewCamProjectDlg material", [=] { return std::make_unique<CNewCamProjectDlg>(frame, true); }},
        {"CSaveToolpathsDlg", [=] { return std::make_unique<CSaveToolpathsDlg>(&post, frame); }},
        {"CExportToolpaths3dDxfDlg", [=] { return Plain<CExportToolpaths3dDxfDlg>(frame); }},
        {"CSimulateToolpathsDlg", [=] { return Plain<CSimulateToolpathsDlg>(frame); }},
        {"CLineweightManagerDlg", [=] { return std::make_unique<CLineweightManagerDlg>(weights, frame); }},
        {"CSelectColorDlg", [=] { return std::make_unique<CSelectColorDlg>(palette, frame); }},
        {"CTextStyleDlg", [=] { return std::make_unique<CTextStyleDlg>(&style, 0, frame); }},
        {"CInputRealValueDlg",
         [=] {
             auto dialog = std::make_unique<CInputRealValueDlg>(frame);
             dialog->m_prompt = QStringLiteral("Lineweight");
             return dialog;
         }},
        {"CLoadProgressDlg", [] { return std::make_unique<CLoadProgressDlg>(0u, true); }},
        {"CProgressDlg", [=] { return std::make_unique<CProgressDlg>(QStringLiteral("Working"), frame); }},
        {"CUnitsDialogWnd", [=] { return std::make_unique<CUnitsDialogWnd>(units, frame); }},
        {"CWorkingDlg",
         [=] {
             // The dialog gets the address of the static stop, which is set to 0 once and not
             // again for later openings.
             return std::make_unique<CWorkingDlg>(&stop, QStringLiteral("Work"), QStringLiteral("Working"),
                                                  frame);
         }},
        {"CCustomizeDialog",
         [=]() -> std::unique_ptr<QWidget> {
             // The bar is looked up as the window opens, so the frame must have tool bar 128 by
             // then; the pointer is used at once to read its text and icon options.
             CToolBarEx* bar = CToolBarEx::FindToolBar(frame, 128);
             return std::make_unique<CCustomizeDialog>(bar, bar->GetTextOptions(), bar->GetIconOptions());
         }},
    };
    // The properties of the selection: the rows all kinds share, then each
    // kind's.
    CSelPropertiesModel kinds(curves);
    // Fills the entries that the loop reads, so it has to come first. This model serves to learn
    // how many kinds there are and their captions; it ends with the function, and each window
    // keeps just the index of its kind.
    kinds.BuildGroups();
    for (size_t kind = 0; kind < kinds.GetEntries().size(); ++kind)
        windows.push_back({"CSelPropertiesDlg " + kinds.GetEntries()[kind].caption, [=] {
                               // The function holds a share of the selection, but the dialog gets
                               // a plain pointer. The list entry must therefore outlive the window
                               // it opened.
                               auto dialog = std::make_unique<CSelPropertiesDlg>(selection.get(), frame);
                               // Relies on the combo box listing the kinds in the order of the
                               // entries above: the second entry opens with index 1.
                               dialog->GetKindCombo()->setCurrentIndex(int(kind));
                               // Called directly because setCurrentIndex signals no change when
                               // the combo box already stands at that index, as it may for kind 0;
                               // the rows then follow the kind in either case.
                               dialog->OnSelChangeKind();
                               return dialog;
                           }});
    return windows;
}
