// Every number a user types into the design program goes through one kind
// of field: every dialog, property page and wizard page the sources declare
// is opened, every field a number is typed into gets the table of texts,
// and the button that takes the values is pressed.
#include "main/ProgramFixture.h"

#include "../drawing/RegionTestSupport.h"
#include "NumberFieldWindows.h"
#include "common/MessageRecorder.h"
#include "common/NumberFieldProbe.h"
#include "common/UnitsScope.h"
#include "common/WindowClassScan.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/project/Progetto.h"

#include <QElapsedTimer>

#include <iostream>

namespace {

class NumberFields : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        project = std::make_unique<CProgetto>("SampleFuselage");
        ASSERT_EQ(project->PrepareForOutput(), 1);
        drawing.Attach({}, new CDDKCurves());
        drawing.GetCurves()->AddNew()->SetLine(0, 0, 200, 100);
        // The stock, and a region selected for the toolpaths.
        machining.Attach({}, new CDDKCurves());
        machining.m_dStockThickness = 10;
        CDDKCurves* curves = machining.GetCurves();
        ASSERT_TRUE(MakeSquareRegion(*curves->AddNew(), 200));
        ASSERT_TRUE(MakeSquareRegion(*curves->AddNew(), 50));
        curves->GetAt(curves->GetCount() - 1)->SetSelected(true, 0);
    }
    void TearDown() override
    {
        project.reset();
        ProgramFixture::TearDown();
    }

    std::unique_ptr<CProgetto> project;
    CCadDrawing drawing;
    CCamDrawing machining;
};

TEST_F(NumberFields, EveryFieldOfEveryWindowTakesTheNumberTypedOrSaysWhyNot)
{
    UnitsScope millimetres(CUnitsDialog::unitMillimetres);
    MessageRecorder messages;
    NumberFieldProbe probe(messages);
    SNumberFieldWorld world{app, windows->frame.get(), *project, drawing, machining};
    std::vector<SNumberFieldWindow> opened = DrawingAndMachiningWindows(world);
    for (SNumberFieldWindow& window : ProjectAndCuttingWindows(world))
        opened.push_back(std::move(window));
    for (const SNumberFieldWindow& window : opened) {
        SCOPED_TRACE(window.name);
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QWidget> shown = window.open();
        ASSERT_NE(shown, nullptr);
        probe.Probe(shown.get(), window.name, window.takeIds);
        shown.reset();
        RecordProperty(window.name, int(clock.elapsed()));
    }
    // The main window holds no number field outside the shared ones either.
    probe.Survey(windows->frame.get(), "main window");

    // Every window class of the sources was shown: a new one needs its place above.
    for (const std::string& name : WindowClassesInSources(TF_SOURCE_DIR, {"Programma"}))
        EXPECT_TRUE(probe.seen.count(name)) << name << " was never opened here";
    for (const std::string& failure : probe.failures)
        ADD_FAILURE() << failure;
    EXPECT_FALSE(probe.probed.empty());
    if (qEnvironmentVariableIsSet("TF_LIST_FIELDS"))
        for (const std::string& field : probe.probed)
            std::cout << "probed " << field << "\n";
}

} // namespace
