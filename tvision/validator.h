#pragma once
// Checks of an input line's text: while typing (isValidInput) and when the dialog
// closes (isValid; a refusal shows the validator's error box).
#include <cstdint>
#include <string>
#include "tvision/object.h"
#include "tvision/streamable.h"

// TValidator::status.
constexpr ushort vsOk = 0;
constexpr ushort vsSyntax = 1;

// TValidator::options.
constexpr ushort voFill = 0x0001;
constexpr ushort voTransfer = 0x0002;
constexpr ushort voReserved = 0x00FC;

enum TVTransfer { vtDataSize, vtSetData, vtGetData };

class TValidator : public TObject, public TStreamable {
public:
    TValidator() = default;

    // Shows why the text was refused.
    virtual void error() {}
    // The text typed so far may still become valid; s may be completed in place
    // unless suppressFill is set.
    virtual bool isValidInput(char *s, bool suppressFill);
    virtual bool isValid(const char *s);
    // With voTransfer: the size of the data (vtDataSize), or moves the value between
    // the text s and the record rec. Returns the size moved, 0 when the validator
    // leaves the transfer to the input line.
    virtual ushort transfer(char *s, void *rec, TVTransfer flag);
    // Rewrites an accepted text s in place in its usual form, in at most maxLen
    // characters; the input line calls it once the text has passed isValid.
    virtual void reformat(char *s, int maxLen);
    // isValid, with error() on refusal.
    bool validate(const char *s);

    ushort status = vsOk;
    ushort options = 0;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TValidator(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};

// Admits only the characters of its set.
class TFilterValidator : public TValidator {
public:
    explicit TFilterValidator(const char *aValidChars);

    void error() override;
    bool isValidInput(char *s, bool suppressFill) override;
    bool isValid(const char *s) override;

    std::string validChars;

    static const char *const name;
    static TStreamable *build();

protected:
    explicit TFilterValidator(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};

// A whole number within [min, max]. A range above 2147483647 is the unsigned mode:
// digits only, values up to 4294967295; otherwise values are signed 32-bit. With
// voTransfer the value moves as a 32-bit number.
class TRangeValidator : public TFilterValidator {
public:
    TRangeValidator(int64_t aMin, int64_t aMax);

    void error() override;
    bool isValid(const char *s) override;
    ushort transfer(char *s, void *rec, TVTransfer flag) override;

    int64_t min;
    int64_t max;

private:
    bool isUnsigned() const { return max > INT32_MAX; }

public:
    static const char *const name;
    static TStreamable *build();

protected:
    explicit TRangeValidator(StreamableInit);
    const char *streamableName() const override { return name; }
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
