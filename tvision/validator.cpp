/*
 * The base validator accepts everything. TFilterValidator checks each character against its set.
 * TRangeValidator also parses the whole text as a base-10 number within [min, max] and moves the
 * value as four bytes. Streaming writes options, then the character set, then the bounds, and read
 * takes them back in that order.
 */
#include "tvision/validator.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "tvision/intl.h"
#include "tvision/msg_box.h"
#include "tvision/pstream.h"

bool TValidator::isValidInput(char *, bool) { return true; }

bool TValidator::isValid(const char *) { return true; }

ushort TValidator::transfer(char *, void *, TVTransfer) { return 0; }

void TValidator::reformat(char *, int) {}

bool TValidator::validate(const char *s)
{
    if (isValid(s))
        return true;
    error();
    return false;
}

// A null set becomes the empty set, so only empty text passes isValid.
TFilterValidator::TFilterValidator(const char *aValidChars) : validChars(aValidChars ? aValidChars : "") {}

void TFilterValidator::error() { messageBox(_("Invalid character in input"), mfError | mfOKButton); }

// Calls TFilterValidator's isValid by name, so even in TRangeValidator only the characters are
// checked while typing, not the number.
bool TFilterValidator::isValidInput(char *s, bool) { return TFilterValidator::isValid(s); }

bool TFilterValidator::isValid(const char *s)
{
    for (; *s; ++s)
        if (validChars.find(*s) == std::string::npos)
            return false;
    return true;
}

// Bounds are clamped so that min is at least INT32_MIN and max at most UINT32_MAX. For example,
// (-5, 5000000000) gives max 4294967295; that is above INT32_MAX, so the unsigned mode raises min
// to 0 and allows digits only.
TRangeValidator::TRangeValidator(int64_t aMin, int64_t aMax)
    : TFilterValidator("0123456789+-"), min(std::max<int64_t>(aMin, INT32_MIN)), max(aMax)
{
    if (max > int64_t(UINT32_MAX))
        max = UINT32_MAX;
    if (isUnsigned()) {
        min = std::max<int64_t>(min, 0);
        validChars = "0123456789";
    } else if (min >= 0) {
        validChars = "0123456789+";
    }
}

void TRangeValidator::error()
{
    char text[80];
    std::snprintf(text, sizeof text, _("Value not in the range %lld to %lld"), (long long)min, (long long)max);
    messageBox(text, mfError | mfOKButton);
}

bool TRangeValidator::isValid(const char *s)
{
    // Unlike TFilterValidator, this refuses the empty text.
    if (!TFilterValidator::isValid(s) || *s == '\0')
        return false;
    char *end = nullptr;
    errno = 0;
    long long value = std::strtoll(s, &end, 10);
    // An overflow in strtoll (errno set), a text with nothing to parse (such as a lone "+") or
    // trailing characters each refuse the text.
    if (errno != 0 || end == s || *end != '\0')
        return false;
    return value >= min && value <= max;
}

ushort TRangeValidator::transfer(char *s, void *rec, TVTransfer flag)
{
    if (!(options & voTransfer))
        return 0;
    switch (flag) {
    case vtGetData: {
        long long value = std::strtoll(s, nullptr, 10);
        // Only the low 32 bits are kept. For example, -1 in signed mode stores 0xFFFFFFFF, and
        // vtSetData prints it back as -1.
        uint32_t bits = isUnsigned() ? uint32_t(value) : uint32_t(int32_t(value));
        std::memcpy(rec, &bits, 4);
        break;
    }
    case vtSetData: {
        uint32_t bits;
        std::memcpy(&bits, rec, 4);
        // s must have room for up to eleven characters plus the terminator, such as "-2147483648".
        if (isUnsigned())
            std::sprintf(s, "%u", bits);
        else
            std::sprintf(s, "%d", int32_t(bits));
        break;
    }
    case vtDataSize:
        break;
    }
    // Whenever voTransfer is set, returns 4 for every flag, vtDataSize included.
    return 4;
}

// ----- streaming -----

const char *const TValidator::name = "TValidator";
const char *const TFilterValidator::name = "TFilterValidator";
const char *const TRangeValidator::name = "TRangeValidator";

TStreamable *TValidator::build() { return new TValidator(streamableInit); }
TStreamable *TFilterValidator::build() { return new TFilterValidator(streamableInit); }
TStreamable *TRangeValidator::build() { return new TRangeValidator(streamableInit); }

TValidator::TValidator(StreamableInit) {}
TFilterValidator::TFilterValidator(StreamableInit) : TValidator(streamableInit) {}
TRangeValidator::TRangeValidator(StreamableInit) : TFilterValidator(streamableInit), min(0), max(0) {}

void TValidator::write(opstream &os)
{
    os << options;
}

void *TValidator::read(ipstream &is)
{
    is >> options;
    // Reading resets status to vsOk whatever it was before.
    status = vsOk;
    return this;
}

void TFilterValidator::write(opstream &os)
{
    TValidator::write(os);
    os << validChars;
}

void *TFilterValidator::read(ipstream &is)
{
    TValidator::read(is);
    is >> validChars;
    return this;
}

void TRangeValidator::write(opstream &os)
{
    TFilterValidator::write(os);
    os << long(min) << long(max);
}

void *TRangeValidator::read(ipstream &is)
{
    TFilterValidator::read(is);
    long low, high;
    is >> low >> high;
    // The constructor's clamps are not applied again here: the bounds are taken as they come from
    // the stream.
    min = low;
    max = high;
    return this;
}
