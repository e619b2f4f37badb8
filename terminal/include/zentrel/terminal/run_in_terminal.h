/* The terminal front end for C programs: runs a program on a virtual PC shown in the user's
   terminal, as zentrel::terminal::RunInTerminal does for C++. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* ZentrelRunInTerminal's results. After a signal the result is 128 + the signal's number, as the
   shell reports a program ended by that signal. */
enum ZentrelRunResult {
  ZENTREL_RUN_RETURNED = 0,    /* the program returned, the terminal still open */
  ZENTREL_RUN_NO_TERMINAL = 1, /* no terminal to run in; nothing was run */
  ZENTREL_RUN_HUNG_UP = 2,     /* the terminal closed during the run, and no signal came */
  ZENTREL_RUN_SIGNALLED = 128, /* plus the signal's number: */
  ZENTREL_RUN_SIGHUP = 129,    /* the terminal hung up (SIGHUP) */
  ZENTREL_RUN_SIGINT = 130,    /* Ctrl-C (SIGINT) */
  ZENTREL_RUN_SIGQUIT = 131,   /* Ctrl-\ (SIGQUIT) */
  ZENTREL_RUN_SIGTERM = 143    /* SIGTERM */
};

/* Runs `program` with the screen library drawing in the user's terminal and returns one of the
   results above, fit for an exit status. Without a terminal (no controlling tty), or on one that
   cannot address the cursor (TERM unset, unknown to terminfo, or without cup), it writes a
   one-line reason on standard error ("<program_name>: needs a terminal", or one naming TERM) and
   returns ZENTREL_RUN_NO_TERMINAL before anything is drawn. Once the terminal has gone, nothing
   more is drawn: the program's routines go on harmlessly, and its key waits return
   ZENTREL_KEY_END_OF_INPUT, so it should return when it reads that code (ZentrelInputEnded).
   The terminal closing is such an end: the call returns ZENTREL_RUN_HUNG_UP once the program
   has returned. SIGHUP, SIGINT, SIGQUIT and SIGTERM end the input the same way, once the terminal
   has been restored (as far as it still can be after a hang-up), and the call returns
   ZENTREL_RUN_SIGNALLED + the signal's number: the program may save its data, then end as it
   likes, by the signal itself (signal(n, SIG_DFL); raise(n);) or with the result as its exit
   status. One more Ctrl-C, SIGTERM or SIGQUIT after the first ends the process by that signal
   at once. */
int ZentrelRunInTerminal(const char* program_name, void (*program)(void));

/* How a program runs in the terminal; all zero is the default. */
struct ZentrelTerminalOptions {
  /* 0: the virtual PC keeps the pace of the PC it models (its own time never runs ahead of the
     wall clock by more than a frame, so work takes as long as it took on that PC and is seen as
     it goes); nonzero: it runs as fast as the host can. */
  int fast;
};

/* ZentrelRunInTerminal with `options`; a null pointer stands for the default. */
int ZentrelRunInTerminalWith(const char* program_name, void (*program)(void),
                             const struct ZentrelTerminalOptions* options);

#ifdef __cplusplus
}
#endif
