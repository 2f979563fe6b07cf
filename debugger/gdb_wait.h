#pragma once
// What PELIX does while it waits long for gdb. Before the screen is taken, a line on
// standard error says so, and Ctrl+C, SIGTERM and SIGHUP give up gdb's start. Once the
// screen is taken, the bottom line says how long gdb has been silent; Esc or Ctrl+C gives
// up on gdb (the next command starts a new one), and Alt+X, SIGTERM and SIGHUP end PELIX
// as the Quit command does, without waiting on gdb.
void InstallEngineWaitHook();

