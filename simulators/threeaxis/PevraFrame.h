/*
 * Declares the main window that owns the three-axis job. Questions about steps, loading and saving
 * go straight to the job, while a changed job and the display commands are handled in the window's
 * own code.
 */
#pragma once

#include "common/SimJob.h"
#include "common/gui/SimFrame.h"

class CPevraView;

// Pevra's main window: the three-axis job and its view.
class CPevraFrame : public CSimFrame
{
    Q_OBJECT
public:
    explicit CPevraFrame(QWidget* parent = nullptr);

    const CSimJob& Job() const { return m_job; }
    CPevraView* PevraView() const { return m_view; }

protected:
    CSimGLView* View() override;
    int LastStep() const override { return m_job.GetLastStep(); }
    bool IsLoaded() const override { return m_job.m_bLoaded != 0; }
    bool LoadJobFile(const std::string& path) override { return m_job.LoadFromFile(path); }
    bool SaveJobFile(const std::string& path) override { return m_job.SaveToFile(path); }
    bool LoadJobMapping() override { return m_job.LoadFromMapping(); }
    void JobChanged(bool fromFile) override;
    void OnProgramCommand(int id) override;
    bool IsProgramCommandChecked(int id) const override;

private:
    // The view refers to this very object, so a load fills it in place and it must not be replaced
    // by another.
    CSimJob m_job;
    CPevraView* m_view;
};

// Pevra's names, files and help page.
extern const SimProgramInfo kPevraInfo;
// Pevra's menus and toolbar.
SimShellLayout PevraShellLayout();
