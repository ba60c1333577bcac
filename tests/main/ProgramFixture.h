#pragma once

#include "app/TavroFoamApp.h"
#include "main/TavroFoamWindows.h"
#include "ui/menu/NewFrame.h"

#include "app/AppFixture.h"

#include <QSettings>

#include <memory>

// The design program started as a user starts it, with the window services
// of the program, for a fresh user (the language already chosen: English).
// Its program folder is the build's, holding the shipped seed folders.
class ProgramFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QSettings(QStringLiteral("MarlekTeam software"), QStringLiteral("tavroFoam"))
            .setValue(QStringLiteral("Impostazioni/CodLingua"), 1);
        ASSERT_TRUE(app.InitInstance({}));
        windows = CreateTavroFoamWindows(app);
        ASSERT_NE(windows, nullptr);
        windows->frame->resize(1400, 900);
        windows->frame->show();
    }
    void TearDown() override
    {
        windows.reset();
        app.ExitInstance();
        AppFixture::TearDown();
    }

    CTavroFoamApp app;
    std::unique_ptr<STavroFoamWindows> windows;
};
