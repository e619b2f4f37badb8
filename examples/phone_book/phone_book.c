/* A phone book as a DOS program had it: a list, framed pop-ups that save and restore the screen
   under them, two line editor fields, a clock in the corner that keeps ticking while the
   program waits for a key, and the mouse: a click chooses an entry and presses a pop-up's
   buttons. The entries live in phone_book.txt in the current folder (one
   "name|number" a line) and are saved on Quit and when the terminal goes away.
     cc phone_book.c $(pkg-config --cflags --libs zentrel-terminal) -o phone_book */
#include <stdio.h>
#include <string.h>
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/run_in_terminal.h>

#define MAX_ENTRIES 18
#define NAME_LENGTH 30
#define NUMBER_LENGTH 20
#define LIST_ATTR 0x1F
#define BOX_ATTR 0x30
#define FIELD_ATTR 0x70
#define CHOSEN_ATTR 0x3F
#define FIRST_ENTRY_ROW 3
/* What WaitInput returns for a click of the left button; no key has this code. */
#define CLICK 0

static const char kFile[] = "phone_book.txt";

struct Entry {
  char name[NAME_LENGTH + 1];
  char number[NUMBER_LENGTH + 1];
};

static struct Entry entries[MAX_ENTRIES];
static int entry_count;
static int chosen; /* the entry Delete deletes */

static void Load(void) {
  char line[128];
  FILE* file = fopen(kFile, "r");
  if (file == NULL) return;
  while (entry_count < MAX_ENTRIES && fgets(line, sizeof line, file) != NULL) {
    char* bar = strchr(line, '|');
    if (bar == NULL) continue;
    *bar = '\0';
    line[strcspn(line, "\n")] = '\0';
    bar[1 + strcspn(bar + 1, "\n")] = '\0';
    snprintf(entries[entry_count].name, sizeof entries[0].name, "%.30s", line);
    snprintf(entries[entry_count].number, sizeof entries[0].number, "%.20s", bar + 1);
    ++entry_count;
  }
  fclose(file);
}

static int Save(void) {
  FILE* file = fopen(kFile, "w");
  if (file == NULL) return 0;
  for (int i = 0; i < entry_count; ++i)
    fprintf(file, "%s|%s\n", entries[i].name, entries[i].number);
  return fclose(file) == 0;
}

/* The time of day at the top right, as the DOS clock has it. */
static void ShowClock(void) {
  uint16_t hours, minutes, seconds, hundredths;
  char text[24];
  GetTime(&hours, &minutes, &seconds, &hundredths);
  snprintf(text, sizeof text, "%02u:%02u:%02u", hours % 100u, minutes % 100u, seconds % 100u);
  ColorMsg(71, 1, 0x4F, text);
}

/* Waits for a key or a click, the clock ticking meanwhile; for a click, CLICK and the 1-based
   column and row of the cell clicked. Once input has ended a key "waits", and GetKey returns
   ZENTREL_KEY_END_OF_INPUT. */
static uint16_t WaitInput(uint16_t* column, uint16_t* row) {
  uint16_t x, y;
  while (!KeyPressed()) {
    if (MousePresses(0, &x, &y) > 0) {
      *column = x / 8 + 1;
      *row = y / 8 + 1;
      return CLICK;
    }
    ShowClock();
  }
  return GetKey();
}

static void ShowList(void) {
  ClrWin(1, 1, 80, 25, LIST_ATTR);
  FillRowAttr(1, 1, 80, 0x4F);
  ColorMsg(2, 1, 0x4F, "Phone book");
  for (int i = 0; i < entry_count; ++i) {
    char line[80];
    snprintf(line, sizeof line, "%2d  %-30.30s  %.20s", i + 1, entries[i].name, entries[i].number);
    ColorMsg(3, FIRST_ENTRY_ROW + i, LIST_ATTR, line);
  }
  if (chosen < entry_count) FillRowAttr(2, FIRST_ENTRY_ROW + chosen, 60, CHOSEN_ATTR);
  FillRowAttr(1, 25, 80, 0x70);
  ColorMsg(2, 25, 0x70, "A Add   D Delete   Q Quit   Click to choose");
  ShowClock();
}

/* A framed box whose cells are kept in `under` until CloseBox puts them back. */
static void OpenBox(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, char* under,
                    const char* title) {
  GetFrameCell(left, top, right, bottom, under);
  ClrWin(left, top, right, bottom, BOX_ATTR);
  SetWin(left, top, right, bottom);
  FrameWin(0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, BOX_ATTR);
  ColorMsg(left + 2, top, BOX_ATTR, title);
}

static void CloseBox(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom,
                     const char* under) {
  PutFrameCell(left, top, right, bottom, under);
  SetWin(1, 1, 80, 25);
}

/* Edits `text` in a field of `length` cells; 1 when Enter ended editing. */
static int EditField(uint16_t row, uint16_t left, uint16_t length, char* text) {
  static uint8_t accepted[32], exit_keys[32];
  uint16_t position = 1, key = 0;
  memset(accepted, 0xFF, sizeof accepted);
  memset(exit_keys, 0, sizeof exit_keys);
  exit_keys[ZENTREL_KEY_ENTER / 8] |= 0x80 >> (ZENTREL_KEY_ENTER % 8);
  FillRowAttr(left, row, length, FIELD_ATTR);
  EditSt(row, left, left + length - 1, length, 0, ' ', 0, 0x0800, 20, accepted, exit_keys,
         &position, &key, text);
  return key == ZENTREL_KEY_ENTER;
}

static void Add(void) {
  static char under[2 * 60 * 6];
  struct Entry entry = {"", ""};
  if (entry_count == MAX_ENTRIES) return;
  OpenBox(10, 9, 69, 14, under, " New entry ");
  ColorMsg(12, 11, BOX_ATTR, "Name:");
  ColorMsg(12, 12, BOX_ATTR, "Number:");
  if (EditField(11, 21, NAME_LENGTH, entry.name) &&
      EditField(12, 21, NUMBER_LENGTH, entry.number) && entry.name[0] != '\0') {
    chosen = entry_count; /* the entry just added is the one chosen */
    entries[entry_count++] = entry;
  }
  CloseBox(10, 9, 69, 14, under);
}

/* Asks before deleting the chosen entry: Y or a click on Yes deletes it, N, Esc or No keeps it. */
static void Delete(void) {
  static char under[2 * 40 * 6];
  char question[40];
  int answer = -1;
  if (entry_count == 0) return;
  OpenBox(20, 9, 59, 14, under, " Delete ");
  snprintf(question, sizeof question, "Delete %.24s?", entries[chosen].name);
  ColorMsg(22, 11, BOX_ATTR, question);
  ColorMsg(28, 13, FIELD_ATTR, "[ Yes ]");
  ColorMsg(45, 13, FIELD_ATTR, "[ No ]");
  while (answer < 0) {
    uint16_t column = 0, row = 0;
    const uint16_t key = WaitInput(&column, &row);
    if (key == CLICK && row == 13 && column >= 28 && column <= 34) answer = 1;
    if (key == CLICK && row == 13 && column >= 45 && column <= 50) answer = 0;
    if (key == ZENTREL_KEY_OF_CHAR('y') || key == ZENTREL_KEY_OF_CHAR('Y')) answer = 1;
    if (key == ZENTREL_KEY_OF_CHAR('n') || key == ZENTREL_KEY_OF_CHAR('N')) answer = 0;
    if (key == ZENTREL_KEY_ESC || key == ZENTREL_KEY_END_OF_INPUT) answer = 0;
  }
  CloseBox(20, 9, 59, 14, under);
  if (answer == 1) {
    memmove(&entries[chosen], &entries[chosen + 1], (entry_count - chosen - 1) * sizeof entries[0]);
    --entry_count;
    if (chosen == entry_count && chosen > 0) --chosen;
  }
}

static void Run(void) {
  ResetVideoState();
  if (MouseReset() > 0) MouseShow();
  chosen = entry_count > 0 ? entry_count - 1 : 0;
  for (;;) {
    uint16_t key, column = 0, row = 0;
    ShowList();
    key = WaitInput(&column, &row);
    if (key == CLICK && row >= FIRST_ENTRY_ROW && row < FIRST_ENTRY_ROW + entry_count) {
      chosen = row - FIRST_ENTRY_ROW;
    }
    if (key == ZENTREL_KEY_END_OF_INPUT || key == ZENTREL_KEY_OF_CHAR('q') ||
        key == ZENTREL_KEY_OF_CHAR('Q')) {
      return;
    }
    if (key == ZENTREL_KEY_OF_CHAR('a') || key == ZENTREL_KEY_OF_CHAR('A')) Add();
    if (key == ZENTREL_KEY_OF_CHAR('d') || key == ZENTREL_KEY_OF_CHAR('D')) Delete();
  }
}

int main(void) {
  int result;
  Load();
  result = ZentrelRunInTerminal("phone_book", Run);
  if (result == ZENTREL_RUN_NO_TERMINAL) return 1;
  /* Whatever ended the run, the entries are kept. */
  if (!Save()) {
    fprintf(stderr, "phone_book: cannot save %s\n", kFile);
    return 1;
  }
  return 0;
}
