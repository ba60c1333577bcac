// Writes the outline template the program ships: a drawing with the project
// layers and the default side and top outlines, as the project writes it.
//
// Usage: MakeOutlineTemplates <program folder>
#include "fuselage/project/Progetto.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/InstOutlineTemplates/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "Default.dfo";
    if (!CProgetto::WriteDefaultOutlineTemplate(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
