/* The terminal front end for C programs: runs a program on a virtual PC shown in the user's
   terminal, as zentrel::terminal::RunInTerminal does for C++. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* ZentrelRunInTerminal's results. */
enum ZentrelRunResult {
  ZENTREL_RUN_RETURNED = 0,    /* the program returned, the terminal still open */
  ZENTREL_RUN_NO_TERMINAL = 1, /* no terminal to run in; nothing was run */
  ZENTREL_RUN_HUNG_UP = 2      /* the terminal closed during the run */
};

/* Runs `program` with the screen library drawing in the user's terminal and returns one of the
   results above, fit for an exit status. Without a terminal (no controlling tty), or on one that
   cannot address the cursor (TERM unset, unknown to terminfo, or without cup), it writes a
   one-line reason on standard error ("<program_name>: needs a terminal", or one naming TERM) and
   returns ZENTREL_RUN_NO_TERMINAL before anything is drawn. Once the terminal has gone, nothing
   more is drawn: the program's routines go on harmlessly, and its key waits return
   ZENTREL_KEY_END_OF_INPUT, so it should return when it reads that code (ZentrelInputEnded).
   A hang-up (SIGHUP, or the terminal closing) is such an end: the terminal is restored as far as
   it still can be, and the call returns ZENTREL_RUN_HUNG_UP once the program has returned. SIGINT,
   SIGTERM and SIGQUIT restore the terminal and end the process by that signal (the shell sees
   128 + its number); this call then does not return. */
int ZentrelRunInTerminal(const char* program_name, void (*program)(void));

#ifdef __cplusplus
}
#endif
