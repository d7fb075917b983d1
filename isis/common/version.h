// The driver's version, for C++ and for the resource scripts of both libraries.
#pragma once

#define KESTRA_ISIS_VERSION "1.0.0.9"
#define KESTRA_ISIS_VERSION_NUMBERS 1, 0, 0, 9
#define KESTRA_ISIS_PRODUCT "Kestra Travon USB3 Driver"

// The string resource that the bridge and the module with the texts must agree on.
#define IDS_VERSION 32000
#define KESTRA_ISIS_VERSION_TEXT "1009"
