// libFuzzer entry for the RTF reader: any bytes must give a result and an
// error text, never a crash, a hang or unbounded memory.
#include "FuzzEntries.h"
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // the last byte picks whole document or insertion at a cursor; the replay tries both
    const bool insert = size > 0 && (data[size - 1] & 1);
    FuzzTarget::check(FuzzEntries::rtfReader(FuzzTarget::bytes(data, size),
                                             insert ? RtfReader::InsertAtCursor : RtfReader::ReplaceDocument));
    return 0;
}
