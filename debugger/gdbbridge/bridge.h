#pragma once
// The debugger's bridge to gdb: everything the front-end calls.

#include "debugger/gdbbridge/breakpoints.h"
#include "debugger/gdbbridge/debugger_hooks.h"
#include "debugger/gdbbridge/gdb_commands.h"
#include "debugger/gdbbridge/program_terminal.h"
#include "debugger/gdbbridge/run_control.h"
#include "debugger/gdbbridge/call_stack.h"
#include "debugger/gdbbridge/expressions.h"
#include "debugger/gdbbridge/function_list.h"
#include "debugger/gdbbridge/machine_services.h"
#include "debugger/gdbbridge/memory_services.h"
