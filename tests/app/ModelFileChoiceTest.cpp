/*
 * Checks two services that model code reaches through global pointers: the choice of a file to
 * save to and the hand-over of simulation jobs. A replaced dialog function records what it was
 * asked, so no window opens.
 */
#include "app/AppServices.h"
#include "app/TavroFoamApp.h"
#include "core/FileChoiceService.h"
#include "core/SimulatorService.h"

#include <gtest/gtest.h>

namespace {

// Model code's save dialogs get Qt's filter form and the default suffix;
// Cancel leaves the proposed path.
TEST(ModelFileChoice, SaveDialogTakesTheStoredFilterAndKeepsThePathOnCancel)
{
    CQtFileChoiceService service;
    QStringList asked;
    QString answer = "/tmp/chosen.dat";
    service.m_runDialog = [&](const QString& filter, const QString& initial, const QString& suffix) {
        asked << filter << initial << suffix;
        return answer;
    };
    // The service is a local variable, so the previous one must be put back before the test ends.
    IFileChoiceService* previous = SetFileChoiceService(&service);
    std::string path = "/tmp/proposed.dat";
    EXPECT_TRUE(ChooseSaveFile(path, "DAT file (*.dat)|*.dat||", "dat"));
    EXPECT_EQ(path, "/tmp/chosen.dat");
    EXPECT_EQ(asked, (QStringList{"DAT file (*.dat)", "/tmp/proposed.dat", "dat"}));

    answer.clear();
    EXPECT_FALSE(ChooseSaveFile(path, "Hpgl file (*.hgl)|*.hgl|Plt file (*.plt)|*.plt||", ""));
    EXPECT_EQ(path, "/tmp/chosen.dat");
    // Each call records three strings, so index 3 is the filter of the second call.
    EXPECT_EQ(asked.mid(3, 1), QStringList{"Hpgl file (*.hgl);;Plt file (*.plt)"});
    SetFileChoiceService(previous);
}

TEST(ModelFileChoice, TheApplicationHandsSimulationJobsOverItself)
{
    // The inner block ends the application's life, after which the earlier service must be back.
    ISimulatorService* before = GetSimulatorService();
    {
        CTavroFoamApp app;
        EXPECT_EQ(GetSimulatorService(), &app.GetHandOver());
    }
    EXPECT_EQ(GetSimulatorService(), before);
}

} // namespace
