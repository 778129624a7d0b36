// libFuzzer entry for the picture checks before decoding and the photo loader; see FuzzEntries.h for what is checked.
#include "FuzzEntries.h"
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTarget::check(FuzzEntries::pictureChecks(FuzzTarget::bytes(data, size)));
    return 0;
}
