/*
 * The files on disk are the only link between the two calls: a backup found beside a former's
 * picture tells the restore that there was one, so the backup has to run before any editing.
 */
#include "fuselage/gui/dialogs/FormerPictureBackup.h"

#include "fuselage/former/OrdinataList.h"

#include <filesystem>

namespace fs = std::filesystem;

void BackupFormerPictures(const COrdinataList& formers, const CFormerHost& project)
{
    for (const auto& former : formers) {
        std::error_code error;
        // A leftover backup would otherwise be restored as this run's picture; passing error keeps
        // a missing file from throwing.
        fs::remove(former->GetBackgroundImagePath(project, true, true), error);
        former->BackupBackgroundImage(project);
    }
}

void RestoreFormerPictures(const COrdinataList& kept, const COrdinataList& current,
                           const CFormerHost& project)
{
    std::error_code error;
    for (const auto& former : kept) {
        const std::string backup = former->GetBackgroundImagePath(project, true, true);
        if (fs::is_regular_file(backup, error)) {
            former->RestoreBackgroundImage(project);
            fs::remove(backup, error);
        } else {
            fs::remove(former->GetBackgroundImagePath(project, true, false), error);
        }
    }
    for (const auto& former : current)
        if (kept.FindById(former->Id) < 0)
            fs::remove(former->GetBackgroundImagePath(project, true, false), error);
}
