#pragma once

#include "cam/records/Bridge.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDDKCurves;
class CDrawCanvas;
class CElement;
class CFile;

// What an element of a CAM drawing carries for machining: the toolpath
// geometry of the three computation stages, the bridges, the drawing
// attributes saved while the element shows in machining colours, a refit
// tolerance and the Z data of a move. Items of the stage lists are elements
// whose layer field holds minus the id of the toolpath that made them and
// whose colour index holds their number within that toolpath's stage.
class CElementAttachment
{
public:
    CElementAttachment();
    ~CElementAttachment();
    CElementAttachment(const CElementAttachment&) = delete;
    CElementAttachment& operator=(const CElementAttachment&) = delete;

    // Copies everything but the stage items: the copy's stage lists are empty
    // and carry the other lists' units.
    void Assign(const CElementAttachment& other);

    // The attachment record. Read gives false on a newer version (message
    // 64033, nothing further read), when a stage list body or the bridge list
    // cannot be read (the fields read so far stay), or when attachments nest
    // deeper than kMaxNesting.
    bool Write(CFile* file) const;
    bool Read(CFile* file);

    // Stage list 1, 2 or 3; with create, an empty list is made when there is
    // none. A list not made yet reads as empty. A stage list changes only by
    // items appended to it or through this class.
    CDDKCurves* GetItems(int stage, bool create);
    CDDKCurves* GetItems(int stage) const;
    // The layer value the stage items of a toolpath carry: minus its id, in
    // 16 bits (older files hold it so for any id).
    static int16_t TagOf(int32_t toolpathId);
    // The items of the stage list tagged -code, in list order; none for a
    // code no layer value is minus of. One curve may carry the items of
    // thousands of toolpaths: the list is indexed by tag once, and items
    // appended later are added to the index when next asked for.
    const std::vector<CElement*>& ItemsOf(int stage, int code) const;
    // Removes every item (code < 0) or the items tagged -code; a list left
    // empty is dropped, its units kept.
    void RemoveItems(int stage, int code);
    // Removes the items whose code is not among codes (sorted).
    void KeepItemsOf(int stage, const std::vector<int>& codes);
    bool HasItems(int stage, int code) const;
    bool HasItems1(int code) const { return HasItems(1, code); }
    bool HasItems2(int code) const { return HasItems(2, code); }
    bool HasItems3(int code) const { return HasItems(3, code); }
    // The unit name, abbreviation, unit factor and scale of all three lists.
    void SetUnits(const std::string& name, const std::string& abbreviation, double factor, double scale);
    // The same for one list.
    void SetStageUnits(int stage, const std::string& name, const std::string& abbreviation, double factor,
                       double scale);

    // Stage 2 when it holds items of the toolpath, else stage 1, when the
    // canvas shows attachments.
    void DrawStages(CDrawCanvas* canvas, int code);
    // The stage-3 points of the toolpath when the canvas shows them.
    void DrawPlunges(CDrawCanvas* canvas, int code);

    // Attachments inside stage lists nest at most this deep in a stream.
    static constexpr int kMaxNesting = 4;

    int16_t savedLayer = 0;
    int16_t savedLineType = -1;
    int16_t savedLineWeight = -1;
    int16_t savedColorIndex = -1;
    float savedLineTypeScale = 1.0f;
    uint16_t savedFillColor = 0xFFFF;
    uint8_t savedShowOutline = 1;
    uint8_t savedTransparency = 0;
    int16_t savedHatch = -1;
    double savedHatchScale = 1.0;
    double savedHatchAngle = 0.0;
    int32_t toleranceSet = 0;
    double tolerance = 0.0;
    CBridgeList bridges;
    double zStart = 0.0;
    double zEnd = 0.0;
    uint8_t rapidFlag = 0;
    uint8_t moveFlag2 = 0;
    uint8_t zDefined = 0;
    // Made on first use (GetItems with create).
    std::unique_ptr<CDDKCurves> stage1Items;
    std::unique_ptr<CDDKCurves> stage2Items;
    std::unique_ptr<CDDKCurves> stage3Items;

private:
    // The units a stage list carries, kept here while the list is not made:
    // most elements never hold stage items.
    struct StageUnits {
        std::string name;
        std::string abbreviation;
        double factor = 1.0;
        double scale = 1.0;
    };
    // The items of a stage list by tag, and how far the list is indexed.
    struct TagIndex {
        const CDDKCurves* list = nullptr;
        size_t indexed = 0;
        const CElement* last = nullptr;
        std::unordered_map<int16_t, std::vector<CElement*>> items;
    };
    void ForgetTags(int stage);

    StageUnits UnitsOf(int stage) const;
    void DropIfEmpty(int stage);
    std::unique_ptr<CDDKCurves>& Slot(int stage);
    const std::unique_ptr<CDDKCurves>& Slot(int stage) const;
    bool WriteStage(CFile* file, int stage) const;
    bool ReadStage(CFile* file, int stage);

    StageUnits m_units[3];
    mutable std::unique_ptr<TagIndex> m_tags[3];
};
