// libFuzzer entry for settings.ini and the values read from it; see FuzzEntries.h for what is checked.
#include "FuzzEntries.h"
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTarget::check(FuzzEntries::settings(FuzzTarget::bytes(data, size)));
    return 0;
}
