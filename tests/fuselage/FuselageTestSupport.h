#pragma once

#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/project/Progetto.h"

#include "common/TempDir.h"
#include "core/ProgramGlobals.h"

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
