#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFile;
class CLayer;

// One filter of a layer category; -1 (or "*") leaves a property free.
class CLayerFilter
{
public:
    int Write(CFile* file) const;
    // 0 on a newer version (after message 64033) or a null file.
    int Read(CFile* file);
    bool Matches(const CLayer& layer, int fileType) const;

    int32_t idFrom = -1;
    int32_t idTo = -1;
    std::string namePattern = "*";
    int32_t on = -1;
    int32_t add = -1;
    int32_t lock = -1;
    int32_t select = -1;
    int32_t snap = -1;
    int32_t print = -1; // stored, not matched
    int32_t color = -1;
    std::string lineTypePattern = "*";
    int32_t lineWeight = -1;
    std::string filePattern = "*";
    int32_t fileType = -1;
};

class CLayerFilterArray : public std::vector<std::unique_ptr<CLayerFilter>>
{
public:
    CLayerFilter* Add();
    void RemoveAt(int index);
    void RemoveAll() { clear(); }
    int Write(CFile* file) const;
    int Read(CFile* file);
};

// A named set of filters: a layer belongs when any filter matches it.
class CLayerCategory
{
public:
    virtual ~CLayerCategory() = default;
    int Write(CFile* file) const;
    int Read(CFile* file);
    bool Matches(const CLayer* layer, int fileType) const;

    std::string name;
    int32_t autoSelect = 0;
    CLayerFilterArray filters;
};

class CLayerCategoryArray : public std::vector<std::unique_ptr<CLayerCategory>>
{
public:
    CLayerCategory* Add();
    CLayerCategory* Find(const std::string& categoryName) const;
    std::string NewCategoryName() const;
    int Write(CFile* file) const;
    // Appends the stored categories to those present.
    int Read(CFile* file);
    int SaveFile(const std::string& path) const;
    int LoadFile(const std::string& path);
};
