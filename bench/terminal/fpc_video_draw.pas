{ The peer of the terminal drawing benchmark: the Free Pascal video unit updating the terminal it
  runs in, the same updates as the front end's side. Arguments: "cell" (one cell changes per
  update), "screen" (every cell changes) or "wait" (one cell changes, then a wait of up to 50 ms
  for a key on the terminal), and the number of updates. The processor time the updates took, in
  nanoseconds, goes to file descriptor 3. }
program fpc_video_draw;

uses BaseUnix, Linux, Video;

const
  CpuClock = 2; { CLOCK_PROCESS_CPUTIME_ID: the kernel's work for this process counts too }

function CpuNs: Int64;
var
  now: TTimeSpec;
begin
  clock_gettime(CpuClock, @now);
  CpuNs := Int64(now.tv_sec) * 1000000000 + now.tv_nsec;
end;

{ Waits up to 50 ms for the terminal to have a key to read. }
procedure WaitForKey;
var
  ready: TFDSet;
begin
  fpFD_ZERO(ready);
  fpFD_SET(0, ready);
  fpSelect(1, @ready, nil, nil, 50);
end;

procedure Poke(row, column: LongInt; character: Char);
begin
  VideoBuf^[row * ScreenWidth + column] := Ord(character) or ($07 shl 8);
end;

var
  mode, report: String;
  count, update, row, column, code: LongInt;
  base: Char;
  start: Int64;
begin
  mode := ParamStr(1);
  Val(ParamStr(2), count, code);
  InitVideo;
  SetCursorPos(7, 5);
  UpdateScreen(False);
  start := CpuNs;
  for update := 1 to count do
  begin
    if mode <> 'screen' then
    begin
      if Odd(update) then Poke(12, 40, 'B') else Poke(12, 40, 'A');
    end
    else
    begin
      { Every character differs from the last screen and from its neighbours. }
      if Odd(update) then base := 'a' else base := 'A';
      for row := 0 to 24 do
        for column := 0 to 79 do
          Poke(row, column, Chr(Ord(base) + (row * 7 + column) mod 26));
    end;
    UpdateScreen(False);
    if mode = 'wait' then WaitForKey;
  end;
  Str(CpuNs - start, report);
  DoneVideo;
  FpWrite(3, report[1], Length(report));
end.
