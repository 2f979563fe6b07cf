#pragma once
// The commands every macro interpreter knows: the primitives and the operators.
#include "mainsrc/macros/mli_values.h"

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
