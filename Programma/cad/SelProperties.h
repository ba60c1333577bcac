#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDDKCurves;
class CElement;
class CTextStyle;

// Indices of the properties of the selection properties dialog; each is an
// index of the flag arrays and, as a rule, the grid row's key.
enum SelProperty : int {
    PROP_LAYER = 0,
    PROP_COLOR = 1,
    PROP_LINETYPE = 2,
    PROP_LINEWEIGHT = 3,
    PROP_LTSCALE = 4,
    PROP_POS_X = 5,
    PROP_POS_Y = 6,
    PROP_POINT_TYPE = 9,
    PROP_POINT_SIZE_MODE = 10,
    PROP_POINT_SIZE = 11,
    PROP_POINT_SYMBOL = 12,
    PROP_POINT_ROTATION = 13,
    PROP_TEXT_STYLE = 14,
    PROP_TEXT_STYLE_SETTINGS = 15,
    PROP_TEXT = 16,
    PROP_HATCH = 17,
    PROP_HATCH_SCALE = 18,
    PROP_HATCH_ANGLE = 19,
    PROP_FILL_COLOR = 20,
    PROP_TRANSPARENCY = 21,
    PROP_RADIUS = 22,
    PROP_DIAMETER = 23,
    PROP_CIRCUMFERENCE = 24,
    PROP_AREA = 25,
    PROP_RTF_ROTATION = 26,
    PROP_RTF_MARGIN = 27,
    PROP_RTF_SCALE = 28,
    PROP_RTF_BACKGROUND = 29,
    PROP_RTF_CONTENT = 30,
    PROP_DIM_STYLE = 31,
    PROP_DIM_STYLE_SETTINGS = 32,
    PROP_TOLERANCE = 33,
    PROP_FORCED_TEXT = 34,
    PROP_MEASUREMENT = 35,
    PROP_INFO = 36,
    PROP_VERTICES = 37,
    PROP_COUNT = 38,
};

enum : int {
    PROP_VARIES_VALUE = -99, // the combo entry "** VARIES **"
    GROUP_ALL = 999,         // the entry for all selected elements
    PROP_COMPARE_LIMIT = 500,
};

// The selected elements of one group code: a copy of the first one that the
// editors are compared with and written into, and per property whether it
// is shown, the same for every compared element, and edited.
struct CPropertyGroup {
    CPropertyGroup();
    CPropertyGroup(const CPropertyGroup& other);
    CPropertyGroup& operator=(const CPropertyGroup& other);
    ~CPropertyGroup();
    void Reset();

    double radius = 0.0;
    double firstLength = 0.0;
    double totalLength = 0.0;
    double firstArea = 0.0;
    double totalArea = 0.0;
    int count = 0;
    std::unique_ptr<CElement> templ;
    int code = -1;
    std::array<uint8_t, PROP_COUNT> shown{};
    std::array<uint8_t, PROP_COUNT> same{};
    std::array<uint8_t, PROP_COUNT> modified{};
};

// What one grid editor holds when the rows are read: a combo's current
// entry (hasEntry false: none) with its value and text, or an edit's text.
// typedOver is false while an edit still holds the text its row showed:
// that text is the value rounded for showing and changes nothing.
struct CEditorValue {
    bool hasEntry = true;
    int data = 0;
    std::string text;
    bool typedOver = true;
};
using CEditorValues = std::map<int, CEditorValue>;

int GetSelGroupCode(const CElement& element);
void SetShownProperties(CPropertyGroup& group);
void CompareWithTemplate(CPropertyGroup& group, CElement& element);
// 2 pi r and the like come from the arc data; 0 and false without it.
double GetCircleRadius(CElement& element);
bool GetCircleCentre(CElement& element, double* x, double* y);
// "** VARIES **" in any letter case, blanks around it ignored.
bool IsVariesText(const std::string& text);
// The entry to select for a style or symbol name: the one whose text,
// less leading blanks, equals the name in any letter case; else the first
// that begins with it; -1 when none.
int FindNamedEntry(const std::vector<std::string>& texts, const std::string& name);
// The group captions: "Line", "Text", "Text RTF", "All selected objects".
std::string GetSelGroupCaption(int code);

// The grouping, comparison, reading and applying of the properties dialog,
// free of widgets: the dialog hands it its editors' values.
class CSelPropertiesModel
{
public:
    struct Entry {
        std::string caption;
        int code;
    };
    // Asked when several texts get a chosen style and edited settings
    // (string id, style name): true for Yes.
    using Question = std::function<bool(int stringId, const std::string& arg)>;

    explicit CSelPropertiesModel(CDDKCurves* curves);
    ~CSelPropertiesModel();

    void BuildGroups();
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The entry shown first: the last when one group, else the first.
    int GetInitialEntry() const;
    CPropertyGroup* FindGroup(int code);
    const std::vector<std::unique_ptr<CPropertyGroup>>& GetGroups() const { return m_groups; }
    CDDKCurves* GetCurves() const { return m_curves; }

    // A new group is shown: its edits and the edited text style are dropped.
    void BeginShowing(CPropertyGroup& group);
    bool ReadEditors(CPropertyGroup& group, const CEditorValues& values, bool write);
    bool HasPendingChanges(int code, const CEditorValues& values);
    // Writes the edited properties into the selected elements of the group
    // (all kinds for GROUP_ALL) on layers that exist and are not locked;
    // true when an element changed.
    bool ApplyToSelection(int code, const CEditorValues& values);

    // The text style settings edited with the style dialog, null until then.
    CTextStyle* EditedTextStyle(CPropertyGroup& group);
    void MarkTextStyleEdited(CPropertyGroup& group) { group.modified[PROP_TEXT_STYLE_SETTINGS] = 1; }
    bool HasEditedTextStyle() const { return m_editedTextStyle != nullptr; }
    // The RTF content handed back by the editor; counts as a change.
    void SetRtfContent(CPropertyGroup& group, const std::string& document);

    Question m_ask;

private:
    bool ReadGeneral(CPropertyGroup& g, const CEditorValues& v, bool w);
    bool ReadPoint(CPropertyGroup& g, const CEditorValues& v, bool w);
    bool ReadCircle(CPropertyGroup& g, const CEditorValues& v, bool w);
    bool ReadRegion(CPropertyGroup& g, const CEditorValues& v, bool w);
    bool ReadText(CPropertyGroup& g, const CEditorValues& v, bool w);
    bool ReadRtf(CPropertyGroup& g, const CEditorValues& v, bool w);
    bool ReadDimension(CPropertyGroup& g, const CEditorValues& v, bool w);
    bool ApplyGeneral(const CPropertyGroup& g, CElement& e);
    bool ApplyKind(const CPropertyGroup& g, CElement& e);

    CDDKCurves* m_curves;
    std::vector<std::unique_ptr<CPropertyGroup>> m_groups;
    std::vector<Entry> m_entries;
    std::unique_ptr<CTextStyle> m_editedTextStyle;
};
