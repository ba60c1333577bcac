#pragma once

#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/project/Progetto.h"

#include "common/TempDir.h"
#include "core/ProgramGlobals.h"

#include "core/ProgressService.h"
#include "fuselage/former/OrdinataList.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A project host for the formers: the default outlines of a new project
// (1000 mm long, nose at x = 0), its messages kept.
class CTestHost : public CFormerHost
{
public:
    CTestHost();
    void AddFormerMessage(const std::string& text, int formerIndex) override
    {
        messages.push_back(std::to_string(formerIndex) + ":" + text);
    }
    void AddFormerMessageId(int stringId, int formerIndex) override
    {
        messages.push_back(std::to_string(formerIndex) + ":" + std::to_string(stringId));
    }
    std::vector<std::string> messages;
};

// Straight outlines, 1000 mm long: the side outlines at upper and lower,
// the top one at the half width.
class CFlatHost : public CTestHost
{
public:
    CFlatHost(double upper, double lower, double halfWidth);
};

// The per-former computations in the order the recomputation runs them:
// checks, section, geometry, fillets, size check, shape.
void ComputeFormer(CFormerHost& host, COrdinata& former, int index);

// The projects folder and the working folder in temporary folders for the
// test's life.
class ProjectsFolder
{
public:
    ProjectsFolder() : m_saved(g_strProjectsFolder), m_savedTemp(g_strTempProjectFolder)
    {
        g_strProjectsFolder = m_dir.folder();
        g_strTempProjectFolder = m_temp.folder();
    }
    ~ProjectsFolder()
    {
        g_strProjectsFolder = m_saved;
        g_strTempProjectFolder = m_savedTemp;
    }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    std::string working(const std::string& name) const { return m_temp.file(name); }

private:
    TempDir m_dir;
    TempDir m_temp;
    std::string m_saved;
    std::string m_savedTemp;
};

// A projects folder holding a copy of the sample project the program ships.
class ShippedSampleFolder : public ProjectsFolder
{
public:
    static constexpr const char* kName = "SampleFuselage";
    ShippedSampleFolder();
    // The sample's folder, ending with '/'.
    std::string folder() const { return file(kName) + "/"; }
};

// Formers at the stations (fractions of the length), each set up by the
// callback, then measured, shaped and sheeted as the recomputation does;
// their shapes start from their inner contours as the spars find them.
void BuildFormers(COrdinataList& list, CFormerHost& host, std::initializer_list<double> stations,
                  const std::function<void(COrdinata&, int)>& setup = {});

// The elements on a layer of the drawing.
std::vector<CElement*> OnLayer(CDDKCurves& list, const char* layer);

// Records the progress windows while it lives: their texts, in order.
class ProgressRecorder : public IProgressService
{
public:
    ProgressRecorder() : m_previous(SetProgressService(this)) {}
    ~ProgressRecorder() override { SetProgressService(m_previous); }
    void Begin(int textId, int64_t, bool) override { texts.push_back(textId); }
    void Step(int64_t, int64_t) override { ++steps; }
    void End() override { ++ends; }
    bool IsCancelled() override { return false; }

    std::vector<int> texts;
    int steps = 0;
    int ends = 0;

private:
    IProgressService* m_previous;
};
