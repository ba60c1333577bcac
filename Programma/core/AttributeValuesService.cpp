/*
 * Holds one process-wide service pointer in an atomic; null is swapped for the built-in object
 * that declines, so callers need no null check, and the installed object is never deleted here.
 */
#include "core/AttributeValuesService.h"

#include <atomic>

namespace {

class NoAttributeValues : public IAttributeValuesService
{
public:
    bool AskAttributeValues(const std::string&, std::vector<CAttributeValueRow>&) override { return false; }
};

NoAttributeValues g_none;
std::atomic<IAttributeValuesService*> g_service{&g_none};

} // namespace

IAttributeValuesService* SetAttributeValuesService(IAttributeValuesService* service)
{
    return g_service.exchange(service ? service : &g_none);
}

IAttributeValuesService* GetAttributeValuesService()
{
    return g_service.load();
}
