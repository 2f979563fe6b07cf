#pragma once
// The text expander: "$(NAME)" is replaced by a variable's value (loop, local and
// global pools, then the environment), "$$" by '$', and "$(BUILTIN ARGS)" by the
// result of one of fourteen builtins (strip, addsuffix, addprefix, notdir, dir,
// subst, suffix, nosuffix, setsuffix, sort, foreach, shell, wildcard, word).
#include "debugsupport/variable_pool.h"

// expand_tokens, handed to hooks so that they can expand parts of their token.
using ExpandFunction = char *(*)(char *text);
// Asked for the value of a whole token ("$(" to its ")"); a new heap string or null.
using ExpandHook = char *(*)(const char *token, ExpandFunction expand);

// The expansion of text as a new heap string. The hook, when given, is asked before
// the builtins and variables (hookFirst 1) or only when they gave nothing (0).
// An expansion that nests too deeply or grows too large stops and gives the empty
// text; ExpansionError then says why.
char *ExpandText(const char *text, ExpandHook hook = nullptr, int hookFirst = 0);
// The same for text read from a configuration file, which must not run commands: a
// "$(shell ...)" token stays as it stands; the other builtins work.
char *ExpandTextWithoutShell(const char *text);
// The expansion of text as a new heap string, never null.
char *expand_tokens(char *text);
// The expanded value of one variable token, a new heap string; null when the
// variable does not exist.
char *expand_variable(char *token);

// Why the last expansion stopped before its end (a sentence), or null when it did not.
const char *ExpansionError();

// The value bound to name (not a copy), or null; the environment is searched last
// when useEnvironment is nonzero.
const char *GetVariable(const char *name, int useEnvironment);
// Binds name to value in the global pool; a null value removes the newest binding.
void DefineVariable(const char *name, const char *value);
// Saves the local pool into *saved and starts a new one holding copies of its bindings.
void PushVariablePool(VariablePool *saved);
// Discards the local pool and restores the one saved by PushVariablePool.
void PopVariablePool(VariablePool *saved);

// Prints every expansion step to the error stream when set.
extern bool expanderTrace;
