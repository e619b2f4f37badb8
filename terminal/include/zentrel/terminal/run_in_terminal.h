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
  ZENTREL_RUN_HUNG_UP = 2      /* the terminal closed or hung up (SIGHUP) during the run */
};

/* Runs `program` with the screen library drawing in the user's terminal and returns one of the
   results above, fit for an exit status. Without a terminal (no controlling tty, or a terminal
   type terminfo does not know) it writes "<program_name>: <reason>" on standard error and
   returns ZENTREL_RUN_NO_TERMINAL. Once the terminal has gone, nothing more is drawn: the
   program's routines go on harmlessly, and its key waits return ZENTREL_KEY_END_OF_INPUT, so it
   should return when it reads that code (ZentrelInputEnded). On SIGINT and SIGTERM the terminal
   is restored and the process ends with status 130 or 143; this call then does not return. */
int ZentrelRunInTerminal(const char* program_name, void (*program)(void));

#ifdef __cplusplus
}
#endif
