#include "core/StringTableEntry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

extern const TfStringEntry g_tfStringEntries[];
extern const TfStringEntry g_pevraStringEntries[];
extern const TfStringEntry g_tavrosim4StringEntries[];

// The tables are merged from many files; an id given twice silently shows the
// text of whichever file comes last, so each id must have exactly one text.
TEST(StringTableIds, EveryIdHasOneText)
{
    const std::pair<const char*, const TfStringEntry*> tables[] = {{"TavroFoam", g_tfStringEntries},
                                                                   {"Pevra", g_pevraStringEntries},
                                                                   {"TavroSim4", g_tavrosim4StringEntries}};
    for (const auto& [name, entries] : tables) {
        std::map<int, std::string> seen;
        for (const TfStringEntry* e = entries; e->text; ++e) {
            const auto [it, fresh] = seen.emplace(e->id, e->text);
            EXPECT_TRUE(fresh) << name << " id " << e->id << ": \"" << it->second << "\" and \"" << e->text
                               << "\"";
        }
    }
}
