#ifndef GV_SESSION_FILES_H
#define GV_SESSION_FILES_H

// Best score last read from "data" (modes 0, 2, 3) or "data2" (mode 1); main thread.
extern int f;
// Screenshot counter last read from "data1".
extern int g;
// The word read after a number; nothing uses it. One per thread: the input thread reads
// the screenshot counter while the main thread may read a best score.
extern thread_local char str[80];

// Stores `value` first when `write` is 1, then reads the file's number into `f`.
void GV_High_Score(int write, int value, int mode);
// The same on the screenshot counter file and `g`.
void GV_Snap_Count(int write, int value);

#endif
