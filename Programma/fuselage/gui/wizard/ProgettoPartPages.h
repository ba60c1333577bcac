#pragma once

class CProgettoPageBase;
class CProgettoSheet;

// The page of the template idd when it is one of the part pages (sheeting,
// spars, lightening holes, wing slots, canopy slots); null otherwise.
CProgettoPageBase* CreatePartPage(unsigned idd, CProgettoSheet* sheet);
