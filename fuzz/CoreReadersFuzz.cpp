// Feeds arbitrary bytes to the readers of core: the first byte picks the
// reader, the rest is its input (a memory file for the binary records, a
// file of this process for the readers that take a path). Any crash, leak,
// hang or sanitizer report is a fault of that reader.

#include "FuzzFiles.h"
#include "core/BinaryStream.h"
#include "core/CrashHandler.h"
#include "core/DoubleRect.h"
#include "core/FileException.h"
#include "core/IniDocument.h"
#include "core/KeyCommandTable.h"
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"
#include "core/MessageService.h"
#include "core/Point3DList.h"
#include "core/PointList.h"
#include "core/ProgramGlobals.h"
#include "core/RecordParser.h"
#include "core/SettingsFile.h"
#include "core/StoredDWordArray.h"
#include "core/StringTable.h"
#include "core/TextEncoding.h"
#include "core/TextFile.h"
#include "core/Transform2D.h"
#include "core/UnitsTable.h"
#include "core/ViewTransform.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Message boxes answer at once and print nothing.
class SilentMessages : public IMessageService
{
public:
    // Yes/no questions get No, whatever default button the type bits ask for. Other kinds of box
    // take the answer DefaultMessageAnswer picks from the same bits.
    int ShowMessage(const std::string&, unsigned type, int) override
    {
        return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : DefaultMessageAnswer(type);
    }
};

// A folder of this process, used as the user data folder.
struct Workspace {
    // Initialised before the constructor body runs, so the body can hand the finished folder to
    // the globals.
    std::string folder = MakeFuzzFolder("tf_core_fuzz");
    Workspace()
    {
        g_strUserDataFolder = folder;
        g_strTempFolder = folder;
        // Static because SetMessageService is given its address, which must stay valid after this
        // constructor returns.
        static SilentMessages messages;
        SetMessageService(&messages);
    }
    // Puts the bytes under a fixed name in the process's folder and returns the full path, so a
    // reader can be given the result directly. The folder is joined without a separator, so it has
    // to end in one.
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        std::string path = folder + name;
        WriteFuzzFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return path;
    }
};

const Workspace& Space()
{
    // Built on the first call and kept for the rest of the process, so later inputs share one
    // folder and one set of globals.
    static const Workspace space;
    return space;
}

void IniDocument(std::string_view input)
{
    std::string path = Space().Write("doc.ini", input);
    CIniDocument ini;
    ini.Load(path);
    // The lookups try a plain name, an empty one, a lone bracket and one with blanks around it,
    // each also with an empty key, against whatever sections the input produced.
    for (const char* section : {"Settings", "", "a", "[", " x "}) {
        (void)ini.GetValue(section, "Key");
        (void)ini.GetValue(section, "");
    }
    // Changing values after the load makes Save work on a document that mixes parsed input with
    // new entries. The input may or may not already hold these sections.
    ini.SetValue("Settings", "Key", "1");
    ini.SetValue("New", "Key", "2");
    ini.Save(path);
}

// With 1 as the second constructor argument the file is loaded before the lookups and saved after
// the write. SettingsDirect passes 0 and calls neither Load nor Save.
void SettingsInMemory(std::string_view input)
{
    std::string path = Space().Write("mem.ini", input);
    CSettingsFile settings(path, 1);
    settings.Load();
    (void)settings.GetInt("Settings", "Int", 0);
    (void)settings.GetDouble("Settings", "Double", 0.5);
    (void)settings.GetString("Settings", "Text", "");
    settings.WriteString("Settings", "Text", "x");
    settings.Save();
}

void SettingsDirect(std::string_view input)
{
    std::string path = Space().Write("direct.ini", input);
    CSettingsFile settings(path, 0);
    (void)settings.GetInt("Settings", "Int", 0);
    (void)settings.GetDouble("Settings", "Double", 0.5);
    (void)settings.GetString("Settings", "Text", "");
    settings.WriteInt("Settings", "Int", 7);
}

void TextReaders(std::string_view input)
{
    std::string path = Space().Write("text.txt", input);
    std::vector<std::string> lines;
    ReadTextFileLines(path, lines);
    (void)IsValidUtf8(input);
    (void)Utf8ToCp1252(input);
    (void)DecodeLegacyText(input);
}

void LengthPrefixed(std::string_view input)
{
    CMemFile file(input);
    // Input that ends in the middle of a string is normal here, so CFileException just ends the
    // run. An exception of another type is not caught and stops the fuzzer.
    try {
        // Each string consumes at least its four count bytes.
        while (file.GetRemaining() > 0)
            (void)ReadLengthPrefixedString(&file);
    } catch (const CFileException&) {
    }
}

void BinaryFields(std::string_view input)
{
    CMemFile file(input);
    try {
        // A selector byte is taken on each turn, so the loop ends even for the shortest fields.
        // For example, byte 6 gives 6 % 4 = 2, and the next eight bytes are read as a double.
        while (file.GetRemaining() > 0) {
            switch (ReadByte(&file) % 4) {
            case 0:
                (void)ReadInt32LE(&file);
                break;
            case 1:
                (void)ReadUInt32LE(&file);
                break;
            case 2:
                (void)ReadDoubleLE(&file);
                break;
            default:
                RequireRemaining(&file, ReadUInt32LE(&file), ReadUInt32LE(&file));
                break;
            }
        }
    } catch (const CFileException&) {
    }
}

void PointListStream(std::string_view input)
{
    CMemFile file(input);
    try {
        // Declared inside the try block, so a list left half filled by a failed read is destroyed
        // during unwinding, where a leak or a bad count would show.
        CPointList points;
        points.ReadFrom(&file);
    } catch (const CFileException&) {
    }
}

void PointListSettings(std::string_view input)
{
    std::string path = Space().Write("points.ini", input);
    CSettingsFile memory(path, 1);
    memory.Load();
    CPointList points;
    points.LoadFromSettings(&memory, "Points", "P");
    CSettingsFile direct(path, 0);
    // The second load goes into the same list, so it also runs on a list that may already hold
    // points from the first.
    points.LoadFromSettings(&direct, "Points", "P");
}

void PointListText(std::string_view input)
{
    std::string path = Space().Write("points.txt", input);
    CPointList points;
    std::string title;
    points.LoadFromTextFile(path, &title);
}

void RectAndView(std::string_view input)
{
    CMemFile file(input);
    try {
        CDoubleRect rect;
        rect.Read(&file);
        // Braced initialisers are evaluated left to right, so the four numbers leave the stream in
        // the order of RECT's members.
        RECT device{int32_t(ReadInt32LE(&file)), int32_t(ReadInt32LE(&file)), int32_t(ReadInt32LE(&file)),
                    int32_t(ReadInt32LE(&file))};
        CViewTransform view;
        view.Init();
        view.FitRect(device, rect, ReadByte(&file) & 1, ReadInt32LE(&file));
        (void)view.WorldRectToDevice(rect);
        (void)view.DeviceRectToWorld(device);
        (void)view.LengthToDeviceX(rect.Width());
        (void)view.LengthToDeviceY(rect.Height());
    } catch (const CFileException&) {
    }
}

void Point3DListStream(std::string_view input, bool withFlag)
{
    CMemFile file(input);
    try {
        CPoint3DList points;
        points.Read(&file, withFlag);
    } catch (const CFileException&) {
    }
}

void Transform(std::string_view input)
{
    CMemFile file(input);
    try {
        CTransform2D transform;
        transform.Read(&file);
    } catch (const CFileException&) {
    }
}

void Records(std::string_view input)
{
    if (input.empty())
        return;
    // The parser's two characters come from the input, with a double quote as the second when
    // there is one byte. Input ;'a;1 gives the parser ; and ' and leaves a;1 as the record.
    CRecordParser parser(input[0], input.size() > 1 ? input[1] : '"');
    // The min keeps substr from throwing on a one-byte input; the record is then empty and the
    // loop does not run.
    std::string record(input.substr(std::min<size_t>(2, input.size())));
    // Every field read drops at least one byte or fails.
    for (int kind = 0; !record.empty(); kind = (kind + 1) % 3) {
        // Kept to compare after the read: a field that succeeds without shortening the record
        // would otherwise loop for ever.
        size_t before = record.size();
        std::string text;
        double d = 0;
        long l = 0;
        bool ok = kind == 0   ? parser.NextTextField(record, text)
                  : kind == 1 ? parser.NextDouble(record, d)
                              : parser.NextLong(record, l);
        if (!ok || record.size() >= before)
            break;
    }
}

void KeyCommands(std::string_view input)
{
    CKeyCommandTable table;
    table.SetPath(Space().Write("CadKeys.acc", input));
    // The callback accepts names of even length, so both answers occur without a real command
    // list: LINE is accepted, ARC is refused.
    table.Load([](const std::string& name) { return name.size() % 2 == 0; });
}

void Units(std::string_view input)
{
    // The file has to be in place before the table is constructed. The returned path is not used,
    // so the name itself matters.
    Space().Write("TavroFoam.uni", input);
    CUnitsTable units;
    (void)CUnitsTable::FindComboSelection(units.GetComboItems(), "m");
}

void StoredWords(std::string_view input)
{
    std::string path = Space().Write("words.ini", input);
    CSettingsFile memory(path, 1);
    memory.Load();
    CStoredDWordArray words;
    words.Load(memory, "Words", "W");
    CSettingsFile direct(path, 0);
    // Loads again into the array the first load filled, this time through settings made with 0 and
    // not loaded beforehand.
    words.Load(direct, "Words", "W");
}

void CrashMarker(std::string_view input)
{
    Space().Write("TavroFoam.crash", input);
    (void)CrashCheckPreviousRun();
}

void LanguageStrings(std::string_view input)
{
    LoadLanguageStrings(Space().Write("language.txt", input));
    (void)LoadString(0);
    (void)LoadString(63916);
    // The loaded strings outlive this function, so they are dropped here to keep one input from
    // affecting the next.
    ResetLanguageStrings();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Sets the folders and the message service before any reader runs, including those that read
    // from memory and never call Space themselves.
    Space();
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Remainders 0 to 16 pick one reader each and 17 falls to the default, which runs two: byte 32
    // gives 14, KeyCommands, and byte 35 gives 17. A new reader needs a larger modulus as well as
    // a case, and that changes which reader saved inputs reach.
    switch (data[0] % 18) {
    case 0:
        IniDocument(input);
        break;
    case 1:
        SettingsInMemory(input);
        break;
    case 2:
        SettingsDirect(input);
        break;
    case 3:
        TextReaders(input);
        break;
    case 4:
        LengthPrefixed(input);
        break;
    case 5:
        BinaryFields(input);
        break;
    case 6:
        PointListStream(input);
        break;
    case 7:
        PointListSettings(input);
        break;
    case 8:
        PointListText(input);
        break;
    case 9:
        RectAndView(input);
        break;
    case 10:
        Point3DListStream(input, false);
        break;
    case 11:
        Point3DListStream(input, true);
        break;
    case 12:
        Transform(input);
        break;
    case 13:
        Records(input);
        break;
    case 14:
        KeyCommands(input);
        break;
    case 15:
        Units(input);
        break;
    case 16:
        StoredWords(input);
        break;
    default:
        CrashMarker(input);
        LanguageStrings(input);
        break;
    }
    return 0;
}
