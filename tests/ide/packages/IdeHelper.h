// idehelper.dll: a plain DLL that only the dependent test package imports.
#pragma once

extern "C" const char* IdeHelperExpertName();
