/*
 * Supplies the name under which the dependent package registers its expert.
 */
#include "IdeHelper.h"

extern "C" const char* IdeHelperExpertName()
{
    return "Helper Expert";
}
