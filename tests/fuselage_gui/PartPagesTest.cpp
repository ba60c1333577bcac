// The part pages of the wizard (sheeting, spars, lightening holes, wing and
// canopy slots) and their dialogs over the sample fuselage: each change must
// leave the working formers as the model's own recomputation of the same
// settings, and a cancelled dialog must leave everything as it was.
#include "fuselage/gui/dialogs/SparSettingsDlg.h"
#include "fuselage/gui/dialogs/WingSlotDlg.h"
#include "fuselage/gui/wizard/ProgettoPageAllegg.h"
#include "fuselage/gui/wizard/ProgettoPageCoperture.h"
#include "fuselage/gui/wizard/ProgettoPageSpars.h"
#include "fuselage/gui/wizard/ProgettoPageWings.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"

#include "GeosCheck.h"
#include "SampleFuselage.h"
#include "WizardTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/DoubleRect.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "preview3d/Scene3D.h"
#include "preview3d/ScenePreview.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"
#include "ui/list/ListCtrlEx.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// A distance, used both as the slack at region edges and, multiplied by the perimeter, as the
// slack for areas.
constexpr double kTolerance = 0.01;

// The sample fuselage recomputed, in a wizard sheet.
struct SampleProject {
    CProgetto project{""};
    SampleProject()
    {
        BuildSampleFuselage(project, 0);
        RecomputeSample(project);
    }
};

// Two equal builds of the sample: the pages change one, the model code the other, and the tests
// compare them. The sheet is declared last because it works on the project, so it is also
// destroyed first.
struct PageFixture {
    WizardFolders folders;
    MessageRecorder messages;
    SampleProject sample;
    SampleProject model; // the same project, changed by the model alone
    // An alias into sample, so sample must be declared before it.
    CProgetto& project = sample.project;
    CProgettoSheet sheet{project};
};

// Two region sets agree at seeded points of the former's box.
void ExpectSameRegions(CDDKCurves& actual, CDDKCurves& expected, COrdinata& former, const std::string& what)
{
    ASSERT_EQ(actual.GetCount(), expected.GetCount()) << what;
    // Two empty sets agree, and there is nothing to unite or measure.
    if (actual.GetCount() == 0)
        return;
    GeosGeometryPtr a = RegionsUnion(actual);
    GeosGeometryPtr b = RegionsUnion(expected);
    CDoubleRect box;
    former.Computed().m_Outline.GetBoundingRect(box);
    // A boundary shifted by the tolerance along its whole length changes the area by about
    // tolerance times perimeter. For a perimeter of 300 that allows a difference of 3.
    EXPECT_NEAR(Area(a.get()), Area(b.get()), kTolerance * Perimeter(b.get())) << what;
    // Equal areas could still lie in different places, so sampled points must also fall alike in
    // both regions. The fixed seed makes a failure repeatable.
    EXPECT_EQ(Agreement(a.get(), b.get(), box, 200, 11u, kTolerance).disagreeing, 0) << what;
}

// A spar page whose dialog is driven by the test.
class ScriptedSparsPage : public CProgettoPageSpars
{
public:
    using CProgettoPageSpars::CProgettoPageSpars;
    // Must be set before a page action opens the dialog, because calling an empty std::function
    // throws.
    std::function<int(CSparSettingsDlg&)> script;

protected:
    // Takes the place of running the dialog modally. The script therefore has to call InitDialog
    // itself and return the code that the page acts on.
    int RunSparDialog(CSparSettingsDlg& dialog) override { return script(dialog); }
};

class ScriptedHolesPage : public CProgettoPageAllegg
{
public:
    using CProgettoPageAllegg::CProgettoPageAllegg;
};

// What must survive a cancelled spar dialog.
struct SparSnapshot {
    // Id, name, width and position of each spar, in list order, so a reordered or renumbered list
    // counts as a change too.
    std::vector<std::tuple<int, std::string, double, double>> spars;
    std::vector<int> sections;
    // Packs the valid flag and the state of step 2 into one number: valid with state 42 gives 142.
    std::vector<int> caches;
    explicit SparSnapshot(CProgetto& p)
    {
        for (const auto& s : p.m_Spars)
            spars.emplace_back(s->GetId(), s->Nome, s->WidthMM, s->PosPerc);
        for (const auto& f : p.m_OrdinateWork) {
            sections.push_back(f->Computed().m_SparSections.GetCount());
            caches.push_back(f->Computed().m_PreviewSteps[2].m_bValid * 100 +
                             f->Computed().m_PreviewSteps[2].m_State);
        }
    }
    // Compares the three vectors element by element, so an added or missing spar or former is
    // noticed as well.
    bool operator==(const SparSnapshot&) const = default;
};

} // namespace

TEST(SheetingPage, AppliesTheStoredThicknessAsTheModelDoes)
{
    PageFixture f;
    // Sheeting is switched off and applied again, so that the formers match the setting when the
    // page opens and the radio button makes a real change.
    f.project.TipoCopertura = 0;
    f.project.m_OrdinateWork.ApplySheeting(false);
    // Only the page's project gets this elliptical former, so index 3 is left out of the
    // comparison with the model below.
    f.project.m_OrdinateWork.GetAt(3)->TipoOrdinata = FORMER_ELLIPTICAL;
    CProgettoPageCoperture page(&f.sheet);
    page.InitDialog();
    page.OnSetActive();
    EXPECT_FALSE(page.GetThicknessEdit()->isEnabled());

    // A thickness typed but not applied is not what the radio applies.
    page.GetThicknessEdit()->SetValue(7.0);
    qobject_cast<QRadioButton*>(GetDlgItem(&page, CProgettoPageCoperture::IDC_UNIFORM))->setChecked(true);
    page.OnSheetingType();
    EXPECT_EQ(f.project.TipoCopertura, 1);
    EXPECT_DOUBLE_EQ(f.project.SpessoreCoperturaUniformeMM, 2.0);
    EXPECT_TRUE(page.GetThicknessEdit()->isEnabled());
    // The elliptical former gets a text of its own in column 3, whereas former 0 repeats its
    // column 1 there.
    EXPECT_EQ(page.GetList()->GetCellText(3, 3).toStdString(), LoadString(64165));
    EXPECT_EQ(page.GetList()->GetCellText(0, 3), page.GetList()->GetCellText(0, 1));

    page.GetThicknessEdit()->SetValue(4.0);
    page.OnApplyThickness();
    // The model goes straight to the settings and the recomputation, without a page, and so gives
    // the expected contours.
    f.model.project.SpessoreCoperturaUniformeMM = 4.0;
    f.model.project.m_OrdinateWork.ApplySheeting(false);
    for (int i : {0, 7, 15, 29}) {
        COrdinata& a = *f.project.m_OrdinateWork.GetAt(i);
        COrdinata& b = *f.model.project.m_OrdinateWork.GetAt(i);
        ExpectSameRegions(a.Computed().m_InnerContour, b.Computed().m_InnerContour, b,
                          "former " + std::to_string(i));
    }
    EXPECT_NE(page.GetList()->GetCellText(0, 1).indexOf("4.00 mm"), -1);
}

TEST(SparsPage, CancelledDialogLeavesListFormersAndCachesAsBefore)
{
    PageFixture f;
    ScriptedSparsPage page(&f.sheet);
    page.InitDialog();
    page.OnSetActive();
    for (const auto& former : f.project.m_OrdinateWork) {
        former->Computed().m_PreviewSteps[2].m_bValid = 1;
        // 42 serves as a marker: if a cache is cleared or rebuilt and not put back, it no longer
        // reads valid with 42.
        former->Computed().m_PreviewSteps[2].m_State = 42;
    }
    // Taken after the caches are marked, and not renewed between the three paths, so each of them
    // must restore the same starting state.
    const SparSnapshot before(f.project);

    using Path = void (CProgettoPageSpars::*)();
    // The casts give the three methods one pointer type, so a single loop can run them on the
    // page.
    for (auto [name, path] : {std::pair("add", Path(&CProgettoPageSpars::OnAdd)),
                              std::pair("modify", Path(&CProgettoPageSpars::OnModify)),
                              std::pair("clone", Path(&CProgettoPageSpars::OnClone))}) {
        page.script = [&](CSparSettingsDlg& dialog) {
            dialog.InitDialog();
            qobject_cast<CPosLengthEdit*>(GetDlgItem(&dialog, CSparSettingsDlg::IDC_WIDTH))->SetValue(20.0);
            // Applies the new width while the dialog is open, so that the cancel has something to
            // undo.
            dialog.OnUpdate();
            // The dialog's 3D preview would rebuild the cached data.
            f.project.InvalidateFormerSteps(2);
            dialog.reject();
            return int(IDCANCEL);
        };
        (page.*path)();
        EXPECT_TRUE(SparSnapshot(f.project) == before) << name;
    }
}

TEST(SparsPage, PresetKindsMirrorAndReapplyAsTheModel)
{
    PageFixture f;
    ScriptedSparsPage page(&f.sheet);
    page.InitDialog();
    page.OnSetActive();
    const int count = f.project.m_Spars.GetCount();
    // A cutInline of -1 means that the case does not check the flag.
    struct Case {
        int kind;
        int added;
        double position;
        int cutInline;
    };
    // Kind 0 gives a pair, the first at 0.25 and its mirror at 1 - 0.25 = 0.75. Kind 4 gives one
    // spar at 0.5, where a mirror would fall on the same place.
    for (const Case& c : {Case{0, 2, 0.25, -1}, Case{4, 1, 0.5, 1}}) {
        // New spars go to the end of the list, so the count before the call is the index of the
        // first one added.
        const int first = f.project.m_Spars.GetCount();
        page.GetKindList()->setCurrentRow(c.kind);
        page.script = [](CSparSettingsDlg& dialog) {
            dialog.InitDialog();
            dialog.accept();
            return int(IDOK);
        };
        page.OnAdd();
        ASSERT_EQ(f.project.m_Spars.GetCount(), first + c.added) << c.kind;
        const CSpar& spar = *f.project.m_Spars.GetAt(first);
        EXPECT_DOUBLE_EQ(spar.PosPerc, c.position);
        if (c.cutInline >= 0) {
            EXPECT_EQ(spar.CUT_INLINE, c.cutInline);
        }
        if (c.added == 2) {
            const CSpar& mirror = *f.project.m_Spars.GetAt(first + 1);
            EXPECT_EQ(mirror.Nome, LoadString(64201) + " - Mirrored");
            EXPECT_DOUBLE_EQ(mirror.PosPerc, 0.75);
            // The mirror is a spar in its own right and needs its own id.
            EXPECT_NE(mirror.GetId(), spar.GetId());
        }
    }
    // Two spars from the first case and one from the second.
    EXPECT_EQ(page.GetSparList()->GetRowCount(), count + 3);

    // The page's result is the model's own spar pass over the same list.
    f.model.project.m_Spars.CopyFrom(f.project.m_Spars);
    f.model.project.m_Spars.ApplyAll(f.model.project.m_OrdinateWork, false);
    for (int i : {0, 2, 14, 27}) {
        COrdinata& a = *f.project.m_OrdinateWork.GetAt(i);
        COrdinata& b = *f.model.project.m_OrdinateWork.GetAt(i);
        ExpectSameRegions(a.Computed().m_Shape, b.Computed().m_Shape, b, "former " + std::to_string(i));
        // Column 2 of the former list shows how many spar sections the former has.
        EXPECT_EQ(page.GetFormerList()->GetCellText(i, 2).toInt(), b.Computed().m_SparSections.GetCount());
    }
}

TEST(HolesPage, RangeModesAsTheModel)
{
    PageFixture f;
    ScriptedHolesPage page(&f.sheet);
    page.InitDialog();
    page.OnSetActive();
    // Formers 3 to 9 (typed backwards) get custom holes; those without one a default hole.
    page.GetFromEdit()->SetValue(9);
    page.GetToEdit()->SetValue(3);
    page.SetMode(2);
    page.OnApplyRange();
    // The page puts the limits in order and writes them back, so 9 to 3 reads 3 to 9 afterwards.
    EXPECT_EQ(page.GetFromEdit()->GetValue(), 3);
    EXPECT_EQ(page.GetToEdit()->GetValue(), 9);
    // Former numbers start at 1 and indexes at 0, so formers 3 to 9 are 2 to 8 here.
    for (int i = 2; i <= 8; ++i) {
        COrdinata& former = *f.project.m_OrdinateWork.GetAt(i);
        EXPECT_EQ(former.TipoAllegg, 2);
        ASSERT_EQ(former.m_CustomAlleggs.GetCount(), 1) << i;
        EXPECT_TRUE(former.m_CustomAlleggs.GetAt(0)->m_bValid) << i;
    }
    // Mode 1 with an edge below 1 mm is refused, for one former or a range;
    // 1 mm is applied.
    page.GetThicknessEdit()->SetValue(0.4);
    page.GetFromEdit()->SetValue(20);
    page.GetToEdit()->SetValue(25);
    page.SetMode(1);
    // Index 21 is former 22, inside the range 20 to 25, so it stands for the formers that a
    // refused apply must leave alone.
    const COrdinata& refused = *f.project.m_OrdinateWork.GetAt(21);
    const auto before = std::pair(refused.TipoAllegg, refused.SpessoreAlleggMM);
    // If the stored edge were already 1.0, the later check that 1 mm is applied would pass without
    // an apply.
    ASSERT_NE(before.second, 1.0);
    page.OnApplyRange();
    page.OnApplySelected();
    // One message per attempt: the range is refused as a whole, not once for each of its six
    // formers.
    ASSERT_EQ(f.messages.messages.size(), 2u);
    EXPECT_EQ(f.messages.messages[0].text,
              "The former edge thickness must be at least 1.00 mm: a thinner edge "
              "leaves almost nothing of the Former.");
    EXPECT_EQ(f.messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
    EXPECT_EQ(std::pair(refused.TipoAllegg, refused.SpessoreAlleggMM), before);
    // A typed "-6" is refused as it stands, not applied as 6 mm.
    f.messages.messages.clear();
    page.GetThicknessEdit()->setText("-6");
    page.OnApplyRange();
    ASSERT_EQ(f.messages.messages.size(), 1u);
    // Compares the part after the first colon and leaves out the lead-in.
    EXPECT_EQ(f.messages.messages[0].text.substr(f.messages.messages[0].text.find(": ") + 2),
              "'-6' is below 0: this value cannot be negative.");
    EXPECT_EQ(page.GetThicknessEdit()->text(), "-6");
    EXPECT_EQ(std::pair(refused.TipoAllegg, refused.SpessoreAlleggMM), before);
    f.messages.messages.clear();
    // The limit itself is allowed: 1.0 is applied without a message, where 0.4 was refused.
    page.GetThicknessEdit()->SetValue(1.0);
    page.OnApplyRange();
    EXPECT_TRUE(f.messages.messages.empty());
    EXPECT_DOUBLE_EQ(f.project.m_OrdinateWork.GetAt(21)->SpessoreAlleggMM, 1.0);
    EXPECT_EQ(page.GetList()->GetCellText(21, 1).toStdString(), LoadString(64217));

    COrdinataList& model = f.model.project.m_OrdinateWork;
    // The model gets the settings the page left on each former and computes the holes itself, so
    // only the settings are shared, not the results.
    for (int i = 0; i < model.GetCount(); ++i) {
        COrdinata& a = *f.project.m_OrdinateWork.GetAt(i);
        COrdinata& b = *model.GetAt(i);
        b.TipoAllegg = a.TipoAllegg;
        b.SpessoreAlleggMM = a.SpessoreAlleggMM;
        b.m_CustomAlleggs.CopyFrom(a.m_CustomAlleggs);
        b.ApplyLighteningHoles(f.model.project);
    }
    // Indexes 2, 5 and 8 come from the custom range, 21 and 24 from the range with the plain edge,
    // so both modes are compared.
    for (int i : {2, 5, 8, 21, 24}) {
        COrdinata& b = *model.GetAt(i);
        ExpectSameRegions(f.project.m_OrdinateWork.GetAt(i)->Computed().m_ShapeHoles,
                          b.Computed().m_ShapeHoles, b, "former " + std::to_string(i));
    }
}

// At the size the wizard opens with, the page lists every former of the
// shipped sample without scrolling.
TEST(HolesPage, TheWizardOpensWithEveryFormerOfTheSampleInView)
{
    WizardFolders folders;
    MessageRecorder messages;
    // The sample has to be in the folder before the project is opened by its name.
    folders.AddSample();
    CProgetto project("SampleFuselage");
    CProgettoSheet sheet(project);
    sheet.show();
    // Taken before the page is shown: a page that made the window grow to fit its list would
    // defeat the purpose, which the size check below rules out.
    const QSize opening = sheet.size();
    project.GoToPage(7);
    // Lets the layout settle, since the row positions and the scroll range are read from it.
    QApplication::processEvents();
    ASSERT_EQ(sheet.size(), opening);
    CListCtrlEx& list = *static_cast<CProgettoPageAllegg*>(sheet.GetPage(7))->GetList();
    // With few formers the list would fit at almost any size, so the sample must be long enough
    // for the test to mean something.
    ASSERT_GE(list.GetRowCount(), 20);
    ASSERT_EQ(list.GetRowCount(), project.m_OrdinateWork.GetCount());
    // The rectangle is in viewport coordinates, so its bottom can be compared with the viewport
    // height directly.
    const QRect last = list.visualItemRect(list.topLevelItem(list.GetRowCount() - 1));
    EXPECT_LE(last.bottom(), list.viewport()->height()) << "opening height " << opening.height();
    // A maximum of 0 means that there is nothing to scroll.
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 0);
}

// On the shipped sample the page and the project file say the same of every
// former: the list's rows, and the mode and edge the controls show for the
// selected former; after an apply to a range the selected former is one of
// the range, and the file saved holds what the page shows.
TEST(HolesPage, ThePageAndTheFileAgree)
{
    WizardFolders folders;
    MessageRecorder messages;
    folders.AddSample();
    CProgetto project("SampleFuselage");
    CProgettoSheet sheet(project);
    sheet.InitDialog();
    project.GoToPage(7);
    ASSERT_EQ(sheet.GetActivePageIndex(), 7);
    auto& page = *static_cast<CProgettoPageAllegg*>(sheet.GetPage(7));
    // The formers as the project file holds them, against the page.
    const auto expectAgreement = [&page](const std::string& when) {
        // Adds the stage to the failures reported from this helper, which is called many times.
        SCOPED_TRACE(when);
        // Reads the file afresh at each call into a separate list, so the page is compared with
        // what is on disk and not with the project in memory.
        CSettingsFile settings(CProgetto::GetProjectSettingsPath("SampleFuselage"), 1);
        settings.Load();
        COrdinataList file;
        file.Load(settings);
        ASSERT_EQ(page.GetList()->GetRowCount(), file.GetCount());
        for (int i = 0; i < file.GetCount(); ++i) {
            const COrdinata& former = *file.GetAt(i);
            const int mode = former.TipoAllegg;
            EXPECT_EQ(page.GetList()->GetCellText(i, 1).toStdString(), LoadString(mode == 0   ? 64218
                                                                                  : mode == 1 ? 64217
                                                                                              : 64481))
                << i;
            // The edge column is filled for mode 1 and blank for the other modes.
            EXPECT_EQ(page.GetList()->GetCellText(i, 2).isEmpty(), mode != 1) << i;
            // The controls show one former at a time, so they are compared just for the selected
            // row.
            if (SelectedRow(page.GetList()) == i) {
                EXPECT_EQ(page.GetMode(), mode) << i;
                EXPECT_DOUBLE_EQ(page.GetThicknessEdit()->GetValue(), former.SpessoreAlleggMM) << i;
            }
        }
    };
    expectAgreement("opened");
    // Rows clicked as a user clicks them: the page must show the clicked
    // former, not the one selected before it.
    sheet.show();
    CListCtrlEx& list = *page.GetList();
    for (int i = list.GetRowCount() - 1; i >= 0; --i) {
        // A row scrolled out of view has no point in the viewport to click, so it is brought into
        // view first.
        list.scrollToItem(list.topLevelItem(i));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.topLevelItem(i)).center());
        // Makes sure the click selected the intended row, since the comparison that follows goes
        // by the selection.
        ASSERT_EQ(SelectedRow(&list), i);
        expectAgreement("former " + std::to_string(i + 1) + " clicked");
    }

    // Former 1 has no holes, 2 to 4 get standard ones.
    page.GetList()->setCurrentItem(page.GetList()->topLevelItem(0));
    page.GetFromEdit()->SetValue(2);
    page.GetToEdit()->SetValue(4);
    page.SetMode(1);
    page.GetThicknessEdit()->SetValue(6);
    page.OnApplyRange();
    EXPECT_EQ(SelectedRow(page.GetList()), 1);
    EXPECT_EQ(page.GetMode(), 1);
    // The apply changes the project in memory, so it has to be saved before the file can agree
    // with the page again.
    ASSERT_EQ(project.SaveWithChecks(), 1);
    expectAgreement("applied and saved");
    EXPECT_TRUE(messages.messages.empty());
}

TEST(WingsPage, AddedSlotCutsTheFormersAsTheModel)
{
    PageFixture f;
    class ScriptedWings : public CProgettoPageWings
    {
    public:
        using CProgettoPageWings::CProgettoPageWings;

    protected:
        // Stands in for the modal run. The cast holds because this page opens the wing slot
        // dialog, and InitDialog must come before the controls are set.
        int RunSlotDialog(CSlotDialogBase& dialog) override
        {
            auto& wing = static_cast<CWingSlotDlg&>(dialog);
            wing.InitDialog();
            qobject_cast<QRadioButton*>(GetDlgItem(&wing, CWingSlotDlg::IDC_ROUNDED))->setChecked(true);
            // Ticked so that the new slot cuts the formers, which the areas below depend on.
            qobject_cast<QCheckBox*>(GetDlgItem(&wing, CWingSlotDlg::IDC_APPLY_FORMERS))->setChecked(true);
            wing.accept();
            return IDOK;
        }
    } page(&f.sheet);
    page.InitDialog();
    page.OnSetActive();
    page.OnAdd();
    ASSERT_EQ(f.project.m_WingSlots.GetCount(), 2);
    const CWingSlot& added = *f.project.m_WingSlots.GetAt(1);
    EXPECT_EQ(added.TipoProfilo, WING_SLOT_TUBE);
    EXPECT_EQ(page.GetList()->GetRowCount(), 2);
    // The slot just added becomes the selected row.
    EXPECT_EQ(SelectedRow(page.GetList()), 1);

    // The tube at 200 mm crosses the former at 199 mm.
    COrdinata& crossed = *f.project.m_OrdinateWork.GetAt(5);
    // m_ShapeSlots is the former after the slots, m_ShapeHoles before them. The tube must take
    // away more than 50 in area, so a slot that merely touches the former would not pass.
    EXPECT_LT(Area(RegionsUnion(crossed.Computed().m_ShapeSlots).get()),
              Area(RegionsUnion(crossed.Computed().m_ShapeHoles).get()) - 50);
    // The model gets a copy of the finished slot and does its own cutting, so the comparison
    // covers the page's recomputation and not the dialog's values.
    f.model.project.m_WingSlots.AddCopy(added);
    f.model.project.m_OrdinateWork.ApplyWingSlots(false);
    for (int i : {3, 5, 9, 12}) {
        COrdinata& b = *f.model.project.m_OrdinateWork.GetAt(i);
        ExpectSameRegions(f.project.m_OrdinateWork.GetAt(i)->Computed().m_ShapeSlots,
                          b.Computed().m_ShapeSlots, b, "former " + std::to_string(i));
    }
}

// Each part page's "3D Preview" shows the project's scene once, with the
// foam blocks built up to the page's step.
TEST(PartPages, The3DPreviewButtonsShowTheProjectScene)
{
    PageFixture f;
    std::vector<std::string> shown;
    // Notes just the groups that hold a surface or a mesh, so an empty group with the right name
    // does not count as shown.
    SetScenePreviewHandler([&shown](CScene3D* scene) {
        for (const auto& group : scene->groups)
            if (!group->surfaces.empty() || !group->meshes.empty())
                shown.push_back(group->name);
    });
    CProgettoPageCoperture sheetings(&f.sheet);
    CProgettoPageAllegg holes(&f.sheet);
    // The list is typed by the common base, because the two pages are of different classes and
    // could not be deduced as one.
    for (CProgettoPagePreview* page : std::initializer_list<CProgettoPagePreview*>{&sheetings, &holes}) {
        page->InitDialog();
        page->OnSetActive();
        // Emptied for each page, so the second cannot pass on what the first one showed.
        shown.clear();
        auto* button = qobject_cast<QPushButton*>(GetDlgItem(page, CProgettoPagePreview::IDC_3D_PREVIEW));
        ASSERT_TRUE(button && button->isEnabled());
        button->click();
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Foam Blocks"), shown.end());
    }
    // The handler writes to a local vector, so it is taken out before the test returns.
    SetScenePreviewHandler(nullptr);
}
