#!/usr/bin/env python3
"""Writes the shipped boards, boards/*.board, from the shapes below.

Every board seats six snakes at the open field's starts; the cells a start's snake lies
on and runs into are kept open, and any pocket of open cells cut off from the starts is
walled up, so each board passes the game's checks. Run from the repository's root:
    python3 scripts/make_boards.py
"""
import random

COLUMNS, ROWS = 38, 25
# The open field's starts (column, row), snakes 1 to 6.
STARTS = [(6, 4), (6, 19), (6, 9), (6, 14), (22, 4), (22, 19)]


def empty():
    return [[False] * COLUMNS for _ in range(ROWS)]


def rect(walls, c0, r0, c1, r1):
    for r in range(max(r0, 0), min(r1, ROWS - 1) + 1):
        for c in range(max(c0, 0), min(c1, COLUMNS - 1) + 1):
            walls[r][c] = True


def frame(walls, c0, r0, c1, r1):
    rect(walls, c0, r0, c1, r0)
    rect(walls, c0, r1, c1, r1)
    rect(walls, c0, r0, c0, r1)
    rect(walls, c1, r0, c1, r1)


def clear(walls, c0, r0, c1, r1):
    for r in range(max(r0, 0), min(r1, ROWS - 1) + 1):
        for c in range(max(c0, 0), min(c1, COLUMNS - 1) + 1):
            walls[r][c] = False


def pillars(walls, step, size=1, offset=2):
    for r in range(offset, ROWS, step):
        for c in range(offset, COLUMNS, step):
            rect(walls, c, r, c + size - 1, r + size - 1)


def maze(walls, seed, corridor):
    """A maze of corridors `corridor` cells wide, with walls one cell thick."""
    rng = random.Random(seed)
    rect(walls, 0, 0, COLUMNS - 1, ROWS - 1)
    pitch = corridor + 1
    cols, rows = (COLUMNS - 1) // pitch, (ROWS - 1) // pitch
    seen = {(0, 0)}
    stack = [(0, 0)]

    def open_room(i, j):
        clear(walls, 1 + i * pitch, 1 + j * pitch, i * pitch + corridor, j * pitch + corridor)

    open_room(0, 0)
    while stack:
        i, j = stack[-1]
        ways = [(i + di, j + dj) for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1))
                if 0 <= i + di < cols and 0 <= j + dj < rows and (i + di, j + dj) not in seen]
        if not ways:
            stack.pop()
            continue
        ni, nj = rng.choice(ways)
        open_room(ni, nj)
        clear(walls, 1 + min(i, ni) * pitch, 1 + min(j, nj) * pitch,
              max(i, ni) * pitch + corridor, max(j, nj) * pitch + corridor)
        seen.add((ni, nj))
        stack.append((ni, nj))
    # Loops make it a place to play, not a puzzle: knock out some walls.
    for _ in range(cols * rows // 3):
        r, c = rng.randrange(1, ROWS - 1), rng.randrange(1, COLUMNS - 1)
        walls[r][c] = False
    clear(walls, 0, 0, COLUMNS - 1, 0)
    clear(walls, 0, ROWS - 1, COLUMNS - 1, ROWS - 1)
    clear(walls, 0, 0, 0, ROWS - 1)
    clear(walls, COLUMNS - 1, 0, COLUMNS - 1, ROWS - 1)


def blobs(walls, seed, count, radius):
    rng = random.Random(seed)
    for _ in range(count):
        cc, cr = rng.randrange(COLUMNS), rng.randrange(ROWS)
        rc, rr = rng.randint(1, radius), rng.randint(1, max(1, radius // 2))
        for r in range(cr - rr, cr + rr + 1):
            for c in range(cc - rc, cc + rc + 1):
                if 0 <= r < ROWS and 0 <= c < COLUMNS and ((c - cc) / rc) ** 2 + ((r - cr) / rr) ** 2 <= 1:
                    walls[r][c] = True


def scatter(walls, seed, count):
    rng = random.Random(seed)
    for _ in range(count):
        walls[rng.randrange(ROWS)][rng.randrange(COLUMNS)] = True


def shape_open(w): pass
def shape_pillars(w): pillars(w, 5)
def shape_cross(w):
    rect(w, 18, 3, 19, 21)
    rect(w, 4, 11, 33, 12)
    clear(w, 18, 11, 19, 12)
def shape_box(w):
    frame(w, 10, 6, 27, 17)
    clear(w, 18, 6, 19, 6); clear(w, 18, 17, 19, 17); clear(w, 10, 11, 10, 12); clear(w, 27, 11, 27, 12)
def shape_four_rooms(w):
    rect(w, 19, 0, 19, 24); rect(w, 0, 12, 37, 12)
    clear(w, 19, 5, 19, 7); clear(w, 19, 17, 19, 19); clear(w, 8, 12, 10, 12); clear(w, 28, 12, 30, 12)
def shape_nine_rooms(w):
    for c in (12, 25):
        rect(w, c, 0, c, 24)
    for r in (7, 16):
        rect(w, 0, r, 37, r)
    for c in (12, 25):
        for r0 in (2, 11, 20):
            clear(w, c, r0, c, r0 + 1)
    for r in (7, 16):
        for c0 in (5, 18, 31):
            clear(w, c0, r, c0 + 1, r)
def shape_corridors(w):
    for k, r in enumerate(range(2, ROWS - 1, 3)):
        rect(w, 0, r, 37, r)
        if k % 2: clear(w, 0, r, 3, r)
        else: clear(w, 34, r, 37, r)
        clear(w, 17, r, 19, r)
def shape_columns(w):
    for k, c in enumerate(range(3, COLUMNS - 1, 4)):
        rect(w, c, 0, c, 24)
        if k % 2: clear(w, c, 0, c, 2)
        else: clear(w, c, 22, c, 24)
        clear(w, c, 11, c, 13)
def shape_spiral(w):
    c0, r0, c1, r1 = 2, 2, 35, 22
    while c1 - c0 > 4 and r1 - r0 > 4:
        rect(w, c0, r0, c1, r0); rect(w, c1, r0, c1, r1); rect(w, c0, r1, c1, r1); rect(w, c0, r0 + 3, c0, r1)
        clear(w, c0, r0, c0 + 2, r0)
        c0, r0, c1, r1 = c0 + 3, r0 + 3, c1 - 3, r1 - 3
def shape_islands(w): blobs(w, 11, 14, 4)
def shape_maze(w): maze(w, 12, 2)
def shape_wide_maze(w): maze(w, 13, 3)
def shape_diamond(w):
    for r in range(ROWS):
        d = abs(r - 12)
        for c in (19 - 12 + d, 18 + 12 - d):
            if 0 <= c < COLUMNS: w[r][c] = True
    clear(w, 0, 11, 37, 13); clear(w, 17, 0, 20, 24)
def shape_plus_grid(w):
    for r in range(4, ROWS, 6):
        for c in range(4, COLUMNS, 7):
            rect(w, c - 2, r, c + 2, r); rect(w, c, r - 2, c, r + 2)
def shape_wrapped(w): pass
def shape_wrapped_bars(w):
    for r in (7, 17):
        rect(w, 8, r, 29, r)
def shape_zigzag(w):
    for k, c in enumerate(range(4, 36, 5)):
        if k % 2: rect(w, c, 0, c, 17)
        else: rect(w, c, 7, c, 24)
def shape_checker(w):
    for r in range(1, ROWS - 1, 4):
        for c in range(1 + (r // 4 % 2) * 4, COLUMNS - 1, 8):
            rect(w, c, r, c + 1, r + 1)
def shape_ring(w):
    for r in range(ROWS):
        for c in range(COLUMNS):
            d = ((c - 18.5) / 15) ** 2 + ((r - 12) / 9.5) ** 2
            if 0.85 <= d <= 1.0: w[r][c] = True
    clear(w, 0, 11, 37, 13); clear(w, 17, 0, 20, 24)
def shape_hourglass(w):
    # Two funnels from the sides, narrowest in the middle row.
    for r in range(ROWS):
        reach = 12 - abs(r - 12)
        if reach > 0:
            rect(w, 0, r, reach - 1, r)
            rect(w, 38 - reach, r, 37, r)
    for r in range(ROWS):
        for c in range(COLUMNS):
            if abs(r - 12) < 5 and (c < 8 or c > 29): w[r][c] = True
    clear(w, 0, 11, 37, 13)
def shape_comb(w):
    rect(w, 2, 12, 35, 12)
    for c in range(4, 36, 4):
        rect(w, c, 2, c, 11)
        rect(w, c + 2, 13, c + 2, 22)
def shape_fortress(w):
    frame(w, 11, 5, 26, 18); frame(w, 14, 8, 23, 15)
    clear(w, 18, 5, 19, 5); clear(w, 18, 18, 19, 18); clear(w, 14, 11, 14, 12); clear(w, 23, 11, 23, 12)
    for c, r in ((3, 2), (34, 2), (3, 22), (34, 22)):
        rect(w, c - 1, r - 1, c + 1, r + 1)
def shape_wrapped_lanes(w):
    for r in (2, 7, 12, 17, 22):
        rect(w, 0, r, 37, r)
        clear(w, 14, r, 16, r); clear(w, 30, r, 32, r)
def shape_scattered(w): scatter(w, 24, 70)
def shape_wrapped_islands(w): blobs(w, 25, 10, 3)
def shape_wrapped_maze(w): maze(w, 26, 3)
def shape_stripes(w):
    for k in range(-24, 38, 7):
        for r in range(ROWS):
            c = k + r
            if 0 <= c < COLUMNS and r % 6 != 3: w[r][c] = True
def shape_arena(w):
    rect(w, 0, 0, 37, 1); rect(w, 0, 23, 37, 24); rect(w, 0, 0, 1, 24); rect(w, 36, 0, 37, 24)
    rect(w, 16, 10, 21, 14)
def shape_cells(w):
    for c in range(6, COLUMNS, 6):
        rect(w, c, 0, c, 24)
    for r in range(5, ROWS, 5):
        rect(w, 0, r, 37, r)
    for c in range(6, COLUMNS, 6):
        for r in range(2, ROWS, 5):
            clear(w, c, r, c, r + 1)
    for r in range(5, ROWS, 5):
        for c in range(2, COLUMNS, 6):
            clear(w, c, r, c + 1, r)
def shape_h(w):
    rect(w, 10, 3, 11, 21); rect(w, 26, 3, 27, 21); rect(w, 10, 12, 27, 12)
def shape_twin_rooms(w):
    frame(w, 3, 2, 17, 22); frame(w, 20, 2, 34, 22)
    for c in (3, 17, 20, 34):
        clear(w, c, 11, c, 13)
    clear(w, 9, 2, 11, 2); clear(w, 26, 22, 28, 22)
def shape_windmill(w):
    rect(w, 19, 2, 19, 11); rect(w, 20, 12, 33, 12); rect(w, 18, 13, 18, 22); rect(w, 4, 12, 17, 12)


BOARDS = [
    ("open_field", "Open Field", "no", "level", shape_open),
    ("wrapped_field", "Wrapped Field", "yes", "level", shape_wrapped),
    ("pillars", "Pillars", "no", "grass", shape_pillars),
    ("cross", "The Cross", "no", "level", shape_cross),
    ("box", "The Box", "no", "desert", shape_box),
    ("four_rooms", "Four Rooms", "no", "grass", shape_four_rooms),
    ("nine_rooms", "Nine Rooms", "no", "snow", shape_nine_rooms),
    ("corridors", "Corridors", "no", "desert", shape_corridors),
    ("columns", "Columns", "no", "level", shape_columns),
    ("spiral", "Spiral", "no", "grass", shape_spiral),
    ("islands", "Islands", "no", "snow", shape_islands),
    ("maze", "Maze", "no", "level", shape_maze),
    ("wide_maze", "Wide Maze", "no", "desert", shape_wide_maze),
    ("diamond", "Diamond", "no", "grass", shape_diamond),
    ("plus_grid", "Plus Grid", "no", "snow", shape_plus_grid),
    ("wrapped_bars", "Wrapped Bars", "yes", "level", shape_wrapped_bars),
    ("zigzag", "Zigzag", "no", "desert", shape_zigzag),
    ("checker", "Checker", "no", "grass", shape_checker),
    ("ring", "The Ring", "no", "snow", shape_ring),
    ("hourglass", "Hourglass", "no", "desert", shape_hourglass),
    ("comb", "Comb", "no", "level", shape_comb),
    ("fortress", "Fortress", "no", "snow", shape_fortress),
    ("wrapped_lanes", "Wrapped Lanes", "yes", "grass", shape_wrapped_lanes),
    ("scattered", "Scattered Stones", "no", "desert", shape_scattered),
    ("wrapped_islands", "Wrapped Islands", "yes", "grass", shape_wrapped_islands),
    ("wrapped_maze", "Wrapped Maze", "yes", "snow", shape_wrapped_maze),
    ("stripes", "Stripes", "no", "level", shape_stripes),
    ("arena", "Arena", "no", "desert", shape_arena),
    ("cells", "Cells", "no", "grass", shape_cells),
    ("h_hall", "H Hall", "no", "snow", shape_h),
    ("twin_rooms", "Twin Rooms", "no", "level", shape_twin_rooms),
    ("windmill", "Windmill", "no", "desert", shape_windmill),
]


def keep_starts_open(walls):
    # A start's snake lies on the five cells behind its head and runs into the cells
    # ahead: both stay open, and so do the rows beside them, so the snake can turn.
    for c, r in STARTS:
        clear(walls, c - 6, r, c + 7, r)


def wall_up_pockets(walls, wrap):
    reached = set(STARTS)
    waiting = list(STARTS)
    while waiting:
        c, r = waiting.pop()
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nc, nr = c + dc, r + dr
            if wrap:
                nc, nr = nc % COLUMNS, nr % ROWS
            if 0 <= nc < COLUMNS and 0 <= nr < ROWS and not walls[nr][nc] and (nc, nr) not in reached:
                reached.add((nc, nr))
                waiting.append((nc, nr))
    for r in range(ROWS):
        for c in range(COLUMNS):
            if (c, r) not in reached:
                walls[r][c] = True


def text(name, wrap, theme, walls):
    lines = [f"name = {name}", f"wrap = {wrap}", f"theme = {theme}"]
    cells = [["#" if walls[r][c] else "." for c in range(COLUMNS)] for r in range(ROWS)]
    for snake, (c, r) in enumerate(STARTS):
        cells[r][c] = str(snake + 1)
    return "\n".join(lines + ["".join(row) for row in cells]) + "\n"


def main():
    for file_name, name, wrap, theme, shape in BOARDS:
        walls = empty()
        shape(walls)
        keep_starts_open(walls)
        wall_up_pockets(walls, wrap == "yes")
        with open(f"boards/{file_name}.board", "w") as out:
            out.write(text(name, wrap, theme, walls))


if __name__ == "__main__":
    main()
