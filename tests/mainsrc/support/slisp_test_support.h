#pragma once
// An interpreter of the macro language that prints into a string, and its results as
// short texts: strings quoted, integers in decimal, failures as "error 0x...".
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "mainsrc/macros/slisp_base.h"

inline std::string describeLispValue(TLispVar *value)
{
    if (value == nullptr)
        return "none";
    if (value->is(lispString))
        return "\"" + value->toStr() + "\"";
    return value->toStr();
}

// Runs a form and gives its result's text; the stack must be empty afterwards.
inline std::string evalLispForm(TMLIBase &lisp, const std::string &text)
{
    TLispVar *result = lisp.run(text.c_str());
    EXPECT_EQ(lisp.stack->getCount(), 0) << text;
    if (result == nullptr) {
        char code[32];
        std::snprintf(code, sizeof code, "error 0x%04X", lisp.error);
        return code;
    }
    std::string shown = describeLispValue(result);
    deleteIfTemporary(result);
    return shown;
}

struct SlispInterpreter {
    std::ostringstream output;
    TMLIBase lisp{new TMLIArraySimple(10, 10), new TLispVariableCol(5, 5), &output};

    std::string eval(const std::string &text) { return evalLispForm(lisp, text); }

    std::string variable(const char *name) { return describeLispValue(lisp.getVariableValue(name)); }

    std::string takeOutput()
    {
        std::string text = output.str();
        output.str("");
        return text;
    }
};

// A form (after optional set-up forms) and the text of its result.
struct FormCase {
    const char *form;
    const char *expected;
};

inline void PrintTo(const FormCase &c, std::ostream *os)
{
    *os << c.form;
}

// Fills the stack below the caller with set bits, as earlier calls leave it in a
// running program, so that a field nobody sets is not zero by luck.
[[gnu::noinline]] inline void dirtyTheStack()
{
    volatile unsigned char junk[16384];
    for (size_t i = 0; i < sizeof junk; ++i)
        junk[i] = 0xA5;
}
