/*
 * Declares the main window that owns the four-axis job. It answers the base frame's questions on
 * loading, saving and the last step by forwarding them to the job, and hands out the view that
 * draws it.
 */
#pragma once

#include "common/SimJob4.h"
#include "common/gui/SimFrame.h"

class CPevra4View;

// TavroSim4's main window: the four-axis job and its view.
class CPevra4Frame : public CSimFrame
{
    Q_OBJECT
public:
    explicit CPevra4Frame(QWidget* parent = nullptr);

    const CSimJob4& Job() const { return m_job; }
    CPevra4View* Pevra4View() const { return m_view; }

protected:
    CSimGLView* View() override;
    int LastStep() const override { return m_job.GetLastStep(); }
    bool IsLoaded() const override { return m_job.m_bLoaded != 0; }
    bool LoadJobFile(const std::string& path) override { return m_job.LoadFromFile(path); }
    bool SaveJobFile(const std::string& path) override { return m_job.SaveToFile(path); }
    bool LoadJobMapping() override { return m_job.LoadFromMapping(); }
    void JobChanged(bool fromFile) override;
    void OnProgramCommand(int id) override;
    bool IsProgramCommandEnabled(int id) const override;
    bool IsProgramCommandChecked(int id) const override;

private:
    // The view reads this object by reference, so jobs are loaded into it in place.
    CSimJob4 m_job;
    // Unset until the constructor body creates it.
    CPevra4View* m_view;
};

// TavroSim4's names, files and help page.
extern const SimProgramInfo kTavroSim4Info;
// TavroSim4's menus and toolbar.
SimShellLayout TavroSim4ShellLayout();
