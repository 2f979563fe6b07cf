/*
 * An input line that carries one 32-bit number, converting between its text and a packed uint32_t
 * field.
 */
#include "debugsupport/number_input_line.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tvision/packed_data.h"
#include "tvision/validator.h"

TNumberInputLine::TNumberInputLine(const TRect &bounds, int aMaxLen, int unsignedRange)
    : TTabbingInputLine(bounds, aMaxLen,
                        unsignedRange == 1 ? new TRangeValidator(0, UINT32_MAX)
                                           : new TRangeValidator(INT32_MIN, INT32_MAX),
                        true),
      unsignedValues(unsignedRange == 1)
{
}

void TNumberInputLine::getData(void *rec)
{
    char *end = nullptr;
    // strtoll reads a leading number and ignores what follows; end equal to data means there were
    // no digits.
    long long number = std::strtoll(data, &end, 10);
    if (end == data)
        return;
    // Signed "-1" and unsigned "4294967295" both store 0xFFFFFFFF.
    uint32_t value = unsignedValues ? uint32_t(number) : uint32_t(int32_t(number));
    WritePackedData(rec, value);
}

void TNumberInputLine::setData(void *rec)
{
    auto value = ReadPackedData<uint32_t>(rec);
    char text[16];
    if (unsignedValues)
        std::snprintf(text, sizeof text, "%" PRIu32, value);
    else
        std::snprintf(text, sizeof text, "%" PRId32, int32_t(value));
    // Sixteen bytes hold "-2147483648" and its NUL. The text is then cut at maxLen before it is
    // copied into data.
    text[std::min<size_t>(sizeof text - 1, size_t(maxLen))] = 0;
    std::strcpy(data, text);
    selectAll(true);
}
