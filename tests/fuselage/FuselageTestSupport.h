#pragma once

#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/project/Progetto.h"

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
