#pragma once

class CElement;

// Asks the user, through the attribute values service, for the values of a
// block insert's attributes when one of them is not fixed; the answers go
// into the insert's attribute elements, every attribute is marked entered,
// and the insert is rebuilt. False when nothing was asked or the user closed
// the dialog without confirming.
bool AskInsertAttributeValues(CElement& insert);
