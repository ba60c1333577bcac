#pragma once

#include "cam/records/Tool.h"

#include <string>

// A defined tool of a database tree by its description, or null.
inline const CTool* FindTool(const CToolList& list, const std::string& description)
{
    for (const auto& tool : list) {
        if (tool->m_strDescription == description && tool->IsDefined())
            return tool.get();
        if (tool->m_pChildren)
            if (const CTool* found = FindTool(*tool->m_pChildren, description))
                return found;
    }
    return nullptr;
}
