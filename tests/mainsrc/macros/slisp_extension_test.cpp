// An interpreter that adds commands and constants of its own, as the editor's does.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "mainsrc/macros/slisp_primitives.h"
#include "tests/mainsrc/support/slisp_test_support.h"

namespace {

// Runs its string argument as a form.
void evalText(TMLIBase *o, int start, int count)
{
    if (!o->checkCount(count, 1, 1))
        return;
    MLIArgument code = o->stringArgument(start, 0);
    if (!code)
        return;
    MLIArgument result(o->Interpret(code.string()->text()));
    if (result)
        o->setResult(start, std::move(result));
}

const MLICommandName extraCommands[] = {
    {"EvalText", evalText},
    {"print", evalText}, // found before the primitive of that name
    {nullptr, nullptr},
};

class ExtendedInterpreter : public TMLIBase {
public:
    using TMLIBase::TMLIBase;

    MLICommandFunc findCommand(const char *name) override
    {
        if (MLICommandFunc function = findInCommandTable(extraCommands, name))
            return function;
        return TMLIBase::findCommand(name);
    }
    TLispVar *findConstant(const char *name) override
    {
        if (std::strcmp(name, "TWO") == 0)
            return new TLispInteger(2);
        return TMLIBase::findConstant(name);
    }
};

struct Extended {
    std::ostringstream output;
    ExtendedInterpreter lisp{new TMLIArraySimple(10, 10), new TLispVariableCol(5, 5), &output};

    std::string eval(const char *text)
    {
        TLispVar *result = lisp.run(text);
        EXPECT_EQ(lisp.stack->getCount(), 0) << text;
        std::string shown = result ? describeLispValue(result) : "error " + std::to_string(lisp.error);
        deleteIfTemporary(result);
        return shown;
    }
};

TEST(SlispExtension, DerivedCommandsAndConstantsComeFirst)
{
    Extended e;
    EXPECT_EQ(e.eval("(+ TWO 1)"), "3");
    EXPECT_EQ(e.eval("(+ TWO CR)"), "error " + std::to_string(0x2004));
    EXPECT_EQ(e.eval("(TWO 1)"), "error " + std::to_string(0x2001));
    EXPECT_EQ(e.eval("(print \"(length \\\"abc\\\")\")"), "3");
    EXPECT_EQ(e.output.str(), "");
}

TEST(SlispExtension, FormRunFromACommandNestsInTheOuterForm)
{
    Extended e;
    ExtendedInterpreter &lisp = e.lisp;
    EXPECT_EQ(e.eval("(setv \"code\" \"(+ 2 3)\")"), "\"(+ 2 3)\"");
    EXPECT_EQ(e.eval("(+ 1 (EvalText code))"), "6");

    // The outer form's end is where its own text ends.
    const char *text = "(EvalText \"(+ 1 1)   \") tail";
    TLispVar *result = lisp.run(text);
    deleteIfTemporary(result);
    EXPECT_EQ(lisp.furthest, text + 23);

    // An error in the inner text is the form's error, with the inner text's context.
    EXPECT_EQ(e.eval("(+ 1 (EvalText \"(length 1 2)\") 2)"), "error " + std::to_string(0x2003));
    EXPECT_EQ(lisp.getErrorContext(), "(length 1 2<*>)");
    lisp.contextFlag = true;
    EXPECT_EQ(e.eval("(EvalText \"(EvalText 5)\")"), "error " + std::to_string(0x2004));
    EXPECT_EQ(lisp.getErrorContext(), "(EvalText 5<*>)");

    // A text that runs itself ends with a stack overflow.
    EXPECT_EQ(e.eval("(setv \"self\" \"(EvalText self)\")"), "\"(EvalText self)\"");
    EXPECT_EQ(e.eval("(EvalText self)"), "error " + std::to_string(0x1005));
    EXPECT_EQ(e.eval("(+ 1 1)"), "2");
}

} // namespace
