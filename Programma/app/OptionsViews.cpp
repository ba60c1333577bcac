/*
 * Holds the process-wide list of option views, each entered once and not owned, so a view has to
 * unregister before it is destroyed.
 */
#include "app/OptionsViews.h"

#include <algorithm>

namespace {

std::vector<IOptionsView*>& Views()
{
    static std::vector<IOptionsView*> views;
    return views;
}

} // namespace

void RegisterOptionsView(IOptionsView* view)
{
    if (view && std::find(Views().begin(), Views().end(), view) == Views().end())
        Views().push_back(view);
}

void UnregisterOptionsView(IOptionsView* view)
{
    std::erase(Views(), view);
}

const std::vector<IOptionsView*>& GetOptionsViews()
{
    return Views();
}
