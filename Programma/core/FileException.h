#pragma once

#include <stdexcept>
#include <string>

// A failed file operation with the cause codes that the file-error report
// turns into texts.
class CFileException : public std::runtime_error
{
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
        // Not one of the system's causes: a file larger than any of its kind,
        // refused before it is read.
        fileTooLarge = 15,
        // Nor this: a record holds a value its reader would refuse, so it is
        // not written.
        valueNotStorable = 16,
        // Nor this: a folder, a device or a pipe where a file was to be read
        // or written.
        notRegularFile = 17,
        // Nor this: an archive whose list of entries breaks off before its
        // end, so that only some of them could be read.
        archiveCutShort = 18,
    };

    CFileException(int cause = none, std::string fileName = {}, int osError = 0);

    int m_cause;
    int m_osError;
    std::string m_strFileName;

    // The cause of a failed system call, from its errno.
    static int CauseFromErrno(int err);
    void Set(int cause, const std::string& fileName, int osError = 0);
};
