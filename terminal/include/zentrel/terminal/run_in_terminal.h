/* The terminal front end for C programs: runs a program on a virtual PC shown in the user's
   terminal, as zentrel::terminal::RunInTerminal does for C++. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Runs `program` with the screen library drawing in the user's terminal and returns the exit
   status: 0 when it returns or input ends, 1 (after "<program_name>: needs a terminal" on
   standard error) without a terminal or on one that cannot address the cursor. An ending signal
   (SIGINT, SIGTERM, SIGHUP, SIGQUIT) ends the process by that signal, the terminal restored. */
int ZentrelRunInTerminal(const char* program_name, void (*program)(void));

#ifdef __cplusplus
}
#endif
