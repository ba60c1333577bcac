#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;

// The raster image types a drawing can be printed to, and the colour modes
// (0 black/white, 1 grey scale, 2 256 colours, 3 16M colours) each accepts.
// Fills the type and colour combos of the raster print page and asks for the
// output file.
class CRasterFileTypes
{
public:
    // Depth mask bits, one per colour mode.
    enum : uint32_t { depthBlackWhite = 1, depthGrey = 2, depth256 = 4, depth16M = 8 };

    CRasterFileTypes();
    virtual ~CRasterFileTypes() = default;

    int GetCount() const { return static_cast<int>(extensions.size()); }
    const std::string& GetExtension(int index) const { return extensions.at(index); }
    const std::string& GetCaption(int index) const { return captions.at(index); }
    const std::string& GetFilter(int index) const { return filters.at(index); }
    uint32_t GetDepthMask(int index) const { return depthMasks.at(index); }

    void FillTypeCombo(QComboBox* combo) const;
    static void SelectByData(QComboBox* combo, int data);
    static int GetSelectedData(const QComboBox* combo);
    std::string GetSelectedExtension(const QComboBox* combo) const;
    // An extension not in the table counts as the first type (TIF).
    int IndexOfExtension(const std::string& extension) const;
    void SelectTypeByExtension(QComboBox* combo, const std::string& extension) const;
    bool IsDepthAllowed(int typeIndex, uint32_t bit) const;
    void FillColourCombo(QComboBox* combo, int typeIndex) const;
    void FillColourComboForExtension(QComboBox* combo, const std::string& extension) const;

    // A save dialog for the type; on OK the chosen path replaces path and the
    // answer is 1, on Cancel (or a type out of range) 0 with path untouched.
    int BrowseForFileByIndex(int noOverwritePrompt, std::string& path, int typeIndex);
    int BrowseForFile(int noOverwritePrompt, std::string& path, const std::string& extension);

    // "Caption (*.x)|*.x||" as Qt's "Caption (*.x)" name filters joined by ";;".
    static QString QtFilter(const std::string& filter);

protected:
    // The platform's save dialog; empty on Cancel. Tests answer in its place.
    virtual QString RunSaveDialog(const QString& filter, const QString& initialPath,
                                  const QString& defaultSuffix, bool overwritePrompt);

private:
    std::vector<std::string> extensions;
    std::vector<std::string> captions;
    std::vector<std::string> filters;
    std::vector<uint32_t> depthMasks;
};
