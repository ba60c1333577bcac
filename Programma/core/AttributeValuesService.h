#pragma once

#include <string>
#include <vector>

// One attribute of a block being inserted, as the value dialog shows it.
struct CAttributeValueRow {
    std::string prompt;
    std::string value;
    int valueType = 0; // 0 text, 1 integer, 2 real number, 3 date
    int maxLength = 0;
    bool fixed = false;
};

// Where model code asks the user for the values of a block's attributes. The
// application installs its dialog; tests install a scripted answer; the
// default asks nobody and keeps the values.
class IAttributeValuesService
{
public:
    virtual ~IAttributeValuesService() = default;
    // True with the rows' values replaced when the user confirmed them.
    virtual bool AskAttributeValues(const std::string& blockName, std::vector<CAttributeValueRow>& rows) = 0;
};

// Installs a service (null restores the default) and returns the previous one.
IAttributeValuesService* SetAttributeValuesService(IAttributeValuesService* service);
IAttributeValuesService* GetAttributeValuesService();
