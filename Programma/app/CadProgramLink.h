#pragma once

#include "core/CadProgramService.h"

#include <string>

// The link to the maker's separate CAD program, which has no Linux build of
// its own: it counts as present when a program path is configured for one of
// its editions or when a program answers on its file hand-over server.
class CCadProgramLink : public ICadProgramService
{
public:
    // Whether a running program or a configured executable was found.
    bool IsAvailable() override;
    // Hands the file to the running program; else starts the configured one
    // with the file as its argument; else lets the desktop open the file.
    void OpenFile(const std::string& path) override;

    bool m_bServerAnswers = false;
    std::string m_strExecutable;
};

// The per-user hand-over server of the CAD program.
std::string CadProgramServerName();
// The first configured executable of the editions CamPro, Pro and Le
// (settings "MarlekTeam software"/<edition>, "Installazione/ExeFileName"), or empty.
std::string FindCadProgramExecutable();
// Whether the CAD program's hand-over server accepts a connection.
bool FindCadProgramServer();
