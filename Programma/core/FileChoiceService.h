#pragma once

#include <string>

// Where model code asks the user for the name of a file to write. The
// application installs its save dialog; tests install a scripted answer; the
// default asks nobody, says so on stderr and answers Cancel.
class IFileChoiceService
{
public:
    virtual ~IFileChoiceService() = default;
    // A save dialog starting at path, with a string-table filter in its
    // stored form ("DAT file (*.dat)|*.dat||") and a default extension
    // (empty: none is added); it asks before overwriting a file. True with
    // path replaced by the confirmed full path; false on Cancel, path kept.
    virtual bool ChooseSaveFile(std::string& path, const std::string& filter,
                                const std::string& defaultExtension) = 0;
    // An open dialog for an existing file, in the same terms; a service
    // that offers none answers Cancel.
    virtual bool ChooseOpenFile(std::string& path, const std::string& filter,
                                const std::string& defaultExtension);
};

// Installs a service (null restores the default) and returns the previous one.
IFileChoiceService* SetFileChoiceService(IFileChoiceService* service);
IFileChoiceService* GetFileChoiceService();

// A bare file name is proposed in the documents folder.
bool ChooseSaveFile(std::string& path, const std::string& filter, const std::string& defaultExtension);
bool ChooseOpenFile(std::string& path, const std::string& filter, const std::string& defaultExtension);
