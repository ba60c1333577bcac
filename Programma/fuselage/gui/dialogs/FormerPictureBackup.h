#pragma once

class CFormerHost;
class COrdinataList;

// The former pictures of the working folder kept aside while a dialog edits
// the formers, so that Cancel can put every picture back as it was.
// Kept: a copy beside each picture; a stale copy of an earlier run removed.
void BackupFormerPictures(const COrdinataList& formers, const CFormerHost& project);
// The pictures of the kept formers as they were (removed where there was
// none); the pictures of formers made since (not in kept) removed.
void RestoreFormerPictures(const COrdinataList& kept, const COrdinataList& current,
                           const CFormerHost& project);
