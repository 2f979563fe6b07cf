#pragma once
// The register pane of the disassembler window: one row per register of the engine,
// values that changed at the last re-read coloured; a double click changes a register.
#include "tvision/validator.h"
#include "tvision/view.h"

#include <cstdint>
#include <string>
#include <vector>

struct RegisterEntry {
    std::string name;
    int size = 0;          // bytes
    bool changed = false;  // the last re-read found another value
    uint64_t value = 0;    // integer registers
    long double floatValue = 0;   // floating-point registers
};

class TRegisterView : public TView {
public:
    // One entry per row of bounds, for the registers firstRegister onwards.
    TRegisterView(const TRect &bounds, int firstRegister);

    void draw() override;
    void handleEvent(TEvent &event) override;
    TPalette &getPalette() const override;
    void setState(ushort aState, bool enable) override;
    virtual void changeFloatRegister(int index);
    virtual void changeIntRegister(int index);

    // Reads the register again; with compare, marks it changed when its value differs.
    void updateRegister(int index, bool compare = true);
    // Reads every register; the first re-read after a stop marks what changed since the
    // one before, later ones keep the marks.
    void updateAll();
    void changeRegister(int index);
    // The row text of entry index, width columns wide.
    std::string formatRegister(int index, int width) const;

    int current = 0;
    int count = 0;
    int top = 0;
    std::vector<RegisterEntry> entries;

private:
    int first;
    unsigned long comparedStop = ~0ul;
    void makeCurrent(int index);
    void showWrite(int index, bool written, const std::string &why);
};

// Admits the characters of a floating-point number; the text must read as one number
// that an 80-bit float register can hold, and is then written back as text().
class TFloatValidator : public TFilterValidator {
public:
    enum class Reading { Number, NotANumber, OutOfRange };

    TFloatValidator();
    bool isValid(const char *s) override;
    void error() override;
    void reformat(char *s, int maxLen) override;
    // The value of a text, to the 80-bit format's precision. Out of range: beyond its
    // largest magnitude, or so small that only zero is left of it.
    static Reading read(const char *s, long double &value);
    // The value with nine significant digits, or with as many more as it takes to read
    // back as the same value.
    static std::string text(long double value);

private:
    Reading lastReading = Reading::NotANumber;
};

// A register value typed as hexadecimal ("0x..."), octal (a leading "0") or decimal,
// within 0 .. maximum.
class TRegisterValueValidator : public TFilterValidator {
public:
    explicit TRegisterValueValidator(uint64_t aMaximum);
    bool isValid(const char *s) override;
    void error() override;
    // The value of a text in one of the three forms; false when it is none of them.
    static bool parse(const char *s, uint64_t &value);

private:
    uint64_t maximum;
};
