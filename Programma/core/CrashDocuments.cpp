/*
 * Keeps the list of open documents, publishes their paths for the fatal-signal handler and writes
 * recovery copies. Each change to the list ends in CrashDocumentPathsChanged, which fills the
 * unpublished buffer and then switches the index the handler reads. The list has no lock, so
 * changes and refreshes have to come one at a time.
 */
#include "core/CrashDocuments.h"

#include "core/ProgramGlobals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::vector<ICrashDocument*> g_documents;

// Two buffers: the handler reads the published one while the other is renewed.
constexpr std::size_t kPathBufferSize = 32 * 1024;
char g_pathBuffers[2][kPathBufferSize];
std::size_t g_pathLengths[2];
std::atomic<int> g_publishedPaths{0};

// Keeps at most this many numbered names per document.
constexpr int kMaxRecoveryNames = 1000;

} // namespace

void RegisterCrashDocument(ICrashDocument* document)
{
    // The list keeps the bare pointer and each refresh calls through it, so a document has to
    // unregister before it is destroyed.
    if (document && std::find(g_documents.begin(), g_documents.end(), document) == g_documents.end())
        g_documents.push_back(document);
    CrashDocumentPathsChanged();
}

void UnregisterCrashDocument(ICrashDocument* document)
{
    g_documents.erase(std::remove(g_documents.begin(), g_documents.end(), document), g_documents.end());
    CrashDocumentPathsChanged();
}

// This is the list itself, not a copy: registering or unregistering while iterating over it
// invalidates the iterators.
const std::vector<ICrashDocument*>& GetCrashDocuments()
{
    return g_documents;
}

void CrashDocumentPathsChanged()
{
    // A relaxed load is enough because this function alone writes the index. The release store at
    // the end makes the text and its length visible before the index that points to them.
    int next = 1 - g_publishedPaths.load(std::memory_order_relaxed);
    char* buffer = g_pathBuffers[next];
    std::size_t length = 0;
    for (ICrashDocument* document : g_documents) {
        std::string path = document->GetPathName();
        // A path that does not fit whole is left out rather than cut.
        if (path.empty() || length + path.size() + 1 > kPathBufferSize)
            continue;
        std::memcpy(buffer + length, path.data(), path.size());
        length += path.size();
        buffer[length++] = '\n';
    }
    g_pathLengths[next] = length;
    g_publishedPaths.store(next, std::memory_order_release);
}

const char* CrashDocumentPathsForSignal(std::size_t& length)
{
    // Loaded once, so that length and text come from the same buffer.
    int published = g_publishedPaths.load(std::memory_order_acquire);
    length = g_pathLengths[published];
    return g_pathBuffers[published];
}

std::string SaveCrashCopy(ICrashDocument& document)
{
    std::string original = document.GetPathName();
    std::string folder, fileName;
    if (original.empty()) {
        // The parts are joined without a separator, so this folder has to end in a slash.
        folder = g_strDocumentsFolder;
        fileName = document.GetDefaultFileName();
    } else {
        size_t slash = original.rfind('/');
        folder = slash == std::string::npos ? std::string() : original.substr(0, slash + 1);
        fileName = slash == std::string::npos ? original : original.substr(slash + 1);
    }
    size_t dot = fileName.rfind('.');
    // A leading dot does not start an extension: ".plan" is all stem, while "plan.dwg" splits into
    // "plan" and ".dwg".
    if (dot == 0 || dot == std::string::npos)
        dot = fileName.size();
    const std::string stem = fileName.substr(0, dot);
    const std::string extension = fileName.substr(dot);

    for (int n = 1; n <= kMaxRecoveryNames; ++n) {
        std::string suffix = n == 1 ? " (recovered)" : " (recovered " + std::to_string(n) + ")";
        std::string candidate = folder + stem + suffix + extension;
        // Creating the name exclusively reserves it: no existing file is ever replaced.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name is worth another number; other errors, such as a missing folder,
            // would meet the next name too.
            if (errno == EEXIST)
                continue;
            return {};
        }
        ::close(fd);
        // An exception counts as a failed save, and the file that reserved the name is then
        // removed.
        bool saved = false;
        try {
            saved = document.SaveCopyAs(candidate);
        } catch (...) {
        }
        if (saved)
            return candidate;
        ::unlink(candidate.c_str());
        return {};
    }
    return {};
}
