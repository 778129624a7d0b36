// libFuzzer entry for the order server's answer; see FuzzEntries.h for what is checked.
#include "FuzzEntries.h"
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTarget::check(FuzzEntries::serverAnswer(FuzzTarget::bytes(data, size)));
    return 0;
}
