"""Writers shared by the world generators: comma-separated tables in code page 932 with CR LF
line ends, map sources (one row per line, '.' walkable, '#' blocked, ';' comments), and the
map grid used to draw them."""

import os
from collections import deque


def write_table(path, layout, rows, comment=None):
    """Writes one db table. `layout` names every column in order (None for a column left empty);
    each row is a dict from column name to value. The first line is a comment naming the
    columns, so the file reads like a spreadsheet."""
    names = [name or "-" for name in layout]
    lines = []
    if comment:
        lines.append("; " + comment)
    lines.append("; " + ",".join(names))
    for row in rows:
        unknown = set(row) - set(n for n in layout if n)
        if unknown:
            raise ValueError(f"{os.path.basename(path)}: unknown columns {sorted(unknown)}")
        cells = []
        for name in layout:
            # A bound column left out of a row reads 0, so that no cell is empty by accident.
            value = row.get(name, 0) if name else ""
            if isinstance(value, bool):
                value = "1" if value else "0"
            cells.append(str(value))
        lines.append(",".join(cells))
    write_text(path, lines)


def write_text(path, lines):
    """Code page 932 text with CR LF after every line."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


class Grid:
    """A walkability grid drawn with rectangles; cells are addressed (x, y)."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.cells = [[False] * width for _ in range(height)]

    def fill(self, x0, y0, x1, y1, walkable=True):
        """Sets the inclusive rectangle, clipped to the grid."""
        for y in range(max(0, y0), min(self.height - 1, y1) + 1):
            row = self.cells[y]
            for x in range(max(0, x0), min(self.width - 1, x1) + 1):
                row[x] = walkable

    def block(self, x0, y0, x1, y1, keep=()):
        """Puts an obstacle on the inclusive rectangle unless it would cover or touch one of the
        cells in `keep` (the cells that scripts and spawns rely on stay open with room around)."""
        for (kx, ky) in keep:
            if x0 - 1 <= kx <= x1 + 1 and y0 - 1 <= ky <= y1 + 1:
                return False
        self.fill(x0, y0, x1, y1, False)
        return True

    def walkable(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and self.cells[y][x]

    def check_reachable(self, code, start, cells):
        """Every listed cell must be walkable and reachable from `start` by steps to one of the
        eight neighbours: monsters must be able to reach the party."""
        if not self.walkable(*start):
            raise SystemExit(f"{code}: start cell {start} is blocked")
        seen = {start}
        todo = deque([start])
        while todo:
            x, y = todo.popleft()
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (x + dx, y + dy)
                    if n not in seen and self.walkable(*n):
                        seen.add(n)
                        todo.append(n)
        for cell in cells:
            if cell not in seen:
                raise SystemExit(f"{code}: cell {cell} is not reachable from {start}")

    def write(self, path, comment_lines):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            for line in comment_lines:
                f.write("; " + line + "\n")
            for row in self.cells:
                f.write("".join("." if c else "#" for c in row) + "\n")
