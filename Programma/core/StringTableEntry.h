#pragma once

// One entry of the compiled string table (resources/strings/*.inc).
struct TfStringEntry {
    int id;
    const char* text;
};
