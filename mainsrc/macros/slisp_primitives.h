#pragma once
// The commands every macro interpreter knows: the primitives and the operators.
#include <string_view>

#include "mainsrc/macros/slisp_values.h"

class MLIArgument;

struct MLICommandName {
    const char *name;
    MLICommandFunc function;
};

// The primitives, followed by {"unknown", nullptr}.
extern const MLICommandName macroCommandNames[];
// The operators, followed by {nullptr, nullptr}.
extern const MLICommandName macroOperatorNames[];

// Looks a name up in a table that ends with a null function: exact comparison, in
// table order; null when absent.
MLICommandFunc findInCommandTable(const MLICommandName *table, const char *name);
MLICommandFunc findPrimitive(const char *name);
MLICommandFunc findOperatorCommand(const char *name);

// setv, which the operator = shares.
void MLISetV(TMLIBase *o, int start, int count);

// What the commands of the primitives and of the editor share: the result of a
// command, a new string or integer, and the text or number of its argument i once
// readArguments took it as "s" or "i".
void setString(TMLIBase *o, int start, std::string_view text);
void setInteger(TMLIBase *o, int start, int value);
std::string_view textOf(const MLIArgument *values, int i);
int numberOf(const MLIArgument *values, int i);
