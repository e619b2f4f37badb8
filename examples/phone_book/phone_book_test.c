/* The phone book on the headless virtual PC, screen by screen: the program's own routines run
   with keys queued, a snapshot of the page at every key wait, and the DOS clock stepping one
   second a reading, so the screens are the same in every run.
     cc phone_book_test.c $(pkg-config --cflags --libs zentrel) -o phone_book_test */
#include <stdio.h>
#include <string.h>
#include <zentrel/vpc/headless.h>

/* The program itself, its main put aside: the test calls Run. */
#define main PhoneBookMain
#include "phone_book.c"
#undef main

#define MAX_SCREENS 64
#define SCREEN_SIZE 8192

static char screens[MAX_SCREENS][SCREEN_SIZE];
static int screen_count;
static int failures;

static void Expect(int ok, const char* what) {
  if (!ok) {
    printf("FAIL: %s\n", what);
    ++failures;
  }
}

/* Row `row` (1-based) of `screen`, without its line end, in `out`. */
static void Row(const char* screen, int row, char* out, size_t size) {
  size_t length;
  while (--row > 0 && screen != NULL) {
    screen = strchr(screen, '\n');
    if (screen != NULL) ++screen;
  }
  if (screen == NULL) screen = "";
  length = strcspn(screen, "\n");
  if (length >= size) length = size - 1;
  memcpy(out, screen, length);
  out[length] = '\0';
}

/* The first screen from `from` on whose row `row` holds `text`, or -1. */
static int FindScreen(int from, int row, const char* text) {
  char line[1024];
  int i;
  for (i = from; i < screen_count; ++i) {
    Row(screens[i], row, line, sizeof line);
    if (strstr(line, text) != NULL) return i;
  }
  return -1;
}

/* At every key wait: the page as it stands. Once the Delete pop-up asks, the keys queued behind
   it are dropped and the answer typed instead. */
static void AtKeyWait(void* context) {
  char line[1024];
  (void)context;
  if (screen_count == MAX_SCREENS) return;
  ZentrelSnapshot(ZENTREL_SNAPSHOT_TEXT, screens[screen_count], SCREEN_SIZE);
  Row(screens[screen_count], 11, line, sizeof line);
  if (strstr(line, "Delete Grace Hopper?") != NULL && FindScreen(0, 11, "Delete") < 0) {
    ZentrelFlushKeys();
    ZentrelQueueKey(ZENTREL_KEY_OF_CHAR('y'));
    ZentrelQueueKey(ZENTREL_KEY_OF_CHAR('q'));
  }
  ++screen_count;
}

static void Type(const char* text) {
  for (; *text != '\0'; ++text) ZentrelQueueKey(ZENTREL_KEY_OF_CHAR((unsigned char)*text));
}

int main(void) {
  char line[1024];
  int open, closed, asked;
  strcpy(entries[0].name, "Ada Lovelace");
  strcpy(entries[0].number, "555-0101");
  entry_count = 1;
  ZentrelUseSteppingClock(100);
  ZentrelOnKeyWait(AtKeyWait, NULL);
  Type("aGrace Hopper");
  ZentrelQueueKey(ZENTREL_KEY_ENTER);
  Type("555-0199");
  ZentrelQueueKey(ZENTREL_KEY_ENTER);
  Type("dnnq"); /* dropped at the Delete pop-up, but for the d */
  Run();

  Row(screens[0], 1, line, sizeof line);
  Expect(strstr(line, "Phone book") != NULL && strstr(line, "12:00:00") != NULL,
         "the list and the clock by the stepping DOS clock");

  /* The pop-up while it is open, its name typed: frame, title and field. */
  open = FindScreen(0, 11, "Name:    Grace Hopper");
  Expect(open >= 0, "the pop-up shows the name as it is typed");
  if (open >= 0) {
    Row(screens[open], 9, line, sizeof line);
    Expect(strstr(line, "╔═ New entry ═") != NULL, "the pop-up's frame and title");
    Row(screens[open], 3, line, sizeof line);
    Expect(strstr(line, " 1  Ada Lovelace") != NULL, "the list beside the pop-up");
  }

  /* Closed: the list under it back, the entry added. */
  closed = FindScreen(open < 0 ? 0 : open, 4, " 2  Grace Hopper");
  Expect(closed >= 0, "the entry joins the list");
  if (closed >= 0) {
    Row(screens[closed], 11, line, sizeof line);
    Expect(strstr(line, "Name:") == NULL, "the screen under the pop-up comes back");
  }

  /* The Delete pop-up, asking about the entry just added, took the answer queued at its key
     wait, not the keys dropped. */
  asked = FindScreen(0, 11, "Delete Grace Hopper?");
  Expect(asked >= 0, "the Delete pop-up asks");
  Expect(entry_count == 1, "the keys dropped at the pop-up were not read");
  Row(screens[screen_count - 1], 4, line, sizeof line);
  Expect(strstr(line, "Grace Hopper") == NULL, "the last list is without the deleted entry");

  if (failures == 0) printf("phone book ok, %d screens\n", screen_count);
  return failures == 0 ? 0 : 1;
}
