#pragma once

// Which elements a wizard page's previews show. Each option is -1 (not
// available in that preview), 0 (off) or 1 (on).
struct CPreviewOptions {
    enum : int { kCurrentFormer, kReferenceLines, kSheetings, kSpars, kWingSlots, kCanopySlots, kCount };
    int values[kCount] = {1, 1, 0, -1, -1, -1};
};
