// Feeds arbitrary text as the program's settings file to the readers of the
// two parts exports (the milling export's "ExportCam" keys, tools
// included, and the drawing export's "Export" keys). What was read is
// written to a new file, read again and written once more: the two writes
// must be the same bytes. Any crash, hang, sanitizer report or failed check
// is a fault.

#include "FuzzFiles.h"
#include "FuzzMessages.h"
#include "cam/export/ExportCamSettings.h"
#include "core/SettingsFile.h"
#include "fuselage/export/PartsLayout.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void ReadAll(const std::string& path, int mode, CExportCamSettings& cam, CPartsDrawingSettings& drawing)
{
    CSettingsFile file(path, mode);
    file.Load();
    cam.ReadMaterialKeys(file);
    cam.ReadCuttingKeys(file);
    cam.ReadNestingKeys(file);
    ReadPartsDrawingKeys(file, drawing);
}

void WriteAll(const std::string& path, const CExportCamSettings& cam, const CPartsDrawingSettings& drawing)
{
    // Written sorted (in-memory form): the document form's line search for
    // every key would cost the fuzzer most of its time.
    std::remove(path.c_str());
    CSettingsFile file(path, 1);
    cam.WriteMaterialKeys(file);
    cam.WriteCuttingKeys(file);
    cam.WriteNestingKeys(file);
    WritePartsDrawingKeys(file, drawing);
    if (!file.Save())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = MakeFuzzFolder("tf_export_settings_fuzz");
    static SilentFuzzMessages messages;
    SetMessageService(&messages);
    const std::string input = folder + "input.ini", first = folder + "first.ini",
                      second = folder + "second.ini";
    WriteFuzzFile(input, data, size);

    CExportCamSettings cam;
    CPartsDrawingSettings drawing;
    ReadAll(input, CSettingsFile::kDocumentMode, cam, drawing);
    WriteAll(first, cam, drawing);

    CExportCamSettings camAgain;
    CPartsDrawingSettings drawingAgain;
    ReadAll(first, 1, camAgain, drawingAgain);
    WriteAll(second, camAgain, drawingAgain);
    if (ReadFuzzFile(first) != ReadFuzzFile(second))
        std::abort();
    return 0;
}
