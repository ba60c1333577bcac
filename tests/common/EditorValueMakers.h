#pragma once

#include "cad/SelProperties.h"

#include <string>
#include <utility>

// What a properties grid row holds: a combo entry or an edit's text.
inline CEditorValue Combo(int value, std::string text = {})
{
    CEditorValue v;
    v.data = value;
    v.text = std::move(text);
    return v;
}

inline CEditorValue Text(std::string text)
{
    CEditorValue v;
    v.text = std::move(text);
    return v;
}
