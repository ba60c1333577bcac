#include "drawing/files/DocumentKind.h"

#include "core/File.h"
#include "kernel/dxf/GkDxfFile.h"

#include <unzip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr uint32_t kMagicBytes = 4;
// Comments a DXF file may open with before its first section, and how far
// into the file they may reach: past them it is taken by its extension.
// Nothing past that is read, however long the line it stands in.
constexpr int kMostLeadingComments = 1000;
constexpr int64_t kFarthestFirstSection = int64_t(1) << 20;
constexpr int64_t kSniffedBytes = kFarthestFirstSection + 4096;
// Enough of a code and of a value line to tell "SECTION" from longer words.
constexpr size_t kKeptLineBytes = 16;

struct SKindExtension {
    EDocumentKind kind;
    const char* extension;
};
constexpr SKindExtension kExtensions[] = {
    {EDocumentKind::drawing, "mk1"},
    {EDocumentKind::camDrawing, "mk2"},
    {EDocumentKind::dxf, "dxf"},
};

// The files sniffed while a CSniffOnce lives, by device and inode.
struct SSniffedFile {
    dev_t device;
    ino_t inode;
    EDocumentKind kind;
};
thread_local int t_sniffOnceDepth = 0;
thread_local std::vector<SSniffedFile> t_sniffed;

EDocumentKind KindOfMagic(const char* magic, size_t size)
{
    if (size >= kMagicBytes && std::memcmp(magic, "mk1V", kMagicBytes) == 0)
        return EDocumentKind::drawing;
    if (size >= kMagicBytes && std::memcmp(magic, "mk2V", kMagicBytes) == 0)
        return EDocumentKind::camDrawing;
    return EDocumentKind::unknown;
}

// The first bytes of the file; fewer when it is shorter or cannot be read.
std::string FileHead(const std::string& path, uint32_t count)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return {};
    std::string head(count, '\0');
    try {
        head.resize(file.Read(head.data(), count));
    } catch (const CFileException&) {
        head.clear();
    }
    return head;
}

// The first bytes of the first entry of the zip archive at path, as the
// drawing reader unpacks it; none when it cannot be unpacked that far.
std::string ZipEntryHead(const std::string& path, uint32_t count)
{
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return {};
    std::string head(count, '\0');
    int got = 0;
    if (unzGoToFirstFile(zip) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        got = unzReadCurrentFile(zip, head.data(), count);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    head.resize(size_t(std::max(got, 0)));
    return head;
}

// A binary DXF file by its sentinel; a text one by its first group past
// the comments, read as the DXF import reads its lines.
bool StartsAsDxf(const std::string& path)
{
    GkDxfFile* file = gk_dxf_open(path.c_str(), GK_DXF_READ);
    if (!file)
        return false;
    bool dxf = (file->mode & GK_DXF_BINARY) != 0;
    file->input.setLimit(kSniffedBytes);
    file->cr_ends_line = true;
    file->code_keep = kKeptLineBytes;
    file->value_keep = kKeptLineBytes;
    std::string value;
    for (int i = 0; !dxf && i <= kMostLeadingComments && gk_dxf_tell(file) < kFarthestFirstSection; ++i) {
        const int32_t code = gk_dxf_read_code(file);
        if (code == GK_DXF_EOF || !gk_dxf_read_string(file, &value))
            break;
        if (code == 999)
            continue;
        dxf = code == 0 && value == "SECTION";
        break;
    }
    gk_dxf_close(file);
    return dxf;
}

std::string LowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return extension;
}

} // namespace

CSniffOnce::CSniffOnce()
{
    ++t_sniffOnceDepth;
}

CSniffOnce::~CSniffOnce()
{
    if (--t_sniffOnceDepth == 0)
        t_sniffed.clear();
}

namespace {

EDocumentKind SniffBytes(const std::string& path)
{
    const std::string head = FileHead(path, kMagicBytes);
    if (head.size() >= 2 && head[0] == 'P' && head[1] == 'K') {
        const std::string entry = ZipEntryHead(path, kMagicBytes);
        return KindOfMagic(entry.data(), entry.size());
    }
    if (const EDocumentKind kind = KindOfMagic(head.data(), head.size()); kind != EDocumentKind::unknown)
        return kind;
    return StartsAsDxf(path) ? EDocumentKind::dxf : EDocumentKind::unknown;
}

} // namespace

EDocumentKind SniffDocumentKind(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return EDocumentKind::unknown;
    if (t_sniffOnceDepth == 0)
        return SniffBytes(path);
    for (const SSniffedFile& file : t_sniffed)
        if (file.device == st.st_dev && file.inode == st.st_ino)
            return file.kind;
    const EDocumentKind kind = SniffBytes(path);
    t_sniffed.push_back({st.st_dev, st.st_ino, kind});
    return kind;
}

EDocumentKind DocumentKindOfExtension(const std::string& path)
{
    const std::string extension = LowerExtension(path);
    for (const SKindExtension& known : kExtensions)
        if (extension == known.extension)
            return known.kind;
    return EDocumentKind::unknown;
}

EDocumentKind DocumentKindToOpen(const std::string& path)
{
    const EDocumentKind kind = SniffDocumentKind(path);
    return kind != EDocumentKind::unknown ? kind : DocumentKindOfExtension(path);
}

std::string SavePathWithExtension(const std::string& path, const std::string& extension)
{
    const EDocumentKind named = DocumentKindOfExtension(path);
    if (named == EDocumentKind::unknown || LowerExtension(path) == extension)
        return path;
    return path + "." + extension;
}
