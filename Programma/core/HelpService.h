#pragma once

#include <cstdint>
#include <string>

// Help commands and the offset of a resource's help number, with the values
// the program's callers use.
enum : unsigned {
    HELP_CONTEXT = 0x0001,
    HELP_CONTENTS = 0x0003,
};
enum : uint32_t { HID_BASE_RESOURCE = 0x20000 };

// Where help pages open. The application installs its implementation (the
// topic map and the viewer); tests install a recorder; the default writes
// the request to stderr.
class IHelpService
{
public:
    virtual ~IHelpService() = default;
    // The help page of a dialog, page or sheet by its resource id.
    virtual void ShowHelpTopic(uint32_t resourceId) = 0;
    // The manual at its default page.
    virtual void ShowHelpContents() = 0;
    // A page of the manual by its name ("ACR.MOVE.htm"); without pages by
    // name, the manual.
    virtual void ShowNamedTopic(const std::string& page) { (void)page, ShowHelpContents(); }
};

// Installs a service (null restores the default) and returns the previous one.
IHelpService* SetHelpService(IHelpService* service);
IHelpService* GetHelpService();

// The application's help entry: HELP_CONTEXT with HID_BASE_RESOURCE + a
// resource id opens that resource's page, anything else the manual.
void WinHelp(uint32_t data, unsigned command = HELP_CONTEXT);
